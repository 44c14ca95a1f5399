/*
 * Reads and writes teacher rows across 教员表, 退休表 and 调离表; moves between them copy whole rows with
 * INSERT … SELECT *, so the three tables must share one column layout. DetailFields fixes which
 * columns a save writes and in what order, feeding inserts and updates alike, while ReadTeacherRow
 * adds 编号 and the two leaving columns. Writes that change teacher rows announce DataKind::Teachers
 * with the teacher's number only after the store reports success. Table and column names reach SQL
 * only from the fixed table map or the fixed search list; numbers and typed text go as bound
 * values.
 */
#include "TeacherRecords.h"

#include "core/DataEvents.h"
#include "core/DataStore.h"
#include "core/RegisterTables.h"
#include "platform/DateText.h"
#include "platform/Gbk.h"

namespace {

// Built once on first use: each table with its stored name and the list-mode text the pages use.
const RegisterTables<TeacherTable> &Tables()
{
    static const RegisterTables<TeacherTable> tables({{{TeacherTable::OnDuty, u"教员表", u"在职教员"},
                                                       {TeacherTable::Retired, u"退休表", u"退休教员"},
                                                       {TeacherTable::Transferred, u"调离表", u"调离教员"}}});
    return tables;
}

// Fields that a save writes, 姓名 .. 其他资料, in table order.
const RecordFields<TeacherRecord> &DetailFields()
{
    using T = TeacherRecord;
    // The order must follow the table's columns, since InsertTeacherStep binds these values by
    // position after 编号; only 个人简历 and 其他资料 go through GbkTextField.
    static const RecordFields<TeacherRecord> fields{{u"姓名", &T::姓名},
                                                    {u"性别", &T::性别},
                                                    {u"民族", &T::民族},
                                                    {u"出生日期", &T::出生日期},
                                                    {u"学历", &T::学历},
                                                    {u"政治面貌", &T::政治面貌},
                                                    {u"参加工作时间", &T::参加工作时间},
                                                    {u"调入本校时间", &T::调入本校时间},
                                                    {u"职称", &T::职称},
                                                    {u"职务或岗位", &T::职务或岗位},
                                                    {u"身份证号", &T::身份证号},
                                                    {u"手机号码", &T::手机号码},
                                                    {u"家庭住址", &T::家庭住址},
                                                    {u"住宅电话", &T::住宅电话},
                                                    {u"籍贯", &T::籍贯},
                                                    {u"户籍所在地", &T::户籍所在地},
                                                    {u"照片", &T::照片},
                                                    GbkTextField(u"个人简历", &T::个人简历),
                                                    GbkTextField(u"其他资料", &T::其他资料)};
    return fields;
}

TeacherRecord ReadTeacherRow(const RecordSet &rs)
{
    TeacherRecord t;
    // 编号 and the leaving columns lie outside DetailFields, so saves never write them; they are
    // read here for every table, 教员表 included.
    t.编号 = rs.ReadInt(QStringLiteral("编号"));
    DetailFields().Read(rs, &t);
    t.离校时间 = rs.ReadText(QStringLiteral("离校时间"));
    t.离校原因 = rs.ReadText(QStringLiteral("离校原因"));
    return t;
}

// Names sort under the ZH collation, and 编号 orders teachers with equal names so the list order
// stays fixed.
const QString ByName = QStringLiteral(" ORDER BY 姓名 COLLATE ZH, 编号");

// The roster's query: 编号 and the columns of TeacherRosterColumns(), whose
// 调入或离校时间 is 调入本校时间 on duty and 离校时间 for former teachers.
QString RosterSelect(TeacherTable table)
{
    QStringList columns{QStringLiteral("编号")};
    for (const ListColumn &column : TeacherRosterColumns()) {
        const QString stored = QString::fromUtf16(column.stored);
        // Example: for 退休表 this column becomes "离校时间 AS 调入或离校时间", for 教员表 "调入本校时间 AS 调入或离校时间", so
        // the roster keeps one heading for either date.
        if (stored == QStringLiteral("调入或离校时间"))
            columns.append(
                (table == TeacherTable::OnDuty ? QStringLiteral("调入本校时间 AS ") : QStringLiteral("离校时间 AS "))
                + stored);
        else
            columns.append(stored);
    }
    // The trailing space lets callers append their WHERE text directly.
    return QStringLiteral("SELECT %1 FROM %2 ").arg(columns.join(QStringLiteral(", ")), TeacherTableName(table));
}

bool LeaveSchool(TeacherTable to, qint64 number, const QDate &date, const QString &reason)
{
    const QString target = TeacherTableName(to);
    // Copy into the target, stamp date and reason there, delete from 教员表; the date is written as
    // date text by DateText, and the change is announced only when the three steps succeed.
    return AnnounceIfStored(
        TeacherDatabase().ExecuteSteps({
            {QStringLiteral("INSERT INTO %1 SELECT * FROM 教员表 WHERE 编号=?").arg(target), {number}},
            {QStringLiteral("UPDATE %1 SET 离校时间=?, 离校原因=? WHERE 编号=?").arg(target),
             {DateText(date), reason, number}},
            {QStringLiteral("DELETE FROM 教员表 WHERE 编号=?"), {number}},
        }),
        DataKind::Teachers, {}, int(number));
}

SqlStep InsertTeacherStep(const TeacherRecord &teacher)
{
    SqlValues values{teacher.编号};
    values += DetailFields().Values(teacher);
    // The two "-" values fill the last two columns after 其他资料; the placeholder count comes from
    // values.size(), so it always matches the values bound.
    values.append(QStringLiteral("-"));
    values.append(QStringLiteral("-"));
    return {InsertRowSql(QStringLiteral("教员表"), values.size()), values};
}

SqlStep RaiseTeacherCounterStep(qint64 number)
{
    return RaiseCounterStep(QStringLiteral("教员编号"), number);
}

} // namespace

QString TeacherTableName(TeacherTable table)
{
    return Tables().Name(table);
}

TeacherTable TeacherTableForListMode(const QString &listMode)
{
    return Tables().ForListMode(listMode);
}

QString TeacherListMode(TeacherTable table)
{
    return Tables().ListMode(table);
}

bool InsertTeacher(const TeacherRecord &teacher)
{
    const SqlStep insert = InsertTeacherStep(teacher);
    return AnnounceIfStored(TeacherDatabase().ExecuteSql(insert.sql, insert.values), DataKind::Teachers, {},
                            int(teacher.编号));
}

// Unlike InsertTeacher, the insert and the raise of the 教员编号 counter go to ExecuteSteps together,
// so the counter moves with the new row.
bool AddNewTeacher(const TeacherRecord &teacher)
{
    return AnnounceIfStored(
        TeacherDatabase().ExecuteSteps({InsertTeacherStep(teacher), RaiseTeacherCounterStep(teacher.编号)}),
        DataKind::Teachers, {}, int(teacher.编号));
}

bool UpdateTeacher(const TeacherRecord &teacher)
{
    // Only the DetailFields columns are written, so 编号 and the leaving columns keep their stored
    // values; any result other than RowWrite::Written counts as failure.
    const RowWrite write = UpdateRowColumns(TeacherDatabase(), QStringLiteral("教员表"), QStringLiteral("编号"),
                                            teacher.编号, DetailFields().Columns(), DetailFields().Values(teacher));
    return AnnounceIfStored(write == RowWrite::Written, DataKind::Teachers, {}, int(teacher.编号));
}

std::optional<TeacherRecord> LoadTeacher(TeacherTable table, qint64 number, bool *queryOk)
{
    return LoadKeyedRow(TeacherDatabase(), TeacherTableName(table), QStringLiteral("编号"), number, ReadTeacherRow,
                        queryOk);
}

bool WriteTeacherCounter(qint64 number)
{
    const SqlStep raise = RaiseTeacherCounterStep(number);
    return TeacherDatabase().ExecuteSql(raise.sql, raise.values);
}

std::optional<qint64> NextFreeTeacherNumber()
{
    // All three table names are passed, not just 教员表, so numbers held by former teachers are in
    // view when the next number is chosen.
    return NextFreeNumber(TeacherDatabase(), QStringLiteral("教员编号"), QStringLiteral("编号"), Tables().Names());
}

ListRows ReadTeacherNames(TeacherTable table, const QVector<qint64> &only)
{
    SqlValues values;
    // WHERE 1 matches every row and gives OnlyKeys a clause to extend; OnlyKeys adds its key
    // values to `values`.
    const QString where = QStringLiteral(" WHERE 1") + OnlyKeys(QStringLiteral("编号"), only, &values);
    return ListRowsFrom(TeacherDatabase().QueryRecordSet(
        QStringLiteral("SELECT 编号, 姓名, 性别 FROM %1").arg(TeacherTableName(table)) + where + ByName, values));
}

QStringList TeacherSearchFields(TeacherTable table)
{
    return {QStringLiteral("姓名"),
            QStringLiteral("学历"),
            QStringLiteral("职称"),
            QStringLiteral("职务或岗位"),
            QStringLiteral("政治面貌"),
            QStringLiteral("出生日期"),
            QStringLiteral("参加工作时间"),
            table == TeacherTable::OnDuty ? QStringLiteral("调入本校时间") : QStringLiteral("离校时间"),
            QStringLiteral("联系电话")};
}

ListRows ReadTeacherRoster(TeacherTable table, const QVector<qint64> &only)
{
    SqlValues values;
    // No leading space is needed here because RosterSelect already ends in one.
    const QString where = QStringLiteral("WHERE 1") + OnlyKeys(QStringLiteral("编号"), only, &values);
    return ListRowsFrom(TeacherDatabase().QueryRecordSet(RosterSelect(table) + where + ByName, values));
}

ListRows SearchTeacherRoster(TeacherTable table, int fieldIndex, const QString &text, const QVector<qint64> &only)
{
    // The column comes from the fixed list of search fields by index, never
    // from typed text; "联系电话" searches both telephone columns.
    const QStringList fields = TeacherSearchFields(table);
    // An index outside the fixed list yields no rows instead of a query.
    if (fieldIndex < 0 || fieldIndex >= fields.size())
        return {};
    const QString like = QStringLiteral(" LIKE ?1 ESCAPE '\\'");
    const QString field = fields.at(fieldIndex);
    // Example: index 8 (联系电话) gives "(住宅电话 LIKE ?1 … OR 手机号码 LIKE ?1 …)"; the shared ?1 binds the
    // one pattern to both columns, and the parentheses keep the OR apart from the key conditions
    // appended after it.
    const QString where = field == QStringLiteral("联系电话")
        ? QStringLiteral("住宅电话") + like + QStringLiteral(" OR 手机号码") + like
        : field + like;
    // The pattern is built from the trimmed text, so spaces typed around it play no part.
    SqlValues values{LikePrefixPattern(text.trimmed())};
    const QString numbers = OnlyKeys(QStringLiteral("编号"), only, &values);
    return ListRowsFrom(TeacherDatabase().QueryRecordSet(
        RosterSelect(table) + QStringLiteral("WHERE (") + where + u')' + numbers + ByName, values));
}

bool RetireTeacher(qint64 number, const QDate &date, const QString &reason)
{
    return LeaveSchool(TeacherTable::Retired, number, date, reason);
}

bool TransferTeacher(qint64 number, const QDate &date, const QString &reason)
{
    return LeaveSchool(TeacherTable::Transferred, number, date, reason);
}

bool ReinstateTeacher(TeacherTable from, qint64 number)
{
    // Reinstating from 教员表 into itself is refused before any SQL runs.
    if (from == TeacherTable::OnDuty)
        return false;
    const QString source = TeacherTableName(from);
    // SELECT * brings the row's leaving date and reason back into 教员表 with the rest of the row.
    return AnnounceIfStored(
        TeacherDatabase().ExecuteSteps({
            {QStringLiteral("INSERT INTO 教员表 SELECT * FROM %1 WHERE 编号=?").arg(source), {number}},
            {QStringLiteral("DELETE FROM %1 WHERE 编号=?").arg(source), {number}},
        }),
        DataKind::Teachers, {}, int(number));
}

bool DeleteTeacher(TeacherTable table, qint64 number)
{
    // Deletes from whichever of the three tables is given, announcing only a successful delete.
    return AnnounceIfStored(DeleteKeyedRow(TeacherDatabase(), TeacherTableName(table), QStringLiteral("编号"), number),
                            DataKind::Teachers, {}, int(number));
}

const RecordFields<TeacherRecord> &TeacherDetailFields()
{
    return DetailFields();
}

RowWrite UpdateTeacherColumns(TeacherTable table, qint64 number, const QStringList &columns, const SqlValues &values)
{
    const RowWrite result =
        UpdateRowColumns(TeacherDatabase(), TeacherTableName(table), QStringLiteral("编号"), number, columns, values);
    // An empty column list announces nothing even when the write reports Written.
    if (result == RowWrite::Written && !columns.isEmpty())
        AnnounceChange(DataKind::Teachers, {}, int(number));
    return result;
}

std::optional<FoundTeacher> FindTeacher(qint64 number, bool *queryOk)
{
    // The tables are passed in the order on duty, retired, transferred, each searched by the same
    // 编号.
    return FindInTables<TeacherRecord>(
        {TeacherTable::OnDuty, TeacherTable::Retired, TeacherTable::Transferred},
        [number](TeacherTable table, bool *ok) { return LoadTeacher(table, number, ok); }, queryOk);
}

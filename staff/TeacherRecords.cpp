#include "TeacherRecords.h"

#include "core/DataEvents.h"
#include "core/DataStore.h"
#include "platform/DateText.h"
#include "platform/Gbk.h"

namespace {

// Columns that a save writes, 姓名 .. 其他资料, in table order.
const QStringList &DetailColumns()
{
    static const QStringList columns{
        QStringLiteral("姓名"),         QStringLiteral("性别"),         QStringLiteral("民族"),
        QStringLiteral("出生日期"),     QStringLiteral("学历"),         QStringLiteral("政治面貌"),
        QStringLiteral("参加工作时间"), QStringLiteral("调入本校时间"), QStringLiteral("职称"),
        QStringLiteral("职务或岗位"),   QStringLiteral("身份证号"),     QStringLiteral("手机号码"),
        QStringLiteral("家庭住址"),     QStringLiteral("住宅电话"),     QStringLiteral("籍贯"),
        QStringLiteral("户籍所在地"),   QStringLiteral("照片"),         QStringLiteral("个人简历"),
        QStringLiteral("其他资料")};
    return columns;
}

SqlValues DetailValues(const TeacherRecord &t)
{
    return {t.姓名,
            t.性别,
            t.民族,
            t.出生日期,
            t.学历,
            t.政治面貌,
            t.参加工作时间,
            t.调入本校时间,
            t.职称,
            t.职务或岗位,
            t.身份证号,
            t.手机号码,
            t.家庭住址,
            t.住宅电话,
            t.籍贯,
            t.户籍所在地,
            t.照片.isNull() ? QByteArray("", 0) : t.照片,
            GbkStoredBytes(t.个人简历),
            GbkStoredBytes(t.其他资料)};
}

TeacherRecord ReadTeacherRow(const RecordSet &rs)
{
    TeacherRecord t;
    t.编号 = rs.ReadInt(QStringLiteral("编号"));
    QString *texts[] = {&t.姓名,         &t.性别,         &t.民族, &t.出生日期,   &t.学历,     &t.政治面貌,
                        &t.参加工作时间, &t.调入本校时间, &t.职称, &t.职务或岗位, &t.身份证号, &t.手机号码,
                        &t.家庭住址,     &t.住宅电话,     &t.籍贯, &t.户籍所在地};
    for (int i = 0; i < int(std::size(texts)); ++i)
        *texts[i] = rs.ReadText(DetailColumns().at(i));
    t.照片 = rs.ReadBytes(QStringLiteral("照片"));
    t.个人简历 = GbkDecode(rs.ReadBytes(QStringLiteral("个人简历")));
    t.其他资料 = GbkDecode(rs.ReadBytes(QStringLiteral("其他资料")));
    t.离校时间 = rs.ReadText(QStringLiteral("离校时间"));
    t.离校原因 = rs.ReadText(QStringLiteral("离校原因"));
    return t;
}

const QString ByName = QStringLiteral(" ORDER BY 姓名 COLLATE ZH, 编号");

// The roster's query: 编号 and the columns of TeacherRosterColumns(), whose
// 调入或离校时间 is 调入本校时间 on duty and 离校时间 for former teachers.
QString RosterSelect(TeacherTable table)
{
    QStringList columns{QStringLiteral("编号")};
    for (const ListColumn &column : TeacherRosterColumns()) {
        const QString stored = QString::fromUtf16(column.stored);
        if (stored == QStringLiteral("调入或离校时间"))
            columns.append(
                (table == TeacherTable::OnDuty ? QStringLiteral("调入本校时间 AS ") : QStringLiteral("离校时间 AS "))
                + stored);
        else
            columns.append(stored);
    }
    return QStringLiteral("SELECT %1 FROM %2 ").arg(columns.join(QStringLiteral(", ")), TeacherTableName(table));
}

bool LeaveSchool(TeacherTable to, qint64 number, const QDate &date, const QString &reason)
{
    const QString target = TeacherTableName(to);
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
    values += DetailValues(teacher);
    values.append(QStringLiteral("-"));
    values.append(QStringLiteral("-"));
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks.append(QStringLiteral("?"));
    return {QStringLiteral("INSERT INTO 教员表 VALUES (%1)").arg(marks.join(u',')), values};
}

// Raising the counter changes no row when it is already past `number`.
SqlStep RaiseTeacherCounterStep(qint64 number)
{
    return {QStringLiteral("UPDATE 记号表 SET 教员编号=?1 WHERE ID=1 AND (教员编号 IS NULL OR 教员编号<?1)"),
            {number},
            false};
}

} // namespace

QString TeacherTableName(TeacherTable table)
{
    switch (table) {
    case TeacherTable::Retired: return QStringLiteral("退休表");
    case TeacherTable::Transferred: return QStringLiteral("调离表");
    case TeacherTable::OnDuty: break;
    }
    return QStringLiteral("教员表");
}

TeacherTable TeacherTableForListMode(const QString &listMode)
{
    if (listMode == QStringLiteral("退休教员"))
        return TeacherTable::Retired;
    if (listMode == QStringLiteral("调离教员"))
        return TeacherTable::Transferred;
    return TeacherTable::OnDuty;
}

QString TeacherListMode(TeacherTable table)
{
    switch (table) {
    case TeacherTable::Retired: return QStringLiteral("退休教员");
    case TeacherTable::Transferred: return QStringLiteral("调离教员");
    case TeacherTable::OnDuty: break;
    }
    return QStringLiteral("在职教员");
}

bool InsertTeacher(const TeacherRecord &teacher)
{
    const SqlStep insert = InsertTeacherStep(teacher);
    return AnnounceIfStored(TeacherDatabase().ExecuteSql(insert.sql, insert.values), DataKind::Teachers, {},
                            int(teacher.编号));
}

bool AddNewTeacher(const TeacherRecord &teacher)
{
    return AnnounceIfStored(
        TeacherDatabase().ExecuteSteps({InsertTeacherStep(teacher), RaiseTeacherCounterStep(teacher.编号)}),
        DataKind::Teachers, {}, int(teacher.编号));
}

bool UpdateTeacher(const TeacherRecord &teacher)
{
    QStringList sets;
    for (const QString &column : DetailColumns())
        sets.append(column + QStringLiteral("=?"));
    SqlValues values = DetailValues(teacher);
    values.append(teacher.编号);
    MdbDatabase &db = TeacherDatabase();
    return AnnounceIfStored(
        db.ExecuteSql(QStringLiteral("UPDATE 教员表 SET %1 WHERE 编号=?").arg(sets.join(u',')), values)
            && db.ChangedRows() == 1,
        DataKind::Teachers, {}, int(teacher.编号));
}

std::optional<TeacherRecord> LoadTeacher(TeacherTable table, qint64 number, bool *queryOk)
{
    const RecordSet rs = TeacherDatabase().QueryRecordSet(
        QStringLiteral("SELECT * FROM %1 WHERE 编号=?").arg(TeacherTableName(table)), {number});
    if (queryOk)
        *queryOk = rs.IsValid();
    if (rs.IsPastLastRecord())
        return std::nullopt;
    return ReadTeacherRow(rs);
}

bool WriteTeacherCounter(qint64 number)
{
    const SqlStep raise = RaiseTeacherCounterStep(number);
    return TeacherDatabase().ExecuteSql(raise.sql, raise.values);
}

std::optional<qint64> NextFreeTeacherNumber()
{
    return NextFreeNumber(TeacherDatabase(), QStringLiteral("教员编号"), QStringLiteral("编号"),
                          {QStringLiteral("教员表"), QStringLiteral("退休表"), QStringLiteral("调离表")});
}

ListRows ReadTeacherNames(TeacherTable table)
{
    return ListRowsFrom(TeacherDatabase().QueryRecordSet(
        QStringLiteral("SELECT 编号, 姓名, 性别 FROM %1").arg(TeacherTableName(table)) + ByName));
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

ListRows ReadTeacherRoster(TeacherTable table)
{
    return ListRowsFrom(TeacherDatabase().QueryRecordSet(RosterSelect(table) + ByName));
}

ListRows SearchTeacherRoster(TeacherTable table, int fieldIndex, const QString &text)
{
    // The column comes from this fixed list by index, never from typed text.
    // "联系电话" searches both telephone columns.
    const QStringList columns{QStringLiteral("姓名"),
                              QStringLiteral("学历"),
                              QStringLiteral("职称"),
                              QStringLiteral("职务或岗位"),
                              QStringLiteral("政治面貌"),
                              QStringLiteral("出生日期"),
                              QStringLiteral("参加工作时间"),
                              table == TeacherTable::OnDuty ? QStringLiteral("调入本校时间")
                                                            : QStringLiteral("离校时间")};
    const QString like = QStringLiteral(" LIKE ?1 ESCAPE '\\'");
    QString where;
    if (fieldIndex >= 0 && fieldIndex < columns.size())
        where = columns.at(fieldIndex) + like;
    else if (fieldIndex == columns.size())
        where = QStringLiteral("住宅电话") + like + QStringLiteral(" OR 手机号码") + like;
    else
        return {};
    return ListRowsFrom(TeacherDatabase().QueryRecordSet(
        RosterSelect(table) + QStringLiteral("WHERE ") + where + ByName, {LikePrefixPattern(text.trimmed())}));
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
    if (from == TeacherTable::OnDuty)
        return false;
    const QString source = TeacherTableName(from);
    return AnnounceIfStored(
        TeacherDatabase().ExecuteSteps({
            {QStringLiteral("INSERT INTO 教员表 SELECT * FROM %1 WHERE 编号=?").arg(source), {number}},
            {QStringLiteral("DELETE FROM %1 WHERE 编号=?").arg(source), {number}},
        }),
        DataKind::Teachers, {}, int(number));
}

bool DeleteTeacher(TeacherTable table, qint64 number)
{
    MdbDatabase &db = TeacherDatabase();
    return AnnounceIfStored(
        db.ExecuteSql(QStringLiteral("DELETE FROM %1 WHERE 编号=?").arg(TeacherTableName(table)), {number})
            && db.ChangedRows() == 1,
        DataKind::Teachers, {}, int(number));
}

const QStringList &TeacherDetailColumns()
{
    return DetailColumns();
}

SqlValues TeacherDetailValues(const TeacherRecord &teacher)
{
    return DetailValues(teacher);
}

void CopyTeacherDetailField(const TeacherRecord &from, int index, TeacherRecord *to)
{
    // The text columns in DetailColumns order, then 照片 and the two long texts.
    static QString TeacherRecord::*const texts[] = {
        &TeacherRecord::姓名,         &TeacherRecord::性别,         &TeacherRecord::民族,
        &TeacherRecord::出生日期,     &TeacherRecord::学历,         &TeacherRecord::政治面貌,
        &TeacherRecord::参加工作时间, &TeacherRecord::调入本校时间, &TeacherRecord::职称,
        &TeacherRecord::职务或岗位,   &TeacherRecord::身份证号,     &TeacherRecord::手机号码,
        &TeacherRecord::家庭住址,     &TeacherRecord::住宅电话,     &TeacherRecord::籍贯,
        &TeacherRecord::户籍所在地};
    constexpr int textCount = int(std::size(texts));
    if (index >= 0 && index < textCount)
        to->*texts[index] = from.*texts[index];
    else if (index == textCount)
        to->照片 = from.照片;
    else if (index == textCount + 1)
        to->个人简历 = from.个人简历;
    else if (index == textCount + 2)
        to->其他资料 = from.其他资料;
}

RowWrite UpdateTeacherColumns(TeacherTable table, qint64 number, const QStringList &columns, const SqlValues &values)
{
    const RowWrite result =
        UpdateRowColumns(TeacherDatabase(), TeacherTableName(table), QStringLiteral("编号"), number, columns, values);
    if (result == RowWrite::Written && !columns.isEmpty())
        AnnounceChange(DataKind::Teachers, {}, int(number));
    return result;
}

std::optional<FoundTeacher> FindTeacher(qint64 number, bool *queryOk)
{
    return FindInTables<TeacherRecord>(
        {TeacherTable::OnDuty, TeacherTable::Retired, TeacherTable::Transferred},
        [number](TeacherTable table, bool *ok) { return LoadTeacher(table, number, ok); }, queryOk);
}

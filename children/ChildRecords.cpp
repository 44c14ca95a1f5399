#include "ChildRecords.h"

#include "core/AppState.h"
#include "core/DataEvents.h"
#include "core/DataStore.h"
#include "platform/DateText.h"
#include "platform/Gbk.h"

#include <algorithm>

namespace {

// Register columns that a save writes, 姓名 .. 综合评语, in table order.
const QStringList &RegisterColumns()
{
    static const QStringList columns{
        QStringLiteral("姓名"),       QStringLiteral("性别"),      QStringLiteral("民族"),
        QStringLiteral("出生日期"),   QStringLiteral("入学日期"),  QStringLiteral("所在班级"),
        QStringLiteral("到期日期"),   QStringLiteral("家庭住址"),  QStringLiteral("联系电话"),
        QStringLiteral("户籍所在地"), QStringLiteral("籍贯"),      QStringLiteral("家长A"),
        QStringLiteral("家长A姓名"),  QStringLiteral("家长A单位"), QStringLiteral("家长A电话"),
        QStringLiteral("家长B"),      QStringLiteral("家长B姓名"), QStringLiteral("家长B单位"),
        QStringLiteral("家长B电话"),  QStringLiteral("照片"),      QStringLiteral("本学期评语"),
        QStringLiteral("综合评语")};
    return columns;
}

SqlValues RegisterValues(const ChildRecord &c)
{
    return {c.姓名,
            c.性别,
            c.民族,
            c.出生日期,
            c.入学日期,
            c.所在班级,
            c.到期日期,
            c.家庭住址,
            c.联系电话,
            c.户籍所在地,
            c.籍贯,
            c.家长A,
            c.家长A姓名,
            c.家长A单位,
            c.家长A电话,
            c.家长B,
            c.家长B姓名,
            c.家长B单位,
            c.家长B电话,
            c.照片.isNull() ? QByteArray("", 0) : c.照片,
            GbkStoredBytes(c.本学期评语),
            GbkStoredBytes(c.综合评语)};
}

ChildRecord ReadChildRow(const RecordSet &rs)
{
    ChildRecord c;
    c.学号 = rs.ReadInt(QStringLiteral("学号"));
    QString *texts[] = {&c.姓名,      &c.性别,     &c.民族,       &c.出生日期,  &c.入学日期, &c.所在班级,  &c.到期日期,
                        &c.家庭住址,  &c.联系电话, &c.户籍所在地, &c.籍贯,      &c.家长A,    &c.家长A姓名, &c.家长A单位,
                        &c.家长A电话, &c.家长B,    &c.家长B姓名,  &c.家长B单位, &c.家长B电话};
    for (int i = 0; i < int(std::size(texts)); ++i)
        *texts[i] = rs.ReadText(RegisterColumns().at(i));
    c.照片 = rs.ReadBytes(QStringLiteral("照片"));
    c.本学期评语 = GbkDecode(rs.ReadBytes(QStringLiteral("本学期评语")));
    c.综合评语 = GbkDecode(rs.ReadBytes(QStringLiteral("综合评语")));
    for (int i = 0; i < 10; ++i) {
        c.期中[i] = int(rs.ReadInt(QStringLiteral("期中%1").arg(i + 1)));
        c.期末[i] = int(rs.ReadInt(QStringLiteral("期末%1").arg(i + 1)));
    }
    c.班内职务 = rs.ReadText(QStringLiteral("班内职务"));
    c.离校时间 = rs.ReadText(QStringLiteral("离校时间"));
    c.离校原因 = rs.ReadText(QStringLiteral("离校原因"));
    return c;
}

// The roster's columns in the order of the list's columns 1 .. 9.
// The SELECT of a roster of `columns` from `table`.
QString RosterSelect(ListColumns columns, const QString &table)
{
    return QStringLiteral("SELECT ") + SelectList(columns) + QStringLiteral(" FROM ") + table + u' ';
}
const QString ByName = QStringLiteral(" ORDER BY 姓名 COLLATE ZH, 学号");

// The insert of a new 学籍表 row, without the notice (the callers announce
// once the row is stored for good).
bool InsertChildRow(const ChildRecord &child)
{
    const SqlValues values = NewChildRowValues(child);
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks.append(QStringLiteral("?"));
    return SchoolDatabase().ExecuteSql(QStringLiteral("INSERT INTO 学籍表 VALUES (%1)").arg(marks.join(u',')), values);
}

// The kind of change notice for a change to `table`: Children for 学籍表,
// FormerChildren for the other two.
DataKind ChildTableKind(ChildTable table)
{
    return table == ChildTable::AtSchool ? DataKind::Children : DataKind::FormerChildren;
}

} // namespace

QString ChildTableName(ChildTable table)
{
    switch (table) {
    case ChildTable::Graduated: return QStringLiteral("毕业表");
    case ChildTable::Left: return QStringLiteral("转退表");
    case ChildTable::AtSchool: break;
    }
    return QStringLiteral("学籍表");
}

ChildTable ChildTableForListMode(const QString &listMode)
{
    if (listMode == QStringLiteral("毕业学生"))
        return ChildTable::Graduated;
    if (listMode == QStringLiteral("离校学生"))
        return ChildTable::Left;
    return ChildTable::AtSchool;
}

SqlValues NewChildRowValues(const ChildRecord &child)
{
    SqlValues values{child.学号};
    values += RegisterValues(child);
    for (int i = 0; i < 21; ++i) // 期中1 .. 期末10 and 班内职务
        values.append(QVariant());
    values.append(QStringLiteral("-"));
    values.append(QStringLiteral("-"));
    return values;
}

bool InsertChild(const ChildRecord &child)
{
    return AnnounceIfStored(InsertChildRow(child), DataKind::Children, child.所在班级, int(child.学号));
}

bool UpdateChild(const ChildRecord &child)
{
    QStringList sets;
    for (const QString &column : RegisterColumns())
        sets.append(column + QStringLiteral("=?"));
    SqlValues values = RegisterValues(child);
    values.append(child.学号);
    MdbDatabase &db = SchoolDatabase();
    const bool stored = db.ExecuteSql(QStringLiteral("UPDATE 学籍表 SET %1 WHERE 学号=?").arg(sets.join(u',')), values)
        && db.ChangedRows() == 1;
    return AnnounceIfStored(stored, DataKind::Children, child.所在班级, int(child.学号));
}

bool DeleteChildRecord(ChildTable table, qint64 number)
{
    MdbDatabase &db = SchoolDatabase();
    const bool stored =
        db.ExecuteSql(QStringLiteral("DELETE FROM %1 WHERE 学号=?").arg(ChildTableName(table)), {number})
        && db.ChangedRows() == 1;
    return AnnounceIfStored(stored, ChildTableKind(table), {}, int(number));
}

std::optional<ChildRecord> LoadChild(ChildTable table, qint64 number, bool *queryOk)
{
    const RecordSet rs = SchoolDatabase().QueryRecordSet(
        QStringLiteral("SELECT * FROM %1 WHERE 学号=?").arg(ChildTableName(table)), {number});
    if (queryOk)
        *queryOk = rs.IsValid();
    if (rs.IsPastLastRecord())
        return std::nullopt;
    return ReadChildRow(rs);
}

bool ChildNumberInUse(qint64 number)
{
    const RecordSet rs = SchoolDatabase().QueryRecordSet(
        QStringLiteral("SELECT 1 FROM 学籍表 WHERE 学号=?1 UNION ALL SELECT 1 FROM 毕业表 WHERE 学号=?1 "
                       "UNION ALL SELECT 1 FROM 转退表 WHERE 学号=?1"),
        {number});
    // A failed query counts as "in use": nothing is written on a guess.
    return !rs.IsValid() || rs.RecordCount() > 0;
}

bool WriteChildCounter(qint64 number)
{
    return SchoolDatabase().ExecuteSql(
        QStringLiteral("UPDATE 记号表 SET 学号=?1 WHERE ID=1 AND (学号 IS NULL OR 学号<?1)"), {number});
}

std::optional<qint64> NextFreeChildNumber()
{
    return NextFreeNumber(SchoolDatabase(), QStringLiteral("学号"), QStringLiteral("学号"),
                          {QStringLiteral("学籍表"), QStringLiteral("毕业表"), QStringLiteral("转退表")});
}

bool InsertChildAndCounter(const ChildRecord &child)
{
    const bool stored =
        SchoolDatabase().RunInTransaction([&] { return InsertChildRow(child) && WriteChildCounter(child.学号); });
    return AnnounceIfStored(stored, DataKind::Children, child.所在班级, int(child.学号));
}

QString ChildNumberProblem(const QString &text, qint64 *number)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("    请输入学生的学号！    ");
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    if (!ok || value < 1 || value > MaxChildNumber)
        return QStringLiteral("学号必须是1到%1之间的整数！").arg(MaxChildNumber);
    if (number)
        *number = value;
    return {};
}

void FillReceiptDigitTable()
{
    AppState &s = State();
    if (!s.ReceiptDigitTable)
        s.ReceiptDigitTable = std::make_unique<std::array<ReceiptDigits, 3000>>();
    for (int n = 0; n < 1000; ++n)
        (*s.ReceiptDigitTable)[n] = ReceiptDigits{quint8(n / 100), quint8(n / 10 % 10), quint8(n % 10)};
}

ListRows ReadChildNames(ChildTable table, const QString &classOrDate)
{
    const QString select = QStringLiteral("SELECT 学号, 姓名, 性别 FROM %1 ").arg(ChildTableName(table));
    switch (table) {
    case ChildTable::Graduated:
        return ListRowsFrom(
            SchoolDatabase().QueryRecordSet(select + QStringLiteral("WHERE 离校时间=?") + ByName, {classOrDate}));
    case ChildTable::Left: return ListRowsFrom(SchoolDatabase().QueryRecordSet(select + ByName));
    case ChildTable::AtSchool: break;
    }
    return ListRowsFrom(
        SchoolDatabase().QueryRecordSet(select + QStringLiteral("WHERE 所在班级=?") + ByName, {classOrDate}));
}

ListRows ReadExpiringChildNames(const QDate &date)
{
    return ListRowsFrom(SchoolDatabase().QueryRecordSet(
        QStringLiteral("SELECT 学号, 姓名, 性别 FROM 学籍表 WHERE 到期日期=? ORDER BY rowid"), {DateText(date)}));
}

QStringList RosterSearchFields()
{
    return {QStringLiteral("姓名"), QStringLiteral("学号"), QStringLiteral("民族"), QStringLiteral("所在班级"),
            QStringLiteral("班内职务")};
}

ListRows ReadClassRoster(const QString &className)
{
    return ListRowsFrom(SchoolDatabase().QueryRecordSet(RosterSelect(RosterColumns(), QStringLiteral("学籍表"))
                                                            + QStringLiteral("WHERE 所在班级=?") + ByName,
                                                        {className}));
}

ListRows SearchRoster(int fieldIndex, const QString &text, const QString &className)
{
    // The column comes from this fixed list by index, never from typed text;
    // 学号 is matched on its decimal text.
    static const QStringList columns{QStringLiteral("姓名"), QStringLiteral("CAST(学号 AS TEXT)"),
                                     QStringLiteral("民族"), QStringLiteral("所在班级"), QStringLiteral("班内职务")};
    if (fieldIndex < 0 || fieldIndex >= columns.size())
        return {};
    QString where = columns.at(fieldIndex) + QStringLiteral(" LIKE ? ESCAPE '\\'");
    SqlValues values{LikePrefixPattern(text.trimmed())};
    if (!className.isEmpty()) {
        where = QStringLiteral("所在班级=? AND ") + where;
        values.prepend(className);
    }
    return ListRowsFrom(SchoolDatabase().QueryRecordSet(
        RosterSelect(RosterColumns(), QStringLiteral("学籍表")) + QStringLiteral("WHERE ") + where + ByName, values));
}

QStringList ReadGraduationDates(bool *ok)
{
    const RecordSet rs =
        SchoolDatabase().QueryRecordSet(QStringLiteral("SELECT 毕业时间 FROM 毕业时间表 ORDER BY rowid"));
    if (ok)
        *ok = rs.IsValid();
    QStringList dates;
    for (RecordSet row = rs; !row.IsPastLastRecord(); row.MoveToNextRecord())
        dates.append(row.ReadText(1));
    return dates;
}

QString GraduationYearPart(const QString &dateText)
{
    return GbkLeft(dateText, 6);
}

QStringList HistorySearchFields()
{
    return {QStringLiteral("姓名"),     QStringLiteral("学号"),     QStringLiteral("民族"),
            QStringLiteral("班内职务"), QStringLiteral("入学日期"), QStringLiteral("出生日期")};
}

ListRows ReadHistoryRoster(ChildTable table, const QString &date, int fieldIndex, const QString &text)
{
    // The search column comes from this fixed list by index, never from
    // typed text; 学号 is matched on its decimal text.
    static const QStringList columns{QStringLiteral("姓名"),     QStringLiteral("CAST(学号 AS TEXT)"),
                                     QStringLiteral("民族"),     QStringLiteral("班内职务"),
                                     QStringLiteral("入学日期"), QStringLiteral("出生日期")};
    if (table == ChildTable::AtSchool || fieldIndex < -1 || fieldIndex >= columns.size())
        return {};
    QStringList conditions;
    SqlValues values;
    if (table == ChildTable::Graduated && !date.isEmpty()) {
        conditions.append(QStringLiteral("离校时间=?"));
        values.append(date);
    }
    if (fieldIndex >= 0) {
        conditions.append(columns.at(fieldIndex) + QStringLiteral(" LIKE ? ESCAPE '\\'"));
        values.append(LikePrefixPattern(text.trimmed()));
    }
    QString sql = RosterSelect(HistoryColumns(), ChildTableName(table));
    if (!conditions.isEmpty())
        sql += QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    return ListRowsFrom(SchoolDatabase().QueryRecordSet(sql + ByName, values));
}

std::optional<QStringList> ReadClassSubjects(const QString &className)
{
    QStringList columns;
    for (int i = 1; i <= 10; ++i)
        columns.append(QStringLiteral("科目%1").arg(i));
    const RecordSet rs = SchoolDatabase().QueryRecordSet(
        QStringLiteral("SELECT %1 FROM 班级表 WHERE 所在班级=?").arg(columns.join(u',')), {className});
    if (!rs.IsValid())
        return std::nullopt;
    QStringList names;
    for (int i = 1; i <= 10; ++i)
        names.append(rs.ReadText(i));
    return names;
}

const QStringList &ChildRegisterColumns()
{
    return RegisterColumns();
}

SqlValues ChildRegisterValues(const ChildRecord &child)
{
    return RegisterValues(child);
}

void CopyChildRegisterField(const ChildRecord &from, int index, ChildRecord *to)
{
    // The text columns in RegisterColumns order, then 照片 and the two comments.
    static QString ChildRecord::*const texts[] = {
        &ChildRecord::姓名,      &ChildRecord::性别,       &ChildRecord::民族,      &ChildRecord::出生日期,
        &ChildRecord::入学日期,  &ChildRecord::所在班级,   &ChildRecord::到期日期,  &ChildRecord::家庭住址,
        &ChildRecord::联系电话,  &ChildRecord::户籍所在地, &ChildRecord::籍贯,      &ChildRecord::家长A,
        &ChildRecord::家长A姓名, &ChildRecord::家长A单位,  &ChildRecord::家长A电话, &ChildRecord::家长B,
        &ChildRecord::家长B姓名, &ChildRecord::家长B单位,  &ChildRecord::家长B电话};
    constexpr int textCount = int(std::size(texts));
    if (index >= 0 && index < textCount)
        to->*texts[index] = from.*texts[index];
    else if (index == textCount)
        to->照片 = from.照片;
    else if (index == textCount + 1)
        to->本学期评语 = from.本学期评语;
    else if (index == textCount + 2)
        to->综合评语 = from.综合评语;
}

RowWrite UpdateChildColumns(ChildTable table, qint64 number, const QStringList &columns, const SqlValues &values)
{
    const RowWrite result =
        UpdateRowColumns(SchoolDatabase(), ChildTableName(table), QStringLiteral("学号"), number, columns, values);
    if (result != RowWrite::Written || columns.isEmpty())
        return result;
    AnnounceChange(ChildTableKind(table), {}, int(number));
    if (table != ChildTable::AtSchool)
        return result;
    if (columns.contains(QStringLiteral("到期日期")))
        AnnounceChange(DataKind::Renewal, {}, int(number));
    if (columns.contains(QStringLiteral("本学期评语")) || columns.contains(QStringLiteral("综合评语")))
        AnnounceChange(DataKind::Comments, {}, int(number));
    return result;
}

std::optional<FoundChild> FindChild(qint64 number, bool *queryOk)
{
    return FindInTables<ChildRecord>(
        {ChildTable::AtSchool, ChildTable::Left, ChildTable::Graduated},
        [number](ChildTable table, bool *ok) { return LoadChild(table, number, ok); }, queryOk);
}

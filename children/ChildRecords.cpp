/*
 * Reads and writes the children's register without any window: each of the three child tables (at
 * school, graduated, left) is reached by its row number 学号 through shared row helpers, and each
 * write sends a change notice only once the row is stored. A row is read column by column into a
 * ChildRecord, and saves write the 22 register fields of RegisterFields in table order. Roster and
 * name-list queries are built from fixed column lists and bound values, and all of them share the
 * name order of ByName. A caller that passes `only` gets just those numbers' rows, which lets a
 * list follow a change of a few children.
 */
#include "ChildRecords.h"

#include "core/AppState.h"
#include "core/DataEvents.h"
#include "core/DataStore.h"
#include "core/RegisterTables.h"
#include "platform/DateText.h"
#include "platform/Gbk.h"

#include <algorithm>

namespace {

// Built on first use and kept for the program's run; it pairs each table with its stored name and
// with the list-mode text that shows it, and both lookups go through it.
const RegisterTables<ChildTable> &Tables()
{
    static const RegisterTables<ChildTable> tables({{{ChildTable::AtSchool, u"学籍表", u"在校学生"},
                                                     {ChildTable::Graduated, u"毕业表", u"毕业学生"},
                                                     {ChildTable::Left, u"转退表", u"离校学生"}}});
    return tables;
}

// Register fields that a save writes, 姓名 .. 综合评语, in table order.
const RecordFields<ChildRecord> &RegisterFields()
{
    using C = ChildRecord;
    // The order here is the order of the save's columns and values, so UpdateChild,
    // NewChildRowValues and the modify window's saves all depend on it; the two comment fields
    // convert to and from GBK bytes.
    static const RecordFields<ChildRecord> fields{{u"姓名", &C::姓名},
                                                  {u"性别", &C::性别},
                                                  {u"民族", &C::民族},
                                                  {u"出生日期", &C::出生日期},
                                                  {u"入学日期", &C::入学日期},
                                                  {u"所在班级", &C::所在班级},
                                                  {u"到期日期", &C::到期日期},
                                                  {u"家庭住址", &C::家庭住址},
                                                  {u"联系电话", &C::联系电话},
                                                  {u"户籍所在地", &C::户籍所在地},
                                                  {u"籍贯", &C::籍贯},
                                                  {u"家长A", &C::家长A},
                                                  {u"家长A姓名", &C::家长A姓名},
                                                  {u"家长A单位", &C::家长A单位},
                                                  {u"家长A电话", &C::家长A电话},
                                                  {u"家长B", &C::家长B},
                                                  {u"家长B姓名", &C::家长B姓名},
                                                  {u"家长B单位", &C::家长B单位},
                                                  {u"家长B电话", &C::家长B电话},
                                                  {u"照片", &C::照片},
                                                  GbkTextField(u"本学期评语", &C::本学期评语),
                                                  GbkTextField(u"综合评语", &C::综合评语)};
    return fields;
}

ChildRecord ReadChildRow(const RecordSet &rs)
{
    ChildRecord c;
    c.学号 = rs.ReadInt(QStringLiteral("学号"));
    RegisterFields().Read(rs, &c);
    // Columns 期中1 .. 期中10 and 期末1 .. 期末10; a NULL score comes back as 0, the "no score" value.
    for (int i = 0; i < 10; ++i) {
        c.期中[i] = int(rs.ReadInt(QStringLiteral("期中%1").arg(i + 1)));
        c.期末[i] = int(rs.ReadInt(QStringLiteral("期末%1").arg(i + 1)));
    }
    c.班内职务 = rs.ReadText(QStringLiteral("班内职务"));
    c.离校时间 = rs.ReadText(QStringLiteral("离校时间"));
    c.离校原因 = rs.ReadText(QStringLiteral("离校原因"));
    return c;
}

// The SELECT of a roster of `columns` from `table`.
QString RosterSelect(ListColumns columns, const QString &table)
{
    // The trailing space lets a caller append "WHERE ..." directly.
    return QStringLiteral("SELECT ") + SelectList(columns) + QStringLiteral(" FROM ") + table + u' ';
}
// 学号 breaks ties, so two children with the same name always keep the same order.
const QString ByName = QStringLiteral(" ORDER BY 姓名 COLLATE ZH, 学号");

// " AND 学号 IN (?, ...)" with `only` appended to `values`; nothing when
// `only` is empty.
QString OnlyNumbers(const QVector<qint64> &only, SqlValues *values)
{
    // The numbers go into `values` after any values already there, so the caller must build the
    // rest of the WHERE first for the placeholders to line up.
    return OnlyKeys(QStringLiteral("学号"), only, values);
}

// The insert of a new 学籍表 row, without the notice (the callers announce
// once the row is stored for good).
SqlStep InsertChildStep(const ChildRecord &child)
{
    const SqlValues values = NewChildRowValues(child);
    return {InsertRowSql(QStringLiteral("学籍表"), values.size()), values};
}

// What a search of `field` matches: the column, 学号 as its decimal text.
QString SearchExpression(const QString &field)
{
    // With the cast, a prefix search on 学号 matches its digits: "12" finds 12, 120 and 1234.
    return field == QStringLiteral("学号") ? QStringLiteral("CAST(学号 AS TEXT)") : field;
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
    return Tables().Name(table);
}

QString ChildListMode(ChildTable table)
{
    return Tables().ListMode(table);
}

ChildTable ChildTableForListMode(const QString &listMode)
{
    return Tables().ForListMode(listMode);
}

SqlValues NewChildRowValues(const ChildRecord &child)
{
    // The 46 values by position: 学号 first, then the 22 register fields (1 + 22 = 23), then 21
    // NULLs, then the two leaving columns.
    SqlValues values{child.学号};
    values += RegisterFields().Values(child);
    for (int i = 0; i < 21; ++i) // 期中1 .. 期末10 and 班内职务
        values.append(QVariant());
    values.append(QStringLiteral("-"));
    values.append(QStringLiteral("-"));
    return values;
}

bool InsertChild(const ChildRecord &child)
{
    const SqlStep insert = InsertChildStep(child);
    // The notice carries the class and the number, so lists of that class can read just this row.
    return AnnounceIfStored(SchoolDatabase().ExecuteSql(insert.sql, insert.values), DataKind::Children, child.所在班级,
                            int(child.学号));
}

bool UpdateChild(const ChildRecord &child)
{
    // Only the register columns are written, so scores, 班内职务 and the leaving columns keep their
    // stored values.
    const RowWrite write = UpdateRowColumns(SchoolDatabase(), QStringLiteral("学籍表"), QStringLiteral("学号"),
                                            child.学号, RegisterFields().Columns(), RegisterFields().Values(child));
    return AnnounceIfStored(write == RowWrite::Written, DataKind::Children, child.所在班级, int(child.学号));
}

bool DeleteChildRecord(ChildTable table, qint64 number)
{
    // No class is named, since a deleted row's class is not read here.
    return AnnounceIfStored(DeleteKeyedRow(SchoolDatabase(), ChildTableName(table), QStringLiteral("学号"), number),
                            ChildTableKind(table), {}, int(number));
}

std::optional<ChildRecord> LoadChild(ChildTable table, qint64 number, bool *queryOk)
{
    return LoadKeyedRow(SchoolDatabase(), ChildTableName(table), QStringLiteral("学号"), number, ReadChildRow, queryOk);
}

bool ChildNumberInUse(qint64 number)
{
    // The one bound value serves all three ?1 placeholders.
    const RecordSet rs = SchoolDatabase().QueryRecordSet(
        QStringLiteral("SELECT 1 FROM 学籍表 WHERE 学号=?1 UNION ALL SELECT 1 FROM 毕业表 WHERE 学号=?1 "
                       "UNION ALL SELECT 1 FROM 转退表 WHERE 学号=?1"),
        {number});
    // A failed query counts as "in use": nothing is written on a guess.
    return !rs.IsValid() || rs.RecordCount() > 0;
}

bool WriteChildCounter(qint64 number)
{
    const SqlStep raise = RaiseCounterStep(QStringLiteral("学号"), number);
    return SchoolDatabase().ExecuteSql(raise.sql, raise.values);
}

std::optional<qint64> NextFreeChildNumber()
{
    return NextFreeNumber(SchoolDatabase(), QStringLiteral("学号"), QStringLiteral("学号"), Tables().Names());
}

bool InsertChildAndCounter(const ChildRecord &child)
{
    // The insert comes first and the counter rise second, in one batch; the notice goes out only
    // when the whole batch is stored.
    const bool stored =
        SchoolDatabase().ExecuteSteps({InsertChildStep(child), RaiseCounterStep(QStringLiteral("学号"), child.学号)});
    return AnnounceIfStored(stored, DataKind::Children, child.所在班级, int(child.学号));
}

QString ChildNumberProblem(const QString &text, qint64 *number)
{
    // For example, "  0 " trims to "0", which parses but is below 1, so the range message comes
    // back; "abc" fails the parse; "2147483648" is above MaxChildNumber. `number` is set only when
    // the text is usable.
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
    // The table is created once and kept in AppState, so later calls just overwrite the same
    // entries.
    if (!s.ReceiptDigitTable)
        s.ReceiptDigitTable = std::make_unique<std::array<ReceiptDigits, 3000>>();
    // Entry n holds the three digits of n: 472 gives {4, 7, 2} and 5 gives {0, 0, 5}.
    for (int n = 0; n < 1000; ++n)
        (*s.ReceiptDigitTable)[n] = ReceiptDigits{quint8(n / 100), quint8(n / 10 % 10), quint8(n % 10)};
}

ListRows ReadChildNames(ChildTable table, const QString &classOrDate, const QVector<qint64> &only)
{
    const QString select = QStringLiteral("SELECT 学号, 姓名, 性别 FROM %1 ").arg(ChildTableName(table));
    SqlValues values;
    QString where;
    // For graduates `classOrDate` is a graduation date matched against 离校时间, for children at
    // school it is a class, and for leavers it is ignored.
    switch (table) {
    case ChildTable::Graduated:
        where = QStringLiteral("WHERE 离校时间=?");
        values.append(classOrDate);
        break;
    // "WHERE 1" gives OnlyNumbers' " AND 学号 IN (...)" a condition to follow.
    case ChildTable::Left: where = QStringLiteral("WHERE 1"); break;
    case ChildTable::AtSchool:
        where = QStringLiteral("WHERE 所在班级=?");
        values.append(classOrDate);
        break;
    }
    where += OnlyNumbers(only, &values);
    return ListRowsFrom(SchoolDatabase().QueryRecordSet(select + where + ByName, values));
}

ListRows ReadExpiringChildNames(const QDate &date)
{
    // Rows come in insertion order, not name order.
    return ListRowsFrom(SchoolDatabase().QueryRecordSet(
        QStringLiteral("SELECT 学号, 姓名, 性别 FROM 学籍表 WHERE 到期日期=? ORDER BY rowid"), {DateText(date)}));
}

QStringList RosterSearchFields()
{
    return {QStringLiteral("姓名"), QStringLiteral("学号"), QStringLiteral("民族"), QStringLiteral("所在班级"),
            QStringLiteral("班内职务")};
}

ListRows ReadClassRoster(const QString &className, const QVector<qint64> &only)
{
    SqlValues values{className};
    return ListRowsFrom(SchoolDatabase().QueryRecordSet(RosterSelect(RosterColumns(), QStringLiteral("学籍表"))
                                                            + QStringLiteral("WHERE 所在班级=?")
                                                            + OnlyNumbers(only, &values) + ByName,
                                                        values));
}

ListRows SearchRoster(int fieldIndex, const QString &text, const QString &className, const QVector<qint64> &only)
{
    // The column comes from the fixed list of search fields by index, never
    // from typed text.
    const QStringList fields = RosterSearchFields();
    if (fieldIndex < 0 || fieldIndex >= fields.size())
        return {};
    // The column name comes from the fixed list, while the typed text goes only into the bound
    // LIKE pattern.
    QString where = SearchExpression(fields.at(fieldIndex)) + QStringLiteral(" LIKE ? ESCAPE '\\'");
    SqlValues values{LikePrefixPattern(text.trimmed())};
    if (!className.isEmpty()) {
        where = QStringLiteral("所在班级=? AND ") + where;
        // 所在班级=? now stands before the LIKE placeholder, so its value has to go first as well.
        values.prepend(className);
    }
    where += OnlyNumbers(only, &values);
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
    // Columns are counted from 1, so ReadText(1) is 毕业时间.
    for (RecordSet row = rs; !row.IsPastLastRecord(); row.MoveToNextRecord())
        dates.append(row.ReadText(1));
    return dates;
}

QString GraduationYearPart(const QString &dateText)
{
    // For example, "2020年7月1日" gives "2020年".
    return GbkLeft(dateText, 6);
}

QStringList HistorySearchFields()
{
    return {QStringLiteral("姓名"),     QStringLiteral("学号"),     QStringLiteral("民族"),
            QStringLiteral("班内职务"), QStringLiteral("入学日期"), QStringLiteral("出生日期")};
}

ListRows ReadHistoryRoster(ChildTable table, const QString &date, int fieldIndex, const QString &text,
                           const QVector<qint64> &only)
{
    // The search column comes from the fixed list of search fields by
    // index, never from typed text.
    const QStringList fields = HistorySearchFields();
    // -1 means no search column; the at-school table has its own roster, ReadClassRoster and
    // SearchRoster.
    if (table == ChildTable::AtSchool || fieldIndex < -1 || fieldIndex >= fields.size())
        return {};
    QStringList conditions;
    SqlValues values;
    if (table == ChildTable::Graduated && !date.isEmpty()) {
        conditions.append(QStringLiteral("离校时间=?"));
        values.append(date);
    }
    if (fieldIndex >= 0) {
        conditions.append(SearchExpression(fields.at(fieldIndex)) + QStringLiteral(" LIKE ? ESCAPE '\\'"));
        values.append(LikePrefixPattern(text.trimmed()));
    }
    QString sql = RosterSelect(HistoryColumns(), ChildTableName(table));
    // The "1" keeps the list non-empty and gives OnlyNumbers' leading " AND" a left side. A dated
    // graduate search builds "离校时间=? AND 姓名 LIKE ? ESCAPE '\' AND 1 AND 学号 IN (...)", with its
    // values in the same order.
    conditions.append(QStringLiteral("1") + OnlyNumbers(only, &values));
    sql += QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    return ListRowsFrom(SchoolDatabase().QueryRecordSet(sql + ByName, values));
}

std::optional<QStringList> ReadClassSubjects(const QString &className)
{
    QStringList columns;
    // The select list is built from the fixed names 科目1 .. 科目10, and the class is bound.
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

const RecordFields<ChildRecord> &ChildRegisterFields()
{
    return RegisterFields();
}

RowWrite UpdateChildColumns(ChildTable table, qint64 number, const QStringList &columns, const SqlValues &values)
{
    const RowWrite result =
        UpdateRowColumns(SchoolDatabase(), ChildTableName(table), QStringLiteral("学号"), number, columns, values);
    // A failed write, a missing row or an empty column list announces nothing.
    if (result != RowWrite::Written || columns.isEmpty())
        return result;
    AnnounceChange(ChildTableKind(table), {}, int(number));
    // The renewal and comments notices concern only children at school.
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
    // The tables are tried in this order (at school, left, graduated), and the first table that
    // holds the number wins.
    return FindInTables<ChildRecord>(
        {ChildTable::AtSchool, ChildTable::Left, ChildTable::Graduated},
        [number](ChildTable table, bool *ok) { return LoadChild(table, number, ok); }, queryOk);
}

/*
 * Defines the column tables of the program's lists as compile-time arrays, one row per column, and
 * hands each table out through its own accessor. Compile-time asserts tie each column enum to its
 * table by name and by count. A table and its enum therefore cannot drift apart without stopping
 * the build. Several tables give 0 as divisor and print width and set only a design width.
 */
#include "ListColumns.h"

#include <array>
#include <iterator>
#include <string_view>

namespace {

using enum SortKind;

// Each column: caption, stored column, divisor of the list's width, design
// width, print width (0.1 mm), sort kind.

// The rosters of the children at school and of the former children differ
// in their eighth column only.
constexpr std::array<ListColumn, 9> ChildRoster(ListColumn eighth)
{
    // The eighth row comes from the caller; RosterColumn::入学日期 and HistoryColumn::离校时间 must both
    // be index 7, as the asserts below check.
    return {{
        {u"学号", u"学号", 11.1, 72, 240, Number},
        {u"姓名", u"姓名", 12, 62, 240, Text},
        {u"性别", u"性别", 15, 50, 140, Text},
        {u"民族", u"民族", 12.9, 70, 240, Text},
        {u"所在班级", u"所在班级", 8.8, 110, 300, Text},
        {u"班内职务", u"班内职务", 9.41, 90, 300, Text},
        {u"出生日期", u"出生日期", 7.27, 103, 360, Date},
        eighth,
        {u"联系电话", u"联系电话", 7.27, 100, 360, Number},
    }};
}

// Built at compile time, so that the static_asserts below can read them.
constexpr auto Roster = ChildRoster({u"入学日期", u"入学日期", 7.27, 103, 360, Date});
constexpr auto History = ChildRoster({u"离校时间", u"离校时间", 7.27, 103, 360, Date});

// The eighth row's caption differs from its stored column; TeacherColumn::调入或离校时间 matches it
// through the stored name, since ColumnNamed accepts either.
constexpr ListColumn Teachers[] = {
    {u"姓名", u"姓名", 12, 62, 240, Text},
    {u"性别", u"性别", 15, 50, 140, Text},
    {u"民族", u"民族", 12.9, 70, 240, Text},
    {u"学历", u"学历", 11.1, 72, 240, Text},
    {u"职称", u"职称", 9, 100, 300, Text},
    {u"职务或岗位", u"职务或岗位", 9, 100, 300, Text},
    {u"参加工作时间", u"参加工作时间", 7.27, 103, 360, Date},
    {u"调入本校时间", u"调入或离校时间", 7.27, 103, 360, Date},
    {u"住宅电话", u"住宅电话", 7.27, 100, 360, Number},
};

// Ten subject columns follow the class and the total; the enum names only the first subject, so
// the count is checked from it below.
constexpr ListColumn Averages[] = {
    {u"所在班级", u"所在班级", 9, 110, 360, Text}, {u"总分", u"总分", 13, 70, 200, Number},
    {u"科目1", u"科目1", 13, 70, 200, Number},     {u"科目2", u"科目2", 13, 70, 200, Number},
    {u"科目3", u"科目3", 13, 70, 200, Number},     {u"科目4", u"科目4", 13, 70, 200, Number},
    {u"科目5", u"科目5", 13, 70, 200, Number},     {u"科目6", u"科目6", 13, 70, 200, Number},
    {u"科目7", u"科目7", 13, 70, 200, Number},     {u"科目8", u"科目8", 13, 70, 200, Number},
    {u"科目9", u"科目9", 13, 70, 200, Number},     {u"科目10", u"科目10", 13, 70, 200, Number},
};

// The first two captions differ from their stored columns; the enum names them by caption.
constexpr ListColumn Attendance[] = {
    {u"幼儿学号", u"学号", 0, 80, 0, Number},     {u"幼儿姓名", u"姓名", 0, 90, 0, Text},
    {u"所在班级", u"所在班级", 0, 100, 0, Text},  {u"考勤日期", u"考勤日期", 0, 120, 0, Date},
    {u"应退费用", u"应退费用", 0, 80, 0, Number}, {u"缺席原因", u"缺席原因", 0, 200, 0, Text},
};

// The enum names 金额 and 日期 by their stored columns, not by their captions.
constexpr ListColumn Ledger[] = {
    {u"所在班级", u"所在班级", 0, 80, 0, Text}, {u"学号", u"学号", 0, 50, 0, Number},
    {u"姓名", u"姓名", 0, 70, 0, Text},         {u"收费金额", u"金额", 0, 70, 0, Number},
    {u"操作日期", u"日期", 0, 100, 0, Date},    {u"操作员", u"操作员", 0, 70, 0, Text},
};

constexpr ListColumn Names[] = {
    {u"姓名", u"姓名", 0, 0, 0, Text},
};

constexpr ListColumn ClassChildren[] = {
    {u"学号", u"学号", 0, 75, 0, Number},
    {u"姓名", u"姓名", 0, 75, 0, Text},
};

// The caption is a long line of text rather than a field name, so the enum names this column by
// its stored name 范例.
constexpr ListColumn Examples[] = {
    {u"  ★☆★　单击下表中的评语范例可录入该段评语　★☆★", u"范例", 0, 415, 0, Text},
};

// The enum names the first column by its caption 班级名称, while the column it stores is 所在班级.
constexpr ListColumn SchoolClasses[] = {
    {u"班级名称", u"所在班级", 0, 110, 0, Text},
    {u"班主任", u"班主任", 0, 0, 0, Text},
};

constexpr ListColumn BookIssues[] = {
    {u"姓名", u"姓名", 0, 0, 0, Text},
};

// Each column enum of ListColumns.h is tied to its table here: the column
// its enumerator indexes carries the enumerator's name as its caption or its
// stored column, and an enum that names every column has as many names as
// the table has rows. A row added, moved or removed in a table without its
// enum (or the other way round) stops the build.
template <class Table>
constexpr bool ColumnNamed(const Table &table, int index, std::u16string_view name)
{
    // The range is tested first, so an enumerator past the table's end fails the assert with its
    // message rather than an out-of-range read.
    return index >= 0 && index < int(std::size(table))
        && (std::u16string_view(table[index].caption) == name || std::u16string_view(table[index].stored) == name);
}

// u"" #name joins the enumerator's spelling to a UTF-16 literal, so RosterColumn::学号 is compared
// with u"学号".
#define KG_COLUMN_OF(table, Enum, name)                                                                                \
    static_assert(ColumnNamed(table, Enum::name, u"" #name), #Enum "::" #name " is not its table's column")
// With each enumerator checked against its row, this count catches a row added at the end without
// an enumerator.
#define KG_COLUMN_COUNT(table, Enum, last)                                                                             \
    static_assert(Enum::last + 1 == int(std::size(table)), #Enum " does not name every column of its table")

KG_COLUMN_OF(Roster, RosterColumn, 学号);
KG_COLUMN_OF(Roster, RosterColumn, 姓名);
KG_COLUMN_OF(Roster, RosterColumn, 性别);
KG_COLUMN_OF(Roster, RosterColumn, 民族);
KG_COLUMN_OF(Roster, RosterColumn, 所在班级);
KG_COLUMN_OF(Roster, RosterColumn, 班内职务);
KG_COLUMN_OF(Roster, RosterColumn, 出生日期);
KG_COLUMN_OF(Roster, RosterColumn, 入学日期);
KG_COLUMN_OF(Roster, RosterColumn, 联系电话);
KG_COLUMN_COUNT(Roster, RosterColumn, 联系电话);

KG_COLUMN_OF(History, HistoryColumn, 学号);
KG_COLUMN_OF(History, HistoryColumn, 姓名);
KG_COLUMN_OF(History, HistoryColumn, 性别);
KG_COLUMN_OF(History, HistoryColumn, 民族);
KG_COLUMN_OF(History, HistoryColumn, 所在班级);
KG_COLUMN_OF(History, HistoryColumn, 班内职务);
KG_COLUMN_OF(History, HistoryColumn, 出生日期);
KG_COLUMN_OF(History, HistoryColumn, 离校时间);
KG_COLUMN_OF(History, HistoryColumn, 联系电话);
KG_COLUMN_COUNT(History, HistoryColumn, 联系电话);

KG_COLUMN_OF(Teachers, TeacherColumn, 姓名);
KG_COLUMN_OF(Teachers, TeacherColumn, 性别);
KG_COLUMN_OF(Teachers, TeacherColumn, 民族);
KG_COLUMN_OF(Teachers, TeacherColumn, 学历);
KG_COLUMN_OF(Teachers, TeacherColumn, 职称);
KG_COLUMN_OF(Teachers, TeacherColumn, 职务或岗位);
KG_COLUMN_OF(Teachers, TeacherColumn, 参加工作时间);
KG_COLUMN_OF(Teachers, TeacherColumn, 调入或离校时间);
KG_COLUMN_OF(Teachers, TeacherColumn, 住宅电话);
KG_COLUMN_COUNT(Teachers, TeacherColumn, 住宅电话);

// The averages name their first subject; the other nine follow it.
KG_COLUMN_OF(Averages, AverageColumn, 所在班级);
KG_COLUMN_OF(Averages, AverageColumn, 总分);
KG_COLUMN_OF(Averages, AverageColumn, 科目1);
// Instead of a count: the table's rows from 科目1 on must number ten; 科目1 is row 2 here, and the
// table has 12 rows.
static_assert(AverageColumn::科目1 + 10 == int(std::size(Averages)), "the averages hold ten subjects");

KG_COLUMN_OF(Attendance, AttendanceColumn, 幼儿学号);
KG_COLUMN_OF(Attendance, AttendanceColumn, 幼儿姓名);
KG_COLUMN_OF(Attendance, AttendanceColumn, 所在班级);
KG_COLUMN_OF(Attendance, AttendanceColumn, 考勤日期);
KG_COLUMN_OF(Attendance, AttendanceColumn, 应退费用);
KG_COLUMN_OF(Attendance, AttendanceColumn, 缺席原因);
KG_COLUMN_COUNT(Attendance, AttendanceColumn, 缺席原因);

KG_COLUMN_OF(Ledger, LedgerColumn, 所在班级);
KG_COLUMN_OF(Ledger, LedgerColumn, 学号);
KG_COLUMN_OF(Ledger, LedgerColumn, 姓名);
KG_COLUMN_OF(Ledger, LedgerColumn, 金额);
KG_COLUMN_OF(Ledger, LedgerColumn, 日期);
KG_COLUMN_OF(Ledger, LedgerColumn, 操作员);
KG_COLUMN_COUNT(Ledger, LedgerColumn, 操作员);

KG_COLUMN_OF(Names, NameColumn, 姓名);
KG_COLUMN_COUNT(Names, NameColumn, 姓名);

KG_COLUMN_OF(ClassChildren, ClassChildColumn, 学号);
KG_COLUMN_OF(ClassChildren, ClassChildColumn, 姓名);
KG_COLUMN_COUNT(ClassChildren, ClassChildColumn, 姓名);

KG_COLUMN_OF(Examples, ExampleColumn, 范例);
KG_COLUMN_COUNT(Examples, ExampleColumn, 范例);

KG_COLUMN_OF(SchoolClasses, SchoolClassColumn, 班级名称);
KG_COLUMN_OF(SchoolClasses, SchoolClassColumn, 班主任);
KG_COLUMN_COUNT(SchoolClasses, SchoolClassColumn, 班主任);

KG_COLUMN_OF(BookIssues, BookIssueColumn, 姓名);
KG_COLUMN_COUNT(BookIssues, BookIssueColumn, 姓名);

#undef KG_COLUMN_OF
#undef KG_COLUMN_COUNT

} // namespace

// Each accessor returns one of the tables above, which as namespace-scope constants live for the
// whole run.
ListColumns RosterColumns()
{
    return Roster;
}

ListColumns HistoryColumns()
{
    return History;
}

ListColumns TeacherRosterColumns()
{
    return Teachers;
}

ListColumns AverageScoreColumns()
{
    return Averages;
}

ListColumns AttendanceColumns()
{
    return Attendance;
}

ListColumns LedgerColumns()
{
    return Ledger;
}

ListColumns NameColumns()
{
    return Names;
}

ListColumns ClassChildColumns()
{
    return ClassChildren;
}

ListColumns ExampleColumns()
{
    return Examples;
}

ListColumns SchoolClassColumns()
{
    return SchoolClasses;
}

ListColumns BookIssueColumns()
{
    return BookIssues;
}

#pragma once
// The children's register without any window: reading, writing and deleting
// one child's row by its 学号, the number counter, the class fees, the name
// lists and the roster queries with their searches.
#include "core/FieldBaseline.h"
#include "core/ListColumns.h"
#include "core/RegisterTables.h"
#include "platform/Database.h"
#include "widgets/NameList.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

// The three tables that share the child column layout.
enum class ChildTable { AtSchool, Graduated, Left };

// 学籍表, 毕业表 or 转退表.
QString ChildTableName(ChildTable table);
// The list mode that shows a table: "在校学生", "毕业学生" or "离校学生".
QString ChildListMode(ChildTable table);
// The table a list mode shows; at school for any other text.
ChildTable ChildTableForListMode(const QString &listMode);

// One row of a child table, in column order.
struct ChildRecord
{
    qint64 学号 = 0;
    QString 姓名, 性别, 民族, 出生日期, 入学日期, 所在班级, 到期日期;
    QString 家庭住址, 联系电话, 户籍所在地, 籍贯;
    QString 家长A, 家长A姓名, 家长A单位, 家长A电话;
    QString 家长B, 家长B姓名, 家长B单位, 家长B电话;
    QByteArray 照片;
    QString 本学期评语, 综合评语; // stored as GBK bytes
    // Scores; 0 stands for "no score" (a NULL in the table reads as 0).
    std::array<int, 10> 期中{};
    std::array<int, 10> 期末{};
    QString 班内职务, 离校时间, 离校原因;
};

// The 46 values of a new row, by position: scores and 班内职务 empty (NULL),
// 离校时间 and 离校原因 "-" (a child at school).
SqlValues NewChildRowValues(const ChildRecord &child);

// Inserts a new child into 学籍表; false when the statement fails.
[[nodiscard]] bool InsertChild(const ChildRecord &child);
// Rewrites the register fields (姓名 .. 综合评语) of the 学籍表 row of
// child.学号; scores, 班内职务 and the leaving columns stay. False unless
// exactly one row changed.
[[nodiscard]] bool UpdateChild(const ChildRecord &child);
// Deletes the row of `number` from `table`; false unless exactly one row went.
[[nodiscard]] bool DeleteChildRecord(ChildTable table, qint64 number);
// The row of `number`, or nothing when it is missing or the query failed
// (`queryOk` tells which).
std::optional<ChildRecord> LoadChild(ChildTable table, qint64 number, bool *queryOk = nullptr);
// True when any of the three child tables holds `number` (a number stays
// with a child who graduates or leaves and comes back on re-enrolment).
bool ChildNumberInUse(qint64 number);

// Raises the counter to `number`; it never goes down.
[[nodiscard]] bool WriteChildCounter(qint64 number);
// The number to propose for the next added child: one above both the counter
// and the highest number in the three child tables, so that a counter left
// behind never proposes a number a child already holds. 1 when neither holds
// a number; nothing when they cannot be read.
std::optional<qint64> NextFreeChildNumber();
// Inserts a new child into 学籍表 and raises the counter to its number in one
// transaction: both are written, or neither (false).
[[nodiscard]] bool InsertChildAndCounter(const ChildRecord &child);

// Largest child number the number box accepts.
constexpr qint64 MaxChildNumber = 2147483647;
// Checks the text of the number box; empty when it is a usable number,
// otherwise the message that says why not.
QString ChildNumberProblem(const QString &text, qint64 *number = nullptr);

// Copies the digit table into records 1 .. 1000 of AppState's
// ReceiptDigitTable: record n + 1 holds the hundreds, tens and units of n.
void FillReceiptDigitTable();

// The rows of a name list model (学号, 姓名, 性别), keyed by 学号, ordered by
// name: children at school of a class, graduates of one graduation date, or
// every leaver. With `only`, just the rows of those numbers.
ListRows ReadChildNames(ChildTable table, const QString &classOrDate, const QVector<qint64> &only = {});
// The same of the children at school whose 到期日期 is `date` (in the stored
// date form).
ListRows ReadExpiringChildNames(const QDate &date);

// The search columns of the roster, in the order of its search combo.
QStringList RosterSearchFields();
// The roster of a class, ordered by name.
// Its rows hold the columns of RosterColumns(), keyed by 学号. With `only`,
// just the rows of those numbers (a list following a change of a few).
ListRows ReadClassRoster(const QString &className, const QVector<qint64> &only = {});
// Children whose search column (index into RosterSearchFields) begins with
// `text` (trimmed; % and _ match themselves); within `className`, or the
// whole school when it is empty. Ordered by name; `only` as above.
ListRows SearchRoster(int fieldIndex, const QString &text, const QString &className = {},
                      const QVector<qint64> &only = {});

// The graduation dates of 毕业时间表 in database order; `ok` is false when
// the query failed.
QStringList ReadGraduationDates(bool *ok = nullptr);
// The year part of a date-only text: its first six GBK bytes, the four
// digits of the year and "年".
QString GraduationYearPart(const QString &dateText);
// The search columns of the graduate and leaver roster, in the order of its
// search combo.
QStringList HistorySearchFields();
// The graduate or leaver roster (the columns of HistoryColumns(), keyed by
// 学号), ordered by name: graduates of
// `date` (every graduation when it is empty) or all leavers. With a search
// column (index into HistorySearchFields, -1 for none) only the rows whose
// column begins with `text` (trimmed). With `only`, just the rows of those
// numbers.
ListRows ReadHistoryRoster(ChildTable table, const QString &date, int fieldIndex = -1, const QString &text = {},
                           const QVector<qint64> &only = {});

// Subject names 科目1 .. 科目10 of a class; empty names for a missing
// class; nothing when the query failed.
std::optional<QStringList> ReadClassSubjects(const QString &className);

// ---- Saves of the modify window: only the columns its user changed ----

// The register fields a modify save may write, 姓名 .. 综合评语, in table
// order; their values are in stored form (comments as GBK bytes).
const RecordFields<ChildRecord> &ChildRegisterFields();
// Writes `values` of `columns` (register columns) to the row of `number` in
// `table` in one statement; Missing (nothing written) when the child is no
// longer there. Announces the change of the children (or of the former
// children), and of the renewal date or the comments when those columns
// are among them.
RowWrite UpdateChildColumns(ChildTable table, qint64 number, const QStringList &columns, const SqlValues &values);
inline RowWrite UpdateChildColumns(qint64 number, const QStringList &columns, const SqlValues &values)
{
    return UpdateChildColumns(ChildTable::AtSchool, number, columns, values);
}

// Where child `number` is now: at school, graduated or left, with its row.
using FoundChild = FoundRecord<ChildTable, ChildRecord>;
// The child's row in whichever of the three tables holds it; nothing when
// none does (deleted) or a query failed (`queryOk` tells which).
std::optional<FoundChild> FindChild(qint64 number, bool *queryOk);

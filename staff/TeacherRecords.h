#pragma once
// The teacher register without any window: reading, writing and deleting one
// teacher's row by its 编号, the number counter, the name lists, the roster
// queries with their search, and the moves between the three teacher tables.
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

// The three tables that share the teacher column layout.
enum class TeacherTable { OnDuty, Retired, Transferred };

// 教员表, 退休表 or 调离表.
QString TeacherTableName(TeacherTable table);
// The table a list mode ("在职教员", "退休教员", "调离教员") shows; on duty
// for any other text.
TeacherTable TeacherTableForListMode(const QString &listMode);
// The list mode of a table.
QString TeacherListMode(TeacherTable table);

// One row of a teacher table, in column order.
struct TeacherRecord
{
    qint64 编号 = 0;
    QString 姓名, 性别, 民族, 出生日期, 学历, 政治面貌, 参加工作时间, 调入本校时间, 职称, 职务或岗位;
    QString 身份证号, 手机号码, 家庭住址, 住宅电话, 籍贯, 户籍所在地;
    QByteArray 照片;
    QString 个人简历, 其他资料; // stored as GBK bytes, lines broken by CR LF
    QString 离校时间, 离校原因;
};

// Inserts a new teacher into 教员表 with 离校时间 and 离校原因 "-"; false
// when the statement fails (a number already in use, for one).
[[nodiscard]] bool InsertTeacher(const TeacherRecord &teacher);
// A teacher added through the edit window: the insert and the raised counter
// (WriteTeacherCounter) in one transaction, so both happen or neither.
[[nodiscard]] bool AddNewTeacher(const TeacherRecord &teacher);
// Rewrites 姓名 .. 其他资料 of the 教员表 row of teacher.编号; 编号 and the
// leaving columns stay. False unless exactly one row changed.
[[nodiscard]] bool UpdateTeacher(const TeacherRecord &teacher);
// The row of `number`, or nothing when it is missing or the query failed
// (`queryOk` tells which).
std::optional<TeacherRecord> LoadTeacher(TeacherTable table, qint64 number, bool *queryOk = nullptr);

// Raises the counter to `number`; it never goes down.
[[nodiscard]] bool WriteTeacherCounter(qint64 number);
// The number the next added teacher receives: one above the counter, and
// above every number already in one of the three tables (a counter behind
// the data would otherwise make every insert fail). Nothing when the counter
// row cannot be read.
std::optional<qint64> NextFreeTeacherNumber();

// The teachers of a table as rows of a name list model (编号, 姓名, 性别),
// keyed by 编号, ordered by name. With `only`, just the rows of those
// numbers (a list following a change of a few).
ListRows ReadTeacherNames(TeacherTable table, const QVector<qint64> &only = {});

// The search fields of the roster, in the order of its search combo, for a
// roster of `table` (item 7 names 离校时间 for former teachers).
QStringList TeacherSearchFields(TeacherTable table);
// Every teacher of `table`, ordered by name: the columns of
// TeacherRosterColumns() and 编号, the rows' key. `only` as above.
ListRows ReadTeacherRoster(TeacherTable table, const QVector<qint64> &only = {});
// Teachers of `table` whose search field (index into TeacherSearchFields)
// begins with `text` (trimmed; % and _ match themselves), ordered by name.
// `only` as above.
ListRows SearchTeacherRoster(TeacherTable table, int fieldIndex, const QString &text, const QVector<qint64> &only = {});

// The moves. Each runs as one transaction in which every statement touches
// exactly the one row of `number`; false (and nothing changed) otherwise.
// Retirement and transfer copy the 教员表 row into 退休表 or 调离表 with the
// leaving date (date-only text) and reason, then delete it from 教员表.
[[nodiscard]] bool RetireTeacher(qint64 number, const QDate &date, const QString &reason);
[[nodiscard]] bool TransferTeacher(qint64 number, const QDate &date, const QString &reason);
// Copies the row of a retired or transferred teacher back into 教员表
// unchanged and deletes it from `from`.
[[nodiscard]] bool ReinstateTeacher(TeacherTable from, qint64 number);
// Deletes the row of `number` from `table`; false unless exactly one row went.
[[nodiscard]] bool DeleteTeacher(TeacherTable table, qint64 number);

// ---- Saves of the modify window: only the columns its user changed ----

// The fields a modify save may write, 姓名 .. 其他资料, in table order;
// their values are in stored form (long texts as GBK bytes).
const RecordFields<TeacherRecord> &TeacherDetailFields();
// Writes `values` of `columns` (detail columns) to the row of `number` in
// `table` in one statement; Missing (nothing written) when the teacher is
// no longer there. Announces the change of the teachers.
RowWrite UpdateTeacherColumns(TeacherTable table, qint64 number, const QStringList &columns, const SqlValues &values);
inline RowWrite UpdateTeacherColumns(qint64 number, const QStringList &columns, const SqlValues &values)
{
    return UpdateTeacherColumns(TeacherTable::OnDuty, number, columns, values);
}

// Where teacher `number` is now: on duty, retired or transferred, with its row.
using FoundTeacher = FoundRecord<TeacherTable, TeacherRecord>;
// The teacher's row in whichever of the three tables holds it; nothing when
// none does (deleted) or a query failed (`queryOk` tells which).
std::optional<FoundTeacher> FindTeacher(qint64 number, bool *queryOk);

#pragma once
// The column tables of the program's lists: each kind of list declares its
// columns here once (caption, stored column, width rule, print width, sort
// kind), and its query, page, model and print read them. A cell is read by
// the named index of its column, never by a number.
#include "core/ListModel.h"

// The roster of the children at school (page 3).
namespace RosterColumn {
enum : int { 学号, 姓名, 性别, 民族, 所在班级, 班内职务, 出生日期, 入学日期, 联系电话 };
}
ListColumns RosterColumns();

// The roster of graduates or leavers (page 2).
namespace HistoryColumn {
enum : int { 学号, 姓名, 性别, 民族, 所在班级, 班内职务, 出生日期, 离校时间, 联系电话 };
}
ListColumns HistoryColumns();

// The teacher roster (page 6). 调入或离校时间 is 调入本校时间 of a teacher
// on duty and 离校时间 of a former teacher; the rows are keyed by 编号.
namespace TeacherColumn {
enum : int { 姓名, 性别, 民族, 学历, 职称, 职务或岗位, 参加工作时间, 调入或离校时间, 住宅电话 };
}
ListColumns TeacherRosterColumns();

// The average scores of the classes (page 8): the class, the sum of its
// averages and the averages of subjects 1 .. 10 (科目1 .. 科目10); the
// rows are keyed by 班级序号, the class's place in the class combo.
namespace AverageColumn {
enum : int { 所在班级, 总分, 科目1 };
}
ListColumns AverageScoreColumns();

// The attendance records of a class (page 11), keyed by 编号.
namespace AttendanceColumn {
enum : int { 幼儿学号, 幼儿姓名, 所在班级, 考勤日期, 应退费用, 缺席原因 };
}
ListColumns AttendanceColumns();

// The fees booked or refunded of a class (the finance window): the query
// names the amount 金额 and the date 日期; keyed by the row's rowid.
namespace LedgerColumn {
enum : int { 所在班级, 学号, 姓名, 金额, 日期, 操作员 };
}
ListColumns LedgerColumns();

// The name lists of the view pages and the edit windows: the names only,
// keyed by 学号 (children) or 编号 (teachers).
namespace NameColumn {
enum : int { 姓名 };
}
ListColumns NameColumns();

// The children of a class in the comment window: number and name, keyed by
// 学号.
namespace ClassChildColumn {
enum : int { 学号, 姓名 };
}
ListColumns ClassChildColumns();

// The comment examples of one kind in the comment window: the first line of
// each example (the query names it 范例), keyed by 编号.
namespace ExampleColumn {
enum : int { 范例 };
}
ListColumns ExampleColumns();

// The classes of the school settings: the class and its head teacher,
// keyed by the rowid of 班级表.
namespace SchoolClassColumn {
enum : int { 班级名称, 班主任 };
}
ListColumns SchoolClassColumns();

// The textbook issues of the book-issue window: the child's name, keyed by
// the record number (记录号) of the issue file.
namespace BookIssueColumn {
enum : int { 姓名 };
}
ListColumns BookIssueColumns();

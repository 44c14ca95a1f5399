#pragma once
// The status changes of a child without any window. Each move between
// tables runs as one transaction in which every statement must touch exactly
// the one row of the child's 学号; otherwise nothing changes.
#include "ChildRecords.h"

#include <QDate>
#include <QString>

// 学籍表 -> 转退表 with the leaving date (as date-only text) and reason.
[[nodiscard]] bool MoveChildOut(qint64 number, const QDate &date, const QString &reason);
// 所在班级 of the 学籍表 row := className.
[[nodiscard]] bool ChangeChildClass(qint64 number, const QString &className);
// 毕业表 or 转退表 -> 学籍表, into `className`, 离校时间 "-"; 离校原因 stays.
[[nodiscard]] bool ReEnrollChild(ChildTable from, qint64 number, const QString &className);

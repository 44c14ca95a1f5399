#pragma once
// A teacher on duty retires or is transferred: the row of 教员表 moves into
// 退休表 or 调离表 with its leaving date and reason, as one transaction.
#include <QString>

// `number` is the teacher's 编号 as text, `kind` "退休" or "调离", `date`
// the leaving date as date-only text, `reason` any text (empty allowed).
// False, with nothing changed, when the number is no teacher on duty, the
// target table already holds it, or any statement fails.
bool MoveTeacherOut(const QString &number, const QString &kind, const QString &date, const QString &reason);

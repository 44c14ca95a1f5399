/*
 * Moves one teacher out of 教员表 into 退休表 or 调离表 by three statements run together: copy the row,
 * stamp the leaving date and reason, delete the original.
 */
#include "TeacherMoves.h"

#include "core/DataStore.h"
#include "platform/Database.h"

bool MoveTeacherOut(const QString &number, const QString &kind, const QString &date, const QString &reason)
{
    // The target table comes from this fixed choice, never from the text.
    QString table;
    if (kind == QStringLiteral("退休"))
        table = QStringLiteral("退休表");
    else if (kind == QStringLiteral("调离"))
        table = QStringLiteral("调离表");
    else
        return false;
    bool ok = false;
    // The number is trimmed and must parse whole, so " 12 " gives 12, while "" or "12a" returns
    // false before any statement runs.
    const qint64 key = number.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    return TeacherDatabase().ExecuteSteps({
        {QStringLiteral("INSERT INTO %1 SELECT * FROM 教员表 WHERE 编号=?").arg(table), {key}},
        {QStringLiteral("UPDATE %1 SET 离校时间=?, 离校原因=? WHERE 编号=?").arg(table), {date, reason, key}},
        {QStringLiteral("DELETE FROM 教员表 WHERE 编号=?"), {key}},
    });
}

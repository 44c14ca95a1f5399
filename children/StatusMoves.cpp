#include "StatusMoves.h"

#include "core/DataEvents.h"
#include "core/DataStore.h"
#include "platform/DateText.h"

namespace {

// The whole row of `number` copied from one child table into another; the
// three tables share one column layout.
SqlStep CopyRow(ChildTable from, ChildTable to, qint64 number)
{
    return {
        QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE 学号=?").arg(ChildTableName(to), ChildTableName(from)),
        {number}};
}

SqlStep DeleteRow(ChildTable table, qint64 number)
{
    return {QStringLiteral("DELETE FROM %1 WHERE 学号=?").arg(ChildTableName(table)), {number}};
}

// Both notices of a move between 学籍表 and a former-children table: the
// at-school lists and the graduate or leaver lists change together.
bool AnnounceMove(bool stored, qint64 number)
{
    if (stored)
        AnnounceChange(DataKind::FormerChildren, {}, int(number));
    return AnnounceIfStored(stored, DataKind::Children, {}, int(number));
}

} // namespace

bool MoveChildOut(qint64 number, const QDate &date, const QString &reason)
{
    return AnnounceMove(
        SchoolDatabase().ExecuteSteps({
            CopyRow(ChildTable::AtSchool, ChildTable::Left, number),
            {QStringLiteral("UPDATE 转退表 SET 离校时间=?, 离校原因=? WHERE 学号=?"), {DateText(date), reason, number}},
            DeleteRow(ChildTable::AtSchool, number),
        }),
        number);
}

bool ChangeChildClass(qint64 number, const QString &className)
{
    // Two classes change: the notice names none.
    return AnnounceIfStored(SchoolDatabase().ExecuteSteps(
                                {{QStringLiteral("UPDATE 学籍表 SET 所在班级=? WHERE 学号=?"), {className, number}}}),
                            DataKind::Children, {}, int(number));
}

bool ReEnrollChild(ChildTable from, qint64 number, const QString &className)
{
    if (from == ChildTable::AtSchool)
        return false;
    return AnnounceMove(
        SchoolDatabase().ExecuteSteps({
            CopyRow(from, ChildTable::AtSchool, number),
            {QStringLiteral("UPDATE 学籍表 SET 所在班级=?, 离校时间='-' WHERE 学号=?"), {className, number}},
            DeleteRow(from, number),
        }),
        number);
}

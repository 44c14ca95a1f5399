/*
 * Maps the 5 x 8 schedule grid onto fixed text columns of 班级表 and reads or writes them.
 * ScheduleColumns builds the forty column names once, and ScheduleColumn guards the grid range
 * before handing one out. ReadClassScheduleRow fetches a class's head teacher, subjects and cells
 * in one query. WriteScheduleCell updates a single cell and, only when exactly one row changed,
 * announces a CourseSchedule change so that open views reload.
 */
#include "CourseSchedule.h"

#include "Log.h"
#include "core/ClassSettings.h"
#include "core/DataEvents.h"
#include "core/DataStore.h"

namespace {

// The forty schedule columns, [day - 1][period - 1]; the only names the
// schedule statements put into SQL text.
const std::array<std::array<QString, SchedulePeriods>, ScheduleDays> &ScheduleColumns()
{
    // Built on first use and kept from then on; day 2, period 3 gives "星期23" and day 5, period 8
    // gives "星期58".
    static const auto columns = [] {
        std::array<std::array<QString, SchedulePeriods>, ScheduleDays> names;
        for (int d = 1; d <= ScheduleDays; ++d)
            for (int p = 1; p <= SchedulePeriods; ++p)
                names[size_t(d - 1)][size_t(p - 1)] = QStringLiteral("星期%1%2").arg(d).arg(p);
        return names;
    }();
    return columns;
}

} // namespace

// An empty name for any day or period off the grid lets callers treat empty as a refusal before
// any SQL text is built.
QString ScheduleColumn(int day, int period)
{
    if (day < 1 || day > ScheduleDays || period < 1 || period > SchedulePeriods)
        return {};
    return ScheduleColumns()[size_t(day - 1)][size_t(period - 1)];
}

QString ScheduleDayName(int day)
{
    static const QStringList names{QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                                   QStringLiteral("星期四"), QStringLiteral("星期五")};
    // QStringList::value gives an empty string for an index off the list, so day 0 or 6 needs no
    // separate check.
    return names.value(day - 1);
}

QString SchedulePeriodName(int period)
{
    static const QStringList names{QStringLiteral("第一节课"), QStringLiteral("第二节课"), QStringLiteral("第三节课"),
                                   QStringLiteral("第四节课"), QStringLiteral("第五节课"), QStringLiteral("第六节课"),
                                   QStringLiteral("第七节课"), QStringLiteral("第八节课")};
    return names.value(period - 1);
}

bool ReadClassScheduleRow(const QString &className, ClassScheduleRow &row)
{
    RecordSet set =
        SchoolDatabase().QueryRecordSet(QStringLiteral("SELECT * FROM 班级表 WHERE 所在班级 = ?"), {className});
    if (!set)
        return false;
    row.headTeacher = set.ReadText(QStringLiteral("班主任"));
    // Cleared first so that a reused row does not collect the subjects twice.
    row.subjects.clear();
    for (int i = 1; i <= SubjectCount; ++i)
        row.subjects.append(set.ReadText(QStringLiteral("科目%1").arg(i)));
    for (int d = 1; d <= ScheduleDays; ++d)
        for (int p = 1; p <= SchedulePeriods; ++p)
            row.cells[size_t(d - 1)][size_t(p - 1)] = set.ReadText(ScheduleColumn(d, p));
    set.CloseRecordSet();
    return true;
}

bool WriteScheduleCell(const QString &className, int day, int period, const QString &subject)
{
    const QString column = ScheduleColumn(day, period);
    if (column.isEmpty())
        return false;
    MdbDatabase &db = SchoolDatabase();
    // The column name goes into the SQL text because a column cannot be a bound parameter; it
    // comes only from ScheduleColumns, while subject and class are bound.
    if (!db.ExecuteSql(QStringLiteral("UPDATE 班级表 SET %1 = ? WHERE 所在班级 = ?").arg(column), {subject, className}))
        return false;
    // Exactly one changed row counts as success, and only then are listeners told, keyed by the
    // class name.
    if (db.ChangedRows() == 1) {
        AnnounceChange(DataKind::CourseSchedule, className);
        return true;
    }
    qCWarning(kgLogChildren) << "course schedule: no row in 班级表 for the class, cell" << day << period
                             << "not written";
    return false;
}

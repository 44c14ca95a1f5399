#pragma once
// The weekly course schedule of a class: five weekdays by eight periods, one
// text column of 班级表 per cell (星期11 .. 星期58), and the class's ten
// subject names. Plain functions that the schedule window calls and tests
// call directly.
#include <QString>
#include <QStringList>
#include <array>

inline constexpr int ScheduleDays = 5;    // Monday .. Friday
inline constexpr int SchedulePeriods = 8; // first .. eighth period
// Longest subject a schedule column holds (characters).
inline constexpr int ScheduleCellMaxLength = 10;

using ScheduleCells = std::array<std::array<QString, SchedulePeriods>, ScheduleDays>; // [day - 1][period - 1]

// The schedule column of weekday `day` (1..5) and period `period` (1..8),
// taken from the fixed list of the forty columns; empty outside the grid.
QString ScheduleColumn(int day, int period);

// "星期一" .. "星期五" and "第一节课" .. "第八节课"; empty outside the grid.
QString ScheduleDayName(int day);
QString SchedulePeriodName(int period);

// What the schedule window reads from one row of 班级表.
struct ClassScheduleRow
{
    QString headTeacher;
    QStringList subjects; // 科目1 .. 科目10, empty ones included
    ScheduleCells cells;
};

// Reads the row of `className` (all its columns in one query). False when
// the query fails; a class without a row reads as empty texts.
[[nodiscard]] bool ReadClassScheduleRow(const QString &className, ClassScheduleRow &row);

// Writes one cell of the class's schedule; false when the statement fails or
// no row changed.
[[nodiscard]] bool WriteScheduleCell(const QString &className, int day, int period, const QString &subject);

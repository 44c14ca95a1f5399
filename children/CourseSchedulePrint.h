#pragma once
// The printed course schedule: the embedded print template (a sheet of 10
// rows x 7 columns built in code), the schedule sheet filled with one class,
// and the print sheet that holds one or every class's schedule.
#include "children/CourseSchedule.h"
#include "platform/PrintSettings.h"
#include "platform/Sheet.h"

#include <QByteArray>

// Rows of one schedule and the blank rows that follow it in an all-classes print.
inline constexpr int ScheduleSheetRows = 10;
inline constexpr int ScheduleSheetColumns = 7;
inline constexpr int ScheduleSpacerRows = 2;
// Schedules on one page of an all-classes print.
inline constexpr int SchedulesPerPage = 3;

// The embedded template as saved sheet bytes (SheetData).
QByteArray CourseSchedulePrintTemplate();

// Fills a sheet that holds the template with one class: the title in (1, 1),
// "班主任：" and the head teacher in (2, 1), the subject of weekday d and
// period p in (p + 2, d + 2), and period rows 1 to 7 made 7 mm high.
void FillScheduleSheet(Sheet &schedule, const QString &title, const QString &headTeacher, const ScheduleCells &cells);

// The title of a class's schedule: school name, class name and "课程表".
QString ScheduleTitle(const QString &schoolName, const QString &className);

// Empties the print sheet to 0 rows with the schedule sheet's columns and widths.
void StartSchedulePrintSheet(Sheet &print, const Sheet &schedule);
// Appends every row of the schedule sheet, then `spacerRows` empty rows.
bool AppendScheduleToPrintSheet(Sheet &print, const Sheet &schedule, int spacerRows);

// The page settings of a schedule print, set on the record read from the
// print sheet: A4 portrait with its margins; an all-classes print also sets
// rows per page to three schedules with their spacer rows.
void SetSchedulePageSettings(PrintSettings &settings, bool allClasses, int scheduleRows);

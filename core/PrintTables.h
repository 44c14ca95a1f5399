#pragma once
// Print sheets of the main window's table pages: the children roster and the
// graduate or leaver list, the teacher roster, the average scores, the score
// sheet and the salary table.
//
// Each builder returns a finished sheet: an A4 landscape table with a title
// row, a date (or signature) row and a column-title row that head every
// page, then the page's rows, and its page settings set. The builders take
// the texts and rows that the page shows, so they work without the page.
#include "platform/PrintSettings.h"
#include "platform/Sheet.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// Writes orientation, paper kind, the four margins and the closing value of
// a print-settings record (members 2, 1, 3, 5, 4, 6 and 19).
void SetPrintSettings(PrintSettings &settings, int orientation, int paperKind, int left, int right, int top, int bottom,
                      int closingValue);

// Replaces the program's print-settings record by the sheet's own settings
// and returns it, so that a print changes only what it sets.
PrintSettings &ReplacePrintSettings(const Sheet &sheet);

// What a report list shows: the titles of its columns, their widths on
// paper (0.1 mm, from the list's column table) and the texts of those
// columns, row by row.
struct ReportListRows
{
    QStringList columnTitles;
    QVector<int> printWidths;
    QList<QStringList> rows;
};

// The children roster (page 3) and the graduate or leaver list (page 2):
// `statistics` is left out (an empty cell) for a search result.
Sheet BuildListPrintTable(const ReportListRows &list, const QString &title, const std::optional<QString> &statistics,
                          const QDate &today = QDate::currentDate());
// The teacher roster (page 6).
Sheet BuildTeacherRosterPrintTable(const ReportListRows &list, const QString &title,
                                   const QDate &today = QDate::currentDate());
// The average scores (page 8).
Sheet BuildAverageScoresPrintTable(const ReportListRows &list, const QString &title,
                                   const QDate &today = QDate::currentDate());

// The score sheet (page 4): `scores` is the sheet the page shows, its header
// row first. The title joins the school name, the class, the exam ("期中考试成绩"
// or "期末考试成绩") and "表".
Sheet BuildScoreSheetPrintTable(const Sheet &scores, const QString &schoolName, const QString &className,
                                const QString &examTerm, const QDate &today = QDate::currentDate());
// The salary table (page 7): `salary` is the sheet the page shows, its
// header row first; `month` is the caption of the page's date label.
Sheet BuildSalaryPrintTable(const Sheet &salary, const QString &title, const QString &month);

// Font of the table titles and of the card titles.
QString PrintTitleFontName(); // 楷体_GB2312

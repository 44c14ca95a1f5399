#include "CourseSchedulePrint.h"

#include "platform/SheetData.h"

namespace {

const QString SongTi = QStringLiteral("宋体");

// Fixed texts of the template are read-only; the subject cells are not.
void FixedText(Sheet &s, int row, int column, const QString &text)
{
    s.SetCellText(row, column, text);
    s.SetCellsReadOnly(row, column, 1, 1, true);
}

Sheet BuildTemplate()
{
    Sheet s;
    s.SetSheetSize(ScheduleSheetRows, ScheduleSheetColumns);
    s.SetSheetRowHeight(1, 150);
    for (int r = 2; r <= ScheduleSheetRows; ++r)
        s.SetSheetRowHeight(r, 80);
    s.SetSheetColumnWidth(1, 150);
    s.SetSheetColumnWidth(2, 300);
    for (int c = 3; c <= ScheduleSheetColumns; ++c)
        s.SetSheetColumnWidth(c, 250);

    // Every cell: 宋体 4.2 mm, black, centred, all four lines.
    s.SetCellFontName(1, 1, ScheduleSheetRows, ScheduleSheetColumns, SongTi);
    s.SetCellFontSize(1, 1, ScheduleSheetRows, ScheduleSheetColumns, 42);
    s.SetCellAlignment(1, 1, ScheduleSheetRows, ScheduleSheetColumns, CellAlignment::Centre);
    s.SetCellBorders(2, 1, ScheduleSheetRows - 1, ScheduleSheetColumns, BorderAll);

    // The title: bold 6.3 mm with only its bottom line.
    s.MergeCells(1, 1, 1, ScheduleSheetColumns);
    s.SetCellBold(1, 1, 1, ScheduleSheetColumns, true);
    s.SetCellFontSize(1, 1, 1, ScheduleSheetColumns, 63);
    s.SetCellBorders(1, 1, 1, ScheduleSheetColumns, BorderBottom);
    FixedText(s, 1, 1, QStringLiteral("电子学校课程表"));

    // The seventh period's row: 4.0 mm in the grid's default font.
    s.SetCellFontName(9, 1, 1, ScheduleSheetColumns, QString());
    s.SetCellFontSize(9, 1, 1, ScheduleSheetColumns, 40);

    s.MergeCells(2, 1, 1, 2);
    FixedText(s, 2, 1, QString());
    const QStringList days{QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                           QStringLiteral("星期四"), QStringLiteral("星期五")};
    for (int d = 1; d <= ScheduleDays; ++d)
        FixedText(s, 2, d + 2, days[d - 1]);
    s.MergeCells(3, 1, 4, 1);
    FixedText(s, 3, 1, QStringLiteral("上午"));
    s.MergeCells(7, 1, 4, 1);
    FixedText(s, 7, 1, QStringLiteral("下午"));
    const QStringList periods{QStringLiteral("第一节课"), QStringLiteral("第二节课"), QStringLiteral("第三节课"),
                              QStringLiteral("第四节课"), QStringLiteral("第五节课"), QStringLiteral("第六节课"),
                              QStringLiteral("第七节课"), QStringLiteral("第八节课")};
    for (int p = 1; p <= SchedulePeriods; ++p)
        FixedText(s, p + 2, 2, periods[p - 1]);

    PrintSettings page;
    page.PaperKind = 0;
    page.Orientation = 0;
    page.MarginLeft = 200;
    page.MarginTop = 230;
    page.MarginRight = 200;
    page.MarginBottom = 230;
    s.SetPageSettings(page);
    return s;
}

} // namespace

QByteArray CourseSchedulePrintTemplate()
{
    static const QByteArray bytes = GetSheetData(BuildTemplate());
    return bytes;
}

QString ScheduleTitle(const QString &schoolName, const QString &className)
{
    return schoolName + className + QStringLiteral("课程表");
}

void FillScheduleSheet(Sheet &schedule, const QString &title, const QString &headTeacher,
                       const ScheduleCells &cells)
{
    schedule.SetCellText(1, 1, title);
    for (int d = 1; d <= ScheduleDays; ++d)
        for (int p = 1; p <= SchedulePeriods; ++p)
            schedule.SetCellText(p + 2, d + 2, cells[size_t(d - 1)][size_t(p - 1)]);
    schedule.SetCellText(2, 1, QStringLiteral("班主任：") + headTeacher);
    // Periods 1 to 7 are 7 mm high; the eighth keeps the template's 8 mm.
    for (int r = 3; r <= 9; ++r)
        schedule.SetSheetRowHeight(r, 70);
}

void StartSchedulePrintSheet(Sheet &print, const Sheet &schedule)
{
    const int columns = schedule.SheetColumnCount();
    print.SetSheetSize(0, columns);
    for (int c = 1; c <= columns; ++c)
        print.SetSheetColumnWidth(c, schedule.SheetColumnWidth(c));
}

bool AppendScheduleToPrintSheet(Sheet &print, const Sheet &schedule, int spacerRows)
{
    if (!print.AppendSheetRowsFrom(schedule))
        return false;
    return spacerRows <= 0 || print.AppendSheetRows(spacerRows);
}

void SetSchedulePageSettings(PrintSettings &settings, bool allClasses, int scheduleRows)
{
    if (allClasses) {
        // Three schedules with their two spacer rows each to a page.
        settings.RowsPerPage = scheduleRows * SchedulesPerPage + ScheduleSpacerRows * SchedulesPerPage;
        settings.LayoutValue = 6;
    }
    settings.PaperKind = 2;
    settings.Orientation = 0;
    settings.MarginLeft = 200;
    settings.MarginTop = 130;
    settings.MarginRight = 200;
    settings.MarginBottom = 50;
    settings.ClosingValue = -1;
}

/*
 * Builds the course schedule print template in code, then fills and assembles print sheets from
 * it. BuildTemplate lays out ten rows (title, heading, eight periods) by seven columns (half-day,
 * period name, five weekdays), and CourseSchedulePrintTemplate saves it once as sheet bytes for
 * the window to load. FillScheduleSheet puts one class into such a sheet. StartSchedulePrintSheet
 * and AppendScheduleToPrintSheet copy that sheet's rows into a print sheet.
 * SetSchedulePageSettings then sets the page record read from that print sheet.
 */
#include "CourseSchedulePrint.h"

#include "platform/SheetData.h"

namespace {

const QString SongTi = QStringLiteral("宋体");

// Paper kind, portrait, and the margins left, top, right, bottom (0.1 mm).
void SetPortraitPage(PrintSettings &page, int paperKind, const std::array<int, 4> &margins)
{
    page.PaperKind = paperKind;
    page.Orientation = 0;
    page.MarginLeft = margins[0];
    page.MarginTop = margins[1];
    page.MarginRight = margins[2];
    page.MarginBottom = margins[3];
}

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
    // Heights and widths are in 0.1 mm, so the title row is 15 mm and every other row 8 mm.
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
    // Borders start at row 2 and span nine rows, which leaves the title row to its own bottom line
    // set below.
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

    // Row 2's first two columns merge into the cell that FillScheduleSheet later fills with the
    // head teacher.
    s.MergeCells(2, 1, 1, 2);
    FixedText(s, 2, 1, QString());
    for (int d = 1; d <= ScheduleDays; ++d)
        FixedText(s, 2, d + 2, ScheduleDayName(d));
    // Rows 3 to 6 (periods 1 to 4) merge under the morning caption, and rows 7 to 10 (periods 5 to
    // 8) under the afternoon caption.
    s.MergeCells(3, 1, 4, 1);
    FixedText(s, 3, 1, QStringLiteral("上午"));
    s.MergeCells(7, 1, 4, 1);
    FixedText(s, 7, 1, QStringLiteral("下午"));
    for (int p = 1; p <= SchedulePeriods; ++p)
        FixedText(s, p + 2, 2, SchedulePeriodName(p));

    PrintSettings page;
    // Margins of 20 mm left and right and 23 mm top and bottom, in 0.1 mm units.
    SetPortraitPage(page, 0, {200, 230, 200, 230});
    s.SetPageSettings(page);
    return s;
}

} // namespace

QByteArray CourseSchedulePrintTemplate()
{
    // Built and saved only on the first call; later calls return the same bytes.
    static const QByteArray bytes = GetSheetData(BuildTemplate());
    return bytes;
}

QString ScheduleTitle(const QString &schoolName, const QString &className)
{
    return schoolName + className + QStringLiteral("课程表");
}

void FillScheduleSheet(Sheet &schedule, const QString &title, const QString &headTeacher, const ScheduleCells &cells)
{
    // Replaces the template's placeholder title.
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
    // Zero rows but the schedule's column widths, so that appended rows line up with the
    // template's columns.
    print.SetSheetSize(0, columns);
    for (int c = 1; c <= columns; ++c)
        print.SetSheetColumnWidth(c, schedule.SheetColumnWidth(c));
}

bool AppendScheduleToPrintSheet(Sheet &print, const Sheet &schedule, int spacerRows)
{
    if (!print.AppendSheetRowsFrom(schedule))
        return false;
    // A failed copy returns before any spacer rows, and spacer rows are added only for a positive
    // count.
    return spacerRows <= 0 || print.AppendSheetRows(spacerRows);
}

void SetSchedulePageSettings(PrintSettings &settings, bool allClasses, int scheduleRows)
{
    if (allClasses) {
        // Three schedules with their two spacer rows each to a page.
        settings.RowsPerPage = scheduleRows * SchedulesPerPage + ScheduleSpacerRows * SchedulesPerPage;
        settings.LayoutValue = 6;
    }
    // Set for both print kinds; a single-class print keeps rows per page as read from the print
    // sheet.
    SetPortraitPage(settings, 2, {200, 130, 200, 50});
    settings.ClosingValue = -1;
}

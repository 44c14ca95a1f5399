/*
 * Builds finished print sheets. Each list print starts a sheet with the list's paper widths and
 * fills the merged title row, a row 2 placed by a ListLayout, and the column titles. It then
 * appends every data row at once, rules them and sets the page settings. The score and salary
 * prints lay out their own title and row 2, then append the page's sheet under them.
 * FinishTablePageSettings runs last: it takes the sheet's own settings before changing margins and
 * flag.
 */
#include "PrintTables.h"

#include "core/AppState.h"
#include "platform/DateText.h"
#include "platform/PrintService.h"

#include <algorithm>

namespace {

constexpr int TitleFontHeight = 80; // 8.0 mm
constexpr int DataRowHeight = 70;   // 7.0 mm
const QString DateCaption = QStringLiteral("打印日期：");

// One text cell of row 2: a block of columns, its text and alignment.
struct RowTwoCell
{
    int column = 0;
    int columns = 1;
    CellAlignment alignment = CellAlignment::Centre;
};

// How a report list is laid out on paper. Row 2 follows the list's
// columns: the date takes the last `dateColumns` columns, its caption as
// many before them, and the statistics (when the print has them) the rest.
struct ListLayout
{
    bool statistics = false;
    int dateColumns = 1;
    CellAlignment dateAlignment = CellAlignment::Centre;
    bool tallRowTwo = false; // row 2 as high as the column titles
    int bottomMargin = 220;
};

// The cells of row 2 of a list print of `columns` columns.
struct RowTwoCells
{
    std::optional<RowTwoCell> statistics;
    RowTwoCell dateCaption;
    RowTwoCell date;
};

// Columns count from 1. The date takes the last span columns and its caption the span before. With
// 8 columns and span 1, the date is at 8, the caption at 7 and the statistics at 1..6. With 2
// columns and span 2, both clamp to column 1 and no statistics cell is made, since 2 is not more
// than 4.
RowTwoCells RowTwoOf(const ListLayout &layout, int columns)
{
    const int span = layout.dateColumns;
    RowTwoCells cells;
    cells.date = {std::max(1, columns - span + 1), span, layout.dateAlignment};
    cells.dateCaption = {std::max(1, columns - 2 * span + 1), span, CellAlignment::Right};
    if (layout.statistics && columns > 2 * span)
        cells.statistics = RowTwoCell{1, columns - 2 * span, CellAlignment::Left};
    return cells;
}

// Cell (1,1) is the whole first row, merged by StartSheet, so the title is centred across the
// table.
void SetTitle(Sheet &sheet, const QString &title)
{
    sheet.SetCellFontName(1, 1, 1, 1, PrintTitleFontName());
    sheet.SetCellFontSize(1, 1, 1, 1, TitleFontHeight);
    sheet.SetCellBold(1, 1, 1, 1, true);
    sheet.SetCellAlignment(1, 1, 1, 1, CellAlignment::Centre);
    sheet.SetCellText(1, 1, title);
}

void WriteRowTwoCell(Sheet &sheet, const RowTwoCell &cell, const QString &text)
{
    sheet.SetCellAlignment(2, cell.column, 1, cell.columns, cell.alignment);
    sheet.SetCellText(2, cell.column, text);
}

void MergeRowTwoCell(Sheet &sheet, const RowTwoCell &cell)
{
    // A one-column block needs no merge.
    if (cell.columns > 1)
        sheet.MergeCells(2, cell.column, 1, cell.columns);
}

// An empty sheet of `rows` rows with the given column widths.
void StartSheet(Sheet &sheet, int rows, const QVector<int> &widths)
{
    sheet.SetSheetSize(0, 0);
    sheet.SetSheetSize(rows, int(widths.size()));
    // Sheet columns count from 1, so widths[0] is column 1's width.
    for (int c = 1; c <= widths.size(); ++c)
        sheet.SetSheetColumnWidth(c, widths[c - 1]);
    sheet.MergeCells(1, 1, 1, int(widths.size()));
}

// The page settings every table print uses; `flag` is member 12.
void FinishTablePageSettings(Sheet &sheet, int bottomMargin, int flag)
{
    // The program's record is first replaced by the sheet's own settings, so only the members set
    // below change.
    PrintSettings &settings = ReplacePrintSettings(sheet);
    SetPrintSettings(settings, 1, 2, 200, 200, 150, bottomMargin, -1);
    settings.RowsPerPage = 0;
    settings.LayoutValue = 6;
    settings.Flag = flag;
    ApplyPrintSettings(sheet, settings);
}

Sheet BuildReportListTable(const ReportListRows &list, const QString &title, const ListLayout &layout,
                           const std::optional<QString> &statistics, const QDate &today)
{
    Sheet sheet;
    // The paper widths fix the column count; titles or cell texts beyond it are not written.
    const int columns = int(list.printWidths.size());
    const RowTwoCells rowTwo = RowTwoOf(layout, columns);
    StartSheet(sheet, 3, list.printWidths);
    if (rowTwo.statistics)
        MergeRowTwoCell(sheet, *rowTwo.statistics);
    MergeRowTwoCell(sheet, rowTwo.dateCaption);
    MergeRowTwoCell(sheet, rowTwo.date);

    sheet.SetSheetRowHeight(1, 180);
    if (layout.tallRowTwo)
        sheet.SetSheetRowHeight(2, 80);
    sheet.SetSheetRowHeight(3, 80);
    // Rows 1 to 3 are centred and bold here. The row 2 cells written later set their own alignment
    // over this, so this call must come first.
    sheet.SetCellAlignment(1, 1, 3, columns, CellAlignment::Centre);
    sheet.SetCellBold(1, 1, 3, columns, true);

    SetTitle(sheet, title);
    if (rowTwo.statistics)
        WriteRowTwoCell(sheet, *rowTwo.statistics, statistics.value_or(QString()));
    WriteRowTwoCell(sheet, rowTwo.dateCaption, DateCaption);
    WriteRowTwoCell(sheet, rowTwo.date, DateText(today));

    for (int c = 1; c <= columns && c <= list.columnTitles.size(); ++c)
        sheet.SetCellText(3, c, list.columnTitles[c - 1]);
    sheet.SetSheetFixedRows(3);

    // All rows at once: a long roster is not grown row by row.
    sheet.AppendSheetRows(int(list.rows.size()));
    // Data rows start at row 4, under the three header rows: list row i goes to row 4 + i.
    for (int i = 0; i < list.rows.size(); ++i) {
        const QStringList &texts = list.rows[i];
        for (int c = 1; c <= columns && c <= texts.size(); ++c)
            sheet.SetCellText(4 + i, c, texts[c - 1]);
    }
    // last is 3 plus the list's rows. With 10 rows it is 13, and the borders below cover rows 3 to
    // 13, last - 2 = 11 rows. With an empty list last is 3 and no data row gets a height.
    const int last = sheet.SheetRowCount();
    for (int r = 4; r <= last; ++r)
        sheet.SetSheetRowHeight(r, DataRowHeight);
    sheet.SetCellAlignment(4, 1, last - 3, columns, CellAlignment::Centre);
    sheet.SetCellBorders(3, 1, last - 2, columns, BorderAll);

    // Flag 1 here and for the score sheet; the salary table passes 0.
    FinishTablePageSettings(sheet, layout.bottomMargin, 1);
    return sheet;
}

// The frame of the score and salary prints: title row and row 2, then the
// page's sheet appended, white, ruled, with its header as row 3.
void AppendPageSheet(Sheet &sheet, const Sheet &page)
{
    // The two rows StartSheetPrint made come first, so the page's header row lands on row 3.
    sheet.AppendSheetRowsFrom(page);
    const int rows = sheet.SheetRowCount();
    const int columns = sheet.SheetColumnCount();
    // The screen paints the current row grey; on paper every row is white.
    sheet.SetCellBackColour(1, 1, rows, columns, 0xffffffffu);
    // With fewer than three rows there is no header or data to rule.
    if (rows >= 3)
        sheet.SetCellBorders(3, 1, rows - 2, columns, BorderAll);
    sheet.SetSheetFixedRows(3);
}

void StartSheetPrint(Sheet &sheet, const QVector<int> &widths)
{
    // Only the title row and row 2; the page's sheet is appended under them.
    StartSheet(sheet, 2, widths);
    sheet.SetSheetRowHeight(1, 150);
    sheet.SetSheetRowHeight(2, 60);
}

} // namespace

QString PrintTitleFontName()
{
    return QStringLiteral("楷体_GB2312");
}

void SetPrintSettings(PrintSettings &settings, int orientation, int paperKind, int left, int right, int top, int bottom,
                      int closingValue)
{
    settings.Orientation = orientation;
    settings.PaperKind = paperKind;
    settings.MarginLeft = left;
    settings.MarginRight = right;
    settings.MarginTop = top;
    settings.MarginBottom = bottom;
    settings.ClosingValue = closingValue;
}

PrintSettings &ReplacePrintSettings(const Sheet &sheet)
{
    // The record lives in the program state, so the reference returned stays valid until the next
    // print replaces it.
    std::unique_ptr<PrintSettings> &record = State().PrintSettings;
    record = ReadPrintSettings(sheet);
    return *record;
}

Sheet BuildListPrintTable(const ReportListRows &list, const QString &title, const std::optional<QString> &statistics,
                          const QDate &today)
{
    // Default layout plus the statistics cell: one centred date column and a bottom margin of 220.
    ListLayout layout;
    layout.statistics = true;
    return BuildReportListTable(list, title, layout, statistics, today);
}

// No statistics cell. The date is left-aligned, row 2 is as high as the column titles, and the
// bottom margin is 150.
Sheet BuildTeacherRosterPrintTable(const ReportListRows &list, const QString &title, const QDate &today)
{
    ListLayout layout;
    layout.dateAlignment = CellAlignment::Left;
    layout.tallRowTwo = true;
    layout.bottomMargin = 150;
    return BuildReportListTable(list, title, layout, std::nullopt, today);
}

Sheet BuildAverageScoresPrintTable(const ReportListRows &list, const QString &title, const QDate &today)
{
    ListLayout layout;
    // The date and its caption take two columns each, both merged.
    layout.dateColumns = 2;
    layout.dateAlignment = CellAlignment::Left;
    return BuildReportListTable(list, title, layout, std::nullopt, today);
}

Sheet BuildScoreSheetPrintTable(const Sheet &scores, const QString &schoolName, const QString &className,
                                const QString &examTerm, const QDate &today)
{
    Sheet sheet;
    // Twelve columns: two of 220, then ten of 213 inserted at the end.
    QVector<int> widths{220, 220};
    widths.insert(2, 10, 213);
    StartSheetPrint(sheet, widths);
    // The caption takes columns 9–10 and the date 11–12, the last two of the twelve.
    const RowTwoCell caption{9, 2, CellAlignment::Right};
    const RowTwoCell date{11, 2, CellAlignment::Left};
    MergeRowTwoCell(sheet, caption);
    MergeRowTwoCell(sheet, date);
    SetTitle(sheet, schoolName + className + examTerm + QStringLiteral("表"));
    WriteRowTwoCell(sheet, caption, DateCaption);
    WriteRowTwoCell(sheet, date, DateText(today));
    AppendPageSheet(sheet, scores);
    FinishTablePageSettings(sheet, 220, 1);
    return sheet;
}

Sheet BuildSalaryPrintTable(const Sheet &salary, const QString &title, const QString &month)
{
    Sheet sheet;
    // Ten columns of 257. Row 2 holds the three signature captions in columns 1 to 3 and the month
    // in column 10, none of them merged.
    StartSheetPrint(sheet, QVector<int>(10, 257));
    SetTitle(sheet, title);
    WriteRowTwoCell(sheet, {1, 1, CellAlignment::Left}, QStringLiteral("制表："));
    WriteRowTwoCell(sheet, {2, 1, CellAlignment::Left}, QStringLiteral("会计："));
    WriteRowTwoCell(sheet, {3, 1, CellAlignment::Left}, QStringLiteral("出纳："));
    WriteRowTwoCell(sheet, {10, 1, CellAlignment::Right}, month);
    AppendPageSheet(sheet, salary);
    // Bottom margin 200 and flag 0, where the list and score prints pass flag 1.
    FinishTablePageSettings(sheet, 200, 0);
    return sheet;
}

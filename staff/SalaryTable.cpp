/*
 * Works out the amounts of a salary table sheet in integer cents and keeps its texts, nets and
 * totals in step. Text passes through AmountValue, which parses and bounds it, then through
 * SalaryCents or SalaryItemText. SalaryCellCents feeds RecalculateSalaryNet and SetColumnTotal,
 * which sum the teacher rows and write the result back as two-decimal text. Other functions name
 * and title tables by their numeral, style loaded and inserted rows, build the two-row empty table
 * for the data store, and open a table file only when it holds a salary sheet.
 */
#include "SalaryTable.h"

#include "Log.h"
#include "core/Configuration.h"
#include "core/DataEvents.h"
#include "core/DataStore.h"
#include "core/RunDirectory.h"

#include "platform/IniFile.h"

#include <cmath>

namespace {

// Indexed by table - 1, and only after ValidTable has passed: table 3 gives "三", so its key is
// "工资表三".
const char *const TableNumerals[SalaryTableCount] = {"一", "二", "三", "四", "五"};

// Amounts beyond this many yuan are taken for typing errors, not pay; it
// also keeps every sum of a table far inside the range of qint64 cents.
constexpr double LargestAmount = 1e12;

bool ValidTable(int table)
{
    return table >= 1 && table <= SalaryTableCount;
}

// Trims and parses the text, then rejects anything that is not a finite number smaller than 1e12
// in size: " 12.5 " gives 12.5, while "abc", "inf" and "1e12" give nothing.
std::optional<double> AmountValue(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) >= LargestAmount)
        return std::nullopt;
    return value;
}

// The last row holds the totals, so with 5 rows the teachers are rows 2 to 4.
int LastTeacherRow(const Sheet &sheet)
{
    return sheet.SheetRowCount() - 1;
}

void SetColumnTotal(Sheet &sheet, int column)
{
    const int totalsRow = sheet.SheetRowCount();
    // A sheet with only the header has no totals row to write. With 2 rows (no teacher) the loop
    // below runs over nothing and the totals cell gets "0.00".
    if (totalsRow < 2)
        return;
    qint64 sum = 0;
    for (int row = 2; row <= LastTeacherRow(sheet); ++row)
        sum += SalaryCellCents(sheet, row, column);
    sheet.SetCellText(totalsRow, column, SalaryCentsText(sum));
}

// Always returns false, so a failing reader can return this call's result directly.
bool LogFailure(const QString &file, const char *operation, const QString &reason)
{
    qCWarning(kgLogStaff).noquote()
        << QStringLiteral("salary table %1: %2 failed: %3").arg(file, QLatin1String(operation), reason);
    return false;
}

} // namespace

QString SalaryTableKey(int table)
{
    return ValidTable(table) ? QStringLiteral("工资表") + QString::fromUtf8(TableNumerals[table - 1]) : QString();
}

bool WriteSalaryTableTitle(const QString &key, const QString &title)
{
    int table = 0;
    // Maps the key back to its table number for the announcement; a key that matches no table
    // leaves 0, and the title is still written under that key.
    for (int number = 1; number <= SalaryTableCount; ++number)
        if (SalaryTableKey(number) == key)
            table = number;
    return AnnounceIfStored(WriteIniText(ConfigFilePath(), QStringLiteral("Wages"), key, title), DataKind::SalaryTables,
                            {}, table);
}

QString SalaryFallbackTitle(int table, const QString &schoolName)
{
    if (!ValidTable(table))
        return QString();
    return schoolName + QStringLiteral("教员工资表(表") + QString::fromUtf8(TableNumerals[table - 1])
        + QStringLiteral(")");
}

std::optional<qint64> SalaryCents(const QString &text)
{
    // A blank cell counts as 0 cents, not as unreadable, so it adds nothing to a net or a total.
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<double> value = AmountValue(text);
    if (!value)
        return std::nullopt;
    // Rounded, not cut off: "0.29" parses to a double whose product with 100 is just below 29, and
    // llround still gives 29 cents.
    return std::llround(*value * 100.0);
}

QString SalaryCentsText(qint64 cents)
{
    // The sign is written apart from the magnitude, because for -5 the quotient -5 / 100 is 0 and
    // the sign would be lost: -5 gives "-0.05", 1230 gives "12.30".
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString SalaryItemText(const QString &typed)
{
    const std::optional<double> value = AmountValue(typed);
    // Zero and negatives (anything up to 0.0000001) are kept as empty text: "0" and "-3" give "",
    // while "7.5" gives "7.50".
    if (!value || *value <= 0.0000001)
        return QString();
    return SalaryCentsText(std::llround(*value * 100.0));
}

qint64 SalaryCellCents(const Sheet &sheet, int row, int column)
{
    return SalaryCents(sheet.GetCellText(row, column)).value_or(0);
}

void RecalculateSalaryNet(Sheet &sheet, int row)
{
    // Example: earnings of 3000 and 500 with deductions of 200 and 0 give "3300.00" in column 9.
    qint64 net = 0;
    for (int column = SalaryFirstItemColumn; column <= SalaryLastEarningColumn; ++column)
        net += SalaryCellCents(sheet, row, column);
    for (int column = SalaryLastEarningColumn + 1; column <= SalaryLastItemColumn; ++column)
        net -= SalaryCellCents(sheet, row, column);
    sheet.SetCellText(row, SalaryNetColumn, SalaryCentsText(net));
}

void RecalculateSalaryTotals(Sheet &sheet)
{
    for (int column = SalaryFirstItemColumn; column <= SalaryNetColumn; ++column)
        SetColumnTotal(sheet, column);
}

void ApplySalaryCellEdit(Sheet &sheet, int row, int column)
{
    // Only the amount cells of teacher rows are handled; the name, net and last columns, the
    // header row and the totals row are left as typed.
    if (column <= SalaryNameColumn || column > SalaryLastItemColumn || row < 2 || row > LastTeacherRow(sheet))
        return;
    // The cell is rewritten first so that the sums read the kept text; only the edited column and
    // the net column can get new totals.
    sheet.SetCellText(row, column, SalaryItemText(sheet.GetCellText(row, column)));
    RecalculateSalaryNet(sheet, row);
    SetColumnTotal(sheet, column);
    SetColumnTotal(sheet, SalaryNetColumn);
}

void PrepareSalarySheet(Sheet &sheet)
{
    const int rows = sheet.SheetRowCount();
    const int columns = sheet.SheetColumnCount();
    sheet.SetCellBackColour(1, 1, rows, columns, SalaryWhite);
    // The arguments are row, column, row count and column count: first the whole totals row, then
    // columns 9 and 10 of rows 2 to n - 1.
    sheet.SetCellsReadOnly(rows, 1, 1, columns, true);
    sheet.SetCellsReadOnly(2, SalaryNetColumn, rows - 1, 2, true);
}

void PaintSalaryRow(Sheet &sheet, int row, bool current)
{
    sheet.SetCellBackColour(row, 1, 1, sheet.SheetColumnCount(), current ? SalaryHighlight : SalaryWhite);
}

void InsertSalaryRow(Sheet &sheet, int row)
{
    if (!sheet.InsertSheetRows(row, 1))
        return;
    const int columns = sheet.SheetColumnCount();
    PaintSalaryRow(sheet, row, true);
    sheet.SetCellStyle(row, SalaryLastEarningColumn + 1, 1, 2, StyleDeduction);
    sheet.SetCellAlignment(row, 2, 1, columns - 1, CellAlignment::Right);
    sheet.SetCellAlignment(row, 1, 1, 1, CellAlignment::Centre);
    // The net and the last column are the program's, like in every loaded row.
    sheet.SetCellsReadOnly(row, SalaryNetColumn, 1, 2, true);
    // The new row takes the cell borders of the row it was inserted before,
    // so the table keeps its ruling on paper.
    for (int column = 1; column <= columns; ++column)
        sheet.SetCellBorders(row, column, 1, 1, sheet.Cell(row + 1, column).borders);
}

Sheet EmptySalaryTableTemplate()
{
    static const char *const captions[SalaryColumnCount] = {"姓  名", "基本工资", "职务工资",   "工龄工资", "奖  金",
                                                            "补  贴", "扣  款",   "个人所得税", "实发工资", "签  名"};
    Sheet sheet;
    sheet.SetSheetSize(2, SalaryColumnCount);
    sheet.SetSheetFixedRows(1);
    for (int column = 1; column <= SalaryColumnCount; ++column)
        sheet.SetCellText(1, column, QString::fromUtf8(captions[column - 1]));
    sheet.SetCellText(2, 1, QStringLiteral("合计："));
    for (int column = SalaryFirstItemColumn; column <= SalaryNetColumn; ++column)
        sheet.SetCellText(2, column, SalaryCentsText(0));
    sheet.SetSheetRowHeight(1, 80);
    sheet.SetCellBold(1, 1, 1, SalaryColumnCount, true);
    sheet.SetCellAlignment(1, 1, 1, SalaryColumnCount, CellAlignment::Centre);
    sheet.SetCellAlignment(2, 1, 1, 1, CellAlignment::Centre);
    sheet.SetCellAlignment(2, 2, 1, SalaryColumnCount - 1, CellAlignment::Right);
    sheet.SetCellBold(2, 1, 1, SalaryColumnCount, true);
    sheet.SetCellBorders(1, 1, 2, SalaryColumnCount, BorderAll);
    sheet.SetCellBackColour(1, 1, 2, SalaryColumnCount, SalaryWhite);
    return sheet;
}

void RegisterEmptySalaryTable()
{
    SetEmptySalaryTable(EmptySalaryTableTemplate);
}

bool ReadSalaryTableFile(const QString &relativePath, Sheet &sheet)
{
    Sheet opened;
    if (!ReadSalaryFile(relativePath, opened))
        return false;
    if (!IsSalarySheet(opened))
        return LogFailure(RunPath(relativePath), "open", QStringLiteral("the file holds no salary table"));
    sheet = opened;
    return true;
}

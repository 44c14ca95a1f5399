#pragma once
// The five salary tables without their page: the layout of a table sheet,
// its amounts and totals, the empty table and the sealed table files.
//
// A table sheet: row 1 (the one fixed row) holds the item captions in
// columns 2 to 8; rows 2 .. n - 1 are teachers (column 1 the name, columns
// 2 to 6 earnings, 7 and 8 deductions, 9 the net pay, 10 never written);
// row n holds the totals of columns 2 to 9. Amounts are texts with two
// decimals; every sum is worked out in cents.
#include "core/SalaryFiles.h"
#include "platform/Sheet.h"

#include <QString>
#include <optional>

inline constexpr int SalaryNameColumn = 1;
inline constexpr int SalaryFirstItemColumn = 2;
inline constexpr int SalaryLastEarningColumn = 6;
inline constexpr int SalaryLastItemColumn = 8;
inline constexpr int SalaryNetColumn = 9;
inline constexpr QRgb SalaryWhite = 0xffffffffu;
inline constexpr QRgb SalaryHighlight = 0xffececec; // RGB(236, 236, 236)

// The [Wages] key of table 1 .. 5: "工资表一" .. "工资表五".
QString SalaryTableKey(int table);
// Stores the title of the table whose [Wages] key is `key` in config.ini and
// announces the change; false when the file could not be written.
[[nodiscard]] bool WriteSalaryTableTitle(const QString &key, const QString &title);
// The title of a table whose [Wages] value is empty.
QString SalaryFallbackTitle(int table, const QString &schoolName);

// An amount text in cents; empty text is 0. Text that is no number (or a
// number too large to be an amount) gives nothing.
std::optional<qint64> SalaryCents(const QString &text);
// Cents as a text with two decimals and no thousands separator: "-12.30".
QString SalaryCentsText(qint64 cents);
// A typed amount as it is kept: two decimals, or empty for text that is no
// number, zero or negative.
QString SalaryItemText(const QString &typed);

// The cents of a cell, counting an empty or unreadable cell as 0.
qint64 SalaryCellCents(const Sheet &sheet, int row, int column);
// Column 9 of `row` := columns 2 .. 6 less columns 7 and 8.
void RecalculateSalaryNet(Sheet &sheet, int row);
// Columns 2 .. 9 of the last row := the sums over the teacher rows.
void RecalculateSalaryTotals(Sheet &sheet);
// A cell typed by the user: column 1 is kept as typed; an amount column is
// formatted, then its row's net and the totals are worked out again.
void ApplySalaryCellEdit(Sheet &sheet, int row, int column);

// A loaded table made ready for the screen: every cell white, the totals
// row read-only, and columns 9 and 10 read-only from row 2 down.
void PrepareSalarySheet(Sheet &sheet);
// Inserts a blank teacher row before `row` (2 .. n): deductions styled
// dark red, amounts right-aligned, the name centred, painted as current,
// ruled like the row it was inserted before.
void InsertSalaryRow(Sheet &sheet, int row);
// Paints a whole row white or as the current row.
void PaintSalaryRow(Sheet &sheet, int row, bool current);

// The empty table that a fresh data set writes into all five files: the
// header, the totals row and no teacher.
Sheet EmptySalaryTableTemplate();
// Hands the empty table to the data store, which writes it into the five
// salary files of a fresh data set.
void RegisterEmptySalaryTable();

// Reads and opens the table file `relativePath`; false (and `sheet`
// unchanged) when it is missing, unreadable, sealed with another key,
// changed or no table.
[[nodiscard]] bool ReadSalaryTableFile(const QString &relativePath, Sheet &sheet);

#pragma once
// The grid's data: a sheet of cells with its formats and page settings.
//
// Rows and columns count from 1. Row heights, column widths and font heights
// are in tenths of a millimetre. Operations on a block (row, column, rows,
// columns) cut the block at the sheet's edge; a block wholly outside the
// sheet changes nothing.
//
// A sheet is a plain value: it can be copied, compared and saved whole
// (SheetData.h). A view that shows a sheet registers itself as the sheet's
// observer and is told of every change; copies do not carry the observer.
#include "platform/PrintSettings.h"

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QString>
#include <QVector>

// Horizontal placement of a cell's text. All but TopLeft centre the text
// vertically on one line; TopLeft wraps it from the cell's top left corner.
enum class CellAlignment : quint8 { Left = 0, Centre = 1, Right = 2, TopLeft = 3 };

// Border sides of SetCellBorders. On a block the first four draw the block's
// outline, the last two the lines between its cells; 63 draws every line.
enum CellBorder : quint8 {
    BorderLeft = 1,
    BorderTop = 2,
    BorderRight = 4,
    BorderBottom = 8,
    BorderInsideVertical = 16,
    BorderInsideHorizontal = 32,
    BorderOutline = 15,
    BorderAll = 63,
};

// The per-cell style value. The view and the painter give two values a
// meaning; any other value is carried along unchanged.
enum CellStyle : quint8 {
    StyleNone = 0,
    // Whole-number cell: the editor takes digits only (scores).
    StyleWholeNumber = 6,
    // Deduction cell: its text is drawn in dark red (salary deductions).
    StyleDeduction = 128,
};

constexpr QRgb SheetBlack = 0xff000000u;
constexpr QRgb SheetNoColour = 0x00000000u; // no colour of its own (alpha 0)

// Defaults for cells that name no font of their own.
inline constexpr int SheetDefaultFontHeight = 42;   // 4.2 mm
QString SheetDefaultFontName();                     // 宋体
inline constexpr int SheetDefaultRowHeight = 60;    // 6 mm
inline constexpr int SheetDefaultColumnWidth = 200; // 20 mm

// Limits that keep a sheet (and a damaged file) from taking all memory.
inline constexpr int SheetMaxRows = 200000;
inline constexpr int SheetMaxColumns = 1000;
inline constexpr qint64 SheetMaxCells = 2000000;
inline constexpr int SheetMaxLength = 100000; // 10 m: the longest row height or column width

struct SheetCell
{
    QString text;
    QString fontName;       // empty: the sheet's default font
    quint16 fontHeight = 0; // 0.1 mm; 0: the default height
    bool bold = false;
    bool readOnly = false;
    CellAlignment alignment = CellAlignment::Left;
    quint8 borders = 0; // BorderLeft | BorderTop | BorderRight | BorderBottom
    quint8 style = StyleNone;
    QRgb textColour = SheetBlack;
    QRgb backColour = SheetNoColour;
    QByteArray pictureBytes; // encoded image (PNG, JPEG, GIF, BMP); empty: none
    QImage picture;          // the decoded picture

    bool operator==(const SheetCell &o) const;
};

// A block of cells; rows or columns of 0 or less make it empty.
struct CellBlock
{
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;

    int lastRow() const { return row + rows - 1; }
    int lastColumn() const { return column + columns - 1; }
    bool isEmpty() const { return rows <= 0 || columns <= 0; }
    bool contains(int r, int c) const { return r >= row && r <= lastRow() && c >= column && c <= lastColumn(); }
    bool intersects(const CellBlock &o) const
    {
        return !isEmpty() && !o.isEmpty() && row <= o.lastRow() && o.row <= lastRow() && column <= o.lastColumn()
            && o.column <= lastColumn();
    }
    bool operator==(const CellBlock &) const = default;
};

class SheetObserver
{
public:
    virtual ~SheetObserver() = default;
    // Contents or formats changed.
    virtual void SheetChanged() = 0;
    // The sheet is being destroyed, or another observer took its place.
    virtual void SheetDetached() = 0;
};

class Sheet;
// Replaces the sheet with saved bytes (SheetData.h).
[[nodiscard]] bool SetSheetData(Sheet &sheet, const QByteArray &bytes);

class Sheet
{
public:
    Sheet() = default;
    Sheet(const Sheet &other);
    Sheet &operator=(const Sheet &other);
    ~Sheet();

    // Shape. Counts past the sheet's limits are refused (false).
    bool SetSheetSize(int rows, int columns); // 0, 0 empties the sheet; cells kept are cut
    bool AppendSheetRows(int count);
    bool InsertSheetRows(int beforeRow, int count);       // beforeRow 1 .. rows + 1
    bool DeleteSheetRows(int row, int count);             // cut at the sheet's end
    bool InsertSheetColumns(int beforeColumn, int count); // 1 .. columns + 1
    int SheetRowCount() const { return int(m_cells.size()); }
    int SheetColumnCount() const { return m_columns; }
    // Heights and widths are kept within 0 .. SheetMaxLength.
    void SetSheetRowHeight(int row, int height);
    int SheetRowHeight(int row) const;
    void SetSheetColumnWidth(int column, int width);
    int SheetColumnWidth(int column) const;
    void SetSheetFixedRows(int rows);
    int SheetFixedRows() const { return m_fixedRows; }

    // Formats on a block.
    void MergeCells(int row, int column, int rows, int columns);
    void SetCellFontName(int row, int column, int rows, int columns, const QString &name);
    void SetCellFontSize(int row, int column, int rows, int columns, int height);
    void SetCellBold(int row, int column, int rows, int columns, bool bold);
    void SetCellAlignment(int row, int column, int rows, int columns, CellAlignment alignment);
    void SetCellBackColour(int row, int column, int rows, int columns, QRgb colour);
    void SetCellTextColour(int row, int column, int rows, int columns, QRgb colour);
    void SetCellBorders(int row, int column, int rows, int columns, int sides);
    void SetCellsReadOnly(int row, int column, int rows, int columns, bool readOnly);
    void SetCellStyle(int row, int column, int rows, int columns, int style);

    // One cell. Reading outside the sheet gives an empty text or cell.
    void SetCellText(int row, int column, const QString &text);
    QString GetCellText(int row, int column) const;
    // Bytes of an image file; empty or undecodable bytes clear the picture.
    bool SetCellPicture(int row, int column, const QByteArray &imageBytes);
    void SetCellPicture(int row, int column, const QImage &image);
    const SheetCell &Cell(int row, int column) const;
    bool IsCellReadOnly(int row, int column) const;

    // Merged blocks; a cell in none belongs to its own 1 x 1 block.
    const QVector<CellBlock> &MergedBlocks() const { return m_merges; }
    CellBlock MergedBlockAt(int row, int column) const;

    // Page settings (PrintSettings.h), kept with the sheet.
    const PrintSettings &PageSettings() const { return m_page; }
    void SetPageSettings(const PrintSettings &settings);

    // Appends all rows of `other` with heights, formats, merges and pictures.
    // An empty sheet takes the other's columns and widths; otherwise cells
    // past this sheet's columns are cut.
    bool AppendSheetRowsFrom(const Sheet &other);

    // The block cut at the sheet's edge (empty when wholly outside).
    CellBlock ClipBlock(int row, int column, int rows, int columns) const;

    bool operator==(const Sheet &other) const;

    // One observer at a time: a new one detaches the old (which is told);
    // nullptr detaches silently.
    void SetObserver(SheetObserver *observer);
    SheetObserver *Observer() const { return m_observer; }

private:
    friend bool SetSheetData(Sheet &sheet, const QByteArray &bytes);
    template <typename F>
    void ForBlock(int row, int column, int rows, int columns, F f);
    SheetCell &At(int row, int column) { return m_cells[row - 1][column - 1]; }
    void Changed();

    int m_columns = 0;
    int m_fixedRows = 0;
    QVector<QVector<SheetCell>> m_cells; // [row - 1][column - 1]
    QVector<int> m_rowHeights;
    QVector<int> m_columnWidths;
    QVector<CellBlock> m_merges;
    PrintSettings m_page;
    SheetObserver *m_observer = nullptr;
};

/*
 * Holds a grid of SheetCell values addressed by 1-based row and column, with row heights, column
 * widths, a count of fixed rows, a list of merged blocks and page settings. Mutations clip their
 * target to the grid with ClipBlock, usually edit cells through ForBlock, and keep merges and
 * fixed rows in step with any rows or columns that shift. Each change that takes effect ends with
 * Changed, which tells the one registered SheetObserver. Size checks go through WithinLimits in
 * 64-bit arithmetic, and a merge is kept only while it covers more than one cell.
 */
#include "Sheet.h"

#include <QBuffer>
#include <algorithm>

QString SheetDefaultFontName()
{
    return QStringLiteral("宋体");
}

bool SheetCell::operator==(const SheetCell &o) const
{
    // The decoded picture follows from its bytes.
    return text == o.text && fontName == o.fontName && fontHeight == o.fontHeight && bold == o.bold
        && readOnly == o.readOnly && alignment == o.alignment && borders == o.borders && style == o.style
        && textColour == o.textColour && backColour == o.backColour && pictureBytes == o.pictureBytes;
}

// m_observer is not copied, so a copy starts with no observer.
Sheet::Sheet(const Sheet &other)
    : m_columns(other.m_columns), m_fixedRows(other.m_fixedRows), m_cells(other.m_cells),
      m_rowHeights(other.m_rowHeights), m_columnWidths(other.m_columnWidths), m_merges(other.m_merges),
      m_page(other.m_page)
{}

Sheet &Sheet::operator=(const Sheet &other)
{
    if (this == &other)
        return *this;
    // The observer stays with this sheet: it watches the object, not the content.
    m_columns = other.m_columns;
    m_fixedRows = other.m_fixedRows;
    m_cells = other.m_cells;
    m_rowHeights = other.m_rowHeights;
    m_columnWidths = other.m_columnWidths;
    m_merges = other.m_merges;
    m_page = other.m_page;
    // The observer hears of the new content even when it equals the old.
    Changed();
    return *this;
}

Sheet::~Sheet()
{
    // The observer is told before the sheet goes away.
    if (m_observer)
        m_observer->SheetDetached();
}

void Sheet::SetObserver(SheetObserver *observer)
{
    SheetObserver *old = m_observer;
    m_observer = observer;
    // Switching to another observer detaches the old one; setting null drops the old one without
    // telling it, and setting the same one again does nothing.
    if (old && observer && old != observer)
        old->SheetDetached();
}

void Sheet::Changed()
{
    if (m_observer)
        m_observer->SheetChanged();
}

namespace {
bool WithinLimits(qint64 rows, qint64 columns)
{
    // The product is taken in qint64, so a large row count times a large column count cannot wrap
    // around int before it is compared with SheetMaxCells.
    return rows >= 0 && columns >= 0 && rows <= SheetMaxRows && columns <= SheetMaxColumns
        && rows * columns <= SheetMaxCells;
}

// A merged block of one cell or less is no merge.
bool IsMerge(const CellBlock &b)
{
    return !b.isEmpty() && qint64(b.rows) * b.columns > 1;
}
} // namespace

// Intersects the requested block with the grid, with the ends computed in qint64 so row + rows
// cannot overflow. On a sheet of 10 rows and 5 columns, ClipBlock(-1, 4, 5, 5) gives rows 1 to 3
// and columns 4 to 5, that is {1, 4, 3, 2}.
CellBlock Sheet::ClipBlock(int row, int column, int rows, int columns) const
{
    if (rows <= 0 || columns <= 0)
        return {};
    const qint64 r1 = std::max<qint64>(row, 1);
    const qint64 c1 = std::max<qint64>(column, 1);
    const qint64 r2 = std::min<qint64>(qint64(row) + rows - 1, SheetRowCount());
    const qint64 c2 = std::min<qint64>(qint64(column) + columns - 1, m_columns);
    if (r1 > r2 || c1 > c2)
        return {};
    return {int(r1), int(c1), int(r2 - r1 + 1), int(c2 - c1 + 1)};
}

template <typename F>
void Sheet::ForBlock(int row, int column, int rows, int columns, F f)
{
    // The callback gets each cell's position and the clipped block so it can tell edge cells from
    // inner ones; a block wholly outside the grid changes nothing and sends no notice.
    const CellBlock b = ClipBlock(row, column, rows, columns);
    if (b.isEmpty())
        return;
    for (int r = b.row; r <= b.lastRow(); ++r)
        for (int c = b.column; c <= b.lastColumn(); ++c)
            f(At(r, c), r, c, b);
    Changed();
}

bool Sheet::SetSheetSize(int rows, int columns)
{
    if (!WithinLimits(rows, columns))
        return false;
    if (rows == 0 && columns == 0) {
        // An emptied sheet starts afresh: no formats, merges or page settings remain.
        *this = Sheet();
        return true;
    }
    // Resizing keeps the cells in the overlapping region and adds default cells elsewhere.
    m_cells.resize(rows);
    for (auto &line : m_cells)
        line.resize(columns);
    m_rowHeights.resize(rows);
    // Every row whose height is 0, whether newly added or set to 0 earlier, gets the default
    // height.
    for (int r = 0; r < rows; ++r)
        if (m_rowHeights[r] == 0)
            m_rowHeights[r] = SheetDefaultRowHeight;
    const int oldColumns = int(m_columnWidths.size());
    m_columnWidths.resize(columns);
    // Only the newly added columns get the default width; existing widths stay.
    for (int c = oldColumns; c < columns; ++c)
        m_columnWidths[c] = SheetDefaultColumnWidth;
    m_columns = columns;
    // Cut the merges at the new edge.
    QVector<CellBlock> kept;
    for (const CellBlock &m : std::as_const(m_merges)) {
        // For example, a merge covering rows 8 to 11 becomes rows 8 to 9 when the sheet is cut to
        // 9 rows; cut to 8 rows it is a single cell and is dropped.
        const CellBlock b = ClipBlock(m.row, m.column, m.rows, m.columns);
        if (IsMerge(b))
            kept.append(b);
    }
    m_merges = kept;
    m_fixedRows = std::min(m_fixedRows, rows);
    Changed();
    return true;
}

bool Sheet::AppendSheetRows(int count)
{
    return InsertSheetRows(SheetRowCount() + 1, count);
}

bool Sheet::InsertSheetRows(int beforeRow, int count)
{
    // beforeRow may be one past the last row, which appends.
    if (count <= 0 || beforeRow < 1 || beforeRow > SheetRowCount() + 1)
        return false;
    if (!WithinLimits(qint64(SheetRowCount()) + count, m_columns))
        return false;
    const int at = beforeRow - 1;
    m_cells.insert(at, count, QVector<SheetCell>(m_columns));
    m_rowHeights.insert(at, count, SheetDefaultRowHeight);
    // With a merge over rows 3 to 5, inserting 2 rows before row 4 grows it to rows 3 to 7, while
    // inserting them before row 3 moves it to rows 5 to 7.
    for (CellBlock &m : m_merges) {
        if (m.row >= beforeRow)
            m.row += count;
        else if (m.lastRow() >= beforeRow)
            m.rows += count; // inserted inside the block: it grows
    }
    if (beforeRow <= m_fixedRows)
        m_fixedRows += count;
    Changed();
    return true;
}

bool Sheet::DeleteSheetRows(int row, int count)
{
    if (count <= 0)
        return false;
    // The range is clipped to the sheet: row 0 with count 3 deletes rows 1 and 2.
    const int d1 = std::max(row, 1);
    const int d2 = int(std::min<qint64>(qint64(row) + count - 1, SheetRowCount()));
    if (d1 > d2)
        return false;
    const int n = d2 - d1 + 1;
    m_cells.remove(d1 - 1, n);
    m_rowHeights.remove(d1 - 1, n);
    QVector<CellBlock> kept;
    for (CellBlock m : std::as_const(m_merges)) {
        // A merge loses the rows it shares with the deleted range and moves up. A merge over rows
        // 4 to 8 with rows 6 to 9 deleted shares 3 rows and keeps rows 4 to 5. A merge over rows 7
        // to 10 with rows 6 to 8 deleted starts at 6 and keeps 2 rows.
        const int overlap = std::max(0, std::min(m.lastRow(), d2) - std::max(m.row, d1) + 1);
        const int newRow = m.row < d1 ? m.row : (m.row > d2 ? m.row - n : d1);
        m.rows -= overlap;
        m.row = newRow;
        if (IsMerge(m))
            kept.append(m);
    }
    m_merges = kept;
    // With 5 fixed rows and rows 3 to 7 deleted, 3 of the fixed rows go and 2 remain.
    const int fixedOverlap = std::max(0, std::min(m_fixedRows, d2) - d1 + 1);
    m_fixedRows -= fixedOverlap;
    Changed();
    return true;
}

bool Sheet::InsertSheetColumns(int beforeColumn, int count)
{
    if (count <= 0 || beforeColumn < 1 || beforeColumn > m_columns + 1)
        return false;
    if (!WithinLimits(SheetRowCount(), qint64(m_columns) + count))
        return false;
    const int at = beforeColumn - 1;
    // Each row gets count default cells at the same index, so every row keeps m_columns cells.
    for (auto &line : m_cells)
        line.insert(at, count, SheetCell());
    m_columnWidths.insert(at, count, SheetDefaultColumnWidth);
    m_columns += count;
    for (CellBlock &m : m_merges) {
        if (m.column >= beforeColumn)
            m.column += count;
        else if (m.lastColumn() >= beforeColumn)
            m.columns += count;
    }
    Changed();
    return true;
}

void Sheet::SetSheetRowHeight(int row, int height)
{
    if (row < 1 || row > SheetRowCount())
        return;
    // A row outside the sheet is ignored without any notice; heights are kept within 0 to
    // SheetMaxLength.
    m_rowHeights[row - 1] = std::clamp(height, 0, SheetMaxLength);
    Changed();
}

int Sheet::SheetRowHeight(int row) const
{
    return row >= 1 && row <= SheetRowCount() ? m_rowHeights[row - 1] : 0;
}

void Sheet::SetSheetColumnWidth(int column, int width)
{
    if (column < 1 || column > m_columns)
        return;
    m_columnWidths[column - 1] = std::clamp(width, 0, SheetMaxLength);
    Changed();
}

int Sheet::SheetColumnWidth(int column) const
{
    return column >= 1 && column <= m_columns ? m_columnWidths[column - 1] : 0;
}

void Sheet::SetSheetFixedRows(int rows)
{
    // The fixed-row count can never exceed the number of rows.
    m_fixedRows = std::clamp(rows, 0, SheetRowCount());
    Changed();
}

void Sheet::MergeCells(int row, int column, int rows, int columns)
{
    const CellBlock b = ClipBlock(row, column, rows, columns);
    if (b.isEmpty())
        return;
    // A new block replaces every merge it touches.
    m_merges.erase(
        std::remove_if(m_merges.begin(), m_merges.end(), [&](const CellBlock &m) { return m.intersects(b); }),
        m_merges.end());
    if (IsMerge(b))
        m_merges.append(b);
    Changed();
}

CellBlock Sheet::MergedBlockAt(int row, int column) const
{
    for (const CellBlock &m : m_merges)
        if (m.contains(row, column))
            return m;
    // A cell in no merge gets a 1-by-1 block at its own position, even outside the grid.
    return {row, column, 1, 1};
}

void Sheet::SetCellFontName(int row, int column, int rows, int columns, const QString &name)
{
    ForBlock(row, column, rows, columns, [&](SheetCell &c, int, int, const CellBlock &) { c.fontName = name; });
}

void Sheet::SetCellFontSize(int row, int column, int rows, int columns, int height)
{
    // fontHeight holds 16 bits, so the height is clamped, not truncated.
    const quint16 h = quint16(std::clamp(height, 0, 0xffff));
    ForBlock(row, column, rows, columns, [&](SheetCell &c, int, int, const CellBlock &) { c.fontHeight = h; });
}

void Sheet::SetCellBold(int row, int column, int rows, int columns, bool bold)
{
    ForBlock(row, column, rows, columns, [&](SheetCell &c, int, int, const CellBlock &) { c.bold = bold; });
}

void Sheet::SetCellAlignment(int row, int column, int rows, int columns, CellAlignment alignment)
{
    ForBlock(row, column, rows, columns, [&](SheetCell &c, int, int, const CellBlock &) { c.alignment = alignment; });
}

void Sheet::SetCellBackColour(int row, int column, int rows, int columns, QRgb colour)
{
    ForBlock(row, column, rows, columns, [&](SheetCell &c, int, int, const CellBlock &) { c.backColour = colour; });
}

void Sheet::SetCellTextColour(int row, int column, int rows, int columns, QRgb colour)
{
    ForBlock(row, column, rows, columns, [&](SheetCell &c, int, int, const CellBlock &) { c.textColour = colour; });
}

void Sheet::SetCellBorders(int row, int column, int rows, int columns, int sides)
{
    // Outer edges answer to BorderLeft, BorderRight, BorderTop and BorderBottom, and inner edges
    // to the inside flags. In a 2-by-2 block with only BorderInsideVertical set, the left column
    // gets right borders and the right column gets left borders; each cell's borders are replaced
    // whole.
    ForBlock(row, column, rows, columns, [&](SheetCell &cell, int r, int c, const CellBlock &b) {
        quint8 s = 0;
        if (sides & (c == b.column ? BorderLeft : BorderInsideVertical))
            s |= BorderLeft;
        if (sides & (c == b.lastColumn() ? BorderRight : BorderInsideVertical))
            s |= BorderRight;
        if (sides & (r == b.row ? BorderTop : BorderInsideHorizontal))
            s |= BorderTop;
        if (sides & (r == b.lastRow() ? BorderBottom : BorderInsideHorizontal))
            s |= BorderBottom;
        cell.borders = s;
    });
}

void Sheet::SetCellsReadOnly(int row, int column, int rows, int columns, bool readOnly)
{
    ForBlock(row, column, rows, columns, [&](SheetCell &c, int, int, const CellBlock &) { c.readOnly = readOnly; });
}

void Sheet::SetCellStyle(int row, int column, int rows, int columns, int style)
{
    // Only the low 8 bits of style are stored.
    const quint8 s = quint8(style & 0xff);
    ForBlock(row, column, rows, columns, [&](SheetCell &c, int, int, const CellBlock &) { c.style = s; });
}

void Sheet::SetCellText(int row, int column, const QString &text)
{
    ForBlock(row, column, 1, 1, [&](SheetCell &c, int, int, const CellBlock &) { c.text = text; });
}

QString Sheet::GetCellText(int row, int column) const
{
    return Cell(row, column).text;
}

const SheetCell &Sheet::Cell(int row, int column) const
{
    // Reads outside the grid return this shared default cell, so callers always get a valid
    // reference.
    static const SheetCell empty;
    if (row < 1 || row > SheetRowCount() || column < 1 || column > m_columns)
        return empty;
    return m_cells[row - 1][column - 1];
}

bool Sheet::IsCellReadOnly(int row, int column) const
{
    return Cell(row, column).readOnly;
}

bool Sheet::SetCellPicture(int row, int column, const QByteArray &imageBytes)
{
    QImage image;
    // Empty or undecodable bytes clear the cell's picture, and the result is false; on success,
    // the bytes are kept next to the decoded image.
    const bool ok = !imageBytes.isEmpty() && image.loadFromData(imageBytes) && !image.isNull();
    ForBlock(row, column, 1, 1, [&](SheetCell &c, int, int, const CellBlock &) {
        c.pictureBytes = ok ? imageBytes : QByteArray();
        c.picture = ok ? image : QImage();
    });
    return ok;
}

void Sheet::SetCellPicture(int row, int column, const QImage &image)
{
    QByteArray bytes;
    // A null image leaves bytes empty, which clears the picture.
    if (!image.isNull()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    SetCellPicture(row, column, bytes);
}

void Sheet::SetPageSettings(const PrintSettings &settings)
{
    m_page = settings;
    Changed();
}

bool Sheet::AppendSheetRowsFrom(const Sheet &other)
{
    if (&other == this) {
        // A self-append works on a copy, since rows are appended to m_cells while the rows of
        // other are read.
        const Sheet copy = other;
        return AppendSheetRowsFrom(copy);
    }
    if (other.SheetRowCount() == 0)
        return true;
    // A sheet with no columns takes the other sheet's column count and widths, and its existing
    // empty rows are widened to match.
    if (m_columns == 0) {
        if (!WithinLimits(qint64(SheetRowCount()) + other.SheetRowCount(), other.m_columns))
            return false;
        m_columns = other.m_columns;
        m_columnWidths = other.m_columnWidths;
        for (auto &line : m_cells)
            line.resize(m_columns);
    }
    if (!WithinLimits(qint64(SheetRowCount()) + other.SheetRowCount(), m_columns))
        return false;
    const int offset = SheetRowCount();
    for (int r = 0; r < other.SheetRowCount(); ++r) {
        QVector<SheetCell> line = other.m_cells[r];
        // Each copied row is padded or cut to this sheet's width.
        line.resize(m_columns);
        m_cells.append(line);
        m_rowHeights.append(other.m_rowHeights[r]);
    }
    for (const CellBlock &m : other.m_merges) {
        // Copied merges move down by the old row count and are clipped to this sheet's width.
        const CellBlock b = ClipBlock(m.row + offset, m.column, m.rows, m.columns);
        if (IsMerge(b))
            m_merges.append(b);
    }
    Changed();
    return true;
}

bool Sheet::operator==(const Sheet &o) const
{
    // Compares content only; the observer is not part of equality.
    return m_columns == o.m_columns && m_fixedRows == o.m_fixedRows && m_cells == o.m_cells
        && m_rowHeights == o.m_rowHeights && m_columnWidths == o.m_columnWidths && m_merges == o.m_merges
        && m_page == o.m_page;
}

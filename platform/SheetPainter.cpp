#include "SheetPainter.h"

#include "CjkFonts.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int A4Width = 2100; // 0.1 mm
constexpr int A4Height = 2970;
constexpr int MinPrintable = 100; // margins never leave less than 10 mm
constexpr int CellPadding = 8;    // 0.8 mm between a cell's text and its edge
constexpr QRgb DeductionColour = 0xffa00000u;
constexpr QRgb GridLineColour = 0xffd0d0d0u;

int ClampMargin(int margin)
{
    return std::clamp(margin, 0, A4Height);
}

} // namespace

SheetPagePlan PlanSheetPages(const Sheet &sheet, const PrintSettings &settings)
{
    SheetPagePlan plan;
    plan.landscape = settings.Orientation == 1;
    plan.paperWidth = plan.landscape ? A4Height : A4Width;
    plan.paperHeight = plan.landscape ? A4Width : A4Height;
    plan.marginLeft = ClampMargin(settings.MarginLeft);
    plan.marginTop = ClampMargin(settings.MarginTop);
    plan.marginRight = ClampMargin(settings.MarginRight);
    plan.marginBottom = ClampMargin(settings.MarginBottom);
    const int printableWidth = std::max(plan.paperWidth - plan.marginLeft - plan.marginRight, MinPrintable);
    const int printableHeight = std::max(plan.paperHeight - plan.marginTop - plan.marginBottom, MinPrintable);

    qint64 totalWidth = 0;
    for (int c = 1; c <= sheet.SheetColumnCount(); ++c)
        totalWidth += sheet.SheetColumnWidth(c);
    plan.scale = totalWidth > printableWidth ? double(printableWidth) / double(totalWidth) : 1.0;
    const double epsilon = 1e-6;

    const int rows = sheet.SheetRowCount();
    int fixed = sheet.SheetFixedRows();
    double fixedHeight = 0;
    for (int r = 1; r <= fixed; ++r)
        fixedHeight += sheet.SheetRowHeight(r) * plan.scale;
    // Fixed rows that fill a page on their own are printed once, not repeated.
    if (fixedHeight >= printableHeight - epsilon) {
        fixed = 0;
        fixedHeight = 0;
    }
    const double bodyHeight = printableHeight - fixedHeight;
    const int rowsPerPage = std::max(settings.RowsPerPage, 0);

    if (rows <= fixed) {
        plan.pages.append({fixed, fixed + 1, fixed});
        return plan;
    }
    int start = fixed + 1;
    while (start <= rows) {
        double used = 0;
        int end = start - 1;
        while (end < rows) {
            const double h = sheet.SheetRowHeight(end + 1) * plan.scale;
            if (end >= start && used + h > bodyHeight + epsilon)
                break;
            if (rowsPerPage > 0 && end - start + 1 >= rowsPerPage)
                break;
            used += h;
            ++end;
        }
        // Move the break before a merged block that it would cut, unless the
        // block begins the page (then it is taller than a page and is cut).
        for (bool moved = end < rows; moved;) {
            moved = false;
            for (const CellBlock &m : sheet.MergedBlocks()) {
                if (m.row > fixed && m.row > start && m.row <= end && m.lastRow() > end) {
                    end = m.row - 1;
                    moved = true;
                }
            }
        }
        plan.pages.append({fixed, start, end});
        start = end + 1;
    }
    return plan;
}

QFont SheetCellFont(const SheetCell &cell, double unit)
{
    QFont font(cell.fontName.isEmpty() ? SheetDefaultFontName() : cell.fontName);
    const int height = cell.fontHeight ? cell.fontHeight : SheetDefaultFontHeight;
    font.setPixelSize(std::max(1, int(std::lround(height * unit))));
    font.setBold(cell.bold);
    return font;
}

namespace {

struct Band
{
    int firstRow;
    int lastRow;
    QVector<double> ys; // top of each row in the band, then the bottom of the last
    QVector<double> xs; // left of each column, then the right of the last
    double y(int row) const { return ys[row - firstRow]; }
    double x(int column) const { return xs[column - 1]; }
};

void DrawPicture(QPainter &painter, const QImage &image, const QRectF &rect, double unit)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return;
    const QRectF area = rect.adjusted(unit * 5, unit * 5, -unit * 5, -unit * 5);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    QSizeF size = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatio);
    const QRectF target(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                        size.height());
    painter.drawImage(target, image);
}

void DrawText(QPainter &painter, const SheetCell &cell, const QRectF &rect, double unit)
{
    if (cell.text.isEmpty())
        return;
    int flags = 0;
    switch (cell.alignment) {
    case CellAlignment::Left: flags = Qt::AlignLeft | Qt::AlignVCenter; break;
    case CellAlignment::Centre: flags = Qt::AlignHCenter | Qt::AlignVCenter; break;
    case CellAlignment::Right: flags = Qt::AlignRight | Qt::AlignVCenter; break;
    case CellAlignment::TopLeft: flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap; break;
    }
    const double pad = CellPadding * unit;
    const QRectF area =
        cell.alignment == CellAlignment::TopLeft ? rect.adjusted(pad, pad, -pad, -pad) : rect.adjusted(pad, 0, -pad, 0);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    QRgb colour = cell.textColour;
    if (cell.style == StyleDeduction && colour == SheetBlack)
        colour = DeductionColour;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(SheetCellFont(cell, unit));
    painter.setPen(QColor::fromRgba(colour));
    painter.drawText(area, flags, cell.text);
    painter.restore();
}

} // namespace

void PaintSheetRows(QPainter &painter, const Sheet &sheet, int firstRow, int lastRow, QPointF origin,
                    const SheetPaintOptions &options)
{
    RegisterCjkFontSubstitutes();
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, sheet.SheetRowCount());
    const int columns = sheet.SheetColumnCount();
    if (firstRow > lastRow || columns == 0)
        return;
    const double unit = options.unit;

    Band band{firstRow, lastRow, {}, {}};
    double acc = 0;
    for (int r = firstRow; r <= lastRow + 1; ++r) {
        band.ys.append(std::round(origin.y() + acc * unit));
        if (r <= lastRow)
            acc += sheet.SheetRowHeight(r);
    }
    acc = 0;
    for (int c = 1; c <= columns + 1; ++c) {
        band.xs.append(std::round(origin.x() + acc * unit));
        if (c <= columns)
            acc += sheet.SheetColumnWidth(c);
    }

    // The rows and columns within the area to paint.
    int r1 = firstRow, r2 = lastRow, c1 = 1, c2 = columns;
    if (!options.clip.isEmpty()) {
        while (r1 < r2 && band.y(r1 + 1) <= options.clip.top())
            ++r1;
        while (r2 > r1 && band.y(r2) >= options.clip.bottom())
            --r2;
        while (c1 < c2 && band.x(c1 + 1) <= options.clip.left())
            ++c1;
        while (c2 > c1 && band.x(c2) >= options.clip.right())
            --c2;
    }
    // Merged blocks that reach into that area, cut to the band's rows.
    QVector<CellBlock> merges;
    for (const CellBlock &m : sheet.MergedBlocks())
        if (m.intersects({r1, c1, r2 - r1 + 1, c2 - c1 + 1}))
            merges.append(m);
    auto blockAt = [&](int r, int c) {
        for (const CellBlock &m : std::as_const(merges))
            if (m.contains(r, c))
                return m;
        return CellBlock{r, c, 1, 1};
    };

    struct Item
    {
        CellBlock block; // the whole block
        QRectF rect;     // its part within the band
    };
    QVector<Item> items;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            const CellBlock b = blockAt(r, c);
            // A block is painted once, from its first cell within the area.
            if (r != std::max(b.row, r1) || c != std::max(b.column, c1))
                continue;
            const int top = std::max(b.row, firstRow);
            const int bottom = std::min(b.lastRow(), lastRow);
            items.append({b,
                          QRectF(QPointF(band.x(b.column), band.y(top)),
                                 QPointF(band.x(b.lastColumn() + 1), band.y(bottom + 1)))});
        }
    }

    painter.save();
    if (!options.clip.isEmpty())
        painter.setClipRect(options.clip, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Item &item : std::as_const(items)) {
        const SheetCell &cell = sheet.Cell(item.block.row, item.block.column);
        if (qAlpha(cell.backColour))
            painter.fillRect(item.rect, QColor::fromRgba(cell.backColour));
        if (options.gridLines) {
            painter.setPen(QPen(QColor::fromRgba(GridLineColour), 0));
            painter.drawRect(item.rect.adjusted(0, 0, -1, -1));
        }
        DrawPicture(painter, cell.picture, item.rect, unit);
        DrawText(painter, cell, item.rect, unit);
    }

    // Lines last, so that no neighbour's background covers them. A block's
    // side is drawn whole when its first cell has it; edge cells add their
    // own parts.
    painter.setPen(QPen(Qt::black, std::max(1.0, std::round(1.5 * unit)), Qt::SolidLine, Qt::FlatCap));
    auto line = [&](double x1, double y1, double x2, double y2) { painter.drawLine(QLineF(x1, y1, x2, y2)); };
    for (const Item &item : std::as_const(items)) {
        const CellBlock &b = item.block;
        const QRectF &rc = item.rect;
        const quint8 sides = sheet.Cell(b.row, b.column).borders;
        if (sides & BorderLeft)
            line(rc.left(), rc.top(), rc.left(), rc.bottom());
        if (sides & BorderRight)
            line(rc.right(), rc.top(), rc.right(), rc.bottom());
        if (sides & BorderTop)
            line(rc.left(), rc.top(), rc.right(), rc.top());
        if (sides & BorderBottom)
            line(rc.left(), rc.bottom(), rc.right(), rc.bottom());
        if (b.rows == 1 && b.columns == 1)
            continue;
        const int top = std::max(b.row, firstRow);
        const int bottom = std::min(b.lastRow(), lastRow);
        for (int r = top; r <= bottom; ++r) {
            if (sheet.Cell(r, b.column).borders & BorderLeft)
                line(rc.left(), band.y(r), rc.left(), band.y(r + 1));
            if (sheet.Cell(r, b.lastColumn()).borders & BorderRight)
                line(rc.right(), band.y(r), rc.right(), band.y(r + 1));
        }
        for (int c = b.column; c <= b.lastColumn(); ++c) {
            if (b.row >= firstRow && (sheet.Cell(b.row, c).borders & BorderTop))
                line(band.x(c), rc.top(), band.x(c + 1), rc.top());
            if (b.lastRow() <= lastRow && (sheet.Cell(b.lastRow(), c).borders & BorderBottom))
                line(band.x(c), rc.bottom(), band.x(c + 1), rc.bottom());
        }
    }
    painter.restore();
}

void PaintSheetPage(QPainter &painter, const Sheet &sheet, const SheetPagePlan &plan, int pageIndex, double unit)
{
    if (pageIndex < 0 || pageIndex >= plan.pages.size())
        return;
    const SheetPage &page = plan.pages[pageIndex];
    SheetPaintOptions options;
    options.unit = unit * plan.scale;
    QPointF origin(plan.marginLeft * unit, plan.marginTop * unit);
    if (page.fixedRows > 0) {
        PaintSheetRows(painter, sheet, 1, page.fixedRows, origin, options);
        for (int r = 1; r <= page.fixedRows; ++r)
            origin.ry() += sheet.SheetRowHeight(r) * options.unit;
    }
    if (page.bodyRowCount() > 0)
        PaintSheetRows(painter, sheet, page.firstRow, page.lastRow, origin, options);
}

#include "SheetPainter.h"

#include "CjkFonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

constexpr int A4Width = 2100; // 0.1 mm
constexpr int A4Height = 2970;
constexpr int MinPrintable = 100; // margins never leave less than 10 mm
constexpr int CellPadding = 8;    // 0.8 mm between a cell's text and its edge
constexpr QRgb DeductionColour = 0xffa00000u;
constexpr QRgb GridLineColour = 0xffd0d0d0u;
constexpr int BoldWeightClass = 600;
constexpr double ScreenPixel = 254.0 / 96.0; // 0.1 mm
constexpr double ThickeningStroke = 0.04;    // of the font's height: the pen that thickens a face without bold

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

// Draws a picture centred in its cell, shrunk to fit and never enlarged
// past its size on the screen (one pixel at 96 dpi), as the photo boxes
// show it: a small picture such as the NO PHOTO mark keeps its size.
void DrawPicture(QPainter &painter, const QImage &image, const QRectF &rect, double unit)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return;
    const QRectF area = rect.adjusted(unit * 5, unit * 5, -unit * 5, -unit * 5);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    QSizeF size = QSizeF(image.size()) * (ScreenPixel * unit);
    if (size.width() > area.width() || size.height() > area.height())
        size = size.scaled(area.size(), Qt::KeepAspectRatio);
    const QRectF target(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                        size.height());
    painter.drawImage(target, image);
}

// The cell's font, made smaller until the text fits `area`: a month or a
// name longer than its cell prints whole rather than cut at the cell's
// edge. A line only needs to fit across (its glyphs are well inside the
// line's height); text wrapped to several lines must fit below too.
QFont FittedFont(const QPainter &painter, const SheetCell &cell, const QRectF &area, int flags, double unit)
{
    QFont font = SheetCellFont(cell, unit);
    const bool wraps = flags & Qt::TextWordWrap;
    for (int step = 0; step < 16; ++step) {
        const QFontMetricsF metrics(font, painter.device());
        const QRectF needed = metrics.boundingRect(area, flags, cell.text);
        double ratio = needed.width() > area.width() ? area.width() / needed.width() : 1.0;
        const bool lines = needed.height() > 1.5 * metrics.lineSpacing();
        if (wraps && lines && needed.height() > area.height())
            ratio = std::min(ratio, std::sqrt(area.height() / needed.height()));
        if (ratio >= 1.0)
            break;
        const int size = font.pixelSize();
        const int smaller = std::min(size - 1, int(std::floor(size * ratio)));
        if (smaller < 1)
            break;
        font.setPixelSize(smaller);
    }
    return font;
}

// Whether `font` is drawn with a face of a bold weight (usWeightClass of
// the face's OS/2 table: 400 regular, 700 bold).
bool ReadHasBoldFace(const QFont &font)
{
    const QByteArray os2 = QRawFont::fromFont(font).fontTable("OS/2");
    return os2.size() >= 6 && ((uchar(os2[4]) << 8) | uchar(os2[5])) >= BoldWeightClass;
}

// Text laid out as drawText(area, flags) lays it out, and the outlines of
// its glyphs, from the layout's top left corner.
struct ThickenedText
{
    std::unique_ptr<QTextLayout> layout;
    QPainterPath outlines;
    double height = 0;
};

ThickenedText LayOutThickenedText(QPaintDevice *device, const QFont &font, double width, int flags, QString text)
{
    ThickenedText laid;
    text.replace(u'\n', QChar::LineSeparator);
    QTextOption option(Qt::Alignment(flags) & Qt::AlignHorizontal_Mask);
    option.setWrapMode(flags & Qt::TextWordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    laid.layout = std::make_unique<QTextLayout>(text, font, device);
    laid.layout->setTextOption(option);
    laid.layout->beginLayout();
    for (QTextLine line = laid.layout->createLine(); line.isValid(); line = laid.layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, laid.height));
        laid.height += line.height();
    }
    laid.layout->endLayout();
    const QList<QGlyphRun> runs = laid.layout->glyphRuns();
    for (const QGlyphRun &run : runs) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            laid.outlines.addPath(raw.pathForGlyph(glyphs[i]).translated(positions[i]));
    }
    return laid;
}

} // namespace

struct SheetPaintCache::Data
{
    QHash<QString, bool> boldFaces; // by QFont::key()
    std::unordered_map<QString, ThickenedText> texts;

    bool HasBoldFace(const QFont &font)
    {
        const QString key = font.key();
        const auto it = boldFaces.constFind(key);
        return it != boldFaces.constEnd() ? *it : *boldFaces.insert(key, ReadHasBoldFace(font));
    }
    const ThickenedText &Thickened(QPaintDevice *device, const QFont &font, double width, int flags,
                                   const QString &text)
    {
        const QString key = QStringLiteral("%1|%2|%3|").arg(font.key()).arg(width).arg(flags) + text;
        auto it = texts.find(key);
        if (it == texts.end())
            it = texts.emplace(key, LayOutThickenedText(device, font, width, flags, text)).first;
        return it->second;
    }
};

SheetPaintCache::SheetPaintCache() : m_data(std::make_unique<Data>())
{}
SheetPaintCache::~SheetPaintCache() = default;

namespace {

bool HasBoldFace(const QFont &font, SheetPaintCache *cache)
{
    return cache ? cache->data().HasBoldFace(font) : ReadHasBoldFace(font);
}

// Draws `text` as drawText(area, flags) lays it out, then strokes the outlines
// of its glyphs: bold for a font that has no bold face (楷体). The text is
// drawn once, so a PDF's text layer holds it once; the strokes are lines.
// With a cache the layout and its outlines are built once for every page.
void DrawThickenedText(QPainter &painter, const QFont &font, const QRectF &area, int flags, const QString &text,
                       SheetPaintCache *cache)
{
    ThickenedText own;
    const ThickenedText &laid = cache ? cache->data().Thickened(painter.device(), font, area.width(), flags, text)
                                      : (own = LayOutThickenedText(painter.device(), font, area.width(), flags, text));
    const QPointF origin(area.left(),
                         flags & Qt::AlignVCenter ? area.top() + (area.height() - laid.height) / 2 : area.top());
    laid.layout->draw(&painter, origin);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(origin);
    painter.strokePath(
        laid.outlines,
        QPen(painter.pen().color(), font.pixelSize() * ThickeningStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.translate(-origin);
}

void DrawText(QPainter &painter, const SheetCell &cell, const QRectF &rect, double unit, SheetPaintCache *cache)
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
    const QRectF line = rect.adjusted(pad, 0, -pad, 0);
    QRectF area = cell.alignment == CellAlignment::TopLeft ? rect.adjusted(pad, pad, -pad, -pad) : line;
    if (area.width() <= 0 || area.height() <= 0)
        return;
    QRgb colour = cell.textColour;
    if (cell.style == StyleDeduction && colour == SheetBlack)
        colour = DeductionColour;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    QFont font = FittedFont(painter, cell, area, flags, unit);
    if (flags & Qt::TextWordWrap) {
        // One line in a row too low for it below the padding (the card's
        // head teacher) is centred in the row instead of running into the
        // cell's bottom line.
        const QFontMetricsF metrics(font, painter.device());
        const double height = metrics.boundingRect(area, flags, cell.text).height();
        if (height > area.height() && height < 1.5 * metrics.lineSpacing()) {
            area = line;
            flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
        }
    }
    painter.setPen(QColor::fromRgba(colour));
    if (cell.bold && !HasBoldFace(font, cache)) {
        // The font engine would offset a second copy of the text at best.
        font.setBold(false);
        DrawThickenedText(painter, font, area, flags, cell.text, cache);
    } else {
        painter.setFont(font);
        painter.drawText(area, flags, cell.text);
    }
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
        DrawText(painter, cell, item.rect, unit, options.cache);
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

void PaintSheetPage(QPainter &painter, const Sheet &sheet, const SheetPagePlan &plan, int pageIndex, double unit,
                    SheetPaintCache *cache)
{
    if (pageIndex < 0 || pageIndex >= plan.pages.size())
        return;
    const SheetPage &page = plan.pages[pageIndex];
    SheetPaintOptions options;
    options.unit = unit * plan.scale;
    options.cache = cache;
    QPointF origin(plan.marginLeft * unit, plan.marginTop * unit);
    if (page.fixedRows > 0) {
        PaintSheetRows(painter, sheet, 1, page.fixedRows, origin, options);
        for (int r = 1; r <= page.fixedRows; ++r)
            origin.ry() += sheet.SheetRowHeight(r) * options.unit;
    }
    if (page.bodyRowCount() > 0)
        PaintSheetRows(painter, sheet, page.firstRow, page.lastRow, origin, options);
}

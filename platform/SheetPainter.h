#pragma once
// Lays a sheet out on pages and paints it, for the screen and for print.
//
// The page plan works in tenths of a millimetre on A4 paper, portrait or
// landscape, inside the margins of the sheet's page settings. The fixed rows
// head every page; rows per page (0 = as many as fit) counts the rows below
// them. A page never ends inside a merged block unless the block alone is
// taller than a page. A sheet wider than the space between the margins is
// scaled down to fit.
#include "platform/Sheet.h"

#include <QPointF>
#include <QRectF>
#include <QVector>
#include <memory>

class QPainter;

struct SheetPage
{
    int fixedRows = 0; // rows 1 .. fixedRows head the page
    int firstRow = 0;  // then rows firstRow .. lastRow (none when lastRow < firstRow)
    int lastRow = -1;

    int bodyRowCount() const { return lastRow >= firstRow ? lastRow - firstRow + 1 : 0; }
    bool operator==(const SheetPage &) const = default;
};

struct SheetPagePlan
{
    int paperWidth = 0; // 0.1 mm, after orientation
    int paperHeight = 0;
    bool landscape = false;
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    double scale = 1.0; // below 1 when the sheet is wider than the page
    QVector<SheetPage> pages;
};

SheetPagePlan PlanSheetPages(const Sheet &sheet, const PrintSettings &settings);
inline SheetPagePlan PlanSheetPages(const Sheet &sheet)
{
    return PlanSheetPages(sheet, sheet.PageSettings());
}

// What painting builds once and reuses on every page of one print: the
// laid-out text and glyph outlines of bold cells in a font without a bold
// face (a title in 楷体 repeated at the head of every page), and which fonts
// have a bold face. Keep one for the pages of one device.
class SheetPaintCache
{
public:
    SheetPaintCache();
    ~SheetPaintCache();
    SheetPaintCache(const SheetPaintCache &) = delete;
    SheetPaintCache &operator=(const SheetPaintCache &) = delete;

    struct Data;
    Data &data() { return *m_data; }

private:
    std::unique_ptr<Data> m_data;
};

struct SheetPaintOptions
{
    double unit = 1.0;                // device pixels per 0.1 mm
    bool gridLines = false;           // light lines around every cell (the screen)
    QRectF clip;                      // device area to paint; empty: everything
    SheetPaintCache *cache = nullptr; // none: everything is built for this paint
};

// Paints rows firstRow .. lastRow, all columns, with the top left corner of
// (firstRow, 1) at `origin` (device pixels). A merged block that the rows cut
// is painted over its part within them.
void PaintSheetRows(QPainter &painter, const Sheet &sheet, int firstRow, int lastRow, QPointF origin,
                    const SheetPaintOptions &options);

// Paints one page of a plan; `unit` is the device pixels per 0.1 mm and the
// device's origin is the paper's top left corner.
void PaintSheetPage(QPainter &painter, const Sheet &sheet, const SheetPagePlan &plan, int pageIndex, double unit,
                    SheetPaintCache *cache = nullptr);

// The font a cell is drawn with, for a device with `unit` pixels per 0.1 mm.
class QFont;
QFont SheetCellFont(const SheetCell &cell, double unit);

/*
 * Shows a Sheet with its fixed rows held at the top while the rows below scroll, and edits cells
 * in place through a hidden line edit. As the sheet's observer it marks cached row tops and column
 * lefts stale, and UpdateGeometry rebuilds them on next use. CellRect and CellAt map between cells
 * and viewport pixels from those caches, Unit and the scroll bar values. The cursor sits on a
 * merged block's first cell in a body row, row 0 meaning none. Keys, F2, double clicks or input
 * method text open the editor; moving, clicking or losing focus commits it.
 */
#include "SheetView.h"

#include "platform/CjkFonts.h"
#include "platform/SheetPainter.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {
// Rounds to the nearest pixel. Callers convert absolute offsets and subtract afterwards, so
// neighbouring cells share their edge; 50 units at 0.378 pixels a unit gives 19 pixels.
int Pixels(qint64 units, double unit)
{
    return int(std::lround(double(units) * unit));
}

// Opaque colour of the 2-pixel cursor frame drawn in paintEvent.
constexpr QRgb CursorColour = 0xff1f4e9eu;
} // namespace

SheetView::SheetView(QWidget *parent) : QAbstractScrollArea(parent)
{
    RegisterCjkFontSubstitutes(); // the editor uses the cells' fonts too
    setFocusPolicy(Qt::StrongFocus);
    // Typed text may come from an input method as well as from keys.
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setBackgroundRole(QPalette::Window);
    // A child of the viewport, so it is clipped to the cells' area and placed in the same
    // coordinates as CellRect; it stays hidden until StartEditing.
    m_editor = new QLineEdit(viewport());
    m_editor->setFrame(false);
    m_editor->hide();
    // Lets eventFilter see the editor's keys, focus loss and input method events before the editor
    // does.
    m_editor->installEventFilter(this);
    // Scroll bar values are pixels; one arrow click moves 20.
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

SheetView::~SheetView()
{
    // Clears the observer only while it is still this view, so a sheet since given to another view
    // keeps that view as observer.
    if (m_sheet && m_sheet->Observer() == this)
        m_sheet->SetObserver(nullptr);
}

void SheetView::SetDataSource(Sheet *sheet)
{
    // Setting the same sheet again keeps the cursor, the scroll position and any open edit.
    if (sheet == m_sheet)
        return;
    // An open edit is dropped, not written, before the sheet changes.
    CancelEdit();
    if (m_sheet && m_sheet->Observer() == this)
        m_sheet->SetObserver(nullptr);
    m_sheet = sheet;
    if (m_sheet)
        m_sheet->SetObserver(this);
    // A new sheet starts with no cursor: row and column 0 mean none.
    m_row = 0;
    m_column = 0;
    m_geometryDirty = true;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
}

void SheetView::SetDisplayScale(int percent)
{
    // Percent of the sheet's natural size; 500 becomes 400 and 5 becomes 10. The editor is moved
    // afterwards since every cell rectangle scales.
    percent = std::clamp(percent, 10, 400);
    if (percent == m_scale)
        return;
    m_scale = percent;
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

double SheetView::Unit() const
{
    // Pixels per sheet unit: 254 units to the inch, times the scale. At 96 dpi and 100 percent one
    // unit is about 0.378 pixels.
    return logicalDpiY() / 254.0 * m_scale / 100.0;
}

void SheetView::UpdateGeometry() const
{
    // Const lookups rebuild the cache through here; SheetChanged, SheetDetached and SetDataSource
    // mark it stale.
    if (!m_geometryDirty)
        return;
    m_geometryDirty = false;
    const int rows = m_sheet ? m_sheet->SheetRowCount() : 0;
    const int columns = m_sheet ? m_sheet->SheetColumnCount() : 0;
    // Indexed from 1 with slot 0 unused; the extra last slot holds the total, so the bottom of row
    // r is tops[r + 1]. Heights 30 and 40 give tops 0, 30, 70 at 1 to 3.
    m_rowTops.resize(rows + 2);
    m_columnLefts.resize(columns + 2);
    qint64 acc = 0;
    for (int r = 1; r <= rows + 1; ++r) {
        m_rowTops[r] = acc;
        if (r <= rows)
            acc += m_sheet->SheetRowHeight(r);
    }
    acc = 0;
    for (int c = 1; c <= columns + 1; ++c) {
        m_columnLefts[c] = acc;
        if (c <= columns)
            acc += m_sheet->SheetColumnWidth(c);
    }
}

int SheetView::RowTop(int row) const
{
    UpdateGeometry();
    // Clamped into the table, so row 0 gives the first top and a row past the end gives the total;
    // with no rows both are 0.
    return int(m_rowTops[std::clamp(row, 1, int(m_rowTops.size()) - 1)]);
}

int SheetView::FixedHeightPixels() const
{
    if (!m_sheet)
        return 0;
    // The fixed rows' height is the top of the first body row.
    return Pixels(RowTop(m_sheet->SheetFixedRows() + 1), Unit());
}

void SheetView::UpdateScrollBars()
{
    if (!m_sheet) {
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
        return;
    }
    UpdateGeometry();
    const double unit = Unit();
    const int fixed = m_sheet->SheetFixedRows();
    // The vertical bar spans only the body rows, since the fixed rows never scroll. A 1000-pixel
    // body under a 300-pixel visible body gives a range of 0 to 700 and a page step of 300.
    const int bodyPixels = Pixels(RowTop(m_sheet->SheetRowCount() + 1) - RowTop(fixed + 1), unit);
    const int widthPixels = Pixels(m_columnLefts.last(), unit);
    const int bodyView = std::max(0, viewport()->height() - FixedHeightPixels());
    verticalScrollBar()->setRange(0, std::max(0, bodyPixels - bodyView));
    verticalScrollBar()->setPageStep(std::max(1, bodyView));
    // Horizontal scrolling moves head and body alike, over the whole width.
    horizontalScrollBar()->setRange(0, std::max(0, widthPixels - viewport()->width()));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
}

QRect SheetView::CellRect(int row, int column) const
{
    // An empty rectangle for a cell off the sheet; otherwise the whole merged block holding the
    // cell, in viewport coordinates.
    if (!m_sheet || row < 1 || row > m_sheet->SheetRowCount() || column < 1 || column > m_sheet->SheetColumnCount())
        return {};
    UpdateGeometry();
    const double unit = Unit();
    const CellBlock b = m_sheet->MergedBlockAt(row, column);
    const int fixed = m_sheet->SheetFixedRows();
    const int x0 = -horizontalScrollBar()->value();
    // Both edges come from absolute offsets and then shift by the scroll, so adjacent blocks meet
    // without gaps.
    const int left = x0 + Pixels(m_columnLefts[b.column], unit);
    const int right = x0 + Pixels(m_columnLefts[b.lastColumn() + 1], unit);
    int top, bottom;
    // A block reaching from the fixed rows into the body is cut at the boundary: asked for a head
    // row it ends at the last fixed row, asked for a body row it starts at the first body row.
    if (row <= fixed) {
        top = Pixels(m_rowTops[b.row], unit);
        bottom = Pixels(m_rowTops[std::min(b.lastRow(), fixed) + 1], unit);
    } else {
        // Body rows are measured from the first body row, placed just under the head and moved up
        // by the vertical scroll.
        const int y0 = FixedHeightPixels() - verticalScrollBar()->value();
        const qint64 base = m_rowTops[fixed + 1];
        top = y0 + Pixels(m_rowTops[std::max(b.row, fixed + 1)] - base, unit);
        bottom = y0 + Pixels(m_rowTops[b.lastRow() + 1] - base, unit);
    }
    // QRect corners are inclusive, hence the minus one.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Returns (column, row) of the grid cell under a viewport point, not its merged block's first
// cell, or (0, 0) off the sheet.
QPoint SheetView::CellAt(const QPoint &position) const
{
    if (!m_sheet)
        return {};
    UpdateGeometry();
    const double unit = Unit();
    const int fixed = m_sheet->SheetFixedRows();
    const int fixedPixels = FixedHeightPixels();
    const double x = (position.x() + horizontalScrollBar()->value()) / unit;
    double y;
    // The head is not scrolled; below it the point is shifted by the scroll and by the fixed rows'
    // height in units.
    if (position.y() < fixedPixels)
        y = position.y() / unit;
    else
        y = (position.y() - fixedPixels + verticalScrollBar()->value()) / unit + m_rowTops[fixed + 1];
    // upper_bound finds the first top beyond y, and the row before it contains y. With tops 0, 30,
    // 70, a y of 35 gives row 2, and a y of 70 falls past the last row.
    const auto rowIt = std::upper_bound(m_rowTops.begin() + 1, m_rowTops.end(), qint64(std::floor(y)));
    const auto columnIt = std::upper_bound(m_columnLefts.begin() + 1, m_columnLefts.end(), qint64(std::floor(x)));
    const int row = int(rowIt - m_rowTops.begin()) - 1;
    const int column = int(columnIt - m_columnLefts.begin()) - 1;
    if (y < 0 || x < 0 || row < 1 || row > m_sheet->SheetRowCount() || column < 1
        || column > m_sheet->SheetColumnCount())
        return {};
    return {column, row};
}

void SheetView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    // Everything outside the sheet shows the window colour; only the sheet's own area is filled
    // white below.
    painter.fillRect(viewport()->rect(), palette().window());
    if (!m_sheet || m_sheet->SheetColumnCount() == 0)
        return;
    UpdateGeometry();
    const double unit = Unit();
    const int fixed = m_sheet->SheetFixedRows();
    const int fixedPixels = FixedHeightPixels();
    const int x0 = -horizontalScrollBar()->value();
    const int width = Pixels(m_columnLefts.last(), unit);
    const int rows = m_sheet->SheetRowCount();
    const QRect body(0, fixedPixels, viewport()->width(), std::max(0, viewport()->height() - fixedPixels));
    const QRect head(0, 0, viewport()->width(), std::min(fixedPixels, viewport()->height()));

    SheetPaintOptions options;
    options.unit = unit;
    options.gridLines = true;
    // Body rows start under the head and move up with the vertical scroll; the head's origin stays
    // at 0.
    const int y0 = fixedPixels - verticalScrollBar()->value();
    const int bodyHeight = Pixels(m_rowTops[rows + 1] - m_rowTops[fixed + 1], unit);
    // The body is painted clipped to the area under the head and the head to its own strip, so
    // scrolled rows never show through the fixed rows.
    if (rows > fixed && !body.isEmpty()) {
        painter.fillRect(QRect(x0, y0, width, bodyHeight).intersected(body), Qt::white);
        options.clip = body;
        PaintSheetRows(painter, *m_sheet, fixed + 1, rows, QPointF(x0, y0), options);
    }
    if (fixed > 0 && !head.isEmpty()) {
        painter.fillRect(QRect(x0, 0, width, fixedPixels).intersected(head), Qt::white);
        options.clip = head;
        PaintSheetRows(painter, *m_sheet, 1, fixed, QPointF(x0, 0), options);
    }
    // Clipped to the body, so a cursor scrolled under the head disappears instead of drawing over
    // it; the inset keeps the 2-pixel pen inside the cell.
    if (m_row > 0) {
        painter.setClipRect(body);
        painter.setPen(QPen(QColor::fromRgba(CursorColour), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(CellRect(m_row, m_column).adjusted(1, 1, -1, -1));
    }
}

void SheetView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    // A view that grows scrolls back as far as the cursor allows: a cursor
    // set while the view was still small (before its page was laid out)
    // would otherwise leave the first columns out of view.
    if (m_row > 0 && event->size().width() > event->oldSize().width()) {
        QScrollBar *h = horizontalScrollBar();
        const QRect cell = CellRect(m_row, m_column);
        const int cellRight = cell.right() + h->value();
        // A viewport grown to 500 pixels, scrolled to 300, with the cursor cell's right edge at
        // 400 in content: the bar goes to min(300, max(0, 400 - 500 + 1)) = 0.
        h->setValue(std::min(h->value(), std::max(0, cellRight - viewport()->width() + 1)));
    }
}

// Every position is worked out from the scroll bar values, so the view repaints whole and moves
// the editor instead of shifting pixels by the deltas.
void SheetView::scrollContentsBy(int, int)
{
    PlaceEditor();
    viewport()->update();
}

// Called by the sheet on each change; the geometry is rebuilt on its next use.
void SheetView::SheetChanged()
{
    m_geometryDirty = true;
    // Keep the cursor on the sheet when code removed rows or columns.
    const int rows = m_sheet->SheetRowCount();
    const int columns = m_sheet->SheetColumnCount();
    // A sheet with no body rows or no columns loses the cursor; otherwise it is brought back into
    // range and onto the first cell of the merged block it now falls in.
    if (rows <= m_sheet->SheetFixedRows() || columns == 0) {
        m_row = 0;
        m_column = 0;
    } else if (m_row > 0) {
        const CellBlock b = m_sheet->MergedBlockAt(std::clamp(m_row, m_sheet->SheetFixedRows() + 1, rows),
                                                   std::clamp(m_column, 1, columns));
        m_row = std::max(b.row, m_sheet->SheetFixedRows() + 1);
        m_column = b.column;
    }
    // An open edit survives unless its cell is gone.
    if (IsEditing() && (m_editRow > rows || m_editColumn > columns))
        CancelEdit();
    // A fill from code changes the sheet many times; lay out once afterwards.
    if (!m_relayoutPending) {
        // The flag folds every change made before the queued call runs into a single scroll bar
        // and editor update.
        m_relayoutPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_relayoutPending = false;
                UpdateScrollBars();
                PlaceEditor();
            },
            Qt::QueuedConnection);
    }
    viewport()->update();
}

// The sheet is going away: the pointer is dropped without calling back into it.
void SheetView::SheetDetached()
{
    CancelEdit();
    m_sheet = nullptr;
    m_row = 0;
    m_column = 0;
    m_geometryDirty = true;
    UpdateScrollBars();
    viewport()->update();
}

void SheetView::SetTableCursor(int row, int column)
{
    // Any open edit is committed even when the cursor ends up where it was.
    CommitEdit();
    if (!m_sheet)
        return;
    const int rows = m_sheet->SheetRowCount();
    const int columns = m_sheet->SheetColumnCount();
    const int fixed = m_sheet->SheetFixedRows();
    int newRow = 0, newColumn = 0;
    if (rows > fixed && columns > 0) {
        // Clamped to the body rows and moved to the merged block's first cell; with 2 fixed rows,
        // a request for row 1 lands on row 3.
        const CellBlock b = m_sheet->MergedBlockAt(std::clamp(row, fixed + 1, rows), std::clamp(column, 1, columns));
        newRow = std::max(b.row, fixed + 1);
        newColumn = b.column;
    }
    // Nothing is scrolled, repainted or signalled when the cursor did not move.
    if (newRow == m_row && newColumn == m_column)
        return;
    m_row = newRow;
    m_column = newColumn;
    EnsureCursorVisible();
    viewport()->update();
    UpdateInputMethod();
    emit cursorMoved(m_row, m_column);
}

void SheetView::EnsureCursorVisible()
{
    if (m_row <= 0)
        return;
    const QRect cell = CellRect(m_row, m_column);
    const int fixedPixels = FixedHeightPixels();
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    // Scrolls the least that shows the cell. A cell taller than the body is aligned at its top:
    // with a 20-pixel head and a 120-pixel viewport, a cell at 110 to 309 scrolls by min(190, 90)
    // = 90, bringing its top to the head's edge.
    if (cell.top() < fixedPixels)
        v->setValue(v->value() - (fixedPixels - cell.top()));
    else if (cell.bottom() >= viewport()->height())
        v->setValue(v->value() + std::min(cell.bottom() - viewport()->height() + 1, cell.top() - fixedPixels));
    // Columns follow the same rule, with the left edge at 0.
    if (cell.left() < 0)
        h->setValue(h->value() + cell.left());
    else if (cell.right() >= viewport()->width())
        h->setValue(h->value() + std::min(cell.right() - viewport()->width() + 1, cell.left()));
}

void SheetView::MoveCursorBy(int rows, int columns)
{
    // With no cursor, any move goes to the first cell, which SetTableCursor clamps to the first
    // body row.
    if (!m_sheet || m_row <= 0) {
        SetTableCursor(1, 1);
        return;
    }
    const CellBlock b = m_sheet->MergedBlockAt(m_row, m_column);
    // Only the signs count, one step each. Forward steps leave from the merged block's far edge,
    // backward ones from its first cell; SetTableCursor then moves onto the block reached.
    int row = m_row, column = m_column;
    if (rows > 0)
        row = b.lastRow() + 1;
    else if (rows < 0)
        row = m_row - 1;
    if (columns > 0)
        column = b.lastColumn() + 1;
    else if (columns < 0)
        column = m_column - 1;
    SetTableCursor(row, column);
}

void SheetView::SetCellsEditable(bool editable)
{
    m_editable = editable;
    // Turning editing off drops any open edit without writing it.
    if (!editable)
        CancelEdit();
    UpdateInputMethod();
}

bool SheetView::CanEdit(int row, int column) const
{
    // Fixed rows, cells off the sheet and read-only cells are never editable.
    return m_sheet && m_editable && row > m_sheet->SheetFixedRows() && row <= m_sheet->SheetRowCount() && column >= 1
        && column <= m_sheet->SheetColumnCount() && !m_sheet->IsCellReadOnly(row, column);
}

bool SheetView::IsEditing() const
{
    return m_editRow > 0;
}

bool SheetView::EditCurrentCell()
{
    if (!CanEdit(m_row, m_column))
        return false;
    // F2 and a double click start with the cell's text, all selected so that typing replaces it.
    StartEditing(m_sheet->GetCellText(m_row, m_column), true);
    return true;
}

void SheetView::StartEditing(const QString &text, bool selectAll, bool keepFocus)
{
    const SheetCell &cell = m_sheet->Cell(m_row, m_column);
    // Each edit gets a fresh validator, or none, for its cell's style; the old one is deleted
    // first.
    delete m_editor->validator();
    m_editor->setValidator(nullptr);
    if (cell.style == StyleWholeNumber) {
        // Whole-number cells take digits only.
        static const QRegularExpression digits(QStringLiteral("\\d{0,5}"));
        // The match is unanchored, so it must cover the whole text: only up to five digits start
        // an edit. "123" starts one; "12a" matches only "12" and is refused, leaving IsEditing
        // false.
        if (!digits.match(text).hasMatch() || digits.match(text).capturedLength() != text.size())
            return;
        m_editor->setValidator(new QRegularExpressionValidator(digits, m_editor));
    }
    m_editRow = m_row;
    m_editColumn = m_column;
    // The font is sized by Unit, so it follows the display scale.
    m_editor->setFont(SheetCellFont(cell, Unit()));
    m_editor->setAlignment(cell.alignment == CellAlignment::Right        ? Qt::AlignRight | Qt::AlignVCenter
                               : cell.alignment == CellAlignment::Centre ? Qt::AlignHCenter | Qt::AlignVCenter
                                                                         : Qt::AlignLeft | Qt::AlignVCenter);
    m_editor->setText(text);
    // With selectAll the first key replaces the text; otherwise the caret goes after the given
    // text.
    if (selectAll)
        m_editor->selectAll();
    else
        m_editor->end(false);
    PlaceEditor();
    m_editor->show();
    // keepFocus leaves the keyboard with the view while an input method composes.
    if (!keepFocus)
        m_editor->setFocus(Qt::OtherFocusReason);
}

void SheetView::UpdateInputMethod()
{
    // The input method asks only the focused widget, so an unfocused view skips the update.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle | Qt::ImHints);
}

void SheetView::inputMethodEvent(QInputMethodEvent *event)
{
    if (!IsEditing()) {
        // With no edit open, an event is taken only for an editable cursor cell and only when it
        // carries preedit or committed text.
        if (!CanEdit(m_row, m_column) || (event->preeditString().isEmpty() && event->commitString().isEmpty())) {
            event->ignore();
            return;
        }
        // The view keeps the keyboard while the input method composes:
        // moving it to the editor now would make the input method commit
        // the half-typed syllables as they stand.
        StartEditing(QString(), false, true);
        // StartEditing may refuse, as for a whole-number cell.
        if (!IsEditing()) {
            event->ignore();
            return;
        }
        // The cell's text is replaced only by what the input method commits.
        m_awaitsCommit = true;
    }
    // The editor applies the composition; eventFilter sees it on the way and sets m_composing from
    // its preedit.
    QCoreApplication::sendEvent(m_editor, event);
    // Still composing, or the editor already has the keyboard: nothing more is needed.
    if (m_composing || m_editor->hasFocus())
        return;
    // The composition has ended: the editor closes when nothing was committed
    // (the composition was cancelled), or else takes the keyboard. It takes it
    // once this event has returned: the input method is still delivering it
    // and commits what it holds whenever the keyboard moves, so a move now
    // would bring the same text again, and again, without end.
    if (m_editor->text().isEmpty())
        CancelEdit();
    else
        QMetaObject::invokeMethod(this, &SheetView::HandEditorTheKeyboard, Qt::QueuedConnection);
}

void SheetView::HandEditorTheKeyboard()
{
    // Not when the user has begun composing the next word meanwhile, nor
    // when the editor was closed or the keyboard went elsewhere.
    if (m_composing || !IsEditing() || !hasFocus())
        return;
    m_editor->setFocus(Qt::OtherFocusReason);
}

QVariant SheetView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (IsEditing()) {
        // Composing in the editor while the view has the keyboard: the
        // editor answers, its rectangles moved into the view's coordinates.
        const QVariant answer = m_editor->inputMethodQuery(query);
        if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle)
            return answer.toRectF().translated(m_editor->mapTo(this, QPoint(0, 0)));
        return answer;
    }
    // With no edit open, the view answers for the cursor cell: enabled only where an edit may
    // start, with the cell as the cursor rectangle and no surrounding text.
    switch (query) {
    case Qt::ImEnabled: return CanEdit(m_row, m_column);
    case Qt::ImCursorRectangle:
        // CellRect is in viewport coordinates; the view's own are offset by the viewport's
        // position.
        return QRectF(CellRect(m_row, m_column).translated(viewport()->mapTo(this, QPoint(0, 0))));
    case Qt::ImHints: return int(Qt::ImhNone);
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection: return QString();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: return 0;
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void SheetView::PlaceEditor()
{
    if (!IsEditing())
        return;
    // Starts one pixel in from the cell's left and top edges.
    m_editor->setGeometry(CellRect(m_editRow, m_editColumn).adjusted(1, 1, 0, 0));
}

void SheetView::FinishComposition()
{
    if (!m_composing || !IsEditing())
        return;
    // As a line edit does: the input method is asked to commit the word it
    // holds, which lands in the cell it was begun in; what it does not commit
    // is dropped there, and the input method forgets it, so that it never
    // comes later into the cell the cursor moved to.
    QGuiApplication::inputMethod()->commit();
    // Committing can end the composition or the edit at once; then nothing is left to drop.
    if (!m_composing || !IsEditing())
        return;
    // An empty event clears the editor's preedit text.
    QInputMethodEvent drop;
    QCoreApplication::sendEvent(m_editor, &drop);
    m_composing = false;
    QGuiApplication::inputMethod()->reset();
}

void SheetView::CommitEdit()
{
    FinishComposition();
    if (!IsEditing())
        return;
    // An editor the input method opened holds the cell's text only once a
    // word has been committed into it: a cell left before that keeps its text.
    if (m_awaitsCommit && !m_editor->isModified()) {
        CancelEdit();
        return;
    }
    // Read before CloseEditor, which clears the edit cell.
    const int row = m_editRow;
    const int column = m_editColumn;
    const QString text = m_editor->text();
    CloseEditor();
    // Unchanged text writes nothing and emits no cellEdited.
    if (!m_sheet || text == m_sheet->GetCellText(row, column))
        return;
    m_sheet->SetCellText(row, column, text);
    emit cellEdited(row, column);
}

void SheetView::CancelEdit()
{
    if (IsEditing())
        CloseEditor();
}

void SheetView::CloseEditor()
{
    // Marked closed first: hiding the editor takes its focus, which would commit.
    m_editRow = 0;
    m_editColumn = 0;
    m_awaitsCommit = false;
    if (m_composing) {
        // A word left half-composed is dropped with the edit.
        m_composing = false;
        QGuiApplication::inputMethod()->reset();
    }
    // Focus returns to the view only when the editor had it, so closing does not take focus from
    // elsewhere.
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    // The input method asks again; with no edit open, the view answers for the cursor cell.
    UpdateInputMethod();
}

bool SheetView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor)
        return QAbstractScrollArea::eventFilter(watched, event);
    // Composing goes on in the editor whether the view passes it on or the
    // editor has the keyboard itself.
    if (event->type() == QEvent::InputMethod && IsEditing())
        m_composing = !static_cast<QInputMethodEvent *>(event)->preeditString().isEmpty();
    // Losing focus commits; the event still goes on to the editor.
    if (event->type() == QEvent::FocusOut && IsEditing()) {
        CommitEdit();
        return false;
    }
    if (event->type() != QEvent::KeyPress || !IsEditing())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Return commits and keeps the cursor; Escape drops the text; Up, Down and the tab keys commit
    // and then move. Left and Right stay with the editor, moving its caret.
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: CommitEdit(); return true;
    case Qt::Key_Escape: CancelEdit(); return true;
    case Qt::Key_Up:
        CommitEdit();
        MoveCursorBy(-1, 0);
        return true;
    case Qt::Key_Down:
        CommitEdit();
        MoveCursorBy(1, 0);
        return true;
    case Qt::Key_Tab:
        CommitEdit();
        MoveCursorBy(0, 1);
        return true;
    case Qt::Key_Backtab:
        CommitEdit();
        MoveCursorBy(0, -1);
        return true;
    default: return false;
    }
}

void SheetView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up: MoveCursorBy(-1, 0); return;
    case Qt::Key_Down: MoveCursorBy(1, 0); return;
    case Qt::Key_Left:
    case Qt::Key_Backtab: MoveCursorBy(0, -1); return;
    case Qt::Key_Right:
    case Qt::Key_Tab: MoveCursorBy(0, 1); return;
    case Qt::Key_F2: EditCurrentCell(); return;
    default: break;
    }
    const QString text = event->text();
    // A printable character without Ctrl or Alt starts an edit that replaces the cell's text with
    // it; other keys, such as Page Up, go to the scroll area.
    const bool typed =
        !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed && CanEdit(m_row, m_column)) {
        StartEditing(text, false);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void SheetView::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeat releases are skipped, so a held key signals once, on its real release.
    if (!event->isAutoRepeat())
        emit keyReleased(event->key());
    QAbstractScrollArea::keyReleaseEvent(event);
}

void SheetView::mousePressEvent(QMouseEvent *event)
{
    // Any edit is committed before the press acts, whichever button it is.
    CommitEdit();
    setFocus(Qt::MouseFocusReason);
    // A right press reports its screen position and leaves the cursor where it is.
    if (event->button() == Qt::RightButton) {
        emit rightMousePressed(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint cell = CellAt(event->position().toPoint());
    // Presses on the fixed rows or off the sheet do not move the cursor.
    if (cell.y() > 0 && m_sheet && cell.y() > m_sheet->SheetFixedRows())
        SetTableCursor(cell.y(), cell.x());
}

void SheetView::mouseReleaseEvent(QMouseEvent *event)
{
    // Accepted so that the release does not pass on to the parent widget.
    event->accept();
}

void SheetView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint cell = CellAt(event->position().toPoint());
    // The first press of the double click has already moved the cursor, so the edit opens only if
    // that landed on the clicked block, never after a press on the head.
    if (cell.y() > 0) {
        const CellBlock b = m_sheet->MergedBlockAt(cell.y(), cell.x());
        if (b.row == m_row && b.column == m_column)
            EditCurrentCell();
    }
}

#pragma once
// The table: shows a sheet (its data source) on screen and lets the user move
// a cursor over it and edit its cells.
//
// Sizes follow the sheet (0.1 mm) at a display scale in percent. The fixed
// rows stay at the top while the rest scrolls; the cursor never rests on them.
// Merged blocks, borders, fonts, colours and pictures are painted as they
// print (SheetPainter.h), with light grid lines around every cell.
//
// Events: cursorMoved whenever the cursor's cell changes (by the user or by
// SetTableCursor); cellEdited only when the user changed a cell's text in the
// editor, never for writes made by code.
//
// Input methods: the view takes input-method text on an editable cell. The
// first composing text opens the cell's editor, composing goes on in the
// cell, and the committed text is what the editor (and then the cell) holds;
// the editor takes the keyboard once the composition ends. Leaving the cell
// (a click, Tab, an arrow key) first ends a composition under way there: the
// input method commits it into that cell, or it is dropped; a cell left
// before any word was committed keeps its text.
#include "platform/Sheet.h"

#include <QAbstractScrollArea>
#include <QVector>

class QLineEdit;

class SheetView : public QAbstractScrollArea, private SheetObserver
{
    Q_OBJECT
public:
    explicit SheetView(QWidget *parent = nullptr);
    ~SheetView() override;

    // The sheet shown; nullptr unbinds. The view does not own it; a sheet
    // that is destroyed unbinds itself. A sheet is shown by one view at a
    // time: binding it to another view unbinds it from the first.
    void SetDataSource(Sheet *sheet);
    Sheet *DataSource() const { return m_sheet; }

    void SetDisplayScale(int percent); // 10 .. 400
    int DisplayScale() const { return m_scale; }

    // Moves the cursor to a cell (the first cell of its merged block), kept
    // within the sheet and below the fixed rows, and scrolls it into view.
    void SetTableCursor(int row, int column);
    int TableCursorRow() const { return m_row; }
    int TableCursorColumn() const { return m_column; }

    // False makes every cell read-only, whatever the sheet says.
    void SetCellsEditable(bool editable);
    bool CellsEditable() const { return m_editable; }

    bool IsEditing() const;
    // Opens the editor on the cursor's cell (false for a read-only cell).
    bool EditCurrentCell();
    // The cell's block on the viewport (empty when the cell is not in view).
    QRect CellRect(int row, int column) const;
    // The cell at a viewport position; {0, 0} when none.
    QPoint CellAt(const QPoint &position) const;
    QLineEdit *Editor() const { return m_editor; }
    // While the editor is closed the view answers for the cursor's cell.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void cursorMoved(int row, int column);
    void cellEdited(int row, int column);
    void keyReleased(int key);
    void rightMousePressed(const QPoint &globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void SheetChanged() override;
    void SheetDetached() override;

    double Unit() const;
    void UpdateGeometry() const;
    int RowTop(int row) const; // 0.1 mm from the top of row 1
    int FixedHeightPixels() const;
    void UpdateScrollBars();
    void EnsureCursorVisible();
    void MoveCursorBy(int rows, int columns);
    bool CanEdit(int row, int column) const;
    // Opens the editor on the cursor's cell with `text`; it takes the
    // keyboard unless `keepFocus` (a composition still under way).
    void StartEditing(const QString &text, bool selectAll, bool keepFocus = false);
    void UpdateInputMethod();
    // After a composition ended in the editor: the editor takes the keyboard.
    void HandEditorTheKeyboard();
    // Ends a composition under way in the editor's cell: the input method
    // commits it there, or it is dropped.
    void FinishComposition();
    void CommitEdit();
    void CancelEdit();
    void CloseEditor();
    void PlaceEditor();

    Sheet *m_sheet = nullptr;
    int m_scale = 100;
    int m_row = 0;
    int m_column = 0;
    bool m_editable = true;
    QLineEdit *m_editor = nullptr;
    int m_editRow = 0;
    int m_editColumn = 0;
    // The input method is composing text for the editor while the view keeps
    // the keyboard.
    bool m_composing = false;
    // The editor was opened by the input method and no word has been
    // committed into it yet.
    bool m_awaitsCommit = false;
    // Row tops and column lefts in 0.1 mm, rebuilt after the sheet changed.
    mutable QVector<qint64> m_rowTops;
    mutable QVector<qint64> m_columnLefts;
    mutable bool m_geometryDirty = true;
    bool m_relayoutPending = false;
};

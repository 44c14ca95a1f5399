/*
 * Sorts the report lists by a clicked column and keeps the header arrows in step with the sort
 * state shared through AppState. A header click flips or starts SortDirection and SortColumn,
 * moves the arrow, which is kept under a role of its own on the header item, and sorts by
 * rewriting the rows' cell texts in the new order. ReadReportList copies what a list shows,
 * without column 0, for printing.
 */
#include "ReportList.h"

#include "core/AppState.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <cstdlib>

namespace {

// A role of its own past Qt::UserRole, so the arrow number stored on the header item shares no
// role with its text or icon.
constexpr int HeaderImageRole = Qt::UserRole + 0x5157;

} // namespace

void SetHeaderImage(QTreeWidget *list, int column, int image)
{
    if (column < 0 || column >= list->columnCount())
        return;
    QTreeWidgetItem *header = list->headerItem();
    header->setData(column, HeaderImageRole, image);
    // Only the two arrows exist; other values show none.
    if (image == 0)
        header->setIcon(column, list->style()->standardIcon(QStyle::SP_ArrowUp));
    else if (image == 1)
        header->setIcon(column, list->style()->standardIcon(QStyle::SP_ArrowDown));
    else
        header->setIcon(column, QIcon());
}

void SortListByColumn(QTreeWidget *list, int column, SortKind kind, bool ascending)
{
    if (!list || column < 0 || column >= list->columnCount())
        return;
    const int rowCount = list->topLevelItemCount();
    const int columnCount = list->columnCount();
    QStringList keys;
    keys.reserve(rowCount);
    for (int row = 0; row < rowCount; ++row)
        keys.append(list->topLevelItem(row)->text(column));
    // order[i] is the old row whose texts go to row i.
    const QVector<int> order = SortedRowOrder(keys, kind, ascending);

    // Read every cell in the new order first, then write the rows back.
    QVector<QStringList> texts;
    texts.reserve(rowCount);
    for (int row : order) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        QStringList cells;
        cells.reserve(columnCount);
        for (int c = 0; c < columnCount; ++c)
            cells.append(item->text(c));
        texts.append(cells);
    }
    // Blocks the list's signals while the texts are rewritten, so no per-cell change signal goes
    // out.
    const QSignalBlocker block(list);
    for (int row = 0; row < rowCount; ++row) {
        QTreeWidgetItem *item = list->topLevelItem(row);
        for (int c = 0; c < columnCount; ++c)
            item->setText(c, texts[row][c]);
    }
}

int HeaderImage(const QTreeWidget *list, int column)
{
    if (!list || column < 0 || column >= list->columnCount())
        return -1;
    const QVariant image = list->headerItem()->data(column, HeaderImageRole);
    return image.isValid() ? image.toInt() : -1;
}

void OnReportListHeaderClicked(QTreeWidget *list, int column, SortKind kind)
{
    if (!list || column < 0 || column >= list->columnCount())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AppState &state = State();
    // Same column again: the direction flips between 1 and 0 and the arrow flips with it, since
    // abs(0 - 1) = 1 and abs(1 - 1) = 0.
    if (column == state.SortColumn) {
        state.SortDirection = 1 - state.SortDirection;
        SetHeaderImage(list, column, std::abs(HeaderImage(list, column) - 1));
    } else {
        // A new column starts ascending with arrow 0 and the previous column's arrow is cleared;
        // SetHeaderImage ignores a previous column that is out of range.
        state.SortDirection = 1;
        SetHeaderImage(list, state.SortColumn, -1);
        SetHeaderImage(list, column, 0);
    }
    SortListByColumn(list, column, kind, state.SortDirection == 1);
    state.SortColumn = column;
    QApplication::restoreOverrideCursor();
}

ReportListRows ReadReportList(const QTreeWidget *list)
{
    ReportListRows out;
    if (!list)
        return out;
    const int columns = list->columnCount();
    const QTreeWidgetItem *header = list->headerItem();
    // Column 0 is skipped here and in each row, so titles and row texts line up from the first
    // shown column.
    for (int c = 1; c < columns; ++c)
        out.columnTitles.append(header ? header->text(c) : QString());
    const int rows = list->topLevelItemCount();
    out.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        const QTreeWidgetItem *item = list->topLevelItem(r);
        QStringList texts;
        texts.reserve(columns - 1);
        for (int c = 1; c < columns; ++c)
            texts.append(item->text(c));
        out.rows.append(texts);
    }
    return out;
}

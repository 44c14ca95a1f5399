#include "ListSorting.h"

#include "core/AppState.h"
#include "platform/ChineseOrder.h"
#include "platform/DateText.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr double Tolerance = 1e-7;
constexpr int HeaderImageRole = Qt::UserRole + 0x5157;

double DayNumber(const QString &text)
{
    QDate date = ParseDateText(text);
    if (!date.isValid())
        date = QDate::fromString(text.trimmed(), Qt::ISODate);
    // A cell that is no date ("-", empty) sorts before every date.
    return date.isValid() ? double(date.toJulianDay()) : 0.0;
}

double NumberValue(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0; // a cell that is no number counts as 0
}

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

SortKey MakeSortKey(const QString &cellText, SortKind kind)
{
    switch (kind) {
    case SortKind::Number: return {cellText, NumberValue(cellText)};
    case SortKind::Date: return {cellText, DayNumber(cellText)};
    case SortKind::Text: break;
    }
    return {cellText, 0};
}

int CompareSortKeys(const SortKey &a, const SortKey &b, SortKind kind)
{
    if (kind == SortKind::Text) {
        const int c = CompareChinese(a.text, b.text);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const double d = a.value - b.value;
    if (d > Tolerance)
        return 1;
    if (d < -Tolerance)
        return -1;
    return 0;
}

int FindSortedInsertPosition(const QVector<SortKey> &ordered, const SortKey &key, SortKind kind)
{
    const int m = int(ordered.size());
    if (m == 0)
        return 1;
    // Positions are counted from 1, as the result.
    auto at = [&](int position) -> const SortKey & { return ordered[position - 1]; };
    if (CompareSortKeys(key, at(m), kind) >= 0)
        return m + 1;
    if (CompareSortKeys(key, at(1), kind) <= 0)
        return 1;
    int lo = 1;
    int hi = m;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        const int c = CompareSortKeys(key, at(mid), kind);
        if (c == 0) {
            lo = mid;
            break;
        }
        if (c > 0)
            lo = mid;
        else
            hi = mid;
    }
    return lo + 1;
}

QVector<int> SortedRowOrder(const QStringList &cells, SortKind kind, bool ascending)
{
    QVector<SortKey> keys;
    QVector<int> rows;
    keys.reserve(cells.size());
    rows.reserve(cells.size());
    for (int row = 0; row < cells.size(); ++row) {
        SortKey key = MakeSortKey(cells[row], kind);
        const int position = FindSortedInsertPosition(keys, key, kind);
        keys.insert(position - 1, std::move(key));
        rows.insert(position - 1, row);
    }
    if (!ascending)
        std::reverse(rows.begin(), rows.end());
    return rows;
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
    if (column == state.SortColumn) {
        state.SortDirection = 1 - state.SortDirection;
        SetHeaderImage(list, column, std::abs(HeaderImage(list, column) - 1));
    } else {
        state.SortDirection = 1;
        SetHeaderImage(list, state.SortColumn, -1);
        SetHeaderImage(list, column, 0);
    }
    SortListByColumn(list, column, kind, state.SortDirection == 1);
    state.SortColumn = column;
    QApplication::restoreOverrideCursor();
}

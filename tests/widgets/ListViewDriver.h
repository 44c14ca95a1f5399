#pragma once
// Drives and reads a list view as its user does, for the tests of every room.
#include "widgets/ListView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <optional>

// The texts of column `column` of a list view, in the order shown.
inline QStringList Column(const ListView *list, int column)
{
    QStringList texts;
    for (const QStringList &row : list->Shown().rows)
        texts.append(row.value(column));
    return texts;
}

// Column `column` (an index into `columns`) of rows read for a list, in
// their order.
inline QStringList Cells(const ListRows &rows, ListColumns columns, int column)
{
    RecordListModel model(columns, QString());
    model.Reset(rows);
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.Text(row, column));
    return texts;
}

// The numbers (keys) of the rows, in the order shown.
inline QStringList Keys(const ListView *list)
{
    QStringList keys;
    for (int shown = 0; shown < list->model()->rowCount(); ++shown)
        keys.append(QString::number(list->Model()->Key(list->RowAt(shown))));
    return keys;
}

// Clicks the header of column `column` as the user does (the list's window
// is shown first, so the header has its sections laid out).
inline void ClickHeader(ListView *list, int column)
{
    list->window()->show();
    QHeaderView *header = list->header();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
}

// Makes the row shown at place `shown` current, as a click does.
inline void ChooseShownRow(ListView *list, int shown)
{
    list->setCurrentIndex(list->model()->index(shown, 0));
}

// Makes the row of number `key` current, as a click on it does; false when
// the list has no such row.
inline bool ChooseKey(ListView *list, qint64 key)
{
    const int row = list->Model()->RowOf(key);
    if (row < 0)
        return false;
    list->setCurrentIndex(list->Proxy()->mapFromSource(list->Model()->index(row, 0)));
    return true;
}

// Makes the first shown row whose cell `column` reads `text` current, as a
// click on it does; false when no row reads so.
inline bool ChooseText(ListView *list, int column, const QString &text)
{
    const int at = int(Column(list, column).indexOf(text));
    if (at < 0)
        return false;
    ChooseShownRow(list, at);
    return true;
}

// Where the user is in a list (its sort, current row and scroll) and the
// names it shows, to compare before and after a change elsewhere.
struct ListState
{
    int sortColumn = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    std::optional<qint64> current;
    int scroll = 0;
    QStringList names;
};

// The state of `list`, whose names are in column `nameColumn`.
inline ListState StateOf(const ListView *list, int nameColumn)
{
    return {list->SortColumn(), list->SortOrder(), list->CurrentKey(), list->verticalScrollBar()->value(),
            Column(list, nameColumn)};
}

// The list kept the user's place: the same sort, current row and scroll.
inline void ComparePlace(const ListState &after, const ListState &before)
{
    QCOMPARE(after.sortColumn, before.sortColumn);
    QCOMPARE(after.order, before.order);
    QCOMPARE(after.current, before.current);
    QCOMPARE(after.scroll, before.scroll);
}

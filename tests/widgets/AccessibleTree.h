#pragma once
// Reads the program as a screen reader does: a list's accessible table
// cell by cell, and the whole accessible tree of the application, every
// window and every object in it, shown or hidden.
#include "widgets/ListView.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QSet>
#include <QStringList>
#include <QWidget>

// Every cell of `list` as its accessible table gives it, row by row; each
// cell's place on the screen is asked too, as a screen reader does.
inline QList<QStringList> AccessibleCells(ListView *list)
{
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(list);
    QList<QStringList> cells;
    if (!table || !table->tableInterface())
        return cells;
    QAccessibleTableInterface *grid = table->tableInterface();
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList texts;
        for (int c = 0; c < grid->columnCount(); ++c) {
            QAccessibleInterface *cell = grid->cellAt(r, c);
            if (!cell) {
                texts.append(QStringLiteral("<none>"));
                continue;
            }
            (void)cell->rect();
            texts.append(cell->text(QAccessible::Name));
        }
        cells.append(texts);
    }
    return cells;
}

// The rows `list` shows, in its order, as texts.
inline QList<QStringList> ShownCells(const ListView *list)
{
    QList<QStringList> rows;
    for (const QStringList &row : list->Shown().rows)
        rows.append(row);
    return rows;
}

namespace AccessibleTreeDetail {

// Reads `object` as a client does when it meets it (role, state, texts,
// place, its parent and its index there, table and cell facts), then its
// children; `seen` keeps an object from being read twice.
inline int Walk(QAccessibleInterface *object, QSet<QAccessible::Id> &seen)
{
    if (!object || !object->isValid())
        return 0;
    const QAccessible::Id id = QAccessible::uniqueId(object);
    if (seen.contains(id))
        return 0;
    seen.insert(id);
    (void)object->role();
    (void)object->state();
    (void)object->rect();
    for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
        (void)object->text(t);
    if (QAccessibleInterface *parent = object->parent())
        (void)parent->indexOfChild(object);
    if (QAccessibleTableInterface *table = object->tableInterface()) {
        (void)table->selectedCells();
        for (int r = 0; r < table->rowCount(); ++r) {
            (void)table->rowDescription(r);
            for (int c = 0; c < table->columnCount(); ++c) {
                if (QAccessibleInterface *cell = table->cellAt(r, c)) {
                    (void)cell->rect();
                    (void)cell->text(QAccessible::Name);
                    (void)cell->state();
                }
            }
        }
    }
    if (QAccessibleTableCellInterface *cell = object->tableCellInterface()) {
        (void)cell->rowIndex();
        (void)cell->columnIndex();
        (void)cell->isSelected();
    }
    int read = 1;
    const int children = object->childCount();
    for (int i = 0; i < children; ++i)
        read += Walk(object->child(i), seen);
    return read;
}

} // namespace AccessibleTreeDetail

// Walks the whole accessible tree: from the application's own object down
// through its windows, then every top-level widget, hidden ones too; the
// number of objects read.
inline int WalkAccessibleTree()
{
    QSet<QAccessible::Id> seen;
    int read = AccessibleTreeDetail::Walk(QAccessible::queryAccessibleInterface(qApp), seen);
    for (QWidget *window : QApplication::topLevelWidgets())
        read += AccessibleTreeDetail::Walk(QAccessible::queryAccessibleInterface(window), seen);
    return read;
}

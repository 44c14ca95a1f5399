#pragma once
// How a window that shows stored data hears of changes: it names the kinds
// of data it shows and a refresh to run on each notice about one of them.
#include "DataEvents.h"

#include <QObject>
#include <QVector>
#include <initializer_list>

// Runs `refresh(change)` in `receiver`'s lifetime for every change notice that
// concerns one of `kinds` (a replacement of all data concerns every kind).
template <class Refresh>
void RefreshOnChange(QObject *receiver, std::initializer_list<DataKind> kinds, Refresh refresh)
{
    QObject::connect(&Events(), &DataEvents::Changed, receiver,
                     [list = QVector<DataKind>(kinds), refresh](const DataChange &change) {
                         for (const DataKind kind : list) {
                             if (change.Concerns(kind)) {
                                 refresh(change);
                                 return;
                             }
                         }
                     });
}

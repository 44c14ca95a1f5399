#pragma once
// How a window that shows stored data hears of changes: it names the kinds
// of data it shows and a refresh to run on each delivery of notices about
// one of them.
#include "DataEvents.h"

#include <QObject>
#include <QVector>
#include <initializer_list>

// The changes of `changes` that concern one of `kinds` (a replacement of
// all data concerns every kind).
inline DataChanges ChangesConcerning(const DataChanges &changes, const QVector<DataKind> &kinds)
{
    DataChanges concerning;
    for (const DataChange &change : changes) {
        for (const DataKind kind : kinds) {
            if (change.Concerns(kind)) {
                concerning.append(change);
                break;
            }
        }
    }
    return concerning;
}

// Runs `refresh(changes)` in `receiver`'s lifetime once for every delivery
// that holds changes concerning one of `kinds`, with just those changes.
template <class Refresh>
void RefreshOnChange(QObject *receiver, std::initializer_list<DataKind> kinds, Refresh refresh)
{
    QObject::connect(&Events(), &DataEvents::Changed, receiver,
                     [list = QVector<DataKind>(kinds), refresh](const DataChanges &changes) {
                         const DataChanges concerning = ChangesConcerning(changes, list);
                         if (!concerning.isEmpty())
                             refresh(concerning);
                     });
}

#pragma once
// The messages of an edit window whose record another window changed, moved
// or deleted while it was open (core/FieldBaseline.h finds the changes).
#include "core/FieldBaseline.h"

#include <QStringList>
#include <QVector>

class QWidget;

// The fields a save writes: the ones the user changed since they were
// loaded. When another window changed some of them too, the user is asked
// first, naming them by `captions` (the captions the window shows, one per
// field); 否 leaves those fields to the other window. Empty: nothing to write.
QVector<int> FieldsToWrite(const FieldBaseline &baseline, const SqlValues &now, const SqlValues &storedNow,
                           const QStringList &captions, QWidget *parent);

// Tells the user that a save found nothing to write (nothing changed, or
// every change was left to another window).
void ReportNothingSaved(QWidget *parent);

// Says once where the record an edit window holds went, while the user's
// typed text waits in the window: a message the first time a place is
// found, nothing when the same place is found again.
class RecordWhereabouts
{
public:
    // Shows `text` unless it was the last one shown; an empty text (the
    // record is where it was) only forgets the last one.
    void Tell(const QString &text, QWidget *parent);
    void Forget() { m_told.clear(); }

private:
    QString m_told;
};

// Tells the user that the record was deleted elsewhere and is not saved.
void ReportDeletedElsewhere(QWidget *parent);

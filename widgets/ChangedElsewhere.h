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
// typed text waits in the window. The news comes from a change notice,
// which a window hears while the user works in another one: the window
// shows it in its heading at once, and the message waits until the user
// turns to the window (it is activated), so the other window's own messages
// come first and no box opens inside a notice.
class RecordWhereabouts
{
public:
    // The window whose activation tells what waits.
    void Watch(QWidget *window);
    // Keeps `text` to be told unless it was the last one told; an empty text
    // (the record is where it was) only forgets the last one.
    void Tell(const QString &text);
    void Forget()
    {
        m_told.clear();
        m_waiting.clear();
    }
    // The text not yet told (empty when none).
    const QString &Waiting() const { return m_waiting; }

private:
    void TellWaiting();

    QWidget *m_window = nullptr;
    QString m_told;
    QString m_waiting;
};

// Tells the user that the record was deleted elsewhere and is not saved.
void ReportDeletedElsewhere(QWidget *parent);

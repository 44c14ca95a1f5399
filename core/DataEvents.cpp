/*
 * Collects change notices from any thread and hands them out in batches. Post adds a change to a
 * pending list guarded by one mutex, skipping a change equal to one already waiting, and queues a
 * single Deliver call when none is queued yet. Deliver takes the whole list under the lock, clears
 * the flag and emits the batch once. Events() moves the one notifier into the application's
 * thread, so queued deliveries run there.
 */
#include "DataEvents.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

namespace {

// Posting may come from a worker thread (a restore's swap); the list of
// changes waiting is shared with the window thread.
QMutex &PendingLock()
{
    static QMutex lock;
    return lock;
}

} // namespace

// Example: changes {Scores record 12, Scores record 12, Fees record 3} asked for {Scores} give
// [12] once. The first matching change of kind AllData or with record 0 ends the search at once,
// giving an empty list with every set true.
QVector<qint64> ChangedRecords(const DataChanges &changes, std::initializer_list<DataKind> kinds, bool *every)
{
    QVector<qint64> records;
    *every = false;
    for (const DataChange &change : changes) {
        if (std::none_of(kinds.begin(), kinds.end(), [&](DataKind kind) { return change.Concerns(kind); }))
            continue;
        if (change.kind == DataKind::AllData || change.record == 0) {
            *every = true;
            return {};
        }
        if (!records.contains(change.record))
            records.append(change.record);
    }
    return records;
}

void DataEvents::Post(const DataChange &change)
{
    bool schedule = false;
    {
        const QMutexLocker lock(&PendingLock());
        if (!m_pending.contains(change))
            m_pending.append(change);
        schedule = !m_scheduled;
        m_scheduled = true;
    }
    if (schedule)
        QMetaObject::invokeMethod(this, &DataEvents::Deliver, Qt::QueuedConnection);
}

void DataEvents::Deliver()
{
    DataChanges changes;
    {
        const QMutexLocker lock(&PendingLock());
        changes.swap(m_pending);
        m_scheduled = false;
    }
    if (!changes.isEmpty())
        emit Changed(changes);
}

DataEvents &Events()
{
    static DataEvents events;
    // The notices are delivered in the window thread, whichever thread
    // first asked for the notifier.
    static const bool placed = [] {
        if (QCoreApplication *app = QCoreApplication::instance(); app && events.thread() != app->thread())
            events.moveToThread(app->thread());
        return true;
    }();
    (void)placed;
    return events;
}

void AnnounceChange(DataKind kind, const QString &className, int record)
{
    Events().Post(DataChange{kind, className, record});
}

void DeliverChanges()
{
    Events().Deliver();
}

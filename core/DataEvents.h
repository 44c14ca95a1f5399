#pragma once
// The program-wide notifier of changes to stored data. The functions that
// write stored data (or replace the data files) send the notice themselves,
// so no writer can forget and no window has to; every window that shows
// stored data listens and refreshes what its user has not touched.
//
// A notice is not handled inside the writer's call: it waits until the
// operation that wrote has returned to the event loop, and then every
// notice of that operation goes out together, so each window refreshes once
// and never in the middle of another window's work.
#include <QObject>
#include <QString>
#include <QVector>
#include <algorithm>
#include <initializer_list>

// What kind of stored data changed.
enum class DataKind {
    Children,       // a child at school added, changed, moved to another class, out of school or back
    FormerChildren, // the graduate or leaver tables changed
    Renewal,        // a child's fees-paid-up-to date
    Comments,       // a child's comments
    Scores,         // term scores
    Attendance,     // attendance records
    Textbooks,      // textbooks and their issue
    CourseSchedule, // a class's weekly course schedule
    Classes,        // classes added, renamed or deleted
    HeadTeachers,   // a class's head teacher
    Subjects,       // the subject names
    Fees,           // a class's fee schedule or the fee names
    FeePayments,    // a fee booked
    Teachers,       // teacher records (any of the three teacher tables)
    SalaryTables,   // a salary table or its settings
    Administrators, // an administrator account
    SchoolSettings, // school name and other program-wide settings
    AllData,        // the data files were replaced (restore, initialisation)
};

// One change: its kind and, where it is cheap to say, which class and which
// record (a child's 学号, a teacher's 编号, a salary table's number).
struct DataChange
{
    DataKind kind = DataKind::AllData;
    QString className; // empty: any class, or none
    int record = 0;    // 0: any record, or several

    // True when a window showing data of `k` must refresh: the same kind, or
    // a replacement of every file.
    bool Concerns(DataKind k) const { return kind == k || kind == DataKind::AllData; }
    friend bool operator==(const DataChange &, const DataChange &) = default;
};
Q_DECLARE_METATYPE(DataChange)

// The changes of one operation, in the order they were stored, each once.
using DataChanges = QVector<DataChange>;

// True when one of `changes` concerns data of `kind`.
inline bool AnyConcerns(const DataChanges &changes, DataKind kind)
{
    return std::any_of(changes.cbegin(), changes.cend(), [kind](const DataChange &c) { return c.Concerns(kind); });
}

// The numbers of the records that the changes of `kinds` among `changes`
// name. Empty with `*every` true when one of them may touch any record (no
// record named, or every file replaced).
QVector<qint64> ChangedRecords(const DataChanges &changes, std::initializer_list<DataKind> kinds, bool *every);

class DataEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Keeps `change` for the next delivery, which is set to run once control
    // is back in the event loop. Any thread may post.
    void Post(const DataChange &change);
    // Sends every change posted so far, at once.
    void Deliver();

signals:
    // Stored data changed: the changes of one operation, sent once it has
    // returned to the event loop. A handler shows no message box and runs
    // no event loop of its own.
    void Changed(const DataChanges &changes);
    // The main window went back to its home page.
    void ReturnedHome();

private:
    DataChanges m_pending;
    bool m_scheduled = false;
};

// The one notifier.
DataEvents &Events();

// Posts `change` through the notifier: the one call every writer makes.
void AnnounceChange(DataKind kind, const QString &className = {}, int record = 0);

// Sends the notices posted so far now rather than at the next turn of the
// event loop (tests, and code that must see the windows refreshed before it
// goes on).
void DeliverChanges();

// Announces the change when `stored` is true and hands `stored` back, so a
// writer ends with `return AnnounceIfStored(ok, kind, ...);`.
inline bool AnnounceIfStored(bool stored, DataKind kind, const QString &className = {}, int record = 0)
{
    if (stored)
        AnnounceChange(kind, className, record);
    return stored;
}

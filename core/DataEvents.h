#pragma once
// The program-wide notifier of changes to stored data. The functions that
// write stored data (or replace the data files) send the notice themselves,
// so no writer can forget and no window has to; every window that shows
// stored data listens and refreshes what its user has not touched.
#include <QObject>
#include <QString>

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
};
Q_DECLARE_METATYPE(DataChange)

class DataEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // Stored data changed. Sent by the writing function after the change is
    // stored (after the commit of its transaction), never by a window.
    void Changed(const DataChange &change);
    // The main window went back to its home page.
    void ReturnedHome();
};

// The one notifier.
DataEvents &Events();

// Sends `change` through the notifier: the one call every writer makes.
void AnnounceChange(DataKind kind, const QString &className = {}, int record = 0);

// Announces the change when `stored` is true and hands `stored` back, so a
// writer ends with `return AnnounceIfStored(ok, kind, ...);`.
inline bool AnnounceIfStored(bool stored, DataKind kind, const QString &className = {}, int record = 0)
{
    if (stored)
        AnnounceChange(kind, className, record);
    return stored;
}

#pragma once
// Brings the pages of a table into a database's page cache while the
// program waits for its user. SQLCipher decrypts and checks every page it
// reads from the file, so the first list after a start that reads a large
// table (a school-wide search reads every child's row) cost several times a
// later one. Read ahead in short slices on the window's event loop, the
// pages are in the cache by the time the user has logged in, and the window
// answers meanwhile: a slice lasts a few milliseconds and runs only when no
// other event waits.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class MdbDatabase;

class PageWarmer : public QObject
{
    Q_OBJECT
public:
    // Reads `columns` (a SELECT list: the columns the lists read, so that
    // the pages they reach are read too) of every row of `table` in `db`,
    // starting a moment later, once the start-up's own work is done. The
    // names are the program's own, never user input. It stops at the
    // table's end, when the cache is nearly full (more would push out what
    // it read), when the connection closes or opens another time, or at a
    // failure, which it leaves to the list that meets it to report. A slice
    // reads for `sliceMs`: by default a few hundred rows, no longer than a
    // repaint (0: one statement).
    PageWarmer(MdbDatabase &db, const QString &table, const QString &columns, QObject *parent = nullptr,
               int sliceMs = 4);

    bool IsDone() const { return m_done; }
    // Reads one slice now; false once done.
    bool ReadSlice();

private:
    bool Finish();

    MdbDatabase &m_db;
    QString m_connection; // the opening it warms
    QByteArray m_sql;
    qint64 m_cacheBytes = 0;
    qint64 m_lastRowid = 0;
    int m_sliceMs;
    bool m_done = false;
    QTimer m_timer;
};

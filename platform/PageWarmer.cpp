#include "PageWarmer.h"

#include "Database.h"

#include <QElapsedTimer>

#include <sqlite3.h>

namespace {

constexpr int RowsPerStatement = 200;
constexpr int StartDelayMs = 300;

// The most the connection's page cache holds, in bytes.
qint64 CacheBytes(sqlite3 *db)
{
    qint64 size = 0, pageSize = 4096;
    for (auto [pragma, value] : {std::pair{"PRAGMA cache_size", &size}, std::pair{"PRAGMA page_size", &pageSize}}) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            *value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    // A negative size is in KiB, a positive one in pages.
    return size < 0 ? -size * 1024 : size * pageSize;
}

// Nine tenths of the connection's cache or of the memory SQLite may take in
// the process are in use.
bool NearlyFull(sqlite3 *db, qint64 cacheBytes)
{
    int used = 0, highwater = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &used, &highwater, 0);
    const sqlite3_int64 bound = sqlite3_soft_heap_limit64(-1);
    return used >= cacheBytes / 10 * 9 || (bound > 0 && sqlite3_memory_used() >= bound / 10 * 9);
}

} // namespace

PageWarmer::PageWarmer(MdbDatabase &db, const QString &table, const QString &columns, QObject *parent, int sliceMs)
    : QObject(parent), m_db(db), m_connection(db.GetConnectionText()),
      m_sql(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ? ORDER BY rowid LIMIT %3")
                .arg(columns, table)
                .arg(RowsPerStatement)
                .toUtf8()),
      m_sliceMs(sliceMs)
{
    if (sqlite3 *connection = db.Connection())
        m_cacheBytes = CacheBytes(connection);
    else
        m_done = true;
    connect(&m_timer, &QTimer::timeout, this, &PageWarmer::ReadSlice);
    // The first slice waits for the start-up's own work (the windows
    // shown and painted) to be done.
    if (!m_done)
        QTimer::singleShot(StartDelayMs, this, [this] {
            if (!m_done)
                m_timer.start(0);
        });
}

bool PageWarmer::Finish()
{
    m_done = true;
    m_timer.stop();
    return false;
}

bool PageWarmer::ReadSlice()
{
    sqlite3 *db = m_db.Connection();
    if (m_done || !db || m_db.GetConnectionText() != m_connection)
        return Finish();
    QElapsedTimer slice;
    slice.start();
    do {
        if (NearlyFull(db, m_cacheBytes))
            return Finish();
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, m_sql.constData(), int(m_sql.size()), &statement, nullptr) != SQLITE_OK)
            return Finish();
        sqlite3_bind_int64(statement, 1, m_lastRowid);
        int rows = 0, rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            m_lastRowid = sqlite3_column_int64(statement, 0);
            ++rows;
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE || rows < RowsPerStatement)
            return Finish();
    } while (slice.elapsed() < m_sliceMs);
    return true;
}

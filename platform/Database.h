#pragma once
// Access to the program's encrypted database files (SQLCipher).
//
// A database unit (`MdbDatabase`) opens one existing file with its password.
// Statements take every value as a bound parameter; a query returns its own
// record set with all rows read at once, walked from the first record on.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

using SqlValues = QVariantList;

// What a read of stored data gave: a failed read is no answer and never
// stands for "nothing stored".
enum class ReadResult { Failed, Empty, Rows };

class RecordSet
{
public:
    RecordSet() = default; // the failed query ("handle 0")

    bool IsValid() const { return m_data != nullptr; }
    explicit operator bool() const { return IsValid(); }

    void MoveToFirstRecord() { m_row = 0; }
    void MoveToNextRecord()
    {
        if (m_data && m_row < RecordCount())
            ++m_row;
    }
    bool IsPastLastRecord() const { return !m_data || m_row >= RecordCount(); }
    int RecordCount() const { return m_data ? int(m_data->rows.size()) : 0; }
    int ColumnCount() const { return m_data ? int(m_data->columns.size()) : 0; }
    int CurrentRow() const { return m_row; }
    // Name of column `position` (from 1), also for a set without rows.
    QString ColumnName(int position) const
    {
        return m_data && position >= 1 && position <= ColumnCount() ? m_data->columns[position - 1] : QString();
    }

    // A field of the current record, by column name or by position from 1.
    // NULL in a text column reads as empty text; other NULLs as a null value.
    // Past the last record or for an unknown column: a null value.
    QVariant ReadField(const QString &column) const;
    QVariant ReadField(int position) const;
    QString ReadText(const QString &column) const { return ReadField(column).toString(); }
    // Every record as read, in order, and the column names: for a list
    // model that keeps the rows as they are (shared, not copied).
    const QVector<QVariantList> &Rows() const;
    QStringList ColumnNames() const { return m_data ? m_data->columns : QStringList(); }
    QString ReadText(int position) const { return ReadField(position).toString(); }
    qint64 ReadInt(const QString &column) const { return ReadField(column).toLongLong(); }
    QByteArray ReadBytes(const QString &column) const { return ReadField(column).toByteArray(); }

    void CloseRecordSet()
    {
        m_data.reset();
        m_row = 0;
    }

private:
    friend class MdbDatabase;
    struct Data
    {
        QStringList columns;
        QVector<QVariantList> rows;
    };
    std::shared_ptr<const Data> m_data;
    int m_row = 0;
};

// One step of a transaction: the statement, its values, and whether it must
// change exactly one row.
struct SqlStep
{
    QString sql;
    SqlValues values;
    bool exactlyOneRow = true;
};

// For tests: while on, every connection opened reads through the same
// watched reads as a check (OpenForCheck), so that a file fault a test sets
// for FileCall::Read (FileCalls.h) fails the program's own reads too.
// Connections opened meanwhile keep it after it is turned off.
void WatchEveryDatabaseRead(bool every);

// Called each time a statement on an open connection finds the file damaged
// (a page whose check fails): the unit's name and the file. The handler
// decides how often the user is told.
using DamageHandler = std::function<void(const QString &unitName, const QString &file)>;

class MdbDatabase
{
public:
    explicit MdbDatabase(QString unitName = {});
    ~MdbDatabase();
    MdbDatabase(const MdbDatabase &) = delete;
    MdbDatabase &operator=(const MdbDatabase &) = delete;

    // Opens an existing file; never creates one. Fails for a missing, empty,
    // foreign, damaged or wrongly keyed file. Opening an open unit replaces
    // its connection.
    [[nodiscard]] bool OpenMdbDatabase(const QString &file, const QString &password);
    // Opens the file for a check of the whole file (CheckWholeFile): its
    // reads are watched, so that the check reports its progress, can be
    // stopped between any two reads, and tells a read the system failed
    // (ReadError) from damage. Fails as OpenMdbDatabase does; ReadError()
    // then says whether the system failed to open or read the file.
    [[nodiscard]] bool OpenForCheck(const QString &file, const QString &password);
    // Opens the file named by a connection text of GetConnectionText.
    [[nodiscard]] bool OpenConnection(const QString &connectionText);
    void CloseDatabase();
    bool IsOpen() const { return m_db != nullptr; }

    [[nodiscard]] bool ExecuteSql(const QString &sql, const SqlValues &values = {});
    RecordSet QueryRecordSet(const QString &sql, const SqlValues &values = {});

    // Reads the whole file and checks it: every page is read and its HMAC
    // checked, and SQLite checks the structure of every table and index
    // (quick_check); `full` also checks each index against its table
    // (integrity_check), which costs about twice as much. On a unit opened
    // with OpenForCheck, `going` is asked after every CheckReportBytes read
    // with the bytes read so far; false stops the check at the next read.
    // ReadFailed: the system failed a read (ReadError() says why); the file
    // may well be sound.
    enum class Check { Sound, Damaged, Stopped, ReadFailed };
    Check CheckWholeFile(bool full, const std::function<bool(qint64 bytesRead)> &going = {});
    static constexpr qint64 CheckReportBytes = 256 * 1024;
    // The system's error number (errno) of the open or read that failed on
    // a unit opened with OpenForCheck; 0 when the system failed nothing.
    int ReadError() const { return m_readError; }
    // Limits this connection's page cache to `kib` (a check that reads the
    // file once needs no more than a little).
    void LimitPageCache(qint64 kib);

    // True once a statement on this opening met a damaged page; the damage
    // handler is called each time a statement meets one.
    bool DamageFound() const { return m_damageFound; }
    // The handler told of damage met after the open; none by default.
    static void SetDamageHandler(DamageHandler handler);

    // Rows changed by the last ExecuteSql.
    int ChangedRows() const { return m_changedRows; }
    // The message of the last failure (never contains a key); every failure
    // is also logged (category kg.platform) with the unit, the file and the
    // statement.
    QString LastError() const { return m_lastError; }
    // Why the last failure happened, as the user is told it: the system's
    // reason from the cause table (a read error, a full disk, a missing
    // permission) or that the file is damaged; empty when unknown.
    QString LastCause() const { return m_lastCause; }
    // True when the last failure was damage to the file itself, never for a
    // read or write the disk refused.
    bool LastFailureIsDamage() const { return m_lastDamage; }

    // Runs `body` inside one transaction: committed when it returns true,
    // rolled back otherwise.
    [[nodiscard]] bool RunInTransaction(const std::function<bool()> &body);
    // Runs the steps in one transaction; any failure, or a step marked
    // exactlyOneRow that changes another number of rows, rolls all back.
    [[nodiscard]] bool ExecuteSteps(const QVector<SqlStep> &steps);

    // A text that opens the same file with the same password. It holds no
    // secret: the password stays in this process's memory.
    QString GetConnectionText() const;

    // The connection itself, for measurements against the bare library (the
    // benchmarks); the program goes through the functions above.
    sqlite3 *Connection() const { return m_db; }

    QString UnitName() const { return m_unitName; }
    QString FileName() const { return m_file; }

    // Writes a fresh encrypted database file: `statements` run in one
    // transaction on a temporary file that then replaces `file`.
    // Key-derivation rounds for files created and opened from now on; 0 keeps
    // SQLCipher's default. Only tests lower it, to keep them quick.
    static void SetKeyDerivationRounds(int rounds);

    // False when that fails, with the cause (as LastCause) in `cause`.
    [[nodiscard]] static bool CreateDatabaseFile(const QString &file, const QString &password,
                                                 const QStringList &statements, QString *cause = nullptr);

private:
    [[nodiscard]] bool Open(const QString &file, const QString &password, const char *vfs);
    // The statement for `sql` with `values` bound: a kept one when there is
    // one, else prepared afresh.
    [[nodiscard]] bool Prepare(const QString &sql, const SqlValues &values, struct sqlite3_stmt **stmt);
    // Gives back a statement from Prepare: kept for its next run when it
    // ran without a fault, else finalized.
    void Release(const QString &sql, struct sqlite3_stmt *stmt, bool keep);
    void FinalizeKeptStatements();
    // Keeps the failure for LastError(), with SQLite's message for `db`
    // when it has one, and logs it with the unit, the file and the statement.
    void SetError(const QString &what, const QString &sql = {});
    void Fail(const QString &what, sqlite3 *db, const QString &file, const QString &sql = {});

    QString m_unitName;
    QString m_file;
    QString m_connectionText;
    sqlite3 *m_db = nullptr;
    int m_changedRows = 0;
    QString m_lastError;
    QString m_lastCause;
    bool m_lastDamage = false;
    bool m_damageFound = false;
    bool m_watched = false; // opened by OpenForCheck
    int m_readError = 0;
    // Statements kept prepared by their text, the most recently used last:
    // the same statements run again and again (a list's query for the rows
    // each change names), and preparing costs more than the run of a small
    // one. A kept statement is reset, its values cleared, and holds no lock.
    struct KeptStatement
    {
        QString sql;
        struct sqlite3_stmt *statement;
    };
    std::vector<KeptStatement> m_kept;
};

// The page cache of a connection, in KiB, for a file of `fileBytes`: a
// quarter more than the file, so that the file and what it grows by during
// a session stay in memory, never less than the minimum, never more than the
// maximum (a file full of photos is then partly read from disk again rather
// than held whole in memory).
inline constexpr qint64 PageCacheMinimumKiB = 8 * 1024;
inline constexpr qint64 PageCacheMaximumKiB = 256 * 1024;
qint64 PageCacheKiB(qint64 fileBytes);

// One bound on the memory SQLite takes in this process: the page caches of
// all connections together, with their statements and schemas. Near the
// bound a connection reuses the least used pages of its own cache instead of
// taking more memory, so a second connection on a large file (the backup's
// check) cannot double the program's memory. It holds from the first open
// on; tests lower it.
inline constexpr qint64 DatabaseMemoryBoundBytes = PageCacheMaximumKiB * 1024;
void SetDatabaseMemoryBound(qint64 bytes);
// The memory SQLite holds now, and the most it held since the last
// ResetDatabaseMemoryPeak().
qint64 DatabaseMemoryInUse();
qint64 DatabaseMemoryPeak();
void ResetDatabaseMemoryPeak();

// `text` as a LIKE pattern that matches texts beginning with it, with the
// escape character '\'.
QString LikePrefixPattern(const QString &text);

// The INSERT of one row into `table` with a mark for each of `valueCount`
// values, bound in the table's column order or, with `columns`, to those.
QString InsertRowSql(const QString &table, qsizetype valueCount);
QString InsertRowSql(const QString &table, const QStringList &columns);

#include "Database.h"

#include "ChineseOrder.h"
#include "FileCalls.h"
#include "Log.h"
#include "PrivateFiles.h"
#include "SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QUuid>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

// Connection texts name an entry here; the password never leaves memory.
struct ConnectionEntry
{
    QString file;
    QString password;
};
QHash<QString, ConnectionEntry> &Connections()
{
    static QHash<QString, ConnectionEntry> connections;
    return connections;
}
// Units may be opened side by side on several threads (the start-up derives
// the keys of its files at once); each unit stays on one thread, and only
// the registry is shared.
QMutex &ConnectionsLock()
{
    static QMutex lock;
    return lock;
}

int CompareZh(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    // SQLite hands over its own UTF-8 buffers; the texts are decoded here
    // into buffers on the stack, where a UTF-16 collation made SQLite
    // convert and allocate both texts for every comparison of a sort.
    const QByteArrayView bytesA(static_cast<const char *>(a), lengthA);
    const QByteArrayView bytesB(static_cast<const char *>(b), lengthB);
    if (bytesA == bytesB)
        return 0;
    QVarLengthArray<QChar, 64> textA(lengthA);
    QVarLengthArray<QChar, 64> textB(lengthB);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar *endA = decoder.appendToBuffer(textA.data(), bytesA);
    const QChar *endB = decoder.appendToBuffer(textB.data(), bytesB);
    return CompareChinese(QStringView(textA.data(), endA), QStringView(textB.data(), endB));
}

int g_kdfRounds = 0;

bool ApplyKey(sqlite3 *db, const QString &password)
{
    const QByteArray key = password.toUtf8();
    if (sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK)
        return false;
    if (g_kdfRounds > 0) {
        const QByteArray pragma = "PRAGMA kdf_iter = " + QByteArray::number(g_kdfRounds);
        return sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    return true;
}

void Configure(sqlite3 *db)
{
    sqlite3_create_collation_v2(db, "ZH", SQLITE_UTF8, nullptr, CompareZh, nullptr);
    sqlite3_busy_timeout(db, 2000);
}

// A page cache that holds the whole file: every page SQLCipher reads is
// decrypted and its HMAC checked, so a cache smaller than the file makes
// every list read and decrypt the file again. SQLite takes cache memory only
// for pages it has read, so the setting costs nothing for a small file.
void SizePageCache(sqlite3 *db, qint64 fileBytes)
{
    const qint64 kib = PageCacheKiB(fileBytes);
    const QByteArray pragma = "PRAGMA cache_size = -" + QByteArray::number(kib);
    sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
}

// SQLite's soft heap limit: under it every page cache may grow to its
// size; at it each connection recycles its own least used pages.
qint64 g_memoryBound = DatabaseMemoryBoundBytes;

void ApplyMemoryBound()
{
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_soft_heap_limit64(g_memoryBound); });
}

DamageHandler &TheDamageHandler()
{
    static DamageHandler handler;
    return handler;
}

bool IsDamageCode(int code)
{
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// The texts of one column of a query. A text that repeats down the column
// (a class, a gender, a nation, a day of entry) is made once and shared by
// every row that holds it, so a list of 100,000 rows does not allocate a
// string for each of those cells. A column whose texts hardly repeat
// (names, numbers, birthdays) is no longer looked up once that shows.
class ColumnTexts
{
public:
    QString Text(const char *bytes, int size)
    {
        if (!m_sharing)
            return QString::fromUtf8(bytes, size);
        ++m_seen;
        if (const auto known = m_known.constFind(QByteArray::fromRawData(bytes, size)); known != m_known.cend())
            return *known;
        QString text = QString::fromUtf8(bytes, size);
        m_known.insert(QByteArray(bytes, size), text);
        // Checked at 256, 512, 1024 ... rows: sharing pays while at most
        // one text in four is new.
        if (m_seen >= m_nextCheck) {
            m_sharing = m_known.size() * 4 <= m_seen;
            m_nextCheck *= 2;
            if (!m_sharing)
                m_known.clear();
        }
        return text;
    }

private:
    QHash<QByteArray, QString> m_known;
    qsizetype m_seen = 0;
    qsizetype m_nextCheck = 256;
    bool m_sharing = true;
};

// One call on the statement per cell; the type, text and size are read from
// the cell's value itself. Each call on a statement takes its connection's
// lock, which a cell then takes once, not three times; a connection is used
// by one thread at a time, so the value needs no lock of its own.
QVariant ColumnValue(sqlite3_stmt *stmt, int i, bool textColumn, ColumnTexts &texts)
{
    sqlite3_value *value = sqlite3_column_value(stmt, i);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(value)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        return QVariant(texts.Text(text, sqlite3_value_bytes(value)));
    }
    case SQLITE_BLOB: {
        const void *blob = sqlite3_value_blob(value);
        return QVariant(QByteArray(static_cast<const char *>(blob), sqlite3_value_bytes(value)));
    }
    default: return textColumn ? QVariant(QString(QLatin1String(""))) : QVariant();
    }
}

// The cause of the last failure on `db`, as the user is told it.
struct Cause
{
    QString text;
    bool damage = false;
};

Cause CauseOf(sqlite3 *db)
{
    if (!db)
        return {};
    const int system = sqlite3_system_errno(db);
    switch (sqlite3_extended_errcode(db) & 0xff) {
    case SQLITE_CORRUPT: return {DamagedFileText(), true};
    case SQLITE_NOTADB: return {ForeignOrDamagedFileText(), true};
    case SQLITE_FULL: return {SystemErrorText(ENOSPC)};
    case SQLITE_IOERR: return {SystemErrorText(system ? system : EIO)};
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY: return {SystemErrorText(system ? system : EACCES)};
    case SQLITE_NOMEM: return {SystemErrorText(ENOMEM)};
    default: return {system ? SystemErrorText(system) : QString()};
    }
}

QString ErrorText(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
}

// Logs a failure with the unit, the file, the operation and, when there is
// one, the statement. Statements hold no values (every value is bound), and
// neither SQLite's messages nor these texts ever hold a key.
void LogFailure(const QString &unit, const QString &file, const QString &message, const QString &sql = {})
{
    QString text = QStringLiteral("database %1(%2): %3").arg(unit.isEmpty() ? QString() : unit + u' ', file, message);
    if (!sql.isEmpty())
        text += QStringLiteral("; statement: ") + sql;
    qCWarning(kgLogPlatform).noquote() << text;
}

// The reads of a whole-file check go through a VFS of their own, which
// passes every call on to the system's VFS and watches the reads made on the
// checking thread while a check runs there: it counts the bytes read, asks
// whether to go on after every CheckReportBytes, fails every read once told
// to stop, and keeps the system's error number of a read that failed.
// SQLite's checks run inside one step of their statement, where no progress
// handler is called; the reads are the one thing they do all along.
struct ReadWatch
{
    const std::function<bool(qint64)> *going = nullptr;
    qint64 bytes = 0;
    qint64 reported = 0;
    bool stopped = false;
    int error = 0; // errno of the first open or read the system failed
};
thread_local ReadWatch *t_readWatch = nullptr;

// Watches the reads of this thread while it lives.
class WatchReads
{
public:
    explicit WatchReads(ReadWatch *watch) : m_outer(t_readWatch) { t_readWatch = watch; }
    ~WatchReads() { t_readWatch = m_outer; }
    WatchReads(const WatchReads &) = delete;
    WatchReads &operator=(const WatchReads &) = delete;

private:
    ReadWatch *m_outer;
};

void NoteSystemFailure(int error)
{
    if (t_readWatch && t_readWatch->error == 0)
        t_readWatch->error = error != 0 ? error : EIO;
}

struct WatchedFile
{
    sqlite3_file base;
    sqlite3_file *real; // the system VFS's file, allocated right after this
    const char *name;   // SQLite's, valid while the file is open
};

sqlite3_file *Real(sqlite3_file *file)
{
    return reinterpret_cast<WatchedFile *>(file)->real;
}

int WatchedClose(sqlite3_file *file)
{
    sqlite3_file *real = Real(file);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}

int WatchedRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    ReadWatch *watch = t_readWatch;
    if (watch && watch->stopped)
        return SQLITE_IOERR_READ;
    sqlite3_file *real = Real(file);
    const char *name = reinterpret_cast<WatchedFile *>(file)->name;
    if (const int injected = name && FileFaultSet() ? InjectedFileFault(FileCall::Read, QFile::decodeName(name)) : 0) {
        NoteSystemFailure(injected);
        errno = injected; // what the system layer's last error then reports
        return SQLITE_IOERR_READ;
    }
    errno = 0;
    const int rc = real->pMethods->xRead(real, buffer, amount, offset);
    const int error = errno;
    if (!watch)
        return rc;
    // A short read is the end of the file, which SQLite expects.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        NoteSystemFailure(error);
    watch->bytes += amount;
    if (watch->going && *watch->going && watch->bytes - watch->reported >= MdbDatabase::CheckReportBytes) {
        watch->reported = watch->bytes;
        watch->stopped = !(*watch->going)(watch->bytes);
    }
    return rc;
}

// clang-format off
int WatchedWrite(sqlite3_file *f, const void *b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xWrite(Real(f), b, n, o); }
int WatchedTruncate(sqlite3_file *f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int WatchedSync(sqlite3_file *f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int WatchedFileSize(sqlite3_file *f, sqlite3_int64 *size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int WatchedLock(sqlite3_file *f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); }
int WatchedUnlock(sqlite3_file *f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); }
int WatchedCheckReservedLock(sqlite3_file *f, int *out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int WatchedFileControl(sqlite3_file *f, int op, void *arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int WatchedSectorSize(sqlite3_file *f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int WatchedDeviceCharacteristics(sqlite3_file *f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int WatchedShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **p)
{
    return Real(f)->pMethods->iVersion >= 2 ? Real(f)->pMethods->xShmMap(Real(f), region, size, extend, p) : SQLITE_IOERR;
}
int WatchedShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return Real(f)->pMethods->iVersion >= 2 ? Real(f)->pMethods->xShmLock(Real(f), offset, n, flags) : SQLITE_IOERR;
}
void WatchedShmBarrier(sqlite3_file *f)
{
    if (Real(f)->pMethods->iVersion >= 2)
        Real(f)->pMethods->xShmBarrier(Real(f));
}
int WatchedShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return Real(f)->pMethods->iVersion >= 2 ? Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag) : SQLITE_OK;
}
// clang-format on

// Version 2: no memory-mapped reads, so every page is read through xRead.
const sqlite3_io_methods WatchedMethods = {
    2,
    WatchedClose,
    WatchedRead,
    WatchedWrite,
    WatchedTruncate,
    WatchedSync,
    WatchedFileSize,
    WatchedLock,
    WatchedUnlock,
    WatchedCheckReservedLock,
    WatchedFileControl,
    WatchedSectorSize,
    WatchedDeviceCharacteristics,
    WatchedShmMap,
    WatchedShmLock,
    WatchedShmBarrier,
    WatchedShmUnmap,
    nullptr,
    nullptr,
};

sqlite3_vfs *SystemVfs()
{
    static sqlite3_vfs *const system = sqlite3_vfs_find(nullptr);
    return system;
}

int WatchedOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *watched = reinterpret_cast<WatchedFile *>(file);
    watched->real = reinterpret_cast<sqlite3_file *>(watched + 1);
    watched->real->pMethods = nullptr;
    watched->name = name;
    errno = 0;
    const int rc = SystemVfs()->xOpen(SystemVfs(), name, watched->real, flags, outFlags);
    const int error = errno;
    if (rc != SQLITE_OK) {
        NoteSystemFailure(error);
        // SQLite calls xClose only when pMethods is set.
        if (watched->real->pMethods)
            watched->real->pMethods->xClose(watched->real);
        file->pMethods = nullptr;
        return rc;
    }
    file->pMethods = &WatchedMethods;
    return SQLITE_OK;
}

// clang-format off
int WatchedDelete(sqlite3_vfs *, const char *name, int syncDir) { return SystemVfs()->xDelete(SystemVfs(), name, syncDir); }
int WatchedAccess(sqlite3_vfs *, const char *name, int flags, int *out) { return SystemVfs()->xAccess(SystemVfs(), name, flags, out); }
int WatchedFullPathname(sqlite3_vfs *, const char *name, int size, char *out) { return SystemVfs()->xFullPathname(SystemVfs(), name, size, out); }
void *WatchedDlOpen(sqlite3_vfs *, const char *name) { return SystemVfs()->xDlOpen(SystemVfs(), name); }
void WatchedDlError(sqlite3_vfs *, int size, char *out) { SystemVfs()->xDlError(SystemVfs(), size, out); }
void (*WatchedDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void) { return SystemVfs()->xDlSym(SystemVfs(), handle, symbol); }
void WatchedDlClose(sqlite3_vfs *, void *handle) { SystemVfs()->xDlClose(SystemVfs(), handle); }
int WatchedRandomness(sqlite3_vfs *, int size, char *out) { return SystemVfs()->xRandomness(SystemVfs(), size, out); }
int WatchedSleep(sqlite3_vfs *, int micro) { return SystemVfs()->xSleep(SystemVfs(), micro); }
int WatchedCurrentTime(sqlite3_vfs *, double *now) { return SystemVfs()->xCurrentTime(SystemVfs(), now); }
int WatchedGetLastError(sqlite3_vfs *, int size, char *out) { return SystemVfs()->xGetLastError(SystemVfs(), size, out); }
int WatchedCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *now) { return SystemVfs()->xCurrentTimeInt64(SystemVfs(), now); }
// clang-format on

constexpr char WatchedVfsName[] = "kg-watched-reads";

// Registered once; the default only while a test routes every connection
// through it (WatchEveryDatabaseRead), otherwise only OpenForCheck names it.
sqlite3_vfs *RegisteredWatchedVfs()
{
    static sqlite3_vfs *registered = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        static sqlite3_vfs vfs{};
        vfs.iVersion = 2;
        vfs.szOsFile = int(sizeof(WatchedFile)) + SystemVfs()->szOsFile;
        vfs.mxPathname = SystemVfs()->mxPathname;
        vfs.zName = WatchedVfsName;
        vfs.xOpen = WatchedOpen;
        vfs.xDelete = WatchedDelete;
        vfs.xAccess = WatchedAccess;
        vfs.xFullPathname = WatchedFullPathname;
        vfs.xDlOpen = WatchedDlOpen;
        vfs.xDlError = WatchedDlError;
        vfs.xDlSym = WatchedDlSym;
        vfs.xDlClose = WatchedDlClose;
        vfs.xRandomness = WatchedRandomness;
        vfs.xSleep = WatchedSleep;
        vfs.xCurrentTime = WatchedCurrentTime;
        vfs.xGetLastError = WatchedGetLastError;
        vfs.xCurrentTimeInt64 = WatchedCurrentTimeInt64;
        sqlite3_vfs_register(&vfs, 0);
        registered = &vfs;
    });
    return registered;
}

const char *WatchedVfs()
{
    return RegisteredWatchedVfs()->zName;
}

bool IsTextDeclaration(const char *decl)
{
    if (!decl)
        return false;
    const QByteArray d = QByteArray(decl).toUpper();
    return d.contains("TEXT") || d.contains("CHAR");
}

} // namespace

QVariant RecordSet::ReadField(const QString &column) const
{
    if (!m_data)
        return {};
    for (int i = 0; i < m_data->columns.size(); ++i) {
        if (m_data->columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return ReadField(i + 1);
    }
    return {};
}

const QVector<QVariantList> &RecordSet::Rows() const
{
    static const QVector<QVariantList> none;
    return m_data ? m_data->rows : none;
}

QVariant RecordSet::ReadField(int position) const
{
    if (IsPastLastRecord() || position < 1 || position > ColumnCount())
        return {};
    return m_data->rows[m_row][position - 1];
}

MdbDatabase::MdbDatabase(QString unitName) : m_unitName(std::move(unitName))
{
    // The registry is built before any database object, so that it is
    // destroyed after the last one: a database held in a static closes its
    // connection at program end, and that unregisters it.
    Connections();
    ConnectionsLock();
}

MdbDatabase::~MdbDatabase()
{
    CloseDatabase();
}

void MdbDatabase::SetError(const QString &what, const QString &sql)
{
    Fail(what, m_db, m_file, sql);
}

void MdbDatabase::Fail(const QString &what, sqlite3 *db, const QString &file, const QString &sql)
{
    m_lastError = what;
    const Cause cause = CauseOf(db);
    m_lastCause = cause.text;
    m_lastDamage = cause.damage;
    const QString detail = ErrorText(db);
    if (!detail.isEmpty())
        m_lastError += QStringLiteral(": ") + detail;
    LogFailure(m_unitName, file, m_lastError, sql);
    // A page that fails its check on an open connection: the file is damaged
    // past what the open read. Reported each time; the handler keeps one
    // operation from telling the user more than once.
    if (db && db == m_db && IsDamageCode(sqlite3_errcode(db))) {
        m_damageFound = true;
        if (const DamageHandler &handler = TheDamageHandler())
            handler(m_unitName, m_file);
    }
}

void MdbDatabase::SetDamageHandler(DamageHandler handler)
{
    TheDamageHandler() = std::move(handler);
}

qint64 PageCacheKiB(qint64 fileBytes)
{
    const qint64 wanted = fileBytes / 1024 * 5 / 4;
    return std::clamp(wanted, PageCacheMinimumKiB, PageCacheMaximumKiB);
}

void SetDatabaseMemoryBound(qint64 bytes)
{
    ApplyMemoryBound();
    g_memoryBound = bytes;
    sqlite3_soft_heap_limit64(bytes);
}

qint64 DatabaseMemoryInUse()
{
    return sqlite3_memory_used();
}

qint64 DatabaseMemoryPeak()
{
    return sqlite3_memory_highwater(0);
}

void ResetDatabaseMemoryPeak()
{
    sqlite3_memory_highwater(1);
}

bool MdbDatabase::OpenMdbDatabase(const QString &file, const QString &password)
{
    return Open(file, password, nullptr);
}

bool MdbDatabase::OpenForCheck(const QString &file, const QString &password)
{
    ReadWatch watch;
    const WatchReads watching(&watch);
    const bool opened = Open(file, password, WatchedVfs());
    m_watched = opened;
    m_readError = opened ? 0 : watch.error;
    if (!opened && m_readError == 0 && !QFileInfo::exists(file))
        m_readError = ENOENT;
    return opened;
}

void WatchEveryDatabaseRead(bool every)
{
    sqlite3_vfs *watched = RegisteredWatchedVfs();
    sqlite3_vfs_register(every ? watched : SystemVfs(), 1);
}

bool MdbDatabase::Open(const QString &file, const QString &password, const char *vfs)
{
    ApplyMemoryBound();
    CloseDatabase();
    m_lastError.clear();
    m_watched = false;
    m_readError = 0;
    m_lastCause.clear();
    m_lastDamage = false;
    const QFileInfo info(file);
    if (!info.isFile() || info.size() == 0) {
        Fail(QStringLiteral("open: file missing or empty"), nullptr, file);
        // An empty file has lost what it held.
        m_lastCause = info.exists() ? DamagedFileText() : SystemErrorText(ENOENT);
        m_lastDamage = info.exists();
        return false;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, vfs) != SQLITE_OK
        || !ApplyKey(db, password)) {
        Fail(QStringLiteral("open: cannot open file"), db, file);
        sqlite3_close_v2(db);
        return false;
    }
    // The probe: a wrong key, a foreign or damaged file fails here. A
    // database of this program always holds at least one table.
    sqlite3_stmt *probe = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr) == SQLITE_OK
        && sqlite3_step(probe) == SQLITE_ROW && sqlite3_column_int(probe, 0) > 0;
    sqlite3_finalize(probe);
    // No check of the whole file here: its cost grows with the data. Every
    // page SQLCipher reads later is checked against its HMAC, so damage met
    // later fails that statement and is reported (DamageFound); the backup
    // checks the whole file before it copies it, the restore each copy.
    if (!ok) {
        Fail(QStringLiteral("open: not a database of this program, or a wrong password"), db, file);
        sqlite3_close_v2(db);
        return false;
    }
    Configure(db);
    SizePageCache(db, info.size());
    m_db = db;
    m_damageFound = false;
    m_file = info.absoluteFilePath();
    m_connectionText =
        QStringLiteral("Data Source=%1;Connection=%2").arg(m_file, QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QMutexLocker locker(&ConnectionsLock());
    Connections().insert(m_connectionText, {m_file, password});
    return true;
}

bool MdbDatabase::OpenConnection(const QString &connectionText)
{
    ConnectionEntry entry;
    {
        const QMutexLocker locker(&ConnectionsLock());
        const auto it = Connections().constFind(connectionText);
        if (it != Connections().constEnd())
            entry = it.value();
    }
    if (entry.file.isEmpty()) {
        CloseDatabase();
        Fail(QStringLiteral("open: unknown connection"), nullptr, QString());
        return false;
    }
    return OpenMdbDatabase(entry.file, entry.password);
}

void MdbDatabase::CloseDatabase()
{
    if (!m_db)
        return;
    FinalizeKeptStatements();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    const QMutexLocker locker(&ConnectionsLock());
    Connections().remove(m_connectionText);
    m_connectionText.clear();
}

QString MdbDatabase::GetConnectionText() const
{
    return m_connectionText;
}

bool MdbDatabase::Prepare(const QString &sql, const SqlValues &values, sqlite3_stmt **stmt)
{
    *stmt = nullptr;
    if (!m_db) {
        SetError(QStringLiteral("database not open"), sql);
        return false;
    }
    const auto kept =
        std::find_if(m_kept.rbegin(), m_kept.rend(), [&](const KeptStatement &k) { return k.sql == sql; });
    if (kept != m_kept.rend()) {
        *stmt = kept->statement;
        m_kept.erase(std::next(kept).base());
    } else if (sqlite3_prepare16_v2(m_db, sql.utf16(), -1, stmt, nullptr) != SQLITE_OK) {
        SetError(QStringLiteral("prepare failed"), sql);
        return false;
    }
    if (sqlite3_bind_parameter_count(*stmt) != values.size()) {
        Fail(QStringLiteral("wrong number of values"), nullptr, m_file, sql);
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        const int index = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(*stmt, index);
        } else {
            switch (v.typeId()) {
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                rc = sqlite3_bind_blob(*stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Bool: rc = sqlite3_bind_int64(*stmt, index, v.toLongLong()); break;
            case QMetaType::Double:
            case QMetaType::Float: rc = sqlite3_bind_double(*stmt, index, v.toDouble()); break;
            default: {
                const QString text = v.toString();
                rc = sqlite3_bind_text16(*stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            SetError(QStringLiteral("bind failed"), sql);
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
            return false;
        }
    }
    return true;
}

void MdbDatabase::Release(const QString &sql, sqlite3_stmt *stmt, bool keep)
{
    // Enough for the statements a window runs again at each change.
    constexpr std::size_t KeptStatements = 24;
    if (!keep) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt); // a bound photo is not held on to
    m_kept.push_back({sql, stmt});
    if (m_kept.size() > KeptStatements) {
        sqlite3_finalize(m_kept.front().statement);
        m_kept.erase(m_kept.begin());
    }
}

void MdbDatabase::FinalizeKeptStatements()
{
    for (const KeptStatement &kept : m_kept)
        sqlite3_finalize(kept.statement);
    m_kept.clear();
}

bool MdbDatabase::ExecuteSql(const QString &sql, const SqlValues &values)
{
    m_changedRows = 0;
    sqlite3_stmt *stmt = nullptr;
    if (!Prepare(sql, values, &stmt))
        return false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE)
        SetError(QStringLiteral("statement failed"), sql);
    Release(sql, stmt, rc == SQLITE_DONE);
    if (rc != SQLITE_DONE)
        return false;
    m_changedRows = sqlite3_changes(m_db);
    return true;
}

RecordSet MdbDatabase::QueryRecordSet(const QString &sql, const SqlValues &values)
{
    sqlite3_stmt *stmt = nullptr;
    if (!Prepare(sql, values, &stmt))
        return {};
    auto data = std::make_shared<RecordSet::Data>();
    // The columns are read once the first step is made: a kept statement
    // whose tables changed is prepared again in that step, and a * then
    // names the columns the table has now.
    int rc = sqlite3_step(stmt);
    const int columns = sqlite3_column_count(stmt);
    QVector<bool> textColumn(columns);
    std::vector<ColumnTexts> texts(std::size_t(qMax(columns, 0)));
    for (int i = 0; i < columns; ++i) {
        data->columns.append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
        textColumn[i] = IsTextDeclaration(sqlite3_column_decltype(stmt, i));
    }
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(ColumnValue(stmt, i, textColumn[i], texts[std::size_t(i)]));
        data->rows.append(std::move(row));
    }
    if (rc != SQLITE_DONE)
        SetError(QStringLiteral("query failed"), sql);
    Release(sql, stmt, rc == SQLITE_DONE);
    if (rc != SQLITE_DONE)
        return {};
    RecordSet set;
    set.m_data = std::move(data);
    return set;
}

MdbDatabase::Check MdbDatabase::CheckWholeFile(bool full, const std::function<bool(qint64)> &going)
{
    const QString sql = full ? QStringLiteral("PRAGMA integrity_check(1)") : QStringLiteral("PRAGMA quick_check(1)");
    m_readError = 0;
    ReadWatch watch;
    watch.going = &going;
    const WatchReads watching(m_watched ? &watch : nullptr);
    sqlite3_stmt *stmt = nullptr;
    if (!Prepare(sql, {}, &stmt)) {
        m_readError = watch.error;
        return watch.stopped ? Check::Stopped : watch.error != 0 ? Check::ReadFailed : Check::Damaged;
    }
    const int rc = sqlite3_step(stmt);
    const bool sound = rc == SQLITE_ROW
        && QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))) == QByteArrayView("ok");
    const QString found = rc == SQLITE_ROW
        ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)))
        : ErrorText(m_db);
    sqlite3_finalize(stmt);
    if (sound)
        return Check::Sound;
    if (watch.stopped)
        return Check::Stopped;
    // The caller reports what the check finds; the damage handler is for
    // damage a statement meets unawares.
    m_readError = watch.error;
    Fail((watch.error != 0 ? QStringLiteral("check failed to read the file: ") : QStringLiteral("check found damage: "))
             + found,
         nullptr, m_file, sql);
    return watch.error != 0 ? Check::ReadFailed : Check::Damaged;
}

void MdbDatabase::LimitPageCache(qint64 kib)
{
    if (!m_db)
        return;
    const QByteArray pragma = "PRAGMA cache_size = -" + QByteArray::number(kib);
    sqlite3_exec(m_db, pragma.constData(), nullptr, nullptr, nullptr);
}

bool MdbDatabase::RunInTransaction(const std::function<bool()> &body)
{
    if (!m_db || sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        SetError(QStringLiteral("cannot begin transaction"));
        return false;
    }
    if (body()) {
        if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        SetError(QStringLiteral("cannot commit transaction"));
    }
    const QString error = m_lastError;
    const QString cause = m_lastCause;
    const bool damage = m_lastDamage;
    if (sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
        SetError(QStringLiteral("cannot roll back transaction"));
    m_lastError = error;
    m_lastCause = cause;
    m_lastDamage = damage;
    return false;
}

bool MdbDatabase::ExecuteSteps(const QVector<SqlStep> &steps)
{
    return RunInTransaction([&] {
        for (const SqlStep &step : steps) {
            if (!ExecuteSql(step.sql, step.values))
                return false;
            if (step.exactlyOneRow && m_changedRows != 1) {
                Fail(QStringLiteral("statement changed %1 rows instead of one").arg(m_changedRows), nullptr, m_file,
                     step.sql);
                return false;
            }
        }
        return true;
    });
}

void MdbDatabase::SetKeyDerivationRounds(int rounds)
{
    g_kdfRounds = rounds;
}

bool MdbDatabase::CreateDatabaseFile(const QString &file, const QString &password, const QStringList &statements,
                                     QString *cause)
{
    const QString temp = file + QStringLiteral(".new");
    QFile::remove(temp);
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QString unit = QStringLiteral("(new file)");
    sqlite3 *db = nullptr;
    bool ok =
        sqlite3_open_v2(QFile::encodeName(temp).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            == SQLITE_OK
        && ApplyKey(db, password);
    if (!ok) {
        LogFailure(unit, temp, QStringLiteral("create: cannot open file: ") + ErrorText(db));
        if (cause)
            *cause = CauseOf(db).text;
    }
    if (ok) {
        Configure(db);
        QString failed = QStringLiteral("BEGIN");
        ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const QString &statement : statements) {
            if (!ok)
                break;
            failed = statement;
            ok = sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        if (ok) {
            failed = QStringLiteral("COMMIT");
            ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        if (!ok) {
            LogFailure(unit, temp, QStringLiteral("create: statement failed: ") + ErrorText(db), failed);
            if (cause)
                *cause = CauseOf(db).text;
        }
    }
    sqlite3_close_v2(db);
    // A data file is its user's alone.
    ok = ok && MakeOwnerOnly(temp);
    if (!ok) {
        QFile::remove(temp);
        return false;
    }
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(file).constData()) != 0) {
        const int error = errno;
        LogFailure(unit, file, QStringLiteral("create: cannot replace the file: ") + qt_error_string(error));
        if (cause)
            *cause = SystemErrorText(error);
        QFile::remove(temp);
        return false;
    }
    return true;
}

QString LikePrefixPattern(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() + 2);
    for (QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            pattern += u'\\';
        pattern += c;
    }
    return pattern + u'%';
}

QString InsertRowSql(const QString &table, qsizetype valueCount)
{
    return QStringLiteral("INSERT INTO %1 VALUES (%2)")
        .arg(table, QStringList(valueCount, QStringLiteral("?")).join(u','));
}

QString InsertRowSql(const QString &table, const QStringList &columns)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u','));
}

#include "RunDirectory.h"

#include "platform/PrivateFiles.h"
#include "platform/SafeFileWriter.h"
#include "platform/SystemErrors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <memory>

namespace {
QString &Override()
{
    static QString path;
    return path;
}
} // namespace

QString RunDirectory()
{
    if (!Override().isEmpty())
        return Override();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base
    // directory rules say: used as given it would make a second, empty data
    // set in whatever folder the program was started from.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (QDir::isRelativePath(dataHome) && folder.startsWith(dataHome))
        return QDir::homePath() + QStringLiteral("/.local/share") + folder.mid(dataHome.size());
    return folder;
}

void SetRunDirectory(const QString &path)
{
    Override() = path;
}

namespace {} // namespace

bool FolderTakesFiles(const QString &folder, FolderProblem *problem, qint64 bytes)
{
    SafeFileWriter probe(folder + QStringLiteral("/.write-check"));
    bool ok = probe.Open() && probe.Write(QByteArrayLiteral("kindergarten"));
    const QByteArray block(64 * 1024, '\0');
    for (qint64 left = bytes; ok && left > 0; left -= block.size())
        ok = probe.Write(left >= block.size() ? block : block.left(int(left)));
    // A file of some size is synced too: only that makes a full disk fail on
    // file systems that allocate late.
    if (ok && bytes > 0) {
        ok = probe.Commit();
        (void)QFile::remove(probe.FileName());
    }
    if (!ok && problem)
        *problem = {folder, probe.ErrorString()};
    probe.Cancel();
    return ok;
}

bool EnsureRunDirectory(FolderProblem *problem)
{
    const QString dir = RunDirectory();
    FolderProblem found;
    if (!MakePrivateFolder(dir + QStringLiteral("/data"), &found.folder, &found.reason)) {
        if (problem)
            *problem = found;
        return false;
    }
    (void)MakeTreeOwnerOnly(dir); // a mode that cannot be narrowed is logged; the folder is still used
    return FolderTakesFiles(dir + QStringLiteral("/data"), problem);
}

namespace {
// A running copy writes its process number into the lock file at once; an
// empty lock file older than this was left by a copy that ended.
constexpr int LockWriteSeconds = 5;

// True for a lock file that holds no process number and is older than a
// start takes to write one: a copy was killed right after making it.
bool IsAbandonedLockFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !QLockFile(path).getLockInfo(nullptr, nullptr, nullptr)
        && info.lastModified().secsTo(QDateTime::currentDateTime()) > LockWriteSeconds;
}

// Why `path` cannot serve as the lock file; empty when it can (missing,
// or a file that can be read and written).
QString LockPathProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    const QString name = info.fileName();
    if (info.isDir())
        return QStringLiteral("锁文件 %1 是一个文件夹。请将它移出数据文件夹或改名。").arg(name);
    if (!info.isFile())
        return QStringLiteral("锁文件 %1 不是一个普通文件。请将它移出数据文件夹或改名。").arg(name);
    if (!info.isReadable() || !info.isWritable())
        return QStringLiteral("锁文件 %1 无法读写（%2）。").arg(name, SystemErrorText(EACCES));
    return {};
}

struct HeldLock
{
    QString path;
    std::unique_ptr<QLockFile> file;
};
HeldLock &Held()
{
    static HeldLock held;
    return held;
}
} // namespace

bool LockRunDirectory(FolderProblem *problem)
{
    HeldLock &held = Held();
    const QString path = RunPath(QStringLiteral("kindergarten.lock"));
    if (held.file && held.path == path && held.file->isLocked())
        return true;
    held.file = std::make_unique<QLockFile>(path);
    held.path = path;
    // A lock is stale only when its process is gone, never by its age: a
    // copy of the program may run for weeks.
    held.file->setStaleLockTime(0);
    // Qt takes over the lock of a copy that is gone through a second lock
    // file beside it, which it counts as abandoned only after 30 s; a start
    // killed during that takeover leaves the second file empty, and every
    // start would be refused meanwhile.
    // Something other than a lock file in its place is named, never taken
    // for another copy of the program.
    if (const QString reason = LockPathProblem(path); !reason.isEmpty()) {
        held.file.reset();
        if (problem)
            *problem = {RunDirectory(), reason};
        return false;
    }
    const QString takeover = path + QStringLiteral(".rmlock");
    if (IsAbandonedLockFile(takeover))
        (void)QFile::remove(takeover); // a failure shows as the lock refused
    if (!held.file->tryLock(0) && held.file->error() == QLockFile::LockFailedError && IsAbandonedLockFile(path)) {
        // A copy ended between making the lock file and writing its process
        // number into it: nobody holds that lock.
        held.file->removeStaleLockFile();
        held.file->tryLock(0);
    }
    if (!held.file->isLocked()) {
        if (held.file->error() == QLockFile::LockFailedError)
            return false; // another copy holds it
        // The lock file cannot be made or written: a probe file finds the
        // system's reason.
        FolderProblem found{RunDirectory(), QStringLiteral("无法建立锁文件 kindergarten.lock")};
        (void)FolderTakesFiles(RunDirectory(), &found);
        if (problem)
            *problem = found;
        return false;
    }
    // A lock file left with a wider mode does not make this copy a second
    // one; the failure is logged.
    (void)MakeOwnerOnly(path);
    return true;
}

void UnlockRunDirectory()
{
    Held().file.reset();
    Held().path.clear();
}

QString RunPath(const QString &relative)
{
    QString r = relative;
    r.replace(u'\\', u'/');
    while (r.startsWith(u'/'))
        r.remove(0, 1);
    return RunDirectory() + u'/' + r;
}

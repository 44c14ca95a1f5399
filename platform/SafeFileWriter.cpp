#include "SafeFileWriter.h"

#include "FileCalls.h"
#include "Log.h"
#include "PrivateFiles.h"
#include "SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The file a write to `path` lands in: a chain of symbolic links is
// followed, as far as it goes.
QString ResolvedTarget(const QString &path)
{
    QString target = path;
    for (int depth = 0; depth < 40 && QFileInfo(target).isSymLink(); ++depth)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

// The temporary files of the writers alive in this process, which no sweep
// may remove. Writers may run on a worker thread (a backup).
struct LiveTemporaries
{
    QMutex lock;
    QSet<QByteArray> names;
};
LiveTemporaries &Live()
{
    static LiveTemporaries live;
    return live;
}

// The name mkostemp gives a temporary file of `target`: the target's name
// and six letters or digits.
bool IsTemporaryName(const QString &name, const QString &target)
{
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    return name.size() == target.size() + 7 && name.startsWith(target)
        && suffix.match(name.mid(target.size())).hasMatch();
}

// Removes the temporary files in `folder` that no writer of this process
// holds and whose name `matches`.
int RemoveLeftovers(const QString &folder, const std::function<bool(const QString &)> &matches)
{
    int removed = 0;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!matches(name))
            continue;
        const QString path = QDir(folder).filePath(name);
        {
            const QMutexLocker locker(&Live().lock);
            if (Live().names.contains(QFile::encodeName(path)))
                continue;
        }
        QString reason;
        if (RemoveFile(path, &reason)) {
            ++removed;
            qCInfo(kgLogPlatform).noquote()
                << QStringLiteral("file %1: removed, left by a write that never ended").arg(path);
        } else {
            qCWarning(kgLogPlatform).noquote() << QStringLiteral("file %1: remove failed: %2").arg(path, reason);
        }
    }
    return removed;
}

} // namespace

int RemoveAbandonedTemporaries(const QString &folder)
{
    static const QRegularExpression temporary(QStringLiteral("^.+\\.[A-Za-z0-9]{6}$"));
    return RemoveLeftovers(QDir(folder).absolutePath(), [](const QString &name) {
        // Only what this writer makes: a dotted target's name and the six
        // letters of mkostemp, such as 006.xsk.a1B2c3 or .write-check.Zz09aa.
        const int last = name.lastIndexOf(u'.');
        return temporary.match(name).hasMatch() && name.left(last).contains(u'.');
    });
}

SafeFileWriter::SafeFileWriter(const QString &path) : m_path(path), m_target(QFile::encodeName(ResolvedTarget(path)))
{}

SafeFileWriter::~SafeFileWriter()
{
    Cancel();
}

bool SafeFileWriter::Fail(const char *operation, int error)
{
    if (m_error.isEmpty())
        m_error = SystemErrorText(error);
    qCWarning(kgLogPlatform).noquote()
        << QStringLiteral("file %1: %2 failed: %3").arg(m_path, QLatin1String(operation), qt_error_string(error));
    Cancel();
    return false;
}

bool SafeFileWriter::Open()
{
    Cancel();
    m_error.clear();
    // A writer of the same file that was killed left its temporary file.
    const QFileInfo target(QFile::decodeName(m_target));
    RemoveLeftovers(target.absolutePath(),
                    [&target](const QString &name) { return IsTemporaryName(name, target.fileName()); });
    QByteArray name = m_target + ".XXXXXX";
    if (const int error = InjectedFileFault(FileCall::Create, QFile::decodeName(m_target)))
        return Fail("create a temporary file", error);
    // mkostemp makes the file with mode 0600.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return Fail("create a temporary file", errno);
    m_fd = fd;
    m_temporary = name;
    const QMutexLocker locker(&Live().lock);
    Live().names.insert(QFile::encodeName(QFileInfo(QFile::decodeName(name)).absoluteFilePath()));
    return true;
}

bool SafeFileWriter::Write(const QByteArray &bytes)
{
    if (m_fd < 0)
        return Fail("write", EBADF);
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    if (const int error = InjectedFileFault(FileCall::Write, QFile::decodeName(m_target)))
        return Fail("write", error);
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return Fail("write", errno);
        if (written == 0)
            return Fail("write", EIO);
        data += written;
        left -= written;
    }
    return true;
}

bool SafeFileWriter::Commit()
{
    if (m_fd < 0)
        return Fail("write", EBADF);
    const QString target = QFile::decodeName(m_target);
    if (const int error = InjectedFileFault(FileCall::Sync, target))
        return Fail("sync", error);
    if (::fsync(m_fd) != 0)
        return Fail("sync", errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return Fail("close", errno);
    if (const int error = InjectedFileFault(FileCall::Close, target))
        return Fail("close", error);
    if (const int error = InjectedFileFault(FileCall::Rename, target))
        return Fail("rename", error);
    if (std::rename(m_temporary.constData(), m_target.constData()) != 0)
        return Fail("rename", errno);
    Forget();
    // The new entry reaches the disk too; once renamed, the write is done
    // even if this sync fails.
    SyncFolder(QFileInfo(QFile::decodeName(m_target)).absolutePath());
    return true;
}

void SafeFileWriter::Cancel()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    Forget();
}

void SafeFileWriter::Forget()
{
    if (m_temporary.isEmpty())
        return;
    {
        const QMutexLocker locker(&Live().lock);
        Live().names.remove(QFile::encodeName(QFileInfo(QFile::decodeName(m_temporary)).absoluteFilePath()));
    }
    m_temporary.clear();
}

bool WriteFileWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    SafeFileWriter file(path);
    const bool ok = file.Open() && file.Write(bytes) && file.Commit();
    if (!ok && error)
        *error = file.ErrorString();
    return ok;
}

bool CopyFileWhole(const QString &from, const QString &to, QString *error, const CopyProgress &progress)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        qCWarning(kgLogPlatform).noquote()
            << QStringLiteral("file %1: read failed: %2").arg(from, source.errorString());
        if (error)
            *error = source.errorString();
        return false;
    }
    SafeFileWriter target(to);
    bool ok = target.Open();
    qint64 copied = 0;
    while (ok) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty())
            break;
        ok = target.Write(chunk);
        copied += chunk.size();
        if (ok && progress && !progress(copied)) {
            if (error)
                error->clear();
            return false; // stopped: the temporary file goes with the writer
        }
    }
    if (ok && source.error() != QFileDevice::NoError) {
        qCWarning(kgLogPlatform).noquote()
            << QStringLiteral("file %1: read failed: %2").arg(from, source.errorString());
        if (error)
            *error = source.errorString();
        return false; // the temporary file goes with the writer
    }
    ok = ok && target.Commit();
    if (!ok && error)
        *error = target.ErrorString();
    return ok;
}

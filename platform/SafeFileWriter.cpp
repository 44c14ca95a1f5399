#include "SafeFileWriter.h"

#include "Log.h"
#include "PrivateFiles.h"
#include "SystemErrors.h"

#include <QFile>
#include <QFileInfo>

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

} // namespace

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
    QByteArray name = m_target + ".XXXXXX";
    // mkostemp makes the file with mode 0600.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return Fail("create a temporary file", errno);
    m_fd = fd;
    m_temporary = name;
    return true;
}

bool SafeFileWriter::Write(const QByteArray &bytes)
{
    if (m_fd < 0)
        return Fail("write", EBADF);
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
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
    if (::fsync(m_fd) != 0)
        return Fail("sync", errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return Fail("close", errno);
    if (std::rename(m_temporary.constData(), m_target.constData()) != 0)
        return Fail("rename", errno);
    m_temporary.clear();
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

bool CopyFileWhole(const QString &from, const QString &to, QString *error)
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
    while (ok) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty())
            break;
        ok = target.Write(chunk);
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

#include "PrivateFiles.h"

#include "Log.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool MakeOwnerOnly(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return true; // the mode of a link's target is not ours to change
    QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (info.isDir())
        mode |= QFileDevice::ExeOwner;
    if (QFile::setPermissions(path, mode))
        return true;
    qCWarning(kgLogPlatform).noquote() << QStringLiteral("private files %1: cannot make it owner-only").arg(path);
    return false;
}

bool MakeTreeOwnerOnly(const QString &folder)
{
    bool ok = MakeOwnerOnly(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = MakeOwnerOnly(it.next()) && ok;
    return ok;
}

bool MakePrivateFolder(const QString &path, QString *failedPath, QString *reason)
{
    const auto fail = [&](const QString &folder, int error) {
        if (failedPath)
            *failedPath = folder;
        if (reason)
            *reason = qt_error_string(error);
        qCWarning(kgLogPlatform).noquote()
            << QStringLiteral("private files %1: cannot make the folder: %2").arg(folder, qt_error_string(error));
        return false;
    };
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QFileInfo info(folder);
    if (info.isSymLink() && !info.exists())
        return fail(folder, ENOENT); // a link that leads nowhere
    if (info.exists()) {
        if (!info.isDir())
            return fail(folder, ENOTDIR);
        (void)MakeOwnerOnly(folder); // a folder left wider is logged and still used
        return true;
    }
    const QString parent = info.absolutePath();
    if (parent != folder && !MakePrivateFolder(parent, failedPath, reason))
        return false;
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return fail(folder, errno);
    if (!QFileInfo(folder).isDir())
        return fail(folder, ENOTDIR);
    return true;
}

void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

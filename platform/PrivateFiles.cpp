#include "PrivateFiles.h"

#include "Log.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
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

void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

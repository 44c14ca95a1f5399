/*
 * Sets owner-only modes on files and folders, creates a missing chain of folders with mode 0700,
 * and flushes a folder's entries to disk. MakeTreeOwnerOnly applies MakeOwnerOnly to a folder and
 * to each entry found beneath it. MakePrivateFolder normalises the path and lets
 * MakeMissingFolders create the absent ancestors from the top down; it narrows the mode of the
 * final folder only when that folder already existed. Failures are logged and, when the
 * out-pointers are given, report the folder concerned and the system's reason text.
 */
#include "PrivateFiles.h"

#include "FileCalls.h"
#include "Log.h"
#include "SystemErrors.h"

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
    // setPermissions replaces the whole mode, so group and other bits are cleared: a file ends as
    // 0600, and a folder also keeps owner execute so it can still be entered, giving 0700.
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
    // Hidden and System bring dotfiles and special entries into the walk; NoDotAndDotDot keeps it
    // from revisiting the folder itself or climbing to its parent.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = MakeOwnerOnly(it.next()) && ok;
    return ok;
}

namespace {

// Makes `folder` and the folders above it that are missing, each 0700;
// folders that exist are left as they are.
bool MakeMissingFolders(const QString &folder, QString *failedPath, QString *reason)
{
    // Only the recursion level that fails fills the out-pointers, and the outer levels return
    // false without overwriting them, so failedPath names the deepest folder that could not be
    // made.
    const auto fail = [&](int error) {
        if (failedPath)
            *failedPath = folder;
        if (reason)
            *reason = SystemErrorText(error);
        qCWarning(kgLogPlatform).noquote()
            << QStringLiteral("private files %1: cannot make the folder: %2").arg(folder, qt_error_string(error));
        return false;
    };
    const QFileInfo info(folder);
    // exists() follows the link, so a link that exists() denies points nowhere.
    if (info.isSymLink() && !info.exists())
        return fail(ENOENT); // a link that leads nowhere
    if (info.exists())
        return info.isDir() || fail(ENOTDIR);
    // The recursion climbs one parent per call, and it stops once a folder exists; the check
    // parent != folder stops it at a path that is its own parent.
    const QString parent = info.absolutePath();
    if (parent != folder && !MakeMissingFolders(parent, failedPath, reason))
        return false;
    // EEXIST is tolerated when the folder appears between the check and mkdir; the isDir check
    // below then confirms a folder, not a file, stands there.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return fail(errno);
    return QFileInfo(folder).isDir() || fail(ENOTDIR);
}

} // namespace

bool MakePrivateFolder(const QString &path, QString *failedPath, QString *reason)
{
    // cleanPath drops ".", ".." and doubled separators so the climb goes through real names; for
    // example "a/./b/../c" under /home/u becomes /home/u/a/c.
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Taken before creation: a folder made here is already 0700, so only one that already existed
    // needs narrowing.
    const bool existed = QFileInfo(folder).isDir();
    if (!MakeMissingFolders(folder, failedPath, reason))
        return false;
    if (existed)
        (void)MakeOwnerOnly(folder); // a folder left wider is logged and still used
    return true;
}

bool SyncFolder(const QString &folder, QString *reason)
{
    // A nonzero result from InjectedFileFault is reported as the failure, and the folder is then
    // not opened at all.
    int error = InjectedFileFault(FileCall::SyncFolder, folder);
    if (error == 0) {
        // O_DIRECTORY makes open fail with ENOTDIR on anything that is not a folder; fsync on a
        // folder's descriptor flushes its entries, such as renames.
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            error = errno;
        else if (::fsync(fd) != 0)
            error = errno;
        // The descriptor is closed whether or not fsync succeeded; only open and fsync set the
        // error.
        if (fd >= 0)
            ::close(fd);
    }
    if (error == 0)
        return true;
    if (reason)
        *reason = SystemErrorText(error);
    qCWarning(kgLogPlatform).noquote()
        << QStringLiteral("folder %1: sync failed: %2").arg(folder, qt_error_string(error));
    return false;
}

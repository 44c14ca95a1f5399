/*
 * Sends renames and removals through a test hook: each call first asks the fault set by
 * SetFileFault, and a nonzero error number fails the call with that number's text before the disk
 * is touched; otherwise the system call runs and errno supplies the reason.
 */
#include "FileCalls.h"

#include "SystemErrors.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

FileFault &Fault()
{
    static FileFault fault;
    return fault;
}

bool Failed(int error, QString *reason)
{
    if (reason)
        *reason = SystemErrorText(error);
    return false;
}

} // namespace

void SetFileFault(FileFault fault)
{
    Fault() = std::move(fault);
}

int InjectedFileFault(FileCall call, const QString &path)
{
    return Fault() ? Fault()(call, path) : 0;
}

bool FileFaultSet()
{
    return bool(Fault());
}

bool RenameFile(const QString &from, const QString &to, QString *reason)
{
    // The fault is asked about the target path, so a test names the file being replaced rather
    // than the one moved.
    if (const int error = InjectedFileFault(FileCall::Rename, to))
        return Failed(error, reason);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return Failed(errno, reason);
    return true;
}

bool RemoveFile(const QString &path, QString *reason)
{
    if (const int error = InjectedFileFault(FileCall::Remove, path))
        return Failed(error, reason);
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return Failed(errno, reason);
    return true;
}

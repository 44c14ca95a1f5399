#include "RunDirectory.h"

#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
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
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void SetRunDirectory(const QString &path)
{
    Override() = path;
}

bool EnsureRunDirectory()
{
    const QString dir = RunDirectory();
    if (!QDir().mkpath(dir + QStringLiteral("/data")))
        return false;
    return MakeTreeOwnerOnly(dir);
}

namespace {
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

bool LockRunDirectory()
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
    return held.file->tryLock(0) && MakeOwnerOnly(path);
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

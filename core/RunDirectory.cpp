#include "RunDirectory.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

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
    const bool existed = QDir(dir).exists();
    if (!QDir().mkpath(dir + QStringLiteral("/data")))
        return false;
    if (!existed)
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

QString RunPath(const QString &relative)
{
    QString r = relative;
    r.replace(u'\\', u'/');
    while (r.startsWith(u'/'))
        r.remove(0, 1);
    return RunDirectory() + u'/' + r;
}

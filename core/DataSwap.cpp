#include "DataSwap.h"

#include "RunDirectory.h"
#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

const QString ListName = QStringLiteral("swap.list");

SwapStepProbe &Probe()
{
    static SwapStepProbe probe;
    return probe;
}

QString DataPath(const QString &name)
{
    return RunPath(QStringLiteral("data/") + name);
}
QString NewPath(const QString &name)
{
    return RunPath(StagingFolder() + u'/' + name);
}
QString OldPath(const QString &name)
{
    return RunPath(ReplacedFolder() + u'/' + name);
}

bool Exists(const QString &path)
{
    return QFileInfo::exists(path);
}

// rename(2): atomic, and replaces an existing target.
bool MoveFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool WriteList(const QStringList &names)
{
    QSaveFile list(OldPath(ListName));
    const QByteArray bytes = names.join(u'\n').toUtf8() + '\n';
    if (!list.open(QIODevice::WriteOnly) || list.write(bytes) != bytes.size())
        return false;
    return list.commit();
}

QStringList ReadList()
{
    QFile list(OldPath(ListName));
    if (!list.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void RemoveSwapFolders()
{
    QDir(RunPath(ReplacedFolder())).removeRecursively();
    QDir(RunPath(StagingFolder())).removeRecursively();
}

// Puts back the files of the listed swap: a replaced file returns; a new
// file whose old one did not exist goes; a file the swap never reached
// stays as it is.
void RollBack()
{
    for (const QString &name : ReadList()) {
        if (Exists(OldPath(name)))
            MoveFile(OldPath(name), DataPath(name));
        else if (!Exists(NewPath(name)))
            QFile::remove(DataPath(name));
    }
    SyncFolder(RunPath(QStringLiteral("data")));
    RemoveSwapFolders();
}

} // namespace

QString StagingFolder()
{
    return QStringLiteral("data.new");
}

QString ReplacedFolder()
{
    return QStringLiteral("data.old");
}

bool StartStaging()
{
    QDir staging(RunPath(StagingFolder()));
    staging.removeRecursively();
    return QDir().mkpath(staging.path()) && MakeOwnerOnly(staging.path());
}

QString StagedFile(const QString &dataFile)
{
    return StagingFolder() + u'/' + QFileInfo(dataFile).fileName();
}

void DiscardStaging()
{
    QDir(RunPath(StagingFolder())).removeRecursively();
}

bool SwapInStagedFiles(const QStringList &dataFiles)
{
    QStringList names;
    for (const QString &file : dataFiles) {
        names.append(QFileInfo(file).fileName());
        if (!Exists(NewPath(names.last()))) {
            DiscardStaging();
            return false;
        }
    }
    QDir(RunPath(ReplacedFolder())).removeRecursively();
    SwapStepAnswer answer = AskSwapStepProbe(QStringLiteral("list"));
    if (answer == SwapStepAnswer::Stop)
        return false;
    if (answer == SwapStepAnswer::Fail || !QDir().mkpath(RunPath(ReplacedFolder())) || !WriteList(names)) {
        RemoveSwapFolders();
        return false;
    }
    SyncFolder(RunPath(ReplacedFolder()));
    const auto step = [](const QString &name, bool (*run)(const QString &)) {
        const SwapStepAnswer a = AskSwapStepProbe(name);
        return a == SwapStepAnswer::Go ? (run(name.section(u' ', 1)) ? SwapStepAnswer::Go : SwapStepAnswer::Fail) : a;
    };
    for (const QString &name : names) {
        answer = step(QStringLiteral("out ") + name,
                      [](const QString &n) { return !Exists(DataPath(n)) || MoveFile(DataPath(n), OldPath(n)); });
        if (answer == SwapStepAnswer::Go)
            answer =
                step(QStringLiteral("in ") + name, [](const QString &n) { return MoveFile(NewPath(n), DataPath(n)); });
        if (answer == SwapStepAnswer::Stop)
            return false;
        if (answer == SwapStepAnswer::Fail) {
            RollBack();
            return false;
        }
    }
    SyncFolder(RunPath(QStringLiteral("data")));
    answer = AskSwapStepProbe(QStringLiteral("commit"));
    if (answer == SwapStepAnswer::Stop)
        return false;
    // Removing the list completes the swap.
    if (answer == SwapStepAnswer::Fail || !QFile::remove(OldPath(ListName))) {
        RollBack();
        return false;
    }
    SyncFolder(RunPath(ReplacedFolder()));
    RemoveSwapFolders();
    (void)MakeTreeOwnerOnly(RunPath(QStringLiteral("data"))); // a failure is logged; the swap itself is done
    return true;
}

void FinishInterruptedSwap()
{
    if (Exists(OldPath(ListName)))
        RollBack();
    else
        RemoveSwapFolders();
}

void SetSwapStepProbe(SwapStepProbe probe)
{
    Probe() = std::move(probe);
}

SwapStepAnswer AskSwapStepProbe(const QString &step)
{
    return Probe() ? Probe()(step) : SwapStepAnswer::Go;
}

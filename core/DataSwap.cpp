#include "DataSwap.h"

#include "Log.h"
#include "RunDirectory.h"
#include "platform/PrivateFiles.h"
#include "platform/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <cstdio>
#include <optional>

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

bool LogFailure(const QString &what)
{
    qCWarning(kgLogCore).noquote() << QStringLiteral("data swap: %1").arg(what);
    return false;
}

// One line of the list: "<name> old" when data/ held the file as the swap
// began, "<name> none" when it did not; " back" is added once the roll-back
// has put that file back. A line with the name alone (a list of an older
// form) leaves the roll-back unsure whether an old copy existed: it then
// puts back what data.old/ holds and removes nothing.
struct ListEntry
{
    enum Old { Unknown, Existed, Absent };
    QString name;
    Old old = Unknown;
    bool back = false;
};
using SwapList = QVector<ListEntry>;

bool WriteList(const SwapList &list)
{
    QByteArray bytes;
    for (const ListEntry &e : list) {
        bytes += e.name.toUtf8();
        if (e.old != ListEntry::Unknown)
            bytes += e.old == ListEntry::Existed ? " old" : " none";
        bytes += e.back ? " back\n" : "\n";
    }
    return WriteFileWhole(OldPath(ListName), bytes);
}

std::optional<SwapList> ReadList()
{
    QFile file(OldPath(ListName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    SwapList list;
    for (const QString &line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        ListEntry e{words.first()};
        if (words.contains(QStringLiteral("old")))
            e.old = ListEntry::Existed;
        else if (words.contains(QStringLiteral("none")))
            e.old = ListEntry::Absent;
        e.back = words.contains(QStringLiteral("back"));
        list.append(e);
    }
    return list;
}

void RemoveSwapFolders()
{
    QDir(RunPath(StagingFolder())).removeRecursively();
    QDir(RunPath(ReplacedFolder())).removeRecursively();
}

// Runs one step after asking the probe: Go when it ran, Fail when it (or
// the probe) failed, Stop when the probe stands for the end of the process.
SwapStepAnswer RunStep(const QString &step, const std::function<bool()> &run)
{
    const SwapStepAnswer answer = AskSwapStepProbe(step);
    if (answer != SwapStepAnswer::Go)
        return answer;
    return run() ? SwapStepAnswer::Go : SwapStepAnswer::Fail;
}

// Puts back the files of the listed swap, each step safe to cut short and
// to run again from the top: a file whose old copy waits in data.old/ moves
// back over whatever data/ holds; a file that did not exist before the swap
// leaves data/; any other file is already as it was. Each file put back is
// marked in the list, and the list is removed last. False (everything left
// for the next start) when a step fails.
bool RollBack()
{
    std::optional<SwapList> list = ReadList();
    if (!list)
        return LogFailure(QStringLiteral("the list %1 cannot be read").arg(OldPath(ListName)));
    for (ListEntry &e : *list) {
        if (e.back)
            continue;
        SwapStepAnswer answer = RunStep(QStringLiteral("back ") + e.name, [&e] {
            bool ok = true;
            if (Exists(OldPath(e.name)))
                ok = MoveFile(OldPath(e.name), DataPath(e.name));
            else if (e.old == ListEntry::Absent && Exists(DataPath(e.name)))
                ok = QFile::remove(DataPath(e.name));
            SyncFolder(RunPath(QStringLiteral("data")));
            return ok;
        });
        e.back = true;
        if (answer == SwapStepAnswer::Go)
            answer = RunStep(QStringLiteral("mark ") + e.name, [&list] { return WriteList(*list); });
        if (answer == SwapStepAnswer::Fail)
            return LogFailure(QStringLiteral("%1 cannot be put back; the next start tries again").arg(e.name));
        if (answer == SwapStepAnswer::Stop)
            return false;
    }
    const SwapStepAnswer answer = RunStep(QStringLiteral("drop"), [] {
        QDir(RunPath(StagingFolder())).removeRecursively();
        // Without the list nothing is left to undo; data.old/ then holds
        // nothing of value.
        if (!QFile::remove(OldPath(ListName)))
            return false;
        SyncFolder(RunPath(ReplacedFolder()));
        QDir(RunPath(ReplacedFolder())).removeRecursively();
        return true;
    });
    if (answer == SwapStepAnswer::Fail)
        return LogFailure(QStringLiteral("the list %1 cannot be removed").arg(OldPath(ListName)));
    return answer == SwapStepAnswer::Go;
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
    QDir(RunPath(StagingFolder())).removeRecursively();
    return MakePrivateFolder(RunPath(StagingFolder()));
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
    SwapList list;
    for (const QString &file : dataFiles) {
        const QString name = QFileInfo(file).fileName();
        list.append({name, Exists(DataPath(name)) ? ListEntry::Existed : ListEntry::Absent});
        if (!Exists(NewPath(name))) {
            DiscardStaging();
            return false;
        }
    }
    if (Exists(OldPath(ListName))) {
        // A swap that could not be undone waits for the next start; its
        // replaced files must stay.
        DiscardStaging();
        return LogFailure(QStringLiteral("an earlier swap is not undone yet"));
    }
    QDir(RunPath(ReplacedFolder())).removeRecursively();
    SwapStepAnswer answer = RunStep(QStringLiteral("list"), [&list] {
        if (!MakePrivateFolder(RunPath(ReplacedFolder())))
            return false;
        SyncFolder(RunDirectory());
        return WriteList(list);
    });
    if (answer == SwapStepAnswer::Stop)
        return false;
    if (answer == SwapStepAnswer::Fail) {
        RemoveSwapFolders();
        return false;
    }
    for (const ListEntry &e : list) {
        answer = RunStep(QStringLiteral("out ") + e.name,
                         [&e] { return e.old == ListEntry::Absent || MoveFile(DataPath(e.name), OldPath(e.name)); });
        if (answer == SwapStepAnswer::Go)
            answer =
                RunStep(QStringLiteral("in ") + e.name, [&e] { return MoveFile(NewPath(e.name), DataPath(e.name)); });
        if (answer == SwapStepAnswer::Stop)
            return false;
        if (answer == SwapStepAnswer::Fail) {
            (void)RollBack(); // a roll-back cut short is finished at the next start
            return false;
        }
    }
    SyncFolder(RunPath(QStringLiteral("data")));
    // Removing the list completes the swap.
    answer = RunStep(QStringLiteral("commit"), [] { return QFile::remove(OldPath(ListName)); });
    if (answer == SwapStepAnswer::Stop)
        return false;
    if (answer == SwapStepAnswer::Fail) {
        (void)RollBack();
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
        (void)RollBack(); // a failure is logged; the list stays for the next start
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

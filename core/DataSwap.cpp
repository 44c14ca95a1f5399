#include "DataSwap.h"

#include "Log.h"
#include "RunDirectory.h"
#include "platform/FileCalls.h"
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

// The paths of a file `name` of the swapped folder `folder` ("data"), of
// its staged copy and of its replaced copy.
QString DataPath(const QString &folder, const QString &name)
{
    return RunPath(folder + u'/' + name);
}
QString NewPath(const QString &folder, const QString &name)
{
    return RunPath(StagingFolder(folder) + u'/' + name);
}
QString OldPath(const QString &folder, const QString &name)
{
    return RunPath(ReplacedFolder(folder) + u'/' + name);
}

bool Exists(const QString &path)
{
    return QFileInfo::exists(path);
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

bool WriteList(const QString &folder, const SwapList &list, QString *reason = nullptr)
{
    QByteArray bytes;
    for (const ListEntry &e : list) {
        bytes += e.name.toUtf8();
        if (e.old != ListEntry::Unknown)
            bytes += e.old == ListEntry::Existed ? " old" : " none";
        bytes += e.back ? " back\n" : "\n";
    }
    return WriteFileWhole(OldPath(folder, ListName), bytes, reason);
}

std::optional<SwapList> ReadList(const QString &folder, QString *reason)
{
    QFile file(OldPath(folder, ListName));
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return std::nullopt;
    }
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

void RemoveSwapFolders(const QString &folder)
{
    QDir(RunPath(StagingFolder(folder))).removeRecursively();
    QDir(RunPath(ReplacedFolder(folder))).removeRecursively();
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
// leaves data/; any other file is already as it was. Each file put back
// (and its folder synced) is marked in the list, and the list is removed
// last. When a step fails everything is left for the next start, and
// `problem` gets the files not put back and the system's reason.
bool RollBack(const QString &folder, SwapProblem *problem)
{
    const auto stopped = [problem](const QStringList &files, const QString &reason) {
        if (problem)
            *problem = {files, reason};
        return false;
    };
    QString readFailure;
    std::optional<SwapList> list = ReadList(folder, &readFailure);
    if (!list) {
        LogFailure(QStringLiteral("the list %1 cannot be read: %2").arg(OldPath(folder, ListName), readFailure));
        return stopped({OldPath(folder, ListName)}, readFailure);
    }
    const auto notBack = [&list, &folder] {
        QStringList files;
        for (const ListEntry &e : *list)
            if (!e.back)
                files.append(DataPath(folder, e.name));
        return files;
    };
    for (ListEntry &e : *list) {
        if (e.back)
            continue;
        QString reason;
        SwapStepAnswer answer = RunStep(QStringLiteral("back ") + e.name, [&e, &reason, &folder] {
            if (Exists(OldPath(folder, e.name))) {
                if (!RenameFile(OldPath(folder, e.name), DataPath(folder, e.name), &reason))
                    return false;
            } else if (e.old == ListEntry::Absent && Exists(DataPath(folder, e.name))) {
                if (!RemoveFile(DataPath(folder, e.name), &reason))
                    return false;
            }
            return SyncFolder(RunPath(folder), &reason);
        });
        if (answer == SwapStepAnswer::Go) {
            e.back = true;
            answer = RunStep(QStringLiteral("mark ") + e.name,
                             [&list, &reason, &folder] { return WriteList(folder, *list, &reason); });
            if (answer != SwapStepAnswer::Go)
                e.back = false; // the list on disk does not say so yet
        }
        if (answer == SwapStepAnswer::Fail) {
            LogFailure(QStringLiteral("%1 cannot be put back (%2); the next start tries again").arg(e.name, reason));
            return stopped(notBack(), reason);
        }
        if (answer == SwapStepAnswer::Stop)
            return stopped(notBack(), {});
    }
    QString reason;
    const SwapStepAnswer answer = RunStep(QStringLiteral("drop"), [&reason, &folder] {
        QDir(RunPath(StagingFolder(folder))).removeRecursively();
        // Without the list nothing is left to undo; data.old/ then holds
        // nothing of value.
        if (!RemoveFile(OldPath(folder, ListName), &reason))
            return false;
        (void)SyncFolder(RunPath(ReplacedFolder(folder))); // the files are back either way
        QDir(RunPath(ReplacedFolder(folder))).removeRecursively();
        return true;
    });
    if (answer == SwapStepAnswer::Fail) {
        LogFailure(QStringLiteral("the list %1 cannot be removed: %2").arg(OldPath(folder, ListName), reason));
        return stopped({OldPath(folder, ListName)}, reason);
    }
    if (answer == SwapStepAnswer::Stop)
        return stopped({OldPath(folder, ListName)}, {});
    return true;
}

// The swapped folder of `files` ("data/006.xsk", "backup/006.xsk"): the
// folder they share; "data" for none.
QString FolderOf(const QStringList &files)
{
    return files.isEmpty() ? DataFolder() : QFileInfo(files.first()).path();
}

} // namespace

QString DataFolder()
{
    return QStringLiteral("data");
}

QString StagingFolder(const QString &folder)
{
    return folder + QStringLiteral(".new");
}

QString ReplacedFolder(const QString &folder)
{
    return folder + QStringLiteral(".old");
}

bool StartStaging(const QString &folder, QString *reason)
{
    QDir(RunPath(StagingFolder(folder))).removeRecursively();
    return MakePrivateFolder(RunPath(StagingFolder(folder)), nullptr, reason);
}

QString StagedFile(const QString &file)
{
    const QFileInfo info(file);
    return StagingFolder(info.path()) + u'/' + info.fileName();
}

void DiscardStaging(const QString &folder)
{
    QDir(RunPath(StagingFolder(folder))).removeRecursively();
}

bool SwapInStagedFiles(const QStringList &files, SwapProblem *unfinished)
{
    const QString folder = FolderOf(files);
    SwapList list;
    for (const QString &file : files) {
        const QString name = QFileInfo(file).fileName();
        list.append({name, Exists(DataPath(folder, name)) ? ListEntry::Existed : ListEntry::Absent});
        if (!Exists(NewPath(folder, name))) {
            DiscardStaging(folder);
            return false;
        }
    }
    if (Exists(OldPath(folder, ListName))) {
        // A swap that could not be undone waits for the next start; its
        // replaced files must stay.
        DiscardStaging(folder);
        return LogFailure(QStringLiteral("an earlier swap of %1 is not undone yet").arg(folder));
    }
    QDir(RunPath(ReplacedFolder(folder))).removeRecursively();
    SwapStepAnswer answer = RunStep(QStringLiteral("list"), [&list, &folder] {
        return MakePrivateFolder(RunPath(ReplacedFolder(folder))) && SyncFolder(RunDirectory())
            && WriteList(folder, list);
    });
    if (answer == SwapStepAnswer::Stop)
        return false;
    if (answer == SwapStepAnswer::Fail) {
        RemoveSwapFolders(folder);
        return false;
    }
    // A failure from here on is undone at once; a roll-back that fails in
    // turn leaves the swap for the next start and says why.
    const auto undo = [unfinished, &folder] {
        SwapProblem problem;
        if (!RollBack(folder, &problem) && unfinished)
            *unfinished = problem;
        return false;
    };
    for (const ListEntry &e : list) {
        answer = RunStep(QStringLiteral("out ") + e.name, [&e, &folder] {
            return e.old == ListEntry::Absent || RenameFile(DataPath(folder, e.name), OldPath(folder, e.name));
        });
        if (answer == SwapStepAnswer::Go)
            answer = RunStep(QStringLiteral("in ") + e.name,
                             [&e, &folder] { return RenameFile(NewPath(folder, e.name), DataPath(folder, e.name)); });
        if (answer == SwapStepAnswer::Stop)
            return false;
        if (answer == SwapStepAnswer::Fail)
            return undo();
    }
    // Removing the list completes the swap, once the new entries of the
    // folder are on the disk.
    answer = RunStep(QStringLiteral("commit"),
                     [&folder] { return SyncFolder(RunPath(folder)) && RemoveFile(OldPath(folder, ListName)); });
    if (answer == SwapStepAnswer::Stop)
        return false;
    if (answer == SwapStepAnswer::Fail)
        return undo();
    (void)SyncFolder(RunPath(ReplacedFolder(folder))); // the swap is done either way
    RemoveSwapFolders(folder);
    (void)MakeTreeOwnerOnly(RunPath(folder)); // a failure is logged; the swap itself is done
    return true;
}

bool FinishInterruptedSwap(SwapProblem *problem, const QString &folder)
{
    if (Exists(OldPath(folder, ListName)))
        return RollBack(folder, problem);
    RemoveSwapFolders(folder);
    return true;
}

QString UnfinishedSwapMessage(const SwapProblem &problem)
{
    QString files;
    for (const QString &file : problem.files)
        files += QDir::toNativeSeparators(file) + QStringLiteral("\r\n");
    return QStringLiteral("系统数据文件未能恢复原状！\r\n\r\n上次替换系统数据文件的操作没有完成，"
                          "放回原来的数据文件时出错，以下文件未能放回：\r\n")
        + files + QStringLiteral("原因：") + (problem.reason.isEmpty() ? QStringLiteral("未知") : problem.reason)
        + QStringLiteral("\r\n\r\n系统数据没有再作任何改动，原来的数据文件仍保存在文件夹")
        + QDir::toNativeSeparators(RunPath(ReplacedFolder()))
        + QStringLiteral("中。\r\n请腾出磁盘空间或排除磁盘故障后，重新启动本系统。");
}

void SetSwapStepProbe(SwapStepProbe probe)
{
    Probe() = std::move(probe);
}

SwapStepAnswer AskSwapStepProbe(const QString &step)
{
    return Probe() ? Probe()(step) : SwapStepAnswer::Go;
}

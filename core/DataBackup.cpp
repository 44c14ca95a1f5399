#include "DataBackup.h"

#include "DataEvents.h"
#include "DataStore.h"
#include "DataSwap.h"
#include "Log.h"
#include "RunDirectory.h"
#include "SalaryFiles.h"
#include "Schema.h"
#include "Settings.h"
#include "platform/PrivateFiles.h"
#include "platform/SafeFileWriter.h"
#include "platform/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

QList<MaintenanceItem> MaintenanceItems()
{
    QList<MaintenanceItem> items{
        {SchoolDatabaseFile(), QStringLiteral("backup/006.xsk"), QStringLiteral("学生数据文件"), 0},
        {TeacherDatabaseFile(), QStringLiteral("backup/007.xsk"), QStringLiteral("教员数据文件"), 0},
        {AdministratorDatabaseFile(), QStringLiteral("backup/008.xsk"), QStringLiteral("管理员数据文件"), 0},
    };
    for (int n = 1; n <= 5; ++n)
        items.append({QStringLiteral("data/00%1.xsk").arg(n), QStringLiteral("backup/00%1.xsk").arg(n), QString(), n});
    return items;
}

QString BackupFolder()
{
    return QStringLiteral("backup");
}

bool CheckBackupFileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

namespace {

QString DatabasePassword(const MaintenanceItem &item)
{
    if (item.dataFile == SchoolDatabaseFile())
        return Settings().SchoolDatabasePassword;
    if (item.dataFile == TeacherDatabaseFile())
        return Settings().TeacherDatabasePassword;
    return Settings().AdministratorDatabasePassword;
}

bool IsSealedSalaryTable(const QString &path, bool *readable)
{
    QFile file(path);
    Sheet sheet;
    *readable = file.open(QIODevice::ReadOnly) && OpenSalarySheet(file.readAll(), sheet);
    return *readable && IsSalarySheet(sheet);
}

} // namespace

RestoreProblem::Kind DataFileProblem(const MaintenanceItem &item, const QString &path,
                                     const std::function<bool(qint64)> &going)
{
    if (item.salaryTable != 0) {
        bool readable = false;
        if (IsSealedSalaryTable(path, &readable))
            return RestoreProblem::None;
        if (!readable)
            return RestoreProblem::Damaged;
        qCWarning(kgLogCore).noquote() << QStringLiteral("restore %1: the file holds no salary table").arg(path);
        return RestoreProblem::WrongKind;
    }
    MdbDatabase db(QStringLiteral("(check)"));
    // A read the system failed is no damage: the copy is not brought in,
    // and the backup is not called damaged.
    if (!db.OpenForCheck(path, DatabasePassword(item)))
        return db.ReadError() != 0 ? RestoreProblem::NotCopied : RestoreProblem::Damaged;
    db.LimitPageCache(BackupCheckCacheKiB);
    switch (db.CheckWholeFile(true, going)) {
    case MdbDatabase::Check::Sound: break;
    case MdbDatabase::Check::Stopped: return RestoreProblem::Stopped;
    case MdbDatabase::Check::ReadFailed: return RestoreProblem::NotCopied;
    case MdbDatabase::Check::Damaged: return RestoreProblem::Damaged;
    }
    const bool school = item.dataFile == SchoolDatabaseFile();
    const QString difference =
        SchemaDifference(db,
                         school                                       ? SchoolDatabaseTables()
                             : item.dataFile == TeacherDatabaseFile() ? TeacherDatabaseTables()
                                                                      : AdministratorDatabaseTables());
    if (difference.isEmpty())
        return RestoreProblem::None;
    qCWarning(kgLogCore).noquote() << QStringLiteral("restore %1: not a %2: %3").arg(path, item.dataFile, difference);
    return RestoreProblem::WrongKind;
}

qint64 BackupWork(const MaintenanceItem &item)
{
    return 2 * QFileInfo(RunPath(item.dataFile)).size();
}

qint64 RestoreWork(const MaintenanceItem &item)
{
    return 2 * QFileInfo(RunPath(item.backupFile)).size();
}

bool StartBackup(QString *reason)
{
    SwapProblem problem;
    if (!FinishInterruptedSwap(&problem, BackupFolder())) {
        *reason = problem.reason.isEmpty() ? SystemErrorText(EIO) : problem.reason;
        return false;
    }
    // The backup folder is made now, so that the swap finds it.
    QDir(RunPath(StagingFolder(BackupFolder()))).removeRecursively();
    if (!MakePrivateFolder(RunPath(BackupFolder()), nullptr, reason)
        || !MakePrivateFolder(RunPath(StagingFolder(BackupFolder())), nullptr, reason))
        return false;
    return true;
}

void DiscardBackupCopies()
{
    DiscardStaging(BackupFolder());
}

BackupOutcome BackupItem(const MaintenanceItem &item, const MaintenanceProgress &progress)
{
    const QString data = RunPath(item.dataFile);
    const QString staged = RunPath(StagedFile(item.backupFile));
    const QFileInfo info(data);
    if (!info.isFile())
        return {BackupOutcome::ReadFailed, SystemErrorText(ENOENT)};
    const qint64 size = info.size();
    const auto going = [&progress, size](qint64 done) {
        return !progress || progress(std::min(done, 2 * size), 2 * size);
    };
    // The whole file is checked before it is copied: the open reads only
    // what it needs, and a salary table is checked only as a whole. The
    // databases get quick_check: it reads every page, so SQLCipher checks
    // each page's HMAC (any changed byte is caught), and it checks every
    // table and index; only the match of each index with its table, which no
    // damage on the disk can break unnoticed, is left out. The check's reads
    // are watched: they move the bar, a stop ends the check at the next
    // read, and a read the system failed is told from damage.
    MdbDatabase db(QStringLiteral("(backup check)"));
    if (item.salaryTable != 0) {
        QFile file(data);
        if (!file.open(QIODevice::ReadOnly))
            return {BackupOutcome::ReadFailed, SystemErrorText(errno != 0 ? errno : EIO)};
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return {BackupOutcome::ReadFailed, file.errorString()};
        Sheet sheet;
        if (!OpenSalarySheet(bytes, sheet) || !IsSalarySheet(sheet)) {
            qCWarning(kgLogCore).noquote() << "backup:" << item.dataFile << "is damaged; the backup is kept as it was";
            return {BackupOutcome::Damaged, {}};
        }
    } else if (!db.OpenForCheck(data, DatabasePassword(item))) {
        if (db.ReadError() != 0)
            return {BackupOutcome::ReadFailed, SystemErrorText(db.ReadError())};
        qCWarning(kgLogCore).noquote() << "backup:" << item.dataFile << "is damaged; the backup is kept as it was";
        return {BackupOutcome::Damaged, {}};
    } else {
        db.LimitPageCache(BackupCheckCacheKiB);
        // The read transaction keeps every other connection from writing
        // until the copy is made, so the copy is the file that was checked.
        if (!db.ExecuteSql(QStringLiteral("BEGIN")))
            return {BackupOutcome::NotCopied, db.LastError()};
        switch (db.CheckWholeFile(false, going)) {
        case MdbDatabase::Check::Sound: break;
        case MdbDatabase::Check::Stopped: return {BackupOutcome::Stopped, {}};
        case MdbDatabase::Check::ReadFailed: return {BackupOutcome::ReadFailed, SystemErrorText(db.ReadError())};
        case MdbDatabase::Check::Damaged:
            qCWarning(kgLogCore).noquote() << "backup:" << item.dataFile << "is damaged; the backup is kept as it was";
            return {BackupOutcome::Damaged, {}};
        }
    }
    if (!going(size))
        return {BackupOutcome::Stopped, {}};
    QString reason;
    if (CopyFileWhole(data, staged, &reason, [&going, size](qint64 copied) { return going(size + copied); }))
        return {};
    return {reason.isEmpty() ? BackupOutcome::Stopped : BackupOutcome::NotCopied, reason};
}

bool SwapInBackupCopies(const QList<int> &items, SwapProblem *unfinished)
{
    const QList<MaintenanceItem> all = MaintenanceItems();
    QStringList files;
    for (int i : items)
        files.append(all.at(i).backupFile);
    if (files.isEmpty()) {
        DiscardBackupCopies();
        return true;
    }
    return SwapInStagedFiles(files, unfinished);
}

void MakeBackupPrivate()
{
    (void)MakeTreeOwnerOnly(RunPath(BackupFolder())); // a failure is logged; the copies stay as they are
}

RestoreProblem StageBackups(const QList<int> &ticked, const MaintenanceProgress &progress)
{
    const QList<MaintenanceItem> items = MaintenanceItems();
    // A backup whose swap was cut short and could not be undone may have
    // left a mixed set: it is not brought back.
    if (!FinishInterruptedSwap(nullptr, BackupFolder()) || !StartStaging())
        return {RestoreProblem::NotCopied, ticked.value(0, -1), {}};
    qint64 total = 0;
    for (int i : ticked)
        total += RestoreWork(items.at(i));
    qint64 before = 0; // the work of the items staged
    for (int i : ticked) {
        const MaintenanceItem &item = items.at(i);
        const QString backup = RunPath(item.backupFile);
        const QString staged = RunPath(StagedFile(item.dataFile));
        const qint64 size = QFileInfo(backup).size();
        const auto going = [&progress, size, before, total](qint64 done) {
            return !progress || progress(before + std::min(done, 2 * size), total);
        };
        before += RestoreWork(item);
        RestoreProblem::Kind kind = RestoreProblem::None;
        QString reason;
        if (!CheckBackupFileExists(backup))
            kind = RestoreProblem::Missing;
        else if (AskSwapStepProbe(QStringLiteral("copy ") + QFileInfo(backup).fileName()) != SwapStepAnswer::Go)
            kind = RestoreProblem::NotCopied;
        else if (!CopyFileWhole(backup, staged, &reason, going))
            kind = reason.isEmpty() ? RestoreProblem::Stopped : RestoreProblem::NotCopied;
        else
            kind = DataFileProblem(item, staged, [&going, size](qint64 read) { return going(size + read); });
        if (kind != RestoreProblem::None) {
            DiscardStaging();
            return {kind, i, backup};
        }
    }
    return {};
}

bool SwapInBackups(const QList<int> &ticked, SwapProblem *unfinished)
{
    const QList<MaintenanceItem> items = MaintenanceItems();
    QStringList files;
    for (int i : ticked)
        files.append(items.at(i).dataFile);
    return SwapInStagedFiles(files, unfinished);
}

RestoreSwap RestoreStagedBackups(const QList<int> &ticked, SwapProblem *unfinished)
{
    // A database file is replaced only while its unit is closed.
    MdbDatabase *units[] = {&SchoolDatabase(), &TeacherDatabase(), &AdministratorDatabase()};
    for (int i : ticked) {
        if (i < 3)
            units[i]->CloseDatabase();
    }
    SwapProblem problem;
    const bool swapped = SwapInBackups(ticked, &problem);
    if (!problem.files.isEmpty()) {
        // data/ may hold a mixed set: nothing is opened on it.
        if (unfinished)
            *unfinished = problem;
        return RestoreSwap::Unfinished;
    }
    if ((ticked.contains(0) && !OpenSchoolDatabase()) || (ticked.contains(1) && !OpenTeacherDatabase()))
        return RestoreSwap::ReopenFailed;
    if (!swapped)
        return RestoreSwap::SwapFailed;
    AnnounceChange(DataKind::AllData);
    return RestoreSwap::Done;
}

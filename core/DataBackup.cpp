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

#include <QFile>
#include <QFileInfo>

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

RestoreProblem::Kind DataFileProblem(const MaintenanceItem &item, const QString &path)
{
    if (item.salaryTable != 0) {
        QFile file(path);
        Sheet sheet;
        if (!file.open(QIODevice::ReadOnly) || !OpenSalarySheet(file.readAll(), sheet))
            return RestoreProblem::Damaged;
        if (IsSalarySheet(sheet))
            return RestoreProblem::None;
        qCWarning(kgLogCore).noquote() << QStringLiteral("restore %1: the file holds no salary table").arg(path);
        return RestoreProblem::WrongKind;
    }
    const bool school = item.dataFile == SchoolDatabaseFile();
    const bool teachers = item.dataFile == TeacherDatabaseFile();
    const QString password = school ? Settings().SchoolDatabasePassword
        : teachers                  ? Settings().TeacherDatabasePassword
                                    : Settings().AdministratorDatabasePassword;
    MdbDatabase db;
    if (!db.OpenMdbDatabase(path, password))
        return RestoreProblem::Damaged;
    const RecordSet check = db.QueryRecordSet(QStringLiteral("PRAGMA integrity_check"));
    if (check.RecordCount() != 1 || check.ReadText(1) != QStringLiteral("ok"))
        return RestoreProblem::Damaged;
    const QString difference = SchemaDifference(db,
                                                school         ? SchoolDatabaseTables()
                                                    : teachers ? TeacherDatabaseTables()
                                                               : AdministratorDatabaseTables());
    if (difference.isEmpty())
        return RestoreProblem::None;
    qCWarning(kgLogCore).noquote() << QStringLiteral("restore %1: not a %2: %3").arg(path, item.dataFile, difference);
    return RestoreProblem::WrongKind;
}

bool BackupItem(const MaintenanceItem &item)
{
    // The open reads only what it needs, so the whole database is checked
    // here: a damaged file never replaces the last good backup. A salary
    // table is checked whole at every read already.
    if (item.salaryTable == 0 && DataFileProblem(item, RunPath(item.dataFile)) != RestoreProblem::None) {
        qCWarning(kgLogCore).noquote() << "backup:" << item.dataFile << "is damaged; the backup is kept as it was";
        return false;
    }
    (void)MakePrivateFolder(RunPath(BackupFolder())); // a failure shows as the failed copy
    return CopyFileWhole(RunPath(item.dataFile), RunPath(item.backupFile));
}

void MakeBackupPrivate()
{
    (void)MakeTreeOwnerOnly(RunPath(BackupFolder())); // a failure is logged; the copies stay as they are
}

RestoreProblem StageBackups(const QList<int> &ticked)
{
    const QList<MaintenanceItem> items = MaintenanceItems();
    if (!StartStaging())
        return {RestoreProblem::NotCopied, ticked.value(0, -1), {}};
    for (int i : ticked) {
        const MaintenanceItem &item = items.at(i);
        const QString backup = RunPath(item.backupFile);
        const QString staged = RunPath(StagedFile(item.dataFile));
        RestoreProblem::Kind kind = RestoreProblem::None;
        if (!CheckBackupFileExists(backup))
            kind = RestoreProblem::Missing;
        else if (AskSwapStepProbe(QStringLiteral("copy ") + QFileInfo(backup).fileName()) != SwapStepAnswer::Go
                 || !CopyFileWhole(backup, staged))
            kind = RestoreProblem::NotCopied;
        else
            kind = DataFileProblem(item, staged);
        if (kind != RestoreProblem::None) {
            DiscardStaging();
            return {kind, i, backup};
        }
    }
    return {};
}

bool SwapInBackups(const QList<int> &ticked)
{
    const QList<MaintenanceItem> items = MaintenanceItems();
    QStringList files;
    for (int i : ticked)
        files.append(items.at(i).dataFile);
    return SwapInStagedFiles(files);
}

RestoreSwap RestoreStagedBackups(const QList<int> &ticked)
{
    // A database file is replaced only while its unit is closed.
    MdbDatabase *units[] = {&SchoolDatabase(), &TeacherDatabase(), &AdministratorDatabase()};
    for (int i : ticked) {
        if (i < 3)
            units[i]->CloseDatabase();
    }
    const bool swapped = SwapInBackups(ticked);
    if ((ticked.contains(0) && !OpenSchoolDatabase()) || (ticked.contains(1) && !OpenTeacherDatabase()))
        return RestoreSwap::ReopenFailed;
    if (!swapped)
        return RestoreSwap::SwapFailed;
    AnnounceChange(DataKind::AllData);
    return RestoreSwap::Done;
}

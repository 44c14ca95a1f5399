#include "DataBackup.h"

#include "DataStore.h"
#include "DataSwap.h"
#include "Log.h"
#include "RunDirectory.h"
#include "SalaryFiles.h"
#include "Settings.h"
#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

bool CopyFileReplacing(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return false;
        }
    }
    if (source.error() != QFileDevice::NoError) {
        target.cancelWriting();
        return false;
    }
    return target.commit() && MakeOwnerOnly(to);
}

bool CheckBackupFileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool DataFileIsSound(const MaintenanceItem &item, const QString &path)
{
    if (item.salaryTable != 0) {
        QFile file(path);
        Sheet sheet;
        return file.open(QIODevice::ReadOnly) && OpenSalarySheet(file.readAll(), sheet);
    }
    const QString password = item.dataFile == SchoolDatabaseFile() ? Settings().SchoolDatabasePassword
        : item.dataFile == TeacherDatabaseFile()                   ? Settings().TeacherDatabasePassword
                                                                   : Settings().AdministratorDatabasePassword;
    MdbDatabase db;
    if (!db.OpenMdbDatabase(path, password))
        return false;
    const RecordSet check = db.QueryRecordSet(QStringLiteral("PRAGMA integrity_check"));
    return check.RecordCount() == 1 && check.ReadText(1) == QStringLiteral("ok");
}

bool BackupItem(const MaintenanceItem &item)
{
    // The open reads only what it needs, so the whole database is checked
    // here: a damaged file never replaces the last good backup. A salary
    // table is checked whole at every read already.
    if (item.salaryTable == 0 && !DataFileIsSound(item, RunPath(item.dataFile))) {
        qCWarning(kgLogCore).noquote() << "backup:" << item.dataFile << "is damaged; the backup is kept as it was";
        return false;
    }
    QDir(RunDirectory()).mkpath(BackupFolder());
    return CopyFileReplacing(RunPath(item.dataFile), RunPath(item.backupFile));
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
                 || !CopyFileReplacing(backup, staged))
            kind = RestoreProblem::NotCopied;
        else if (!DataFileIsSound(item, staged))
            kind = RestoreProblem::Damaged;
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

#pragma once
// Backup and restore of the data files without a window: byte copies of
// whole files into backup/ under the run directory, and back. A restore is
// all or nothing: every backup file is copied into data.new/ and checked
// there before any data file is replaced (DataSwap).
#include <QList>
#include <QString>

// One file that the backup and the restore handle.
struct MaintenanceItem
{
    QString dataFile;    // relative to the run directory: data/006.xsk
    QString backupFile;  // backup/006.xsk
    QString name;        // 学生数据文件; empty for a salary table
    int salaryTable = 0; // 1 .. 5 for data/001.xsk .. data/005.xsk, else 0
};

// children, teachers, administrators, salary tables 1 .. 5, in this order.
QList<MaintenanceItem> MaintenanceItems();
QString BackupFolder(); // "backup"

bool CheckBackupFileExists(const QString &path);

// Copies the item's data file over its backup (backup/ made when missing)
// through SafeFileWriter: a copy that fails leaves the old backup whole. A
// database that fails its integrity check is not copied (false).
[[nodiscard]] bool BackupItem(const MaintenanceItem &item);
// Gives backup/ and its files the owner-only mode.
void MakeBackupPrivate();

// The first problem StageBackups met, and the backup file it concerns.
struct RestoreProblem
{
    // WrongKind: a sound file of another kind (a database with other
    // tables, a sealed sheet that is no salary table).
    enum Kind { None, Missing, NotCopied, Damaged, WrongKind } kind = None;
    int item = -1; // index into MaintenanceItems()
    QString backupPath;
};

// None when the file `path` is a usable copy of the item's data file: a
// database opens with its password, passes SQLite's integrity check and
// holds the tables and columns the program makes (Schema); a salary file
// opens with the salary-file key and holds a salary table. Otherwise
// Damaged or WrongKind.
RestoreProblem::Kind DataFileProblem(const MaintenanceItem &item, const QString &path);
// Copies the backups of the items `ticked` (indexes into MaintenanceItems())
// into data.new/ and checks each copy; stops at the first problem, and then
// drops data.new/. Nothing in data/ is touched.
RestoreProblem StageBackups(const QList<int> &ticked);
// Swaps the staged copies of `ticked` into data/; false (data/ as it was)
// when that fails. The databases among them must be closed.
[[nodiscard]] bool SwapInBackups(const QList<int> &ticked);

enum class RestoreSwap { Done, SwapFailed, ReopenFailed };
// The restore itself: closes the databases among `ticked`, swaps their
// staged copies in (SwapInBackups) and opens the school and teacher
// databases again. When the files were replaced and the databases are open,
// announces that all data changed. ReopenFailed when a database that was
// closed does not open again (the program cannot go on).
RestoreSwap RestoreStagedBackups(const QList<int> &ticked);

#pragma once
// Backup and restore of the data files without a window: byte copies of
// whole files into backup/ under the run directory, and back. Both are all
// or nothing: every file is checked and copied into a folder beside its
// target (backup.new/, data.new/) before any file there is replaced
// (DataSwap).
#include "DataSwap.h"

#include <QList>
#include <QString>
#include <functional>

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

// Told, now and then during a long backup or restore, the bytes handled so
// far and the total; false stops the work.
using MaintenanceProgress = std::function<bool(qint64 done, qint64 total)>;

// A backup is all or nothing, like a restore: every ticked file is checked
// and copied into backup.new/ beside backup/, and only when every copy is
// made are they swapped into backup/ together (DataSwap), so that a stop, a
// damaged file, a failed read or a full disk leaves the earlier backup
// whole, and a kill at any step leaves the old set or the new one.

// Undoes a backup swap that was cut short, and empties backup.new/ (backup/
// made when missing). False, with the system's reason, when either fails.
[[nodiscard]] bool StartBackup(QString *reason);

// What the backup of one item came to.
struct BackupOutcome
{
    // Damaged: the data file failed its check and was not copied.
    // ReadFailed: the system failed to open or read the data file (it may
    // well be sound); NotCopied: the copy failed. Stopped: the progress said
    // stop. `reason` is the system's reason.
    enum Kind { Done, Damaged, ReadFailed, NotCopied, Stopped } kind = Done;
    QString reason;
};
// The work of a backup of the item: the data file read once by the check,
// once by the copy.
qint64 BackupWork(const MaintenanceItem &item);
// Checks the item's data file whole (a database: every page and its
// structure, SQLite's quick_check on a connection of its own with a small
// page cache; a salary table: its seal) and copies it into backup.new/
// through SafeFileWriter while no other connection can write it. The
// progress is told of the check's reads and the copy's pieces, and a stop
// is taken between any two of them. Runs on any thread.
[[nodiscard]] BackupOutcome BackupItem(const MaintenanceItem &item, const MaintenanceProgress &progress = {});
// Swaps the copies of `items` (indexes into MaintenanceItems()) made by
// BackupItem into backup/ together; false (backup/ as it was) when that
// fails, with `unfinished` set when it could not be undone either (the next
// start tries again).
[[nodiscard]] bool SwapInBackupCopies(const QList<int> &items, SwapProblem *unfinished = nullptr);
// Drops backup.new/ and the copies it holds.
void DiscardBackupCopies();
// The page cache of the backup's check, in KiB: it reads each page once.
inline constexpr qint64 BackupCheckCacheKiB = 2048;
// Gives backup/ and its files the owner-only mode.
void MakeBackupPrivate();

// The first problem StageBackups met, and the backup file it concerns.
struct RestoreProblem
{
    // WrongKind: a sound file of another kind (a database with other
    // tables, a sealed sheet that is no salary table).
    enum Kind { None, Missing, NotCopied, Damaged, WrongKind, Stopped } kind = None;
    int item = -1; // index into MaintenanceItems()
    QString backupPath;
};

// None when the file `path` is a usable copy of the item's data file: a
// database opens with its password, passes SQLite's full integrity check and
// holds the tables and columns the program makes (Schema); a salary file
// opens with the salary-file key and holds a salary table. Otherwise
// Damaged or WrongKind, or NotCopied when the system failed to read it.
RestoreProblem::Kind DataFileProblem(const MaintenanceItem &item, const QString &path,
                                     const std::function<bool(qint64 bytesRead)> &going = {});
// Copies the backups of the items `ticked` (indexes into MaintenanceItems())
// into data.new/ and checks each copy; stops at the first problem, and then
// drops data.new/. Nothing in data/ is touched. `progress` is told of the
// work done of all items (RestoreWork); a stop there is a Stopped problem.
// Runs on any thread.
RestoreProblem StageBackups(const QList<int> &ticked, const MaintenanceProgress &progress = {});
// The work of staging the item's backup: copied once, read once by the check.
qint64 RestoreWork(const MaintenanceItem &item);
// Swaps the staged copies of `ticked` into data/; false (data/ as it was)
// when that fails. The databases among them must be closed.
[[nodiscard]] bool SwapInBackups(const QList<int> &ticked, SwapProblem *unfinished = nullptr);

enum class RestoreSwap { Done, SwapFailed, ReopenFailed, Unfinished };
// The restore itself: closes the databases among `ticked`, swaps their
// staged copies in (SwapInBackups) and opens the school and teacher
// databases again. When the files were replaced and the databases are open,
// announces that all data changed. ReopenFailed when a database that was
// closed does not open again (the program cannot go on). Unfinished when
// the swap failed and could not be undone either: data/ may hold a mixed
// set, nothing is opened, and `unfinished` says what is wrong (the program
// must end; the next start tries again).
RestoreSwap RestoreStagedBackups(const QList<int> &ticked, SwapProblem *unfinished = nullptr);

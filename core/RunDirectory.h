#pragma once
// The run directory: the per-user folder that holds config.ini, data/,
// backup/ and Sound/. Tests point it at a temporary folder.
#include <QString>

QString RunDirectory();
void SetRunDirectory(const QString &path);

// A folder of the run directory that cannot be used, and the system's
// reason; an empty folder when there is none.
struct FolderProblem
{
    QString folder;
    QString reason;
};

// Creates the run directory and its data/ folder when missing, gives them
// and everything in them the owner-only mode (folders 0700, files 0600; a
// mode that cannot be narrowed is logged), and checks that data/ takes a
// new file. False, with the folder and the reason in `problem`, when a
// folder cannot be made or written, or a file stands where it should be.
[[nodiscard]] bool EnsureRunDirectory(FolderProblem *problem = nullptr);

// Whether a new file of `bytes` bytes (a few when 0) can be written in
// `folder`: a probe file is written, synced and dropped again. False, with
// the folder and the system's reason in `problem`, when it cannot.
[[nodiscard]] bool FolderTakesFiles(const QString &folder, FolderProblem *problem, qint64 bytes = 0);

// Takes the lock file of the run directory for this process. False while
// another running copy of the program holds it (`problem` stays empty), or
// when the lock file cannot be made or written (`problem` names the run
// directory and the reason: a read-only or full disk). A lock left behind
// by a copy that ended without releasing it (killed, crashed) is taken over.
[[nodiscard]] bool LockRunDirectory(FolderProblem *problem = nullptr);
// Releases the lock (before a new copy of the program is started).
void UnlockRunDirectory();
// A path under the run directory; "\data\006.xsk" and "data/006.xsk" alike.
QString RunPath(const QString &relative);

#pragma once
// The run directory: the per-user folder that holds config.ini, data/,
// backup/ and Sound/. Tests point it at a temporary folder.
#include <QString>

QString RunDirectory();
void SetRunDirectory(const QString &path);
// Creates the run directory and its data/ folder when missing, and gives
// them and everything in them the owner-only mode (folders 0700, files 0600).
[[nodiscard]] bool EnsureRunDirectory();

// Takes the lock file of the run directory for this process; false while
// another running copy of the program holds it. A lock left behind by a copy
// that ended without releasing it (killed, crashed) is taken over.
[[nodiscard]] bool LockRunDirectory();
// Releases the lock (before a new copy of the program is started).
void UnlockRunDirectory();
// A path under the run directory; "\data\006.xsk" and "data/006.xsk" alike.
QString RunPath(const QString &relative);

#pragma once
// The run directory: the per-user folder that holds config.ini, data/,
// backup/ and Sound/. Tests point it at a temporary folder.
#include <QString>

QString RunDirectory();
void SetRunDirectory(const QString &path);
// Creates the run directory (mode 0700) and its data/ folder when missing.
[[nodiscard]] bool EnsureRunDirectory();
// A path under the run directory; "\data\006.xsk" and "data/006.xsk" alike.
QString RunPath(const QString &relative);

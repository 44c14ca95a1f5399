#pragma once
// The program's records are its user's alone: folders 0700, files 0600.
#include <QString>

// Gives `path` (a file or a folder) the owner-only mode; false when that
// fails.
[[nodiscard]] bool MakeOwnerOnly(const QString &path);
// The same for `folder` and everything under it; false when any change
// failed.
[[nodiscard]] bool MakeTreeOwnerOnly(const QString &folder);
// Makes the folder `path`, and any missing folder above it, with the
// owner-only mode; an existing `path` is narrowed, folders above it that
// exist are left as they are. False when a folder cannot be made, or a file
// stands where one should be: `failedPath` then names that folder and
// `reason` gives the system's reason.
[[nodiscard]] bool MakePrivateFolder(const QString &path, QString *failedPath = nullptr, QString *reason = nullptr);
// Flushes the entries of `folder` (renames and removals) to the disk; false
// (logged, with the system's reason in `reason` when given) when that fails.
bool SyncFolder(const QString &folder, QString *reason = nullptr);

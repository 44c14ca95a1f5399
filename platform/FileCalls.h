#pragma once
// The file system calls through which the program replaces and moves its
// files, each checked and each able to fail on purpose: a test sets a fault
// that answers, for every call, the error number it fails with (0: the call
// runs). Nothing is injected unless a test sets a fault.
#include <QString>
#include <functional>

enum class FileCall {
    Create,     // a temporary file is made
    Write,      // bytes written to it
    Sync,       // the file synced
    Close,      // the file closed
    Rename,     // a file renamed over another
    Remove,     // a file removed
    SyncFolder, // a folder's entries synced
    Read,       // a part of a database file read through the watched reads:
                // every check of a whole file, and every connection while
                // WatchEveryDatabaseRead (Database.h) is on
};
using FileFault = std::function<int(FileCall call, const QString &path)>;
void SetFileFault(FileFault fault);
// The error number a test's fault gives `call` on `path`; 0 without one.
int InjectedFileFault(FileCall call, const QString &path);
// Whether a test has set a fault (so that a hot path names its file only then).
bool FileFaultSet();

// rename(2): atomic, replaces an existing target. False with the system's
// reason in `reason` (when given).
[[nodiscard]] bool RenameFile(const QString &from, const QString &to, QString *reason = nullptr);
// unlink(2); false with the system's reason when the file stays.
[[nodiscard]] bool RemoveFile(const QString &path, QString *reason = nullptr);

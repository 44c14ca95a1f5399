#pragma once
// Every file the program writes whole (INI files, salary tables, backup
// copies, the swap list, readme.txt) is replaced through this writer: the
// bytes go to a temporary file in the target's folder, every write and the
// close are checked, the file is synced, renamed over the target, and the
// folder is synced. A failure at any point removes the temporary file and
// leaves the target exactly as it was; it is logged (category kg.platform)
// with the file, the operation and the system's reason. The new file is
// readable by its owner only. A target that is a symbolic link is written
// where the link points.
//
// Nothing is buffered: with Qt 6.4 a QSaveFile whose buffered write fails on
// a full disk still renames the empty file over the old one and reports
// success; here the write itself fails.
//
// The databases are not written this way: SQLite keeps its own journal.
#include <QByteArray>
#include <QString>
#include <functional>

class SafeFileWriter
{
public:
    explicit SafeFileWriter(const QString &path);
    ~SafeFileWriter(); // an uncommitted write is cancelled
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    // Makes the temporary file.
    [[nodiscard]] bool Open();
    // Appends all of `bytes`; false (and the write cancelled) on any failure.
    [[nodiscard]] bool Write(const QByteArray &bytes);
    // Syncs and closes the temporary file and renames it over the target.
    [[nodiscard]] bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Cancel();

    // The target as given.
    QString FileName() const { return m_path; }
    // The system's reason for the first failure; empty while none.
    QString ErrorString() const { return m_error; }

private:
    bool Fail(const char *operation, int error);
    // The temporary file is no longer this writer's (renamed or removed).
    void Forget();

    QString m_path;
    QByteArray m_target; // the resolved target, encoded for the system calls
    QByteArray m_temporary;
    int m_fd = -1;
    QString m_error;
};

// Replaces `path` whole with `bytes`; false (the old file as it was) when
// that fails, with the reason in `error` when given.
[[nodiscard]] bool WriteFileWhole(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// Told the bytes copied so far after each piece; false stops the copy.
using CopyProgress = std::function<bool(qint64 copied)>;
// Replaces `to` whole with a copy of `from`, the same way. A copy that
// `progress` stops leaves `to` as it was, with an empty `error`.
[[nodiscard]] bool CopyFileWhole(const QString &from, const QString &to, QString *error = nullptr,
                                 const CopyProgress &progress = {});

// Removes the temporary files that writers of `folder`'s files left when
// their process ended before the write did (a kill, a crash, a power cut);
// those of writers still under way in this process stay. A write to a file
// also removes the leftovers of earlier writes to that file. The number
// removed.
int RemoveAbandonedTemporaries(const QString &folder);

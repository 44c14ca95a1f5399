/*
 * Names the five salary table files and reads and writes them as sheets sealed with the
 * SalaryFileKey setting. Reads go through RunPath, then OpenSalarySheet. Writes seal first, then
 * replace the file whole through WriteFileWhole. Failures are logged with the full path, the
 * operation and the reason.
 */
#include "SalaryFiles.h"

#include "DataEvents.h"
#include "Log.h"
#include "RunDirectory.h"
#include "Settings.h"
#include "platform/FileCipher.h"
#include "platform/SafeFileWriter.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Always returns false, so a caller can report a failure and return in one statement.
bool LogFailure(const QString &file, const char *operation, const QString &reason)
{
    qCWarning(kgLogCore).noquote()
        << QStringLiteral("salary file %1: %2 failed: %3").arg(file, QLatin1String(operation), reason);
    return false;
}

// The reason goes back to the caller only on failure. A successful write returns true without
// logging.
bool WriteSealedFile(const QString &relativePath, const QByteArray &bytes, QString *reason = nullptr)
{
    QString why;
    const bool written = WriteFileWhole(RunPath(relativePath), bytes, &why);
    if (!written && reason)
        *reason = why;
    return written || LogFailure(RunPath(relativePath), "write", why);
}

} // namespace

QString SalaryTableFile(int table)
{
    // The number is zero-padded to three digits: 2 gives "data/002.xsk", while 0 or 6 give an
    // empty path.
    return table >= 1 && table <= SalaryTableCount ? QStringLiteral("data/%1.xsk").arg(table, 3, 10, QLatin1Char('0'))
                                                   : QString();
}

bool SealSalarySheet(const Sheet &sheet, QByteArray *fileBytes)
{
    return SealSheet(sheet, Settings().SalaryFileKey, fileBytes);
}

bool OpenSalarySheet(const QByteArray &fileBytes, Sheet &sheet)
{
    return OpenSealedSheet(fileBytes, Settings().SalaryFileKey, sheet);
}

bool IsSalarySheet(const Sheet &sheet)
{
    // A salary sheet needs at least SalaryColumnCount (10) columns and two rows, one of them the
    // fixed header row.
    return sheet.SheetColumnCount() >= SalaryColumnCount && sheet.SheetRowCount() >= 2 && sheet.SheetFixedRows() == 1;
}

bool ReadSalaryFile(const QString &relativePath, Sheet &sheet)
{
    QFile file(RunPath(relativePath));
    if (relativePath.isEmpty())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return LogFailure(file.fileName(), "read", file.errorString());
    if (!OpenSalarySheet(file.readAll(), sheet))
        return LogFailure(file.fileName(), "open", QStringLiteral("the file does not open with the salary-file key"));
    return true;
}

bool WriteSalaryFile(const QString &relativePath, const Sheet &sheet)
{
    QByteArray sealed;
    if (relativePath.isEmpty())
        return false;
    if (!SealSalarySheet(sheet, &sealed))
        return LogFailure(RunPath(relativePath), "write", QStringLiteral("the table could not be sealed"));
    // The path is matched against the five table names to find its number; any other path leaves
    // 0. The write result is passed to AnnounceIfStored with DataKind::SalaryTables and that
    // number.
    int table = 0;
    for (int number = 1; number <= SalaryTableCount; ++number)
        if (SalaryTableFile(number) == relativePath)
            table = number;
    return AnnounceIfStored(WriteSealedFile(relativePath, sealed), DataKind::SalaryTables, {}, table);
}

bool WriteAllSalaryFiles(const Sheet &table, const QString &folder, QString *failedFile, QString *reason)
{
    // The table is sealed once, and the same sealed bytes go into all five files.
    QByteArray sealed;
    if (!SealSalarySheet(table, &sealed))
        return LogFailure(folder, "write", QStringLiteral("the table could not be sealed"));
    bool ok = true;
    // The loop goes on after a failure, so every file is still attempted. Only the first failure
    // fills failedFile and reason.
    for (int number = 1; number <= SalaryTableCount; ++number) {
        // Only the file name is kept: folder "backup" and table 3 give "backup/003.xsk", which
        // WriteSealedFile then resolves under the run directory.
        const QString file = folder + u'/' + QFileInfo(SalaryTableFile(number)).fileName();
        QString why;
        if (!WriteSealedFile(file, sealed, &why)) {
            if (ok && failedFile)
                *failedFile = RunPath(file);
            if (ok && reason)
                *reason = why;
            ok = false;
        }
    }
    return ok;
}

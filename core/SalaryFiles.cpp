#include "SalaryFiles.h"

#include "RunDirectory.h"
#include "Settings.h"
#include "platform/FileCipher.h"
#include "platform/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool WriteFileWhole(const QString &relativePath, const QByteArray &bytes)
{
    QSaveFile file(RunPath(relativePath));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit() && MakeOwnerOnly(RunPath(relativePath));
}

} // namespace

QString SalaryTableFile(int table)
{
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

bool ReadSalaryFile(const QString &relativePath, Sheet &sheet)
{
    QFile file(RunPath(relativePath));
    return !relativePath.isEmpty() && file.open(QIODevice::ReadOnly) && OpenSalarySheet(file.readAll(), sheet);
}

bool WriteSalaryFile(const QString &relativePath, const Sheet &sheet)
{
    QByteArray sealed;
    return !relativePath.isEmpty() && SealSalarySheet(sheet, &sealed) && WriteFileWhole(relativePath, sealed);
}

bool WriteAllSalaryFiles(const Sheet &table, const QString &folder)
{
    QByteArray sealed;
    if (!SealSalarySheet(table, &sealed))
        return false;
    bool ok = true;
    for (int number = 1; number <= SalaryTableCount; ++number)
        ok = WriteFileWhole(folder + u'/' + QFileInfo(SalaryTableFile(number)).fileName(), sealed) && ok;
    return ok;
}

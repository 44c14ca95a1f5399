#pragma once
// A run directory with the fresh data files and five salary-table files, the
// school and teacher databases open and a main window, for the backup,
// restore and initialisation tests.
#include "common/TestSupport.h"
#include "core/AppState.h"
#include "core/DataBackup.h"
#include "core/DataStore.h"
#include "core/ProgramEnd.h"
#include "core/Rights.h"
#include "core/SalaryFiles.h"

#include <QFile>
#include <QMap>
#include <memory>

struct MaintenanceFixture
{
    TempRunDirectory run;
    MessageRecorder messages;
    std::unique_ptr<FakeMainFrame> main;

    MaintenanceFixture()
    {
        InitializeGlobals();
        ResetProgramEnded();
        if (!run.writeFreshData() || !OpenSchoolDatabase() || !OpenTeacherDatabase())
            qFatal("maintenance fixture could not be set up");
        for (int n = 1; n <= 5; ++n)
            Write(QStringLiteral("data/00%1.xsk").arg(n), SalaryBytes(QStringLiteral("表%1").arg(n)));
        main = std::make_unique<FakeMainFrame>();
        SetRightsString(QStringLiteral("1111"));
    }
    ~MaintenanceFixture()
    {
        main.reset();
        CloseDatabases();
        BookIssueStore().Close();
        SetRightsString(QString());
        ResetProgramEnded();
        FreeGlobals();
    }

    QByteArray Read(const QString &relative) const
    {
        QFile file(run.file(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void Write(const QString &relative, const QByteArray &bytes) const
    {
        QFile file(run.file(relative));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qWarning("could not write %s", qPrintable(relative));
    }
    // A sealed salary table whose first teacher is `name`.
    static QByteArray SalaryBytes(const QString &name)
    {
        Sheet sheet;
        sheet.SetSheetSize(2, 10);
        sheet.SetSheetFixedRows(1);
        sheet.SetCellText(2, 1, name);
        QByteArray bytes;
        if (!SealSalarySheet(sheet, &bytes))
            qWarning("could not seal a salary table");
        return bytes;
    }
    // The bytes of every data file of the backup, by data file.
    QMap<QString, QByteArray> DataSet() const
    {
        QMap<QString, QByteArray> set;
        for (const MaintenanceItem &item : MaintenanceItems())
            set.insert(item.dataFile, Read(item.dataFile));
        return set;
    }
    // The bytes of every backup file, by backup file.
    QMap<QString, QByteArray> Backups() const
    {
        QMap<QString, QByteArray> set;
        for (const MaintenanceItem &item : MaintenanceItems())
            set.insert(item.backupFile, Read(item.backupFile));
        return set;
    }
    static qint64 Count(MdbDatabase &db, const QString &table)
    {
        return QueryNumber(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    }
    static bool AddClass(const QString &name)
    {
        return SchoolDatabase().ExecuteSql(QStringLiteral("INSERT INTO 班级表 (所在班级, 班主任) VALUES (?, ?)"),
                                           {name, QStringLiteral("李老师")});
    }
};

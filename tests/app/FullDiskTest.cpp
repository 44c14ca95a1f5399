#include "TestRegistry.h"
#include "TestSupport.h"

#include "children/BookIssueWindow.h"
#include "core/Administrators.h"
#include "core/Configuration.h"
#include "core/DataBackup.h"
#include "core/DataStore.h"
#include "core/DataSwap.h"
#include "core/RunDirectory.h"
#include "core/SalaryFiles.h"
#include "finance/FeeNamesFile.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTest>
#include <functional>

namespace {

// Every file under `root`, by relative path, with its bytes; the staging
// folder aside, which a failed swap or restore drops.
QMap<QString, QByteArray> Snapshot(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        const QString name = file.fileName().mid(root.size() + 1);
        if (!name.startsWith(StagingFolder() + u'/'))
            files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
    }
    return files;
}

// A backup of the one item: checked and copied beside the earlier backup,
// then swapped in.
bool BackUp(int item)
{
    QString reason;
    return StartBackup(&reason) && BackupItem(MaintenanceItems().at(item)).kind == BackupOutcome::Done
        && SwapInBackupCopies({item});
}

Sheet SalarySheet(const QString &name)
{
    Sheet sheet;
    sheet.SetSheetSize(3, SalaryColumnCount);
    sheet.SetSheetFixedRows(1);
    sheet.SetCellText(2, 1, name);
    return sheet;
}

// One kind of file the program writes: `before` leaves the old file (or
// its absence), `write` is the program's write of a new one and gives what
// it reported.
struct WrittenFile
{
    const char *name;
    std::function<bool()> before;
    std::function<bool()> write;
};

const QList<WrittenFile> &WrittenFiles()
{
    static const QList<WrittenFile> kinds{
        {"salary table", [] { return WriteSalaryFile(SalaryTableFile(1), SalarySheet(QStringLiteral("甲"))); },
         [] { return WriteSalaryFile(SalaryTableFile(1), SalarySheet(QStringLiteral("乙"))); }},
        {"config.ini", [] { return WriteSchoolName(QStringLiteral("阳光幼儿园")); },
         [] { return WriteSchoolName(QStringLiteral("月亮幼儿园")); }},
        {"fee names", [] { return WriteFeeNames({QStringLiteral("学费")}); },
         [] { return WriteFeeNames({QStringLiteral("住宿费")}); }},
        {"textbook names", [] { return WriteTextbookNames({QStringLiteral("语文")}); },
         [] { return WriteTextbookNames({QStringLiteral("数学")}); }},
        {"readme.txt", [] { return !QFile::exists(RunPath(QStringLiteral("readme.txt"))); },
         [] { return WriteRecoveryNote(); }},
        {"backup copy",
         [] { return BackUp(3) && WriteSalaryFile(SalaryTableFile(1), SalarySheet(QStringLiteral("丙"))); },
         [] { return BackUp(3); }},
        {"restore copy",
         [] { return BackUp(3) && WriteSalaryFile(SalaryTableFile(1), SalarySheet(QStringLiteral("丙"))); },
         [] { return StageBackups({3}).kind == RestoreProblem::None; }},
        {"swap list",
         [] {
             return StartStaging()
                 && WriteSalaryFile(StagedFile(SalaryTableFile(1)), SalarySheet(QStringLiteral("丁")));
         },
         [] { return SwapInStagedFiles({SalaryTableFile(1)}); }},
        {"fresh data set", [] { return true; }, [] { return WriteFreshDataSet(); }},
    };
    return kinds;
}

} // namespace

// Every kind of file the program writes, on a disk that takes no more: the
// write is reported as failed and the folder holds byte for byte what it
// held before, the old file whole and no temporary file left behind.
class FullDiskTest : public QObject
{
    Q_OBJECT

private slots:
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("room"); // bytes a file may still grow to
        for (int kind = 0; kind < WrittenFiles().size(); ++kind) {
            QTest::addRow("%s, no room", WrittenFiles().at(kind).name) << kind << qint64(0);
            QTest::addRow("%s, room for 8 bytes", WrittenFiles().at(kind).name) << kind << qint64(8);
        }
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(int, kind);
        QFETCH(qint64, room);
        TempRunDirectory run;
        QVERIFY(run.writeFreshData());
        const WrittenFile &file = WrittenFiles().at(kind);
        QVERIFY(file.before());
        const QMap<QString, QByteArray> before = Snapshot(run.path());
        bool written = true;
        {
            LogCapture log;
            const FileSizeLimit full(room);
            written = file.write();
        }
        QVERIFY(!written);
        QCOMPARE(Snapshot(run.path()), before);
        // The same write goes through once the disk has room again.
        QVERIFY(file.before());
        QVERIFY(file.write());
        QVERIFY(Snapshot(run.path()) != before);
    }
};

KG_TEST(FullDiskTest)
#include "FullDiskTest.moc"

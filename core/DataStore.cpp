/*
 * Holds the program's data-file units as function-local statics shared by every caller, names
 * their files, and opens them with the passwords from Settings. WriteFreshDataSet writes every
 * template into the staging folder and swaps the whole set into data/ at once; it drops the
 * staging at the first failed write. The school seed and the empty salary table it uses are handed
 * in through SetSchoolDatabaseSeed and SetEmptySalaryTable and are empty until then.
 * NextFreeNumber and RaiseCounterStep keep the counter in 记号表 ahead of the numbers in use.
 */
#include "DataStore.h"

#include "DataSwap.h"
#include "ListColumns.h"
#include "Log.h"
#include "RunDirectory.h"
#include "SalaryFiles.h"
#include "Schema.h"
#include "Settings.h"
#include "platform/PageWarmer.h"

#include <QFile>
#include <QFileInfo>
#include <functional>

MdbDatabase &SchoolDatabase()
{
    static MdbDatabase db(QStringLiteral("外部数据库1"));
    return db;
}

MdbDatabase &TeacherDatabase()
{
    static MdbDatabase db(QStringLiteral("外部数据库2"));
    return db;
}

MdbDatabase &AdministratorDatabase()
{
    static MdbDatabase db(QStringLiteral("外部数据库3"));
    return db;
}

RecordStore &BookIssueStore()
{
    static RecordStore store;
    return store;
}

void CloseDatabases()
{
    SchoolDatabase().CloseDatabase();
    TeacherDatabase().CloseDatabase();
    AdministratorDatabase().CloseDatabase();
    // The textbook-issue store is closed too: nothing stays open past the end.
    BookIssueStore().Close();
}

QString SchoolDatabaseFile()
{
    return QStringLiteral("data/006.xsk");
}
QString TeacherDatabaseFile()
{
    return QStringLiteral("data/007.xsk");
}
QString AdministratorDatabaseFile()
{
    return QStringLiteral("data/008.xsk");
}
QString BookIssueStoreFile()
{
    return QStringLiteral("data/datsj.edb");
}

bool OpenSchoolDatabase()
{
    MdbDatabase &db = SchoolDatabase();
    if (!db.OpenMdbDatabase(RunPath(SchoolDatabaseFile()), Settings().SchoolDatabasePassword))
        return false;
    // A file written before the indexes existed (or restored from such a
    // backup) gets them now; without them the lists still work, only
    // slower, so a failure is logged and the open stands.
    for (const QString &statement : SchoolDatabaseIndexes()) {
        // The first index statement that fails ends the loop, so the indexes after it stay unmade
        // until a later open.
        if (!db.ExecuteSql(statement))
            break;
    }
    return true;
}

void WarmSchoolPages(QObject *owner)
{
    new PageWarmer(SchoolDatabase(), QStringLiteral("学籍表"), SelectList(RosterColumns()), owner);
}

bool OpenTeacherDatabase()
{
    return TeacherDatabase().OpenMdbDatabase(RunPath(TeacherDatabaseFile()), Settings().TeacherDatabasePassword);
}

bool OpenAdministratorDatabase()
{
    return AdministratorDatabase().OpenMdbDatabase(RunPath(AdministratorDatabaseFile()),
                                                   Settings().AdministratorDatabasePassword);
}

bool OpenBookIssueStore()
{
    return BookIssueStore().Open(RunPath(BookIssueStoreFile()), Settings().BookIssueStorePassword);
}

namespace {

SchoolDatabaseSeed &TheSchoolDatabaseSeed()
{
    static SchoolDatabaseSeed seed;
    return seed;
}

std::function<Sheet()> &TheEmptySalaryTable()
{
    static std::function<Sheet()> make;
    return make;
}

// `dataFile` ("data/006.xsk") under `folder` instead of data/.
QString FileIn(const QString &folder, const QString &dataFile)
{
    // Example: folder "data.new" with "data/006.xsk" gives RunPath("data.new/006.xsk"); only the
    // file name of dataFile is kept.
    return RunPath(folder + u'/' + QFileInfo(dataFile).fileName());
}

} // namespace

void SetSchoolDatabaseSeed(SchoolDatabaseSeed seed)
{
    TheSchoolDatabaseSeed() = std::move(seed);
}

void SetEmptySalaryTable(std::function<Sheet()> make)
{
    TheEmptySalaryTable() = std::move(make);
}

bool WriteSchoolDatabaseTemplate(const QString &folder, QString *cause)
{
    const QString file = FileIn(folder, SchoolDatabaseFile());
    if (!MdbDatabase::CreateDatabaseFile(file, Settings().SchoolDatabasePassword, SchoolDatabaseSchema(), cause))
        return false;
    const SchoolDatabaseSeed &seed = TheSchoolDatabaseSeed();
    // No seed counts as success and leaves the schema's empty tables. A seed that fails gets the
    // new file removed, so no half-filled file stays in the folder.
    if (!seed || seed(file, Settings().SchoolDatabasePassword, cause))
        return true;
    qCWarning(kgLogCore).noquote()
        << QStringLiteral("data store %1: comment library seed not written; file removed").arg(file);
    QFile::remove(file);
    return false;
}

bool WriteTeacherDatabaseTemplate(const QString &folder, QString *cause)
{
    return MdbDatabase::CreateDatabaseFile(FileIn(folder, TeacherDatabaseFile()), Settings().TeacherDatabasePassword,
                                           TeacherDatabaseSchema(), cause);
}

bool WriteAdministratorDatabaseTemplate(const QString &folder, QString *cause)
{
    return MdbDatabase::CreateDatabaseFile(FileIn(folder, AdministratorDatabaseFile()),
                                           Settings().AdministratorDatabasePassword, AdministratorDatabaseSchema(),
                                           cause);
}

bool WriteBookIssueStoreTemplate(const QString &folder, QString *cause)
{
    return RecordStore::CreateStoreFile(FileIn(folder, BookIssueStoreFile()), Settings().BookIssueStorePassword, cause);
}

std::optional<qint64> NextFreeNumber(MdbDatabase &db, const QString &counterColumn, const QString &numberColumn,
                                     const QStringList &tables)
{
    // Example: a counter of 40 and tables whose highest numbers are 37 and 52 give max(40, 37, 52,
    // 0) = 52, so the result is 53. coalesce turns a missing counter row or an empty table into 0,
    // so an empty database gives 1.
    QStringList highest{QStringLiteral("coalesce((SELECT %1 FROM 记号表 WHERE ID=1), 0)").arg(counterColumn)};
    for (const QString &table : tables)
        highest.append(QStringLiteral("coalesce((SELECT max(%1) FROM %2), 0)").arg(numberColumn, table));
    const RecordSet rs = db.QueryRecordSet(QStringLiteral("SELECT max(%1, 0)").arg(highest.join(QStringLiteral(", "))));
    if (!rs.IsValid() || rs.IsPastLastRecord())
        return std::nullopt;
    return rs.ReadField(1).toLongLong() + 1;
}

SqlStep RaiseCounterStep(const QString &counterColumn, qint64 number)
{
    // ?1 is bound to number, and the WHERE clause only lets the counter rise: a counter of 60 with
    // number 53 leaves the row alone, while NULL or 40 becomes 53.
    return {QStringLiteral("UPDATE 记号表 SET %1=?1 WHERE ID=1 AND (%1 IS NULL OR %1<?1)").arg(counterColumn),
            {number},
            false};
}

bool DataFilesAbsent()
{
    static const char *const files[] = {"data/001.xsk", "data/002.xsk", "data/003.xsk", "data/004.xsk",  "data/005.xsk",
                                        "data/006.xsk", "data/007.xsk", "data/008.xsk", "data/datsj.edb"};
    // Any one of the nine files present gives false, so a partly removed set does not count as
    // absent.
    for (const char *file : files) {
        if (QFile::exists(RunPath(QLatin1String(file))))
            return false;
    }
    return true;
}

bool WriteFreshDataSet(bool withBookIssueStore, SwapProblem *unfinished, WriteProblem *problem)
{
    const QString folder = StagingFolder();
    QStringList files{SchoolDatabaseFile(), TeacherDatabaseFile(), AdministratorDatabaseFile()};
    for (int table = 1; table <= 5; ++table)
        files.append(SalaryTableFile(table));
    if (withBookIssueStore)
        files.append(BookIssueStoreFile());
    // The first write that fails names its file (by the name it is written
    // for) and gives its own reason.
    WriteProblem failed;
    // A write that passes the probe records its target's data/ path in failed.file before it runs,
    // so a failure names the file by its data/ name rather than its staging path.
    const auto write = [&](const QString &file, const std::function<bool(QString *)> &run) {
        // Each write is a step the tests can make fail.
        if (AskSwapStepProbe(QStringLiteral("write ") + QFileInfo(file).fileName()) != SwapStepAnswer::Go)
            return false;
        failed.file = RunPath(file);
        return run(&failed.reason);
    };
    bool ok = StartStaging(DataFolder(), &failed.reason);
    // When staging cannot start, the staging folder is named, since no file is to blame.
    if (!ok)
        failed.file = RunPath(folder);
    // The && chain stops at the first failure, so no template after it is written.
    ok = ok && write(SchoolDatabaseFile(), [&](QString *cause) { return WriteSchoolDatabaseTemplate(folder, cause); })
        && write(TeacherDatabaseFile(), [&](QString *cause) { return WriteTeacherDatabaseTemplate(folder, cause); })
        && write(AdministratorDatabaseFile(),
                 [&](QString *cause) { return WriteAdministratorDatabaseTemplate(folder, cause); })
        && write(SalaryTableFile(1),
                 [&](QString *cause) {
                     const auto &make = TheEmptySalaryTable();
                     QString staged;
                     // All five salary files are written from one sheet. When they fail, a
                     // non-empty staged path replaces table 1's name with that file's name under
                     // data/.
                     if (WriteAllSalaryFiles(make ? make() : Sheet(), folder, &staged, cause))
                         return true;
                     if (!staged.isEmpty())
                         failed.file = RunPath(QStringLiteral("data/") + QFileInfo(staged).fileName());
                     return false;
                 })
        && (!withBookIssueStore
            || write(BookIssueStoreFile(), [&](QString *cause) { return WriteBookIssueStoreTemplate(folder, cause); }));
    if (!ok) {
        // Nothing has been swapped yet, so dropping the staging leaves data/ as it was.
        DiscardStaging();
        if (problem)
            *problem = failed;
        return false;
    }
    // What the set takes on this disk, for the reason when the swap fails.
    qint64 setBytes = 0;
    for (const QString &file : files)
        setBytes += QFileInfo(RunPath(StagedFile(file))).size();
    if (SwapInStagedFiles(files, unfinished))
        return true;
    if (problem) {
        const QString data = RunPath(QStringLiteral("data"));
        FolderProblem room;
        *problem =
            FolderTakesFiles(data, &room, setBytes) ? WriteProblem{data, QString()} : WriteProblem{data, room.reason};
    }
    return false;
}

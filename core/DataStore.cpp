#include "DataStore.h"

#include "Log.h"
#include "RunDirectory.h"
#include "Schema.h"
#include "Settings.h"
#include "children/CommentLibrary.h"
#include "staff/SalaryTable.h"

#include <QFile>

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
}

QString SchoolDatabaseFile() { return QStringLiteral("data/006.xsk"); }
QString TeacherDatabaseFile() { return QStringLiteral("data/007.xsk"); }
QString AdministratorDatabaseFile() { return QStringLiteral("data/008.xsk"); }
QString BookIssueStoreFile() { return QStringLiteral("data/datsj.edb"); }

bool OpenSchoolDatabase()
{
    return SchoolDatabase().OpenMdbDatabase(RunPath(SchoolDatabaseFile()), Settings().SchoolDatabasePassword);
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

bool WriteSchoolDatabaseTemplate()
{
    const QString file = RunPath(SchoolDatabaseFile());
    if (!MdbDatabase::CreateDatabaseFile(file, Settings().SchoolDatabasePassword, SchoolDatabaseSchema()))
        return false;
    // The comment library's seed rows, with their texts as bound values.
    if (WriteCommentLibrarySeed(file, Settings().SchoolDatabasePassword))
        return true;
    qCWarning(kgLogCore).noquote() << QStringLiteral("data store %1: comment library seed not written; file removed")
                                          .arg(file);
    QFile::remove(file);
    return false;
}

bool WriteTeacherDatabaseTemplate()
{
    return MdbDatabase::CreateDatabaseFile(RunPath(TeacherDatabaseFile()), Settings().TeacherDatabasePassword,
                                           TeacherDatabaseSchema());
}

bool WriteAdministratorDatabaseTemplate()
{
    return MdbDatabase::CreateDatabaseFile(RunPath(AdministratorDatabaseFile()),
                                           Settings().AdministratorDatabasePassword, AdministratorDatabaseSchema());
}

bool WriteBookIssueStoreTemplate()
{
    return RecordStore::CreateStoreFile(RunPath(BookIssueStoreFile()), Settings().BookIssueStorePassword);
}

bool DataFilesAbsent()
{
    static const char *const files[] = {"data/001.xsk", "data/002.xsk", "data/003.xsk", "data/004.xsk",
                                        "data/005.xsk", "data/006.xsk", "data/007.xsk", "data/008.xsk",
                                        "data/datsj.edb"};
    for (const char *file : files) {
        if (QFile::exists(RunPath(QLatin1String(file))))
            return false;
    }
    return true;
}

bool WriteFreshDataSet()
{
    bool ok = WriteSchoolDatabaseTemplate();
    ok = WriteTeacherDatabaseTemplate() && ok;
    ok = WriteAdministratorDatabaseTemplate() && ok;
    ok = WriteEmptySalaryTables() && ok;
    ok = WriteBookIssueStoreTemplate() && ok;
    return ok;
}

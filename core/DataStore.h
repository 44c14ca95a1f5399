#pragma once
// The program's data files and the units that hold them open.
#include "platform/Database.h"
#include "platform/RecordStore.h"

// 外部数据库1 (data/006.xsk), 外部数据库2 (data/007.xsk), 外部数据库3 (data/008.xsk).
MdbDatabase &SchoolDatabase();
MdbDatabase &TeacherDatabase();
MdbDatabase &AdministratorDatabase();
// data/datsj.edb, the textbook-issue records.
RecordStore &BookIssueStore();

// Closes 外部数据库1, 外部数据库2 and 外部数据库3 in this order; closed
// units are skipped.
void CloseDatabases();

[[nodiscard]] bool OpenSchoolDatabase();
[[nodiscard]] bool OpenTeacherDatabase();
[[nodiscard]] bool OpenAdministratorDatabase();
[[nodiscard]] bool OpenBookIssueStore();

// Relative paths of the data files.
QString SchoolDatabaseFile();        // data/006.xsk
QString TeacherDatabaseFile();       // data/007.xsk
QString AdministratorDatabaseFile(); // data/008.xsk
QString BookIssueStoreFile();        // data/datsj.edb

// Fresh files written from the program's templates.
[[nodiscard]] bool WriteSchoolDatabaseTemplate();
[[nodiscard]] bool WriteTeacherDatabaseTemplate();
[[nodiscard]] bool WriteAdministratorDatabaseTemplate();
[[nodiscard]] bool WriteBookIssueStoreTemplate();

// True when data/ holds none of the program's data files.
bool DataFilesAbsent();
// Writes the complete fresh set of data files; false when any write failed.
[[nodiscard]] bool WriteFreshDataSet();

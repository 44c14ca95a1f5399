#pragma once
// The program's data files and the units that hold them open.
#include "DataSwap.h"
#include "platform/Database.h"
#include "platform/RecordStore.h"
#include "platform/Sheet.h"

class QObject;

#include <functional>
#include <optional>

// 外部数据库1 (data/006.xsk), 外部数据库2 (data/007.xsk), 外部数据库3 (data/008.xsk).
MdbDatabase &SchoolDatabase();
MdbDatabase &TeacherDatabase();
MdbDatabase &AdministratorDatabase();
// data/datsj.edb, the textbook-issue records.
RecordStore &BookIssueStore();

// Closes 外部数据库1, 外部数据库2 and 外部数据库3 in this order, then the
// textbook-issue store; closed units are skipped. The store reopens itself
// when the textbook window next needs it.
void CloseDatabases();

[[nodiscard]] bool OpenSchoolDatabase();
// Reads the children's rows of the school file, as the roster and its
// searches read them, into its page cache in short slices while the
// program waits for its user (PageWarmer): the first search after a start
// then costs what a later one does. `owner` ends the reading when it goes.
void WarmSchoolPages(QObject *owner);
[[nodiscard]] bool OpenTeacherDatabase();
[[nodiscard]] bool OpenAdministratorDatabase();
[[nodiscard]] bool OpenBookIssueStore();

// Relative paths of the data files.
QString SchoolDatabaseFile();        // data/006.xsk
QString TeacherDatabaseFile();       // data/007.xsk
QString AdministratorDatabaseFile(); // data/008.xsk
QString BookIssueStoreFile();        // data/datsj.edb

// Fresh files written from the program's templates into `folder` (relative
// to the run directory), under the names they have in data/. False when
// that fails, with the cause in `cause` (when known).
[[nodiscard]] bool WriteSchoolDatabaseTemplate(const QString &folder = QStringLiteral("data"),
                                               QString *cause = nullptr);
[[nodiscard]] bool WriteTeacherDatabaseTemplate(const QString &folder = QStringLiteral("data"),
                                                QString *cause = nullptr);
[[nodiscard]] bool WriteAdministratorDatabaseTemplate(const QString &folder = QStringLiteral("data"),
                                                      QString *cause = nullptr);
[[nodiscard]] bool WriteBookIssueStoreTemplate(const QString &folder = QStringLiteral("data"),
                                               QString *cause = nullptr);

// What a fresh data set holds beyond empty tables belongs to the registers
// above the core, which hand it in when the program starts: the rows a fresh
// school database starts with (the comment library), and the empty table of
// the five salary files. Until they are handed in, a fresh school database
// stays empty and the salary files hold an empty sheet.
// A seed that fails gives the cause (as MdbDatabase::LastCause) in `cause`.
using SchoolDatabaseSeed = std::function<bool(const QString &file, const QString &password, QString *cause)>;
void SetSchoolDatabaseSeed(SchoolDatabaseSeed seed);
void SetEmptySalaryTable(std::function<Sheet()> make);

// The next number to give out: one above both the counter in row ID = 1 of
// 记号表 (column `counterColumn`) and the highest `numberColumn` of `tables`,
// so a number in use is never proposed; none when the query fails. The names
// are the program's own, never user input.
std::optional<qint64> NextFreeNumber(MdbDatabase &db, const QString &counterColumn, const QString &numberColumn,
                                     const QStringList &tables);
// Raises the counter `counterColumn` of 记号表 to `number`; it never goes
// down, so the step changes no row when the counter is already past it.
SqlStep RaiseCounterStep(const QString &counterColumn, qint64 number);

// True when data/ holds none of the program's data files.
bool DataFilesAbsent();
// The file that could not be written (or the folder, when no one file is
// to blame) and the system's reason, for the user.
struct WriteProblem
{
    QString file;
    QString reason;
};

// Replaces the data files by the complete fresh set as one swap (DataSwap):
// the three databases and the five salary tables, and with
// `withBookIssueStore` the empty textbook-issue store. False (and data/ as
// it was) when any write failed; `problem` then names the file and the
// reason the write gave, or, when the swap failed, the data folder and why
// it does not take a set of the size just written.
[[nodiscard]] bool WriteFreshDataSet(bool withBookIssueStore = true, SwapProblem *unfinished = nullptr,
                                     WriteProblem *problem = nullptr);

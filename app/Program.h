#pragma once
// Start and end of the program.
#include "core/DataStore.h"
#include "core/ProgramEnd.h"
#include "core/RunDirectory.h"

#include <QDate>
#include <QString>

// The entry: globals, first-start data, the main window, the event loop.
int StartProgram();

// Hands the data store what a fresh data set holds from the registers: the
// comment library's seed rows and the empty salary table.
void RegisterFreshDataContents();
// Creates the run directory and takes its lock, undoes a replacement of
// data files that an ended copy left halfway, reads the settings and, on
// first start (no data file present), writes the fresh set of data files.
// False (nothing done after the lock) while another copy holds the lock, or
// when a folder of the run directory cannot be made or written, or the
// lock file's place holds something else, or the replacement left halfway
// cannot be undone (the data is then not opened), or the fresh set cannot
// be written (the folders and the lock stay); `message` then gets the
// message the start shows.
[[nodiscard]] bool PrepareRunDirectory(QString *message = nullptr);
// The part of it after the lock that puts back a replacement of data files
// left halfway and removes the temporary files of ended writes; false (with
// the message) when the old set cannot be put back.
[[nodiscard]] bool UndoInterruptedSwap(QString *message = nullptr);
// Tells the user, once the current step is over, of a data file that a
// statement found damaged after it was opened (the open reads only the
// file's first pages; every later page is checked as it is read): once for
// each operation that meets it (DamagedFileMessage).
void RegisterDamageNotice();
// The message of a first start whose fresh data set could not be written:
// the data folder, the reason the failed write gave and its file.
QString FreshDataSetMessage(const WriteProblem &problem);
// The message of a start refused because another copy runs.
QString AlreadyRunningMessage();
// The message of a start refused because a folder cannot be used: names
// the folder and the system's reason.
QString FolderProblemMessage(const FolderProblem &problem);

// "        欢迎使用校务管理系统！ 今天是" + the date text + the weekday.
QString GreetingText(const QDate &today);

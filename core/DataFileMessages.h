#pragma once
// What the user is told about a data file that cannot be opened or read:
// the file by its full path and the cause, and what can be done about it.
#include <QString>

class MdbDatabase;

// The lines that name `file` and `cause` below a message's first line.
QString FileAndCauseText(const QString &file, const QString &cause);

// A data file found damaged. The school and teacher files are restored from
// a backup; the administrator file cannot be, since no one can log in to
// restore it: it is moved aside and the built-in administrator adds the
// accounts again, the other data staying as it is.
QString DamagedFileMessage(const QString &file);

// `headline` for `file` that `db` failed to open: a damaged file gets the
// damage message's advice below the headline, any other cause is named.
QString OpenFailureMessage(const QString &headline, const QString &file, const MdbDatabase &db);

// The message for `file`, which `db` could not open or read, headed by
// `headline`: a damaged file gets the damage message instead; empty when a
// statement on the open file met the damage, which the program's damage
// notice tells the user already.
QString UnreadableFileMessage(const QString &headline, const QString &file, const MdbDatabase &db);

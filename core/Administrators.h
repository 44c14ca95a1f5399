#pragma once
// Administrators: the rows of 用户表 (name, password hash, rights), the
// password hashing and the login check. No widgets here.
#include <QString>
#include <QVector>

class MdbDatabase;

struct AdministratorRecord
{
    QString Name;
    QString PasswordHash; // libsodium password hash; never a typed password
    QString Rights;       // four characters "0"/"1"
};

// Length limits of the boxes, in GBK bytes.
constexpr int LoginPasswordMaxBytes = 16;
constexpr int AccountNameMaxBytes = 14;
constexpr int AccountPasswordMaxBytes = 14;
constexpr int LoginNameDisplayMaxBytes = 51;

// Initialises libsodium once; false when it cannot be used.
[[nodiscard]] bool InitializeSodium();
// Tests trade hashing strength for speed; the program always uses the
// interactive limits.
void UseFastPasswordHashing(bool fast);
// A password hash of `password`; empty when hashing failed.
QString HashPassword(const QString &password);
// True when `password` matches `hash`; a malformed hash matches nothing.
bool VerifyPassword(const QString &hash, const QString &password);

// Reads every row of 用户表 in database order. False (and no rows) when the
// query fails or a row holds a NULL name, password or rights.
[[nodiscard]] bool LoadAdministrators(MdbDatabase &db, QVector<AdministratorRecord> *records);

// Writes one row; the password is hashed here and the hash stored goes to
// `storedHash`. False when nothing was added.
[[nodiscard]] bool InsertAdministrator(MdbDatabase &db, const QString &name, const QString &password,
                                       const QString &rights, QString *storedHash = nullptr);
// Changes the row named `oldName`; an empty `newPassword` keeps the stored
// one (then `storedHash` is left as it is). False when no row changed.
[[nodiscard]] bool UpdateAdministrator(MdbDatabase &db, const QString &oldName, const QString &newName,
                                       const QString &newPassword, const QString &rights,
                                       QString *storedHash = nullptr);
// Changes name and password of the row named `oldName`, rights untouched.
[[nodiscard]] bool UpdateOwnAccount(MdbDatabase &db, const QString &oldName, const QString &newName,
                                    const QString &newPassword, QString *storedHash = nullptr);
// Deletes the row(s) named `name`; false when none was deleted.
[[nodiscard]] bool DeleteAdministrator(MdbDatabase &db, const QString &name);

enum class LoginKind { Refused, Stored, BuiltIn };
struct LoginResult
{
    LoginKind Kind = LoginKind::Refused;
    QString Rights;
};
// The login check: a stored row with this name whose hash matches, or the
// built-in administrator (settings) while 用户表 was read without error and
// holds no row.
LoginResult CheckLogin(const QVector<AdministratorRecord> &records, bool tableRead, const QString &name,
                       const QString &password);

// True when `name` is the built-in administrator's name (no stored account
// may take it).
bool IsBuiltInAdministratorName(const QString &name);
// Rights text of four check marks, positions 1 .. 4.
QString RightsFromChecks(bool children, bool teachers, bool salaries, bool administrator);

// readme.txt in the run directory, to which the message on adding a super
// administrator points: how to get back in once every super administrator's
// password is lost. Written when missing; false when that fails.
[[nodiscard]] bool WriteRecoveryNote();

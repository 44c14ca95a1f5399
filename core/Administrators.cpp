/*
 * Hashes passwords with libsodium's crypto_pwhash string format, reads and writes the rows of 用户表,
 * and decides logins. libsodium is initialised once, on the first hash or check. Each write counts
 * the changed rows and, when it succeeded, announces DataKind::Administrators. The writes that set
 * a password also hand back the stored hash. CheckLogin works on records already read by
 * LoadAdministrators and admits the built-in administrator only when that read succeeded and found
 * no row.
 */
#include "Administrators.h"

#include "core/DataEvents.h"
#include "core/RunDirectory.h"
#include "core/Settings.h"
#include "platform/Database.h"
#include "platform/SafeFileWriter.h"

#include <QFileInfo>

#include <sodium.h>

namespace {
// A process-wide flag held in a function-local static. It starts as false, which selects the
// interactive limits.
bool &FastHashing()
{
    static bool fast = false;
    return fast;
}
} // namespace

bool InitializeSodium()
{
    // The static is initialised on the first call only. sodium_init returns a negative value on
    // failure, so any later call gives the same cached answer.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

void UseFastPasswordHashing(bool fast)
{
    FastHashing() = fast;
}

QString HashPassword(const QString &password)
{
    if (!InitializeSodium())
        return {};
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const unsigned long long ops = FastHashing() ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = FastHashing() ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()), ops, mem) != 0)
        return {};
    // The hash string is ASCII, so converting it from Latin-1 loses nothing.
    return QString::fromLatin1(hash);
}

bool VerifyPassword(const QString &hash, const QString &password)
{
    if (!InitializeSodium() || hash.isEmpty())
        return false;
    const QByteArray stored = hash.toLatin1();
    // The verify call reads the stored text as a buffer of crypto_pwhash_STRBYTES bytes. Text that
    // long or longer cannot be a terminated hash and is refused before the call.
    if (stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size()))
        == 0;
}

bool LoadAdministrators(MdbDatabase &db, QVector<AdministratorRecord> *records)
{
    // Clearing first ensures that every failure leaves the caller with no rows.
    records->clear();
    // NULL text reads as empty text, so the fourth column tells a NULL apart.
    RecordSet set = db.QueryRecordSet(QStringLiteral(
        "select 用户名, 密码, 权限, (用户名 is null or 密码 is null or 权限 is null) from 用户表 order by rowid"));
    if (!set.IsValid())
        return false;
    QVector<AdministratorRecord> rows;
    for (set.MoveToFirstRecord(); !set.IsPastLastRecord(); set.MoveToNextRecord()) {
        // A single row with a NULL fails the whole load. Rows are collected in a local list, so
        // `records` stays empty. The fields are numbered from 1 here.
        if (set.ReadField(4).toInt() != 0)
            return false;
        rows.append({set.ReadText(1), set.ReadText(2), set.ReadText(3)});
    }
    *records = rows;
    return true;
}

namespace {
// Hands the stored hash back and announces the changed account.
bool Stored(bool ok, const QString &hash, QString *storedHash)
{
    if (ok && storedHash)
        *storedHash = hash;
    return AnnounceIfStored(ok, DataKind::Administrators);
}
} // namespace

bool InsertAdministrator(MdbDatabase &db, const QString &name, const QString &password, const QString &rights,
                         QString *storedHash)
{
    const QString hash = HashPassword(password);
    if (hash.isEmpty())
        return false;
    // The insert counts as stored only when exactly one row was added.
    return Stored(
        db.ExecuteSql(QStringLiteral("insert into 用户表 (用户名, 密码, 权限) values (?, ?, ?)"), {name, hash, rights})
            && db.ChangedRows() == 1,
        hash, storedHash);
}

bool UpdateAdministrator(MdbDatabase &db, const QString &oldName, const QString &newName, const QString &newPassword,
                         const QString &rights, QString *storedHash)
{
    // Without a new password only the name and rights change, and storedHash is not written. An
    // `oldName` that matches no row makes the update fail.
    if (newPassword.isEmpty()) {
        return AnnounceIfStored(db.ExecuteSql(QStringLiteral("update 用户表 set 用户名 = ?, 权限 = ? where 用户名 = ?"),
                                              {newName, rights, oldName})
                                    && db.ChangedRows() > 0,
                                DataKind::Administrators);
    }
    const QString hash = HashPassword(newPassword);
    if (hash.isEmpty())
        return false;
    return Stored(db.ExecuteSql(QStringLiteral("update 用户表 set 用户名 = ?, 密码 = ?, 权限 = ? where 用户名 = ?"),
                                {newName, hash, rights, oldName})
                      && db.ChangedRows() > 0,
                  hash, storedHash);
}

bool UpdateOwnAccount(MdbDatabase &db, const QString &oldName, const QString &newName, const QString &newPassword,
                      QString *storedHash)
{
    const QString hash = HashPassword(newPassword);
    if (hash.isEmpty())
        return false;
    return Stored(db.ExecuteSql(QStringLiteral("update 用户表 set 用户名 = ?, 密码 = ? where 用户名 = ?"),
                                {newName, hash, oldName})
                      && db.ChangedRows() > 0,
                  hash, storedHash);
}

bool DeleteAdministrator(MdbDatabase &db, const QString &name)
{
    return AnnounceIfStored(db.ExecuteSql(QStringLiteral("delete from 用户表 where 用户名 = ?"), {name})
                                && db.ChangedRows() > 0,
                            DataKind::Administrators);
}

LoginResult CheckLogin(const QVector<AdministratorRecord> &records, bool tableRead, const QString &name,
                       const QString &password)
{
    for (const AdministratorRecord &r : records) {
        if (r.Name == name)
            return VerifyPassword(r.PasswordHash, password) ? LoginResult{LoginKind::Stored, r.Rights} : LoginResult{};
    }
    // Example: when the table read failed, tableRead is false, so the login is refused even though
    // `records` is empty.
    if (tableRead && records.isEmpty() && IsBuiltInAdministratorName(name)
        && password == Settings().BuiltInAdministratorPassword)
        return {LoginKind::BuiltIn, QStringLiteral("1111")};
    return {};
}

bool IsBuiltInAdministratorName(const QString &name)
{
    return name == Settings().BuiltInAdministratorName;
}

QString RightsFromChecks(bool children, bool teachers, bool salaries, bool administrator)
{
    QString rights;
    // Example: RightsFromChecks(true, false, true, false) gives "1010".
    for (bool b : {children, teachers, salaries, administrator})
        rights += b ? u'1' : u'0';
    return rights;
}

bool WriteRecoveryNote()
{
    const QString path = RunPath(QStringLiteral("readme.txt"));
    // An existing readme.txt is never overwritten.
    if (QFileInfo::exists(path))
        return true;
    // No password or key is written here; the built-in administrator's
    // name and password are those of the program's README or settings.ini.
    const QString note =
        QStringLiteral("丢失了全部超级管理员的密码时，如何重新进入本系统\n"
                       "\n"
                       "1. 退出本系统。\n"
                       "2. 把本文件所在文件夹里的 data/008.xsk（管理员数据文件）移到别处保存，\n"
                       "   或改名为 008.xsk.old。\n"
                       "3. 重新启动本系统。登录时找不到管理员数据文件，本系统会建立一个空的管理员数据文件，\n"
                       "   并提示“目前尚未建立系统管理员数据！现在将使用系统内置的管理员登录！”。\n"
                       "4. 用系统内置的管理员登录（用户名和密码见本系统的 README.md；如果 settings.ini 中\n"
                       "   设置了 BuiltInAdministratorName 和 BuiltInAdministratorPassword，则以其为准）。\n"
                       "5. 在“管理员设置”中重新添加超级管理员。\n"
                       "\n"
                       "学生、教员、工资表等其他数据都不受影响。原来的管理员帐号都在移走的 008.xsk 里；\n"
                       "以后如果想用回原来的帐号，可以退出本系统，再把它移回 data 文件夹。\n");
    return WriteFileWhole(path, note.toUtf8());
}

/*
 * Parses, reads and stores a class's four fee amounts in 收费表. ReadClassFees reads the class's
 * first row by rowid and truncates each amount to whole yuan. ReadClassFeeTexts turns that result
 * into the texts of the amount boxes. SaveClassFees updates or inserts the row inside one
 * transaction, and announces a Fees change only when the row was stored.
 */
#include "ClassFees.h"

#include "core/DataEvents.h"
#include "core/DataStore.h"

#include <QRegularExpression>
#include <cmath>

bool ParseFeeAmount(const QString &text, qint64 *amount)
{
    // One to eight digits: leading zeros such as "007" pass, while a sign, a decimal point or a
    // blank between digits fails.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,8}$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return false;
    const qint64 value = trimmed.toLongLong();
    if (value > kMaxFeeAmount)
        return false;
    *amount = value;
    return true;
}

ClassFeesRead ReadClassFees(const QString &className, ClassFees *fees)
{
    // Ordering by rowid means that when a class has several rows, the oldest one is read.
    RecordSet rs = SchoolDatabase().QueryRecordSet(
        QStringLiteral("SELECT 学费, 管理费, 伙食费, 保教费 FROM 收费表 WHERE 所在班级 = ? ORDER BY rowid"),
        {className});
    if (!rs)
        return ClassFeesRead::Failed;
    if (rs.IsPastLastRecord())
        return ClassFeesRead::NoRow;
    // Whole yuan: a fraction is dropped, not rounded.
    for (int i = 0; i < 4; ++i)
        fees->Amounts[i] = qint64(std::trunc(rs.ReadField(i + 1).toDouble()));
    rs.CloseRecordSet();
    return ClassFeesRead::Found;
}

bool ReadClassFeeTexts(const QString &className, QStringList *texts)
{
    ClassFees fees;
    const ClassFeesRead read = ReadClassFees(className, &fees);
    if (read == ClassFeesRead::Failed)
        return false;
    texts->clear();
    for (int item = 0; item < 4; ++item)
        texts->append(read == ClassFeesRead::Found ? QString::number(fees.Amounts[item]) : QString());
    return true;
}

bool SaveClassFees(const QString &className, const ClassFees &fees)
{
    if (className.isEmpty())
        return false;
    MdbDatabase &db = SchoolDatabase();
    const SqlValues amounts{fees.Amounts[0], fees.Amounts[1], fees.Amounts[2], fees.Amounts[3]};
    // The UPDATE goes first, and the INSERT runs only when no row matched. Both run in one
    // transaction, so a failed insert returns false from the lambda. If several rows share the
    // class, the UPDATE changes all of them.
    const bool stored = db.RunInTransaction([&] {
        if (!db.ExecuteSql(QStringLiteral("UPDATE 收费表 SET 学费 = ?, 管理费 = ?, 伙食费 = ?, 保教费 = ? "
                                          "WHERE 所在班级 = ?"),
                           amounts + SqlValues{className}))
            return false;
        if (db.ChangedRows() > 0)
            return true;
        // An insert counts only when it changed exactly one row.
        return db.ExecuteSql(QStringLiteral("INSERT INTO 收费表 (所在班级, 学费, 管理费, 伙食费, 保教费) "
                                            "VALUES (?, ?, ?, ?, ?)"),
                             SqlValues{className} + amounts)
            && db.ChangedRows() == 1;
    });
    return AnnounceIfStored(stored, DataKind::Fees, className);
}

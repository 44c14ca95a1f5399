/*
 * Reads and updates 学籍表 for a fee renewal: the children of a class, and a child's 到期日期 read and
 * stored by 学号.
 */
#include "FeeRenewal.h"

#include "Log.h"
#include "core/DataEvents.h"
#include "core/DataStore.h"
#include "platform/DateText.h"

bool QueryClassChildren(const QString &className, QList<QPair<qint64, QString>> *children)
{
    // Children with the same name are ordered by their number.
    RecordSet rs = SchoolDatabase().QueryRecordSet(
        QStringLiteral("SELECT 学号, 姓名, 性别 FROM 学籍表 WHERE 所在班级 = ? ORDER BY 姓名 COLLATE ZH, 学号"),
        {className});
    if (!rs)
        return false;
    // The list is cleared only after the query succeeded; on failure it is left as it was.
    children->clear();
    for (; !rs.IsPastLastRecord(); rs.MoveToNextRecord())
        children->append({rs.ReadInt(QStringLiteral("学号")), rs.ReadText(QStringLiteral("姓名"))});
    return true;
}

bool ReadChildPaidUpDate(qint64 number, QDate *date)
{
    const RecordSet rs =
        SchoolDatabase().QueryRecordSet(QStringLiteral("SELECT 到期日期 FROM 学籍表 WHERE 学号 = ?"), {number});
    // A failed query and a missing child both give false, and the two cannot be told apart.
    if (!rs || rs.IsPastLastRecord())
        return false;
    *date = ParseDateText(rs.ReadText(1));
    return true;
}

bool StoreChildPaidUpDate(qint64 number, const QDate &date)
{
    // An invalid date is refused before any SQL runs.
    if (!date.isValid())
        return false;
    MdbDatabase &db = SchoolDatabase();
    if (!db.ExecuteSql(QStringLiteral("UPDATE 学籍表 SET 到期日期 = ? WHERE 学号 = ?"), {DateText(date), number}))
        return false;
    // Zero changed rows, meaning no such child, is logged and returns false. More than one changed
    // row also returns false, but without a log entry. The announcement carries an empty class
    // name.
    if (db.ChangedRows() == 1) {
        AnnounceChange(DataKind::Renewal, {}, int(number));
        return true;
    }
    qCWarning(kgLogFinance) << "fee renewal: no row in 学籍表 for child" << number << "; paid-up date not stored";
    return false;
}

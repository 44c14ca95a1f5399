/*
 * Writes a child's fee and refund rows to 财务表 and 退费表, and turns typed amounts and outcomes into
 * texts. BookChildFee first checks that 学籍表 holds a saved child with that number, name and class.
 * It then inserts one row and announces a FeePayments change for the class and child.
 * InsertRefundRecord inserts without that check. NormalizedRefundAmount validates a refund text
 * before it is stored.
 */
#include "FeeBooking.h"

#include "core/DataEvents.h"
#include "core/DataStore.h"
#include "platform/DateText.h"

#include <QRegularExpression>

namespace {

enum class ChildCheck { Saved, NotSaved, Failed };

ChildCheck CheckChildSaved(const QString &className, const QString &childNumber, const QString &name)
{
    bool isNumber = false;
    // A number that does not parse, such as an empty text or "12a", counts as not saved rather
    // than as a failed query, so the user is asked to save the child first.
    const qint64 number = childNumber.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return ChildCheck::NotSaved;
    const RecordSet rs = SchoolDatabase().QueryRecordSet(
        QStringLiteral("SELECT 学号 FROM 学籍表 WHERE 学号 = ? AND 姓名 = ? AND 所在班级 = ?"),
        {number, name, className});
    if (!rs)
        return ChildCheck::Failed;
    // Only whether a row exists matters; the 学号 the query returns is not read.
    return rs.IsPastLastRecord() ? ChildCheck::NotSaved : ChildCheck::Saved;
}

} // namespace

FeeBooking BookChildFee(const QString &className, const QString &childNumber, const QString &name,
                        const std::optional<QDate> &entryDate, const QString &amount, const QString &operatorName)
{
    switch (CheckChildSaved(className, childNumber, name)) {
    case ChildCheck::NotSaved: return FeeBooking::ChildNotSaved;
    case ChildCheck::Failed: return FeeBooking::Failed;
    case ChildCheck::Saved: break;
    }
    MdbDatabase &db = SchoolDatabase();
    const bool booked =
        db.ExecuteSql(QStringLiteral("INSERT INTO 财务表 (所在班级, 学号, 姓名, 收费金额, 收费日期, 操作员) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {className, childNumber.trimmed(), name, amount, DateText(entryDate), operatorName})
        && db.ChangedRows() == 1;
    if (!booked)
        return FeeBooking::Failed;
    // The announcement uses the trimmed number as an int and is sent only after the insert changed
    // one row.
    AnnounceChange(DataKind::FeePayments, className, childNumber.trimmed().toInt());
    return FeeBooking::Booked;
}

QString FeeBookingMessage(FeeBooking outcome)
{
    switch (outcome) {
    case FeeBooking::Booked: return QStringLiteral("已记录收费数据！");
    case FeeBooking::ChildNotSaved: return QStringLiteral("  请先保存该幼儿的资料，再确认收费！  ");
    case FeeBooking::Failed: break;
    }
    // Failed, and any value outside the enum, fall through to the failure message.
    return QStringLiteral("添加财务记录失败！");
}

QString NormalizedRefundAmount(const QString &typed)
{
    // Up to seven whole digits with one or two decimals; no sign, leading point or separators, so
    // the largest amount accepted is 9999999.99.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,7})(?:\\.(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = form.match(typed.trimmed());
    if (!match.hasMatch())
        return {};
    const qint64 yuan = match.captured(1).toLongLong();
    // The fraction is padded on the right: "5" becomes "50", so 12.5 is 1250 cents; a missing
    // fraction becomes "00".
    const QString cents = match.captured(2).leftJustified(2, u'0');
    const qint64 total = yuan * 100 + cents.toInt();
    // Zero amounts such as "0" or "0.00" give an empty text.
    if (total <= 0)
        return {};
    // Example: "012.50" gives a total of 1250, the text "12" and the fraction "50" chopped to "5",
    // so "12.5"; "100.00" gives "100".
    QString text = QString::number(total / 100);
    if (total % 100 != 0) {
        QString fraction = QStringLiteral("%1").arg(total % 100, 2, 10, QLatin1Char('0'));
        if (fraction.endsWith(u'0'))
            fraction.chop(1);
        text += u'.' + fraction;
    }
    return text;
}

bool InsertRefundRecord(const QString &className, const QString &childNumber, const QString &name,
                        const QString &amount, const QDate &date, const QString &operatorName)
{
    MdbDatabase &db = SchoolDatabase();
    // The child number is stored exactly as passed and converted with toInt for the announcement.
    return AnnounceIfStored(
        db.ExecuteSql(QStringLiteral("INSERT INTO 退费表 (所在班级, 学号, 姓名, 退费金额, 退费日期, 操作员) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {className, childNumber, name, amount, DateText(date), operatorName})
            && db.ChangedRows() == 1,
        DataKind::FeePayments, className, childNumber.toInt());
}

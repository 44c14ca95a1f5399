#pragma once
// Money taken and given back for a child, without any window: 确认收费 of
// the child edit window books the child's fees as one row of 财务表, and a
// refund of the attendance page is one row of 退费表. Each writer announces
// its row after it is stored; the window that called it shows the outcome.
#include <QDate>
#include <QString>
#include <optional>

enum class FeeBooking {
    Booked,
    ChildNotSaved, // no saved child of 学籍表 has this number, name and class
    Failed,        // a query or the insert failed
};

// Books `amount` (the class's total fee as 收费金额 stores it) for the child,
// dated with the child's entry date (empty when it has none) and signed
// with `operatorName` (the window passes the logged-in user). Every call
// that books adds a row.
[[nodiscard]] FeeBooking BookChildFee(const QString &className, const QString &childNumber, const QString &name,
                                      const std::optional<QDate> &entryDate, const QString &amount,
                                      const QString &operatorName);
// The message that tells the user the outcome of a booking.
QString FeeBookingMessage(FeeBooking outcome);

// A refund amount as typed: a positive amount of yuan with at most two
// decimals, returned in its plain form ("100", "12.5"); empty when invalid.
QString NormalizedRefundAmount(const QString &typed);
// Appends one refund to 退费表 (all texts), signed with `operatorName` as a
// booking is; false when it was not written.
[[nodiscard]] bool InsertRefundRecord(const QString &className, const QString &childNumber, const QString &name,
                                      const QString &amount, const QDate &date, const QString &operatorName);

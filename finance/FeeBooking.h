#pragma once
// 确认收费 of the child edit window: records that the fees of the child shown
// were taken, as one row of 财务表.
#include <QDate>
#include <QString>
#include <optional>

// Books `amount` (the class's total fee as 收费金额 stores it) for the child,
// dated with the child's entry date (empty when it has none) and signed with the logged-in user
// (AppState's OperatorName). Refused with a message when no saved child of
// 学籍表 has this number, name and class; reports success or failure in a
// message box. Every call that succeeds adds a row.
[[nodiscard]] bool BookChildFee(const QString &className, const QString &childNumber, const QString &name,
                                const std::optional<QDate> &entryDate, const QString &amount);

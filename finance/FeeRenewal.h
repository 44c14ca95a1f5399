#pragma once
// A child's paid-up date (到期日期) without any window: the children a
// renewal can choose from, the stored date and its renewal.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

// The children of a class as (学号, 姓名), in Chinese order of the names.
// False when the query failed.
[[nodiscard]] bool QueryClassChildren(const QString &className, QList<QPair<qint64, QString>> *children);

// The stored 到期日期 of child `number`; an invalid date when it is empty or
// not a date. False when the query failed or the child does not exist.
[[nodiscard]] bool ReadChildPaidUpDate(qint64 number, QDate *date);

// Stores `date` as child `number`'s 到期日期 and announces the renewal. True
// only when exactly that child's row changed.
[[nodiscard]] bool StoreChildPaidUpDate(qint64 number, const QDate &date);

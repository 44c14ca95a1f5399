#pragma once
// A class's fee schedule: its row of 收费表 with four amounts in whole yuan.
#include <QString>
#include <QStringList>
#include <array>

struct ClassFees
{
    // 学费, 管理费, 伙食费, 保教费.
    std::array<qint64, 4> Amounts{};
    qint64 Total() const { return Amounts[0] + Amounts[1] + Amounts[2] + Amounts[3]; }
};

// Largest amount of one fee item: what the eight place columns of the
// receipt can hold.
constexpr qint64 kMaxFeeAmount = 99999999;

// An amount box's text as a whole number of yuan from 0 to kMaxFeeAmount
// (surrounding blanks allowed, nothing else). False for anything else.
[[nodiscard]] bool ParseFeeAmount(const QString &text, qint64 *amount);

enum class ClassFeesRead { Found, NoRow, Failed };

// Reads the 收费表 row of `className` into `fees` (left as it was unless
// Found), in whole yuan with any fraction dropped.
ClassFeesRead ReadClassFees(const QString &className, ClassFees *fees);

// The four amounts of `className` as the amount boxes show them: whole yuan,
// or four empty texts when the class has no row. False when the query failed.
[[nodiscard]] bool ReadClassFeeTexts(const QString &className, QStringList *texts);

// Stores the class's amounts: updates its row, or inserts one when the class
// has none yet. True only when a row was written.
[[nodiscard]] bool SaveClassFees(const QString &className, const ClassFees &fees);

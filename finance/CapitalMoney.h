#pragma once
// The capital Chinese money text written on receipts and cheques
// ("肆佰叁拾元整", "壹万零伍元伍角整", "叁元零伍分").
#include <QString>
#include <QtGlobal>

// The amount in cents as capital money text. Zeros inside the number are
// written as one 零, trailing zeros of a group are dropped, 拾 always carries
// its digit (壹拾), and an amount without 分 ends in 整. A negative amount
// is preceded by 负. Amounts of ten thousand trillion yuan or more give an
// empty text.
QString CapitalMoneyText(qint64 cents);

// A whole number of yuan as capital money text.
inline QString CapitalMoneyTextOfYuan(qint64 yuan)
{
    return CapitalMoneyText(yuan * 100);
}

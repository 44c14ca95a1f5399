#include "CapitalMoney.h"

#include <limits>

namespace {

const QChar kDigits[] = {u'零', u'壹', u'贰', u'叁', u'肆', u'伍', u'陆', u'柒', u'捌', u'玖'};
const QChar kPlaces[] = {u'仟', u'佰', u'拾'};

constexpr qint64 kLimitYuan = 10000000000000000LL; // 10^16

// 0 < n < 10000. Inner zeros become one 零; trailing zeros are dropped.
QString GroupText(qint64 n)
{
    QString text;
    bool started = false;
    bool pendingZero = false;
    qint64 divisor = 1000;
    for (int place = 0; place < 4; ++place, divisor /= 10) {
        const int digit = int(n / divisor % 10);
        if (digit == 0) {
            pendingZero = started;
            continue;
        }
        if (pendingZero)
            text += kDigits[0];
        text += kDigits[digit];
        if (place < 3)
            text += kPlaces[place];
        started = true;
        pendingZero = false;
    }
    return text;
}

QString BelowHundredMillion(qint64 n);
QString WholeText(qint64 n);

// n > 0 split at `unit` (10^4 or 10^8): the high part and the unit's name,
// then the low part, with one 零 between them when the low part does not
// reach the place just below the unit.
QString SplitText(qint64 n, qint64 unit, QChar unitName, QString (*highText)(qint64), QString (*lowText)(qint64))
{
    const qint64 high = n / unit;
    const qint64 low = n % unit;
    QString text;
    if (high > 0)
        text = highText(high) + unitName;
    if (low > 0) {
        if (high > 0 && low < unit / 10)
            text += kDigits[0];
        text += lowText(low);
    }
    return text;
}

// 0 < n < 10^8: the 万 group, then the units group.
QString BelowHundredMillion(qint64 n)
{
    return SplitText(n, 10000, u'万', GroupText, GroupText);
}

// n > 0: the 亿 part (itself written with 万, so 10^12 is 壹万亿), then the rest.
QString WholeText(qint64 n)
{
    return SplitText(n, 100000000, u'亿', WholeText, BelowHundredMillion);
}

} // namespace

QString CapitalMoneyText(qint64 cents)
{
    if (cents == std::numeric_limits<qint64>::min())
        return {};
    QString text;
    if (cents < 0) {
        text = QStringLiteral("负");
        cents = -cents;
    }
    const qint64 yuan = cents / 100;
    const int jiao = int(cents / 10 % 10);
    const int fen = int(cents % 10);
    if (yuan >= kLimitYuan)
        return {};

    if (yuan > 0)
        text += WholeText(yuan) + u'元';
    if (jiao == 0 && fen == 0) {
        if (yuan == 0)
            text += QStringLiteral("零元");
        return text + u'整';
    }
    if (jiao > 0)
        text += QString(kDigits[jiao]) + u'角';
    else if (yuan > 0)
        text += kDigits[0];
    if (fen > 0)
        text += QString(kDigits[fen]) + u'分';
    else
        text += u'整';
    return text;
}

#include "DateText.h"

#include <QRegularExpression>

QString DateText(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

QString DateText(const std::optional<QDate> &date)
{
    return date ? DateText(*date) : QString();
}

namespace {

// Reads a run of 1 to `most` ASCII digits at `at` followed by `mark`; -1
// when the text has no such run there.
int DigitsBefore(QStringView text, qsizetype &at, int most, char16_t mark)
{
    int value = 0;
    int digits = 0;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
        if (++digits > most)
            return -1;
        value = value * 10 + (text[at].unicode() - u'0');
        ++at;
    }
    if (digits == 0 || at >= text.size() || text[at] != mark)
        return -1;
    ++at;
    return value;
}

} // namespace

QDate ParseDateText(const QString &text)
{
    // The form as stored ("2010年7月1日") is read directly: a list sort
    // reads every row's date. Anything else (blanks around, other digits)
    // goes through the full pattern below.
    qsizetype at = 0;
    const int year = DigitsBefore(text, at, 4, u'年');
    const int month = year < 0 ? -1 : DigitsBefore(text, at, 2, u'月');
    const int day = month < 0 ? -1 : DigitsBefore(text, at, 2, u'日');
    if (day >= 0 && at == text.size())
        return QDate(year, month, day);

    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,4})年(\\d{1,2})月(\\d{1,2})日\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString WeekdayNumeral(int dayOfWeek)
{
    static const QString numerals[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                       QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"),
                                       QStringLiteral("日")};
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return {};
    return numerals[dayOfWeek - 1];
}

QString WeekdayText(const QDate &date)
{
    return QStringLiteral("  星期") + WeekdayNumeral(date.dayOfWeek());
}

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

QDate ParseDateText(const QString &text)
{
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

#pragma once
// Date-only texts ("2010年7月1日"), the form in which dates are stored and shown.
#include <QDate>
#include <QString>
#include <optional>

QString DateText(const QDate &date);
// Empty for no date.
QString DateText(const std::optional<QDate> &date);
// Parses a date-only text; an invalid QDate when the text is not one.
QDate ParseDateText(const QString &text);
// Chinese numeral of a weekday, Monday 1 .. Sunday 7: 一 .. 六, 日.
QString WeekdayNumeral(int dayOfWeek);
// "  星期日" or "  星期" with the numeral of the weekday.
QString WeekdayText(const QDate &date);

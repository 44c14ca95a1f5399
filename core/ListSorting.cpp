/*
 * Turns a cell's text into a sort key by its kind and compares two keys. Numbers and dates become
 * doubles and compare within Tolerance; texts get a Chinese collation key and compare by it. Only
 * Text keys carry a text key.
 */
#include "ListSorting.h"

#include "platform/ChineseOrder.h"
#include "platform/DateText.h"

#include <cstdlib>

namespace {

constexpr double Tolerance = 1e-7;

double DayNumber(const QString &text)
{
    QDate date = ParseDateText(text);
    // When the program's own date text cannot be read, an ISO date is tried.
    if (!date.isValid())
        date = QDate::fromString(text.trimmed(), Qt::ISODate);
    // A cell that is no date ("-", empty) sorts before every date.
    return date.isValid() ? double(date.toJulianDay()) : 0.0;
}

double NumberValue(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0; // a cell that is no number counts as 0
}

} // namespace

SortKey MakeSortKey(const QString &cellText, SortKind kind)
{
    switch (kind) {
    case SortKind::Number: return {NumberValue(cellText), std::nullopt};
    case SortKind::Date: return {DayNumber(cellText), std::nullopt};
    case SortKind::Text: break;
    }
    return {0, ChineseSortKey(cellText)};
}

int CompareSortKeys(const SortKey &a, const SortKey &b, SortKind kind)
{
    if (kind == SortKind::Text) {
        if (!a.text || !b.text)
            return int(bool(a.text)) - int(bool(b.text));
        const int c = a.text->compare(*b.text);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const double d = a.value - b.value;
    if (d > Tolerance)
        return 1;
    if (d < -Tolerance)
        return -1;
    return 0;
}

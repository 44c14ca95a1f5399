#include "ListSorting.h"

#include "platform/ChineseOrder.h"
#include "platform/DateText.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr double Tolerance = 1e-7;

double DayNumber(const QString &text)
{
    QDate date = ParseDateText(text);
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
    case SortKind::Number: return {cellText, NumberValue(cellText)};
    case SortKind::Date: return {cellText, DayNumber(cellText)};
    case SortKind::Text: break;
    }
    return {cellText, 0};
}

int CompareSortKeys(const SortKey &a, const SortKey &b, SortKind kind)
{
    if (kind == SortKind::Text) {
        const int c = CompareChinese(a.text, b.text);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const double d = a.value - b.value;
    if (d > Tolerance)
        return 1;
    if (d < -Tolerance)
        return -1;
    return 0;
}

int FindSortedInsertPosition(const QVector<SortKey> &ordered, const SortKey &key, SortKind kind)
{
    const int m = int(ordered.size());
    if (m == 0)
        return 1;
    // Positions are counted from 1, as the result.
    auto at = [&](int position) -> const SortKey & { return ordered[position - 1]; };
    if (CompareSortKeys(key, at(m), kind) >= 0)
        return m + 1;
    if (CompareSortKeys(key, at(1), kind) <= 0)
        return 1;
    int lo = 1;
    int hi = m;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        const int c = CompareSortKeys(key, at(mid), kind);
        if (c == 0) {
            lo = mid;
            break;
        }
        if (c > 0)
            lo = mid;
        else
            hi = mid;
    }
    return lo + 1;
}

QVector<int> SortedRowOrder(const QStringList &cells, SortKind kind, bool ascending)
{
    QVector<SortKey> keys;
    QVector<int> rows;
    keys.reserve(cells.size());
    rows.reserve(cells.size());
    for (int row = 0; row < cells.size(); ++row) {
        SortKey key = MakeSortKey(cells[row], kind);
        const int position = FindSortedInsertPosition(keys, key, kind);
        keys.insert(position - 1, std::move(key));
        rows.insert(position - 1, row);
    }
    if (!ascending)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

#pragma once
// The order of the lists' rows: cells read as sort keys and compared (the
// lists' sort proxy, core/ListModel.h, makes each row's key once per sort
// and orders a column by them).
#include <QCollatorSortKey>
#include <QString>
#include <optional>

enum class SortKind { Number = 0, Text = 1, Date = 2 };

// A cell read as a sort key: its value (numbers; dates as a day number) or
// the collation key of its text (texts).
struct SortKey
{
    double value = 0;
    std::optional<QCollatorSortKey> text;
};

SortKey MakeSortKey(const QString &cellText, SortKind kind);

// -1, 0 or 1. Numbers and dates within 1e-7 of each other are equal; texts
// compare in Chinese (pinyin) order, case-sensitively.
int CompareSortKeys(const SortKey &a, const SortKey &b, SortKind kind);

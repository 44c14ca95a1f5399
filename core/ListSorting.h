#pragma once
// The order of the lists' rows: cells read as sort keys and compared (the
// lists' sort proxy, core/ListModel.h, orders a column by them).
#include <QString>
#include <QVector>

enum class SortKind { Number = 0, Text = 1, Date = 2 };

// A cell read as a sort key: the text itself (text keys) or its value
// (numbers; dates as a day number).
struct SortKey
{
    QString text;
    double value = 0;
};

SortKey MakeSortKey(const QString &cellText, SortKind kind);

// -1, 0 or 1. Numbers and dates within 1e-7 of each other are equal; texts
// compare in Chinese (pinyin) order, case-sensitively.
int CompareSortKeys(const SortKey &a, const SortKey &b, SortKind kind);

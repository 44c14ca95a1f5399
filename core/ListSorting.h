#pragma once
// The order of the report lists' rows: cells read as sort keys, compared,
// and the row order that sorting one column gives. The lists themselves
// are sorted in widgets/ReportList.h.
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

// Where `key` goes among the ascending `ordered` keys, as a position from 1
// to ordered.size() + 1, found by bisection: a key equal to the last goes
// after it, one equal to the first (and smaller than the last) before it,
// and one equal to a key met in the search right after that key.
int FindSortedInsertPosition(const QVector<SortKey> &ordered, const SortKey &key, SortKind kind);

// The row order (indices into `cells`) that sorting the texts `cells` gives:
// built by insertion in list order, reversed whole when descending.
QVector<int> SortedRowOrder(const QStringList &cells, SortKind kind, bool ascending);

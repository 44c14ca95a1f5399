#pragma once
// Sorting of the report lists (QTreeWidget with a hidden, zero-width column 0)
// by one column, and the header-click logic the lists share.
#include <QString>
#include <QVector>

class QTreeWidget;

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

// Reorders the rows of `list` by the texts of `column` read as `kind`, by
// rewriting the cell texts; item data stays with its row position.
void SortListByColumn(QTreeWidget *list, int column, SortKind kind, bool ascending);

// A click on header `column` of `list`: flips or starts the shared sort state
// (AppState::SortDirection / SortColumn), updates the header arrows and sorts.
void OnReportListHeaderClicked(QTreeWidget *list, int column, SortKind kind);

// Sets the arrow image of header `column` (-1 none, 0 and 1 the arrows).
void SetHeaderImage(QTreeWidget *list, int column, int image);

// The arrow image of a header: -1 none, 0 first arrow, 1 second arrow; any
// other value is kept but shows no arrow.
int HeaderImage(const QTreeWidget *list, int column);

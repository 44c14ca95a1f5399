#pragma once
// Sorting of the report lists (QTreeWidget with a hidden, zero-width column 0)
// by one column, and the header-click logic the lists share.
class QTreeWidget;

enum class SortKind { Number = 0, Text = 1, Date = 2 };

// Reorders the rows of `list` by the texts of `column` read as `kind`, by
// rewriting the cell texts; item data stays with its row position.
void SortListByColumn(QTreeWidget *list, int column, SortKind kind, bool ascending);

// A click on header `column` of `list`: flips or starts the shared sort state
// (AppState::SortDirection / SortColumn), updates the header arrows and sorts.
void OnReportListHeaderClicked(QTreeWidget *list, int column, SortKind kind);

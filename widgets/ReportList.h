#pragma once
// The report lists (QTreeWidget with a hidden, zero-width column 0): sorting
// by one column, the header-click logic the lists share, and reading what a
// list shows for its print sheet.
#include "core/ListSorting.h"
#include "core/PrintTables.h"

class QTreeWidget;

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

// Reads a report list without its hidden column 0.
ReportListRows ReadReportList(const QTreeWidget *list);

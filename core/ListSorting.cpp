#include "ListSorting.h"

#include <QTreeWidget>

// Placeholder until the sorting lands: keeps the interface linkable.
void SortListByColumn(QTreeWidget *, int, SortKind, bool) {}

void OnReportListHeaderClicked(QTreeWidget *, int, SortKind) {}

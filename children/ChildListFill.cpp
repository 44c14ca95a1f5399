/*
 * Fills a QTreeWidget name list with one item per child, keeping the 学号 in column 0's user role
 * and the name in column 1. ListFill guards one fill: its constructor blocks the list's signals,
 * stops painting, empties the list and starts the main window's progress bar. Its destructor ends
 * the bar and lets the list paint again.
 */
#include "ChildListFill.h"

#include "ChildRecords.h"
#include "core/MainFrame.h"

#include <QCoreApplication>
#include <QTreeWidget>

namespace {
// Rows between two progress updates; updating for every row would spend
// more time painting the bar than filling the list.
constexpr qsizetype RowsPerStep = 100;
constexpr int BarMaximum = 100;
} // namespace

ListFill::ListFill(QTreeWidget *list, qsizetype rows) : m_list(list), m_block(list)
{
    m_list->setUpdatesEnabled(false);
    // The list is emptied while its signals are blocked, so handlers of its selection do not run
    // for the emptied list.
    m_list->clear();
    // An empty fill shows no bar; the destructor still ends it.
    if (MainFrame *main = TheMainFrame(); main && rows > 0)
        main->StartProgress(BarMaximum);
}

ListFill::~ListFill()
{
    if (MainFrame *main = TheMainFrame())
        main->EndProgress();
    m_list->setUpdatesEnabled(true);
}

void ListFill::Step()
{
    // The count is raised first, so the 100th row is the first to update the bar.
    if (++m_done % RowsPerStep != 0)
        return;
    if (MainFrame *main = TheMainFrame())
        main->SetProgress(int(m_done / RowsPerStep % BarMaximum));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FillChildNameList(QTreeWidget *list, const ChildNameList &names)
{
    ListFill fill(list, names.rows.size());
    QList<QTreeWidgetItem *> items;
    items.reserve(names.rows.size());
    for (const ChildNameRow &row : names.rows) {
        auto *item = new QTreeWidgetItem;
        item->setData(0, Qt::UserRole, row.学号);
        item->setText(1, row.姓名);
        items.append(item);
        fill.Step();
    }
    // All items go in at once after the loop; signals stay blocked and painting off until `fill`
    // is destroyed at the end of the function.
    list->addTopLevelItems(items);
}

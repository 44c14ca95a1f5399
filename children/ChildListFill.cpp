#include "ChildListFill.h"

#include "app/MainWindow.h"

#include <QCoreApplication>
#include <QProgressBar>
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
    m_list->clear();
    if (MainWindow *main = TheMainWindow(); main && rows > 0) {
        main->进度条1->setRange(0, BarMaximum);
        main->进度条1->setValue(0);
        main->进度条1->raise();
        main->进度条1->show();
    }
}

ListFill::~ListFill()
{
    if (MainWindow *main = TheMainWindow())
        main->进度条1->hide();
    m_list->setUpdatesEnabled(true);
}

void ListFill::Step()
{
    if (++m_done % RowsPerStep != 0)
        return;
    if (MainWindow *main = TheMainWindow())
        main->进度条1->setValue(int(m_done / RowsPerStep % BarMaximum));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

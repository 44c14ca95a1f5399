#include "ListFill.h"

#include "NameList.h"
#include "core/MainFrame.h"

#include <QCoreApplication>
#include <QTreeWidget>

namespace {
// Rows between two looks at the clock.
constexpr qsizetype RowsPerStep = 100;
constexpr int BarMaximum = 100;
// Time between two rounds of events: each round repaints the window, which
// on a fill of a few thousand rows cost more than the rows themselves.
constexpr qint64 EventIntervalMs = 50;
} // namespace

ListFill::ListFill(QTreeWidget *list, qsizetype rows) : m_list(list), m_block(list)
{
    m_sinceEvents.start();
    m_list->setUpdatesEnabled(false);
    m_list->clear();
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
    if (++m_done % RowsPerStep != 0 || m_sinceEvents.elapsed() < EventIntervalMs)
        return;
    // The bar moves with each round of events: a progress bar repaints at
    // once when its value changes, which at every step cost a fill of a
    // thousand rows more than making the rows.
    if (MainFrame *main = TheMainFrame())
        main->SetProgress(int(m_done / RowsPerStep % BarMaximum));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sinceEvents.start();
}

void FillNameList(QTreeWidget *list, const NameList &names)
{
    ListFill fill(list, names.rows.size());
    QList<QTreeWidgetItem *> items;
    items.reserve(names.rows.size());
    for (const NameRow &row : names.rows) {
        auto *item = new QTreeWidgetItem;
        item->setData(0, Qt::UserRole, row.学号);
        item->setText(1, row.姓名);
        items.append(item);
        fill.Step();
    }
    list->addTopLevelItems(items);
}

bool SelectNameListRow(QTreeWidget *list, qint64 number)
{
    const QSignalBlocker block(list);
    list->setCurrentItem(nullptr);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toLongLong() == number) {
            list->setCurrentItem(item);
            list->scrollToItem(item);
            return true;
        }
    }
    return false;
}

QString ListReadFailedText()
{
    return QStringLiteral("资料读取失败！");
}

#pragma once
// One fill of a name list or roster: the list is emptied with its signals
// blocked, the main window's progress bar shows while the rows are made, and
// only events that are not the user's are processed in between (at most
// every 50 ms, so a short fill is not slowed by repaints).
#include <QElapsedTimer>
#include <QSignalBlocker>

class QString;
class QTreeWidget;
struct NameList;

class ListFill
{
public:
    ListFill(QTreeWidget *list, qsizetype rows);
    ~ListFill();
    ListFill(const ListFill &) = delete;
    ListFill &operator=(const ListFill &) = delete;

    // One more row made.
    void Step();

private:
    QTreeWidget *m_list;
    QSignalBlocker m_block;
    qsizetype m_done = 0;
    QElapsedTimer m_sinceEvents;
};

// What the count label of a list shows when the list could not be read: the
// list stays empty and no count is made up (the damaged file itself is named
// once by the program's damage notice).
QString ListReadFailedText();

// Fills a name list (hidden column 0 keeps each row's 学号 as item data,
// column 1 the name) from `names`, with the progress bar of ListFill.
void FillNameList(QTreeWidget *list, const NameList &names);
// Makes the row of `number` (the 学号 or 编号 a name list keeps as item data)
// current and scrolls to it, without the list's signals; false, with no row
// current, when the list has no such row.
bool SelectNameListRow(QTreeWidget *list, qint64 number);

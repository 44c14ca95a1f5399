#pragma once
// One fill of a name list or roster: the list is emptied with its signals
// blocked, the main window's progress bar shows while the rows are made, and
// only events that are not the user's are processed in between.
#include <QSignalBlocker>

class QTreeWidget;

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
};

#pragma once
// Page 3 of the main window: the roster of the children at school of one
// class, with searches in the class or the whole school and sorting by any
// column.
#include "widgets/ReportList.h"

#include "children/ChildRecords.h"

#include <QObject>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct RosterRows;

// Clears the sort marks of `list`, marks column 2 ascending and sets the
// shared sort state to column 2, ascending (the fills order by name).
void ResetRosterSortMarks(QTreeWidget *list);
// Fills a roster list (columns 1 .. 9) from `rows`: sort marks reset, row 0
// selected; returns the boys and girls counted.
GenderCounts FillRosterList(QTreeWidget *list, const RosterRows &rows);
// Tells the outcome of a roster search: the rows found in `where` with their
// boys and girls, or that nothing was found; then puts the focus back into
// the search box `box` with its text selected.
void ShowRosterSearchResult(QLineEdit *box, int rows, const GenderCounts &counts, const QString &where);
// How roster column `column` (1 .. 9) sorts: numbers, dates or text.
SortKind RosterColumnSortKind(int column);

class ChildRosterPage : public QObject
{
    Q_OBJECT
public:
    // Builds the page's units into `page`.
    explicit ChildRosterPage(QWidget *page);

    QWidget *Page() const { return m_page; }

    void OnMainMenuChildRoster();
    void OnMainChildRosterClassSelected();
    void OnMainChildSearchFieldSelected();
    void OnMainClassSearchClicked();
    void OnMainWholeSchoolSearchClicked();
    void OnMainChildRosterColumnClicked(int column);
    void OnMainChildRosterDoubleClicked();
    void OnMainChildRosterRightClicked(const QPoint &pos);

    // Fills the roster from `rows`; ListIsSearchResult is set before.
    void FillChildRoster(const RosterRows &rows);
    // After a change elsewhere, while the page shows a class roster (not a
    // search result): the classes and the roster follow the data; the class
    // and the child chosen stay while they exist (the first row otherwise).
    void RefreshFromStore();

    QFrame *在校生列表外形框1 = nullptr; // title band: holds the title label
    QLabel *在校生列表标题标签 = nullptr;
    QFrame *在校生列表外形框2 = nullptr; // bar under the title: the class combo, the counts and the search
    QComboBox *在校生列表班级组合框 = nullptr;
    QLabel *在校生统计标签 = nullptr;
    QWidget *搜索在校生底座 = nullptr;
    QComboBox *搜索在校生组合框 = nullptr;
    QLineEdit *搜索在校生编辑框 = nullptr;
    QPushButton *班内搜索 = nullptr;
    QPushButton *全校搜索 = nullptr;
    QTreeWidget *在校生列表框 = nullptr;

private:
    void Search(bool wholeSchool);
    QString SchoolName() const;

    QWidget *m_page = nullptr;
    GenderCounts m_counts; // of the rows shown
};

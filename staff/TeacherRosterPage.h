#pragma once
// Page 6 of the main window: the roster of the teachers on duty, the retired
// or the transferred teachers, with a prefix search on one field and sorting
// by any column.
#include "staff/TeacherRecords.h"
#include "widgets/ReportList.h"

#include "widgets/NameList.h"

#include <QObject>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// How roster column `column` (1 .. 9) sorts: dates, numbers or text.
SortKind TeacherRosterColumnSortKind(int column);

class TeacherRosterPage : public QObject
{
    Q_OBJECT
public:
    explicit TeacherRosterPage(QWidget *page);

    QWidget *Page() const { return m_page; }

    // Fills the roster from `rows`; ListIsSearchResult is set before.
    void FillTeacherRoster(const TeacherRosterRows &rows);

    // After a change elsewhere, while the page shows a whole roster (not a
    // search result): the roster follows the data; the teacher chosen stays
    // while listed (the first row otherwise).
    void RefreshFromStore();

    void OnMainMenuTeacherRoster();
    void OnMainMenuRetiredTeacherRoster();
    void OnMainMenuTransferredTeacherRoster();
    void OnMainTeacherSearchClicked();
    void OnMainTeacherRosterColumnClicked(int column);
    void OnMainTeacherRosterDoubleClicked();
    void OnMainTeacherRosterRightClicked(const QPoint &pos);

    QFrame *教员列表外形框1 = nullptr; // title band: holds 教员表标题标签
    QLabel *教员表标题标签 = nullptr;
    QFrame *教员列表外形框2 = nullptr; // bar under the title: the counts and the search
    QLabel *教员列表统计标签 = nullptr;
    QWidget *搜索教员底座 = nullptr;
    QComboBox *搜索教员组合框 = nullptr;
    QLineEdit *搜索教员编辑框 = nullptr;
    QPushButton *搜索教员钮 = nullptr;
    QTreeWidget *教员列表框 = nullptr;

private:
    void ShowRoster(TeacherTable table);
    // The roster of `table` with its captions, counts and title.
    void FillRosterOf(TeacherTable table);

    QWidget *m_page = nullptr;
    GenderCounts m_counts; // of the rows shown
};

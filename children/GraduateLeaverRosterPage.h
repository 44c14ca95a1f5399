#pragma once
// Page 2 of the main window: the roster of the graduates of one graduation
// date, or of every child who left for another reason, with searches,
// sorting by any column, and a double-click that opens the child on page 1.
#include "children/ChildRecords.h"

#include <QObject>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct RosterRows;

class GraduateLeaverRosterPage : public QObject
{
    Q_OBJECT
public:
    // Builds the page's units into `page`.
    explicit GraduateLeaverRosterPage(QWidget *page);

    QWidget *Page() const { return m_page; }

    void OnMainMenuGraduateRoster();
    void OnMainMenuLeaverRoster();
    void OnMainGraduationYearSelected();
    void OnMainGraduateLeaverSearchClicked();
    void OnMainAllGraduatesSearchClicked();
    void OnMainGraduateLeaverSearchFieldSelected();
    void OnMainGraduateLeaverRosterColumnClicked(int column);
    void OnMainGraduateLeaverRosterDoubleClicked();
    void OnMainGraduateLeaverRosterRightClicked(const QPoint &pos);

    // Fills the roster from `rows` and counts its boys and girls.
    void FillGraduateLeaverRoster(const RosterRows &rows);

    QFrame *离校生列表外形框1 = nullptr; // title band: holds 离校生列表标题标签
    QLabel *离校生列表标题标签 = nullptr;
    QFrame *离校生列表外形框2 = nullptr; // bar under the title: the graduation-date combo, the counts and the search
    QComboBox *毕业日期组合框 = nullptr;
    QLabel *毕业统计标签 = nullptr;
    QLabel *离校统计标签 = nullptr;
    QWidget *搜索离校底座 = nullptr;
    QComboBox *搜索离校生组合框 = nullptr;
    QLineEdit *搜索离校生编辑框 = nullptr;
    QPushButton *搜索离校 = nullptr;
    QPushButton *历届搜索 = nullptr;
    QTreeWidget *毕业离校列表框 = nullptr;

private:
    // The trimmed search text, or empty after telling the user to type one.
    QString SearchText();
    void ShowSearchResult(const QString &where);
    void FillGraduatesOfShownDate();
    void SetGraduateStatistics();
    void SetLeaverStatistics();
    // Reads the list shown again after a change elsewhere (not a search result).
    void RefreshFromStore();
    QString SchoolName() const;

    QWidget *m_page = nullptr;
    GenderCounts m_counts;     // of the rows shown
    bool m_readFailed = false; // the rows shown could not be read: no count, no result
};

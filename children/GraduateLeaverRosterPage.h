#pragma once
// Page 2 of the main window: the roster of the graduates of one graduation
// date, or of every child who left for another reason, with searches,
// sorting by any column, and a double-click that opens the child on page 1.
#include "children/ChildRecords.h"
#include "children/ChildRosterPage.h"

#include <QObject>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class ListView;
class RecordListModel;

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
    void OnMainGraduateLeaverRosterDoubleClicked();
    void OnMainGraduateLeaverRosterRightClicked(const QPoint &pos);

    // The child of the row chosen; none when no row is.
    std::optional<RosterChoice> CurrentChild() const;
    // The table the list shows: graduates or leavers.
    ChildTable ShownTable() const { return m_query ? m_query->table : ChildTable::Graduated; }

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
    ListView *毕业离校列表框 = nullptr;

private:
    // What the list shows: graduates of one date (every date when empty)
    // or leavers, with a search column (-1: none) and its text. The page
    // keeps it, so that a change of the program-wide list mode by page 1
    // never changes what this page reads.
    struct Query
    {
        ChildTable table = ChildTable::Graduated;
        QString date;
        int field = -1;
        QString text;
    };
    // Shows the rows of `query` afresh, as its user asked for them.
    void Show(const Query &query);
    // The trimmed search text, or empty after telling the user to type one.
    QString SearchText();
    void ShowSearchResult(const QString &where);
    void ShowGraduatesOfShownDate();
    void SetStatistics();
    // After a change elsewhere: the dates and the rows shown follow the
    // data, a search by running its query again; writes nothing outside the
    // page. The children `changes` name are read alone where they can be.
    void RefreshFromStore(const DataChanges &changes);
    QString SchoolName() const;

    QWidget *m_page = nullptr;
    RecordListModel *m_model = nullptr;
    std::optional<Query> m_query; // none before the first fill
    GenderCounts m_counts;        // of the rows shown
};

#pragma once
// Page 6 of the main window: the roster of the teachers on duty, the retired
// or the transferred teachers, with a prefix search on one field and sorting
// by any column.
#include "core/DataEvents.h"
#include "staff/TeacherRecords.h"
#include "widgets/NameList.h"

#include <QObject>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class ListView;

class TeacherRosterPage : public QObject
{
    Q_OBJECT
public:
    explicit TeacherRosterPage(QWidget *page);

    QWidget *Page() const { return m_page; }

    // After a change elsewhere: the rows shown follow the data, a search by
    // running its query again; the teacher chosen, the sort and the scroll
    // stay. The teachers `changes` name are read alone where they can be.
    // Writes nothing outside the page.
    void RefreshFromStore(const DataChanges &changes);
    // The teacher of the row chosen: 编号 and name.
    std::optional<qint64> CurrentNumber() const;
    QString CurrentName() const;
    // The table the roster shows.
    TeacherTable ShownTable() const { return m_query ? m_query->table : TeacherTable::OnDuty; }

    void OnMainMenuTeacherRoster();
    void OnMainMenuRetiredTeacherRoster();
    void OnMainMenuTransferredTeacherRoster();
    void OnMainTeacherSearchClicked();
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
    ListView *教员列表框 = nullptr;

private:
    // What the roster shows: a table, with a search column (-1: none) and
    // its text.
    struct Query
    {
        TeacherTable table = TeacherTable::OnDuty;
        int field = -1;
        QString text;
    };
    // The rows of `query`; with `only`, just those of the numbers given.
    ListRows Read(const Query &query, const QVector<qint64> &only = {}) const;
    // Shows the rows of `query` afresh, as its user asked for them.
    void Show(const Query &query);
    void ShowRoster(TeacherTable table);
    // The counts and the title of a whole roster.
    void ShowCountsAndTitle();

    QWidget *m_page = nullptr;
    RecordListModel *m_model = nullptr;
    std::optional<Query> m_query; // none before the first fill
    GenderCounts m_counts;        // of the rows shown
};

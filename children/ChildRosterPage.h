#pragma once
// Page 3 of the main window: the roster of the children at school of one
// class, with searches in the class or the whole school and sorting by any
// column.
#include "children/ChildRecords.h"
#include "core/DataEvents.h"

#include <QObject>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class ListView;
class RecordListModel;

// Tells the outcome of a roster search: the rows found in `where` with their
// boys and girls, or that nothing was found; then puts the focus back into
// the search box `box` with its text selected.
void ShowRosterSearchResult(QLineEdit *box, int rows, const GenderCounts &counts, const QString &where);

// The child of the row chosen on a roster.
struct RosterChoice
{
    qint64 学号 = 0;
    QString 姓名;
    QString 所在班级;
};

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
    void OnMainChildRosterDoubleClicked();
    void OnMainChildRosterRightClicked(const QPoint &pos);

    // After changes elsewhere: the classes and the rows shown follow the
    // data, the rows of the children `changes` name by reading just those,
    // any other change by running the query again; the row chosen, the
    // sort and the scroll stay. Writes nothing outside the page.
    void RefreshFromStore(const DataChanges &changes);
    // The child of the row chosen; none when no row is.
    std::optional<RosterChoice> CurrentChild() const;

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
    ListView *在校生列表框 = nullptr;

private:
    // What the list shows: the roster of a class, or a search in a class
    // or (no class) the whole school.
    struct Query
    {
        QString className;
        bool search = false;
        int field = 0;
        QString text;
    };
    // The rows of `query`; with `only`, just those of these numbers.
    ListRows Read(const Query &query, const QVector<qint64> &only = {}) const;
    // Shows the rows of `query` afresh, as its user asked for them: name
    // order, first row chosen, the page's state in the status bar.
    void Show(const Query &query);
    void ShowCounts();
    void Search(bool wholeSchool);
    QString SchoolName() const;

    QWidget *m_page = nullptr;
    RecordListModel *m_model = nullptr;
    std::optional<Query> m_query; // none before the first fill
    GenderCounts m_counts;        // of the rows shown
};

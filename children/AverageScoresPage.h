#pragma once
// Page 8 of the main window: the class averages of the exam shown on the
// score page, one row per class, sortable by any column.
#include "core/ListModel.h"

#include <QObject>
#include <optional>

class ListView;
class QFrame;
class QLabel;
class QPushButton;
class ScorePage;
struct ClassAverageRow;

// The rows of the average list: 班级序号 (the class's place in the score
// page's class combo, the rows' key), and the columns of
// AverageScoreColumns(); an average of 0 (no score) shows empty.
ListRows AverageListRows(const QVector<ClassAverageRow> &rows, bool ok);

class AverageScoresPage : public QObject
{
    Q_OBJECT
public:
    // Builds the page's units into `page`; `scores` is the score page it
    // reports on and returns to.
    AverageScoresPage(QWidget *page, ScorePage *scores);

    QWidget *Page() const { return m_page; }

    void OnMainAverageScoresClicked();
    void OnMainAverageScoresDoubleClicked();
    void OnMainAverageScoresBackClicked();

    QFrame *平均成绩外形框 = nullptr;
    QLabel *成绩统计表标题标签 = nullptr;
    QPushButton *统计表返回钮 = nullptr;
    ListView *平均成绩统计列表框 = nullptr;

private:
    // The averages of `exam` for the classes of the score page.
    ListRows Read(int exam) const;
    // After a change elsewhere: the averages follow the data; the class
    // chosen, the sort and the scroll stay. Writes nothing outside the page.
    void RefreshFromStore();

    QWidget *m_page = nullptr;
    ScorePage *m_scores = nullptr;
    RecordListModel *m_model = nullptr;
    std::optional<int> m_exam; // the exam listed; none before the first fill
};

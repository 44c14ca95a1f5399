#pragma once
// Page 8 of the main window: the class averages of the exam shown on the
// score page, one row per class, sortable by any column.
#include <QObject>

class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class ScorePage;

class AverageScoresPage : public QObject
{
    Q_OBJECT
public:
    // Builds the page's units into `page`; `scores` is the score page it
    // reports on and returns to.
    AverageScoresPage(QWidget *page, ScorePage *scores);

    QWidget *Page() const { return m_page; }

    void OnMainAverageScoresClicked();
    void OnMainAverageScoresColumnClicked(int column);
    void OnMainAverageScoresDoubleClicked();
    void OnMainAverageScoresBackClicked();

    QFrame *平均成绩外形框 = nullptr;
    QLabel *成绩统计表标题标签 = nullptr;
    QPushButton *统计表返回钮 = nullptr;
    QTreeWidget *平均成绩统计列表框 = nullptr;

private:
    QWidget *m_page = nullptr;
    ScorePage *m_scores = nullptr;
};

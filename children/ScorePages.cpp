#include "ScorePages.h"

#include "AverageScoresPage.h"
#include "ScorePage.h"
#include "app/MainWindow.h"

#include <QPushButton>
#include <QPointer>

namespace {

struct Installed
{
    QPointer<QWidget> scorePage;
    QPointer<QWidget> averagePage;
    ScorePage *scores = nullptr;
    AverageScoresPage *averages = nullptr;
};

Installed &Pages()
{
    static Installed pages;
    return pages;
}

} // namespace

void InstallScorePages(MainWindow *window)
{
    Installed &pages = Pages();
    if (pages.scorePage && pages.scorePage == window->Page(MainPage::Score))
        return;
    pages.scorePage = window->Page(MainPage::Score);
    pages.averagePage = window->Page(MainPage::AverageScores);
    pages.scores = new ScorePage(pages.scorePage);
    pages.averages = new AverageScoresPage(pages.averagePage, pages.scores);
    AverageScoresPage *averages = pages.averages;
    QObject::connect(pages.scores->平均成绩统计钮, &QPushButton::clicked, averages,
                     [averages] { averages->OnMainAverageScoresClicked(); });
    ScorePage *scores = pages.scores;
    QObject::connect(window, &MainWindow::ReturnedHome, scores, [scores] { scores->ClearScoreQuery(); });
}

ScorePage *TheScorePage()
{
    return Pages().scorePage ? Pages().scores : nullptr;
}

AverageScoresPage *TheAverageScoresPage()
{
    return Pages().averagePage ? Pages().averages : nullptr;
}

void ScoresCommand()
{
    if (ScorePage *scores = TheScorePage())
        scores->OnMainMenuScores();
}

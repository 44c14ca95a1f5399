/*
 * Installs the score page and the average page, which is built with the score page; connects the
 * score page's averages button to the average page; and empties the score query each time the
 * window returns home.
 */
#include "ScorePages.h"

#include "AverageScoresPage.h"
#include "ScorePage.h"
#include "core/DataEvents.h"
#include "core/MainFrame.h"
#include "widgets/InstalledPage.h"

#include <QPushButton>

void InstallScorePages(MainFrame *window)
{
    // InstallPage returns false when the page is already installed, so the average page and the
    // connections are made only once.
    if (!InstallPage<ScorePage>(window->Page(MainPage::Score)))
        return;
    ScorePage *scores = PageSlot<ScorePage>().Get();
    AverageScoresPage *averages = PageSlot<AverageScoresPage>().Build(window->Page(MainPage::AverageScores), scores);
    QObject::connect(scores->平均成绩统计钮, &QPushButton::clicked, averages,
                     [averages] { averages->OnMainAverageScoresClicked(); });
    QObject::connect(&Events(), &DataEvents::ReturnedHome, scores, [scores] { scores->ClearScoreQuery(); });
}

ScorePage *TheScorePage()
{
    return PageSlot<ScorePage>().Get();
}

AverageScoresPage *TheAverageScoresPage()
{
    return PageSlot<AverageScoresPage>().Get();
}

void ScoresCommand()
{
    if (ScorePage *scores = TheScorePage())
        scores->OnMainMenuScores();
}

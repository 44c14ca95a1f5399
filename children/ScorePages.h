#pragma once
// Pages 4 (score sheet) and 8 (average scores) of the main window and the
// command the score menu calls.
class AverageScoresPage;
class MainFrame;
class ScorePage;

// Builds both pages into the main window's page container and empties the
// score query whenever the window goes home; a second call for the same
// window does nothing.
void InstallScorePages(MainFrame *window);
ScorePage *TheScorePage();
AverageScoresPage *TheAverageScoresPage();

// "成绩录入查询"
void ScoresCommand();

#pragma once
// Page 4 of the main window: the term scores of one class and one exam as a
// sheet, typed in and written back to 学籍表 cell by cell.
#include "platform/Sheet.h"
#include "platform/SheetDatabaseProvider.h"

#include <QObject>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class ScoreSheetGrid;

class ScorePage : public QObject
{
    Q_OBJECT
public:
    // Builds the page's units into `page`.
    explicit ScorePage(QWidget *page);

    QWidget *Page() const { return m_page; }

    void OnMainMenuScores();
    void OnMainScoreClassSelected();
    void OnMainExamTermSelected();
    void OnMainScoreSortKeySelected();
    void OnMainScoreSortDirectionSelected();
    void OnMainScoreSheetCellChanged(int row, int column);
    void OnMainScoreSheetCursorMoved(int row, int column);
    void OnMainClearScoresClicked();
    void OnMainScoreClearSubjectSelected();

    // Header row of 成绩源: 学号, 姓名 and the subject names of the class shown.
    // The sheet's header with the chosen class's subjects; false (the
    // subject captions empty) when they cannot be read.
    bool BuildScoreSheetHeader();
    // As BuildScoreSheetHeader, for a step the user took: a failed read is
    // said.
    void BuildScoreSheetHeaderForUser();
    // Reads the scores of the class and exam shown into 成绩源 below the header.
    void LoadScoreSheet();
    // The main window went home: the score query is emptied.
    void ClearScoreQuery();
    // After a change elsewhere, while the sheet shows a class: the classes,
    // the subject names and the scores follow the data; the class, the exam,
    // the order and the cursor stay while the class exists. Takes neither
    // the keyboard nor the status bar.
    void RefreshFromStore();
    // Reads the scores of the class and exam chosen into the sheet, without
    // focus or status texts (LoadScoreSheet adds those for its user).
    void ReadScoreSheet();

    QFrame *成绩表外形框 = nullptr;
    QLabel *成绩表标题标签 = nullptr;
    QFrame *外形框1 = nullptr; // bar under the title: class, exam, sort, clearing and averages
    QComboBox *成绩表班级组合框 = nullptr;
    QComboBox *考试时间组合框 = nullptr;
    QComboBox *成绩表排序组合框 = nullptr;
    QComboBox *排序方向组合框 = nullptr;
    QPushButton *清空成绩钮 = nullptr;
    QComboBox *清除科目成绩组合框 = nullptr;
    QPushButton *平均成绩统计钮 = nullptr;
    QFrame *成绩表底座 = nullptr;
    ScoreSheetGrid *成绩表格 = nullptr;

    // The sheet the grid shows, and the provider whose sheet is 成绩数据源.
    Sheet 成绩源;
    SheetDatabaseProvider 成绩数据提供者;
    Sheet &成绩数据源() { return 成绩数据提供者.DataSheet(); }

private:
    void FillSubjectCombos();
    // Writes the edited scores of the class shown.
    bool CommitShownScores();
    void FocusGrid();
    void PaintRow(int row, QRgb colour);

    QWidget *m_page = nullptr;
    int m_highlightedRow = 0;  // the row painted as the cursor's
    bool m_committing = false; // the page writes its own edits: the sheet shows them already
};

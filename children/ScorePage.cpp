/*
 * Builds and drives the score page: a heading of choice combos above a ScoreSheetGrid that shows
 * 成绩源, a display copy of the provider's sheet 成绩数据源 with one header row added on top, so grid row
 * r is data row r - 1. OnMainMenuScores is the entry point: it loads the classes, builds the
 * header from the class's subject names, fills the sort and clear combos from that header, then
 * reads the scores. Each combo choice rebuilds the header and reads again, and each edited cell is
 * checked, copied into 成绩数据源 and committed at once. Data-change notices call RefreshFromStore,
 * which reads again while keeping the class, the choices, the cursor and any typed text.
 */
#include "ScorePage.h"

#include "ChildPages.h"
#include "ScoreSheet.h"
#include "ScoreSheetGrid.h"
#include "core/AppState.h"
#include "core/DataRefresh.h"
#include "core/DataStore.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MessageBox.h"
#include "widgets/ClassCombo.h"
#include "widgets/ListView.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <optional>

namespace {

// Columns of 成绩源 count from 1: column 1 is 学号, column 2 is 姓名, and columns 3 .. 12 hold the
// subjects, so subject k is in column k + 2.
constexpr int ScoreColumns = 12; // 学号, 姓名 and ten subjects
constexpr int FirstScoreColumn = 3;
constexpr QRgb HighlightColour = 0xffececec; // light grey
constexpr QRgb PlainColour = 0xffffffff;

const QString ScoreHint = QStringLiteral("  提示：用鼠标或方向键移动方格光标，在光标内输入成绩后按回车键。");

QComboBox *MakeCombo(QWidget *parent, const QString &name, int width, const QStringList &items = {})
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setFixedWidth(width);
    combo->addItems(items);
    return combo;
}

// Status texts are dropped when no main window exists.
void SetStatus(int part, const QString &text)
{
    if (MainFrame *main = TheMainFrame())
        main->SetStatusText(part, text);
}

} // namespace

// Each combo is wired through activated, which Qt emits only for a user's choice, so the
// setCurrentIndex calls in the other methods never reach these handlers.
ScorePage::ScorePage(QWidget *page) : QObject(page), m_page(page)
{
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(6, 0, 6, 4);
    pageLayout->setSpacing(1);

    // The heading: the title above the bar of choices at the right.
    成绩表外形框 = new QFrame(page);
    成绩表外形框->setObjectName(QStringLiteral("成绩表外形框"));
    成绩表外形框->setFrameShape(QFrame::StyledPanel);
    auto *heading = new QVBoxLayout(成绩表外形框);
    heading->setContentsMargins(2, 2, 5, 2);
    heading->setSpacing(0);
    QFrame *titleFrame =
        MakeTitleFrame(成绩表外形框, QStringLiteral("成绩表标题框"), QStringLiteral("成绩表标题标签"), &成绩表标题标签);
    titleFrame->setFrameShape(QFrame::NoFrame);
    heading->addWidget(titleFrame);

    外形框1 = new QFrame(成绩表外形框);
    外形框1->setObjectName(QStringLiteral("外形框1"));
    auto *bar = new QHBoxLayout(外形框1);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(4);
    成绩表班级组合框 = MakeCombo(外形框1, QStringLiteral("成绩表班级组合框"), 100);
    考试时间组合框 = MakeCombo(外形框1, QStringLiteral("考试时间组合框"), 110,
                               {QStringLiteral("期中考试成绩"), QStringLiteral("期末考试成绩")});
    成绩表排序组合框 = MakeCombo(外形框1, QStringLiteral("成绩表排序组合框"), 90);
    排序方向组合框 =
        MakeCombo(外形框1, QStringLiteral("排序方向组合框"), 60, {QStringLiteral("正向"), QStringLiteral("反向")});
    清空成绩钮 = MakeButton(外形框1, QStringLiteral("清空成绩钮"), QStringLiteral("清 空 →"));
    清除科目成绩组合框 = MakeCombo(外形框1, QStringLiteral("清除科目成绩组合框"), 110);
    平均成绩统计钮 = MakeButton(外形框1, QStringLiteral("平均成绩统计钮"), QStringLiteral("全校平均成绩统计表"));
    bar->addWidget(成绩表班级组合框);
    bar->addWidget(考试时间组合框);
    bar->addSpacing(8);
    bar->addWidget(MakePlainLabel(外形框1, QStringLiteral("排序方式标签"), QStringLiteral("排序方式")));
    bar->addWidget(成绩表排序组合框);
    bar->addWidget(排序方向组合框);
    bar->addSpacing(8);
    bar->addWidget(清空成绩钮);
    bar->addWidget(清除科目成绩组合框);
    bar->addSpacing(8);
    bar->addWidget(平均成绩统计钮);
    heading->addWidget(外形框1, 0, Qt::AlignRight);
    pageLayout->addWidget(成绩表外形框);

    成绩表底座 = new QFrame(page);
    成绩表底座->setObjectName(QStringLiteral("成绩表底座"));
    auto *base = new QVBoxLayout(成绩表底座);
    base->setContentsMargins(1, 0, 4, 3);
    成绩表格 = new ScoreSheetGrid(成绩表底座);
    成绩表格->setObjectName(QStringLiteral("成绩表格"));
    base->addWidget(成绩表格);
    // Stretch factor 1 gives the grid all the height the heading leaves.
    pageLayout->addWidget(成绩表底座, 1);

    connect(成绩表班级组合框, &QComboBox::activated, this, [this] { OnMainScoreClassSelected(); });
    // Any change to children, classes, subjects or scores, whether made here or elsewhere, reads
    // the sheet again; RefreshFromStore itself skips the page's own commits.
    RefreshOnChange(this, {DataKind::Children, DataKind::Classes, DataKind::Subjects, DataKind::Scores},
                    [this](const DataChanges &) { RefreshFromStore(); });
    connect(考试时间组合框, &QComboBox::activated, this, [this] { OnMainExamTermSelected(); });
    connect(成绩表排序组合框, &QComboBox::activated, this, [this] { OnMainScoreSortKeySelected(); });
    connect(排序方向组合框, &QComboBox::activated, this, [this] { OnMainScoreSortDirectionSelected(); });
    connect(清除科目成绩组合框, &QComboBox::activated, this, [this] { OnMainScoreClearSubjectSelected(); });
    connect(清空成绩钮, &QPushButton::clicked, this, [this] { OnMainClearScoresClicked(); });
    connect(成绩表格, &SheetView::cellEdited, this,
            [this](int row, int column) { OnMainScoreSheetCellChanged(row, column); });
    connect(成绩表格, &SheetView::cursorMoved, this,
            [this](int row, int column) { OnMainScoreSheetCursorMoved(row, column); });
}

void ScorePage::FocusGrid()
{
    成绩表格->setFocus();
}

void ScorePage::OnMainMenuScores()
{
    if (!HasRight(Right::ChildrenData)) {
        ShowMessage(NoRightMessage());
        return;
    }
    // With no class loaded, a failed read is reported and the method stops; an empty class list
    // sends the user to the school settings instead of showing an empty sheet.
    if (const LoadedClasses classes = LoadClassCombo(成绩表班级组合框); !classes.Any()) {
        if (classes.Failed()) {
            ShowClassReadFailed();
            return;
        }
        ShowMessage(QStringLiteral("目前没有班级数据，请先进行校务设置！"), QStringLiteral("提示"));
        OpenSchoolSettingsCommand();
        return;
    }
    // The header must come first, because FillSubjectCombos copies its captions into the combos.
    BuildScoreSheetHeaderForUser();
    FillSubjectCombos();
    {
        // Each entry through the menu starts at the mid-term exam.
        const QSignalBlocker block(考试时间组合框);
        考试时间组合框->setCurrentIndex(MidTermExam);
    }
    LoadScoreSheet();
    // The page is shown only after its data has been read.
    if (MainFrame *main = TheMainFrame()) {
        main->EnablePrintAndUncheckSalaryTables();
        main->ShowPage(MainPage::Score);
    }
    FocusGrid();
}

// The sort combo takes all twelve captions, so index 0 is 学号, 1 is 姓名 and k + 1 is subject k,
// which matches ScoreQueryText. The clear combo takes only the ten subjects, so its index i is
// column i + 3. Sorting starts at 姓名.
void ScorePage::FillSubjectCombos()
{
    const QSignalBlocker blockSort(成绩表排序组合框);
    const QSignalBlocker blockClear(清除科目成绩组合框);
    成绩表排序组合框->clear();
    清除科目成绩组合框->clear();
    for (int c = 1; c <= ScoreColumns; ++c)
        成绩表排序组合框->addItem(成绩源.GetCellText(1, c));
    for (int c = FirstScoreColumn; c <= ScoreColumns; ++c)
        清除科目成绩组合框->addItem(成绩源.GetCellText(1, c) + QStringLiteral("成绩"));
    清除科目成绩组合框->setCurrentIndex(0);
    成绩表排序组合框->setCurrentIndex(1);
}

// Cuts 成绩源 down to its header row. A failed subject read still builds that row, with empty
// captions, so the sheet keeps its shape; only the return value reports the failure.
bool ScorePage::BuildScoreSheetHeader()
{
    成绩源.SetSheetSize(1, ScoreColumns);
    成绩源.SetCellText(1, 1, QStringLiteral("学号"));
    成绩源.SetCellText(1, 2, QStringLiteral("姓名"));
    const std::optional<QStringList> subjects = ClassSubjectNames(成绩表班级组合框->currentText());
    for (int k = 0; k < ScoreSubjectCount; ++k)
        成绩源.SetCellText(1, FirstScoreColumn + k, subjects ? subjects->value(k) : QString());
    成绩源.SetSheetFixedRows(1);
    // The main window sizes the columns of the sheet the grid shows.
    成绩表格->SetDataSource(&成绩源);
    // Layout runs after the grid has a data source, because ScoreSheetGrid::SetColumnWidth does
    // nothing without one.
    if (MainFrame *main = TheMainFrame())
        main->LayoutScoreSheet();
    return subjects.has_value();
}

void ScorePage::BuildScoreSheetHeaderForUser()
{
    if (!BuildScoreSheetHeader())
        ShowReadFailed();
}

void ScorePage::LoadScoreSheet()
{
    // The busy cursor lasts until the method returns, so it covers the whole read.
    const BusyCursor busy;
    SetStatus(2, QStringLiteral("当前状态：数据载入中请稍侯......"));
    ReadScoreSheet();
    FocusGrid();
    SetStatus(2, QStringLiteral("    当前状态：学生成绩管理"));
    SetStatus(3, ScoreHint);
}

void ScorePage::ReadScoreSheet()
{
    // The grid shows no sheet while 成绩源 is cut down and refilled; it is attached again once the
    // rows and styles are set.
    成绩表格->SetDataSource(nullptr);

    const int exam = 考试时间组合框->currentIndex();
    // The connection and the write-back are set before the query, so edits to this sheet go to the
    // columns of the exam now chosen.
    成绩数据提供者.SetConnectionText(SchoolDatabase().GetConnectionText());
    ConfigureScoreWriteBack(成绩数据提供者, exam);
    // A failed query leaves the provider's sheet empty: the header stands alone.
    (void)成绩数据提供者.SetQueryText(
        ScoreQueryText(exam, 成绩表排序组合框->currentIndex(), 排序方向组合框->currentIndex()),
        {成绩表班级组合框->currentText()});
    // Cutting back to the header drops the previous class's rows before the new ones are appended.
    成绩源.SetSheetSize(1, ScoreColumns);
    成绩源.AppendSheetRowsFrom(成绩数据源());

    // The row count includes the header. With 30 children, rows is 31: the alignment covers all 31
    // rows, and the number style covers 30 rows starting at row 2.
    const int rows = 成绩源.SheetRowCount();
    成绩源.SetCellAlignment(1, 1, rows, ScoreColumns, CellAlignment::Centre);
    // The 学号 and 姓名 columns are read-only on every row.
    成绩源.SetCellsReadOnly(1, 1, rows, 2, true);
    成绩源.SetCellStyle(2, FirstScoreColumn, rows - 1, ScoreColumns - FirstScoreColumn + 1, StyleWholeNumber);

    成绩表格->SetDataSource(&成绩源);
    // The cursor starts on the first child's first score.
    成绩表格->SetTableCursor(2, FirstScoreColumn);
    成绩表标题标签->setText(State().SchoolName + 成绩表班级组合框->currentText() + 考试时间组合框->currentText());
}

bool ScorePage::CommitShownScores()
{
    // While the commit runs, a refresh that arrives is skipped, because the sheet already shows
    // the values being written.
    m_committing = true;
    const bool written = CommitScores(成绩数据提供者, 成绩表班级组合框->currentText());
    m_committing = false;
    return written;
}

namespace {

// The row of the sheet whose 学号 cell reads `number` (0: none).
int SheetRowOfNumber(const Sheet &sheet, const QString &number)
{
    // An empty 学号 matches no row, so a cursor on the header or on an empty row finds nothing.
    if (number.isEmpty())
        return 0;
    for (int r = sheet.SheetFixedRows() + 1; r <= sheet.SheetRowCount(); ++r) {
        if (sheet.GetCellText(r, 1) == number)
            return r;
    }
    return 0;
}

} // namespace

void ScorePage::RefreshFromStore()
{
    // Nothing is refreshed before the page's first load, after ClearScoreQuery has emptied the
    // query, or when no class is listed. The page's own commits are skipped as well.
    if (m_committing || 成绩数据提供者.QueryText().isEmpty() || 成绩表班级组合框->count() == 0)
        return;
    // The cursor, and a score being typed and not yet stored, belong to the
    // child of their row: a change elsewhere (a rename, a child added) may
    // give that child another row.
    const int row = 成绩表格->TableCursorRow();
    const int column = 成绩表格->TableCursorColumn();
    // Row 1 is the header, so only rows from 2 down carry a 学号 to follow.
    const QString number = row > 1 ? 成绩源.GetCellText(row, 1) : QString();
    const std::optional<QString> typed =
        成绩表格->IsEditing() ? std::optional<QString>(成绩表格->Editor()->text()) : std::nullopt;
    // kept is true when the class shown is still listed; otherwise the combo shows another class
    // and the old choices no longer apply.
    const bool kept = ReloadClassComboKeepingShown(成绩表班级组合框);
    (void)BuildScoreSheetHeader(); // a refresh shows no box
    if (kept) {
        // New subject names, with the choices of both combos kept.
        const QSignalBlocker blockSort(成绩表排序组合框);
        const QSignalBlocker blockClear(清除科目成绩组合框);
        for (int c = FirstScoreColumn; c <= ScoreColumns; ++c) {
            // The items for column c are sort item c - 1 and clear item c - 3, as
            // FillSubjectCombos laid them out; for example, column 3 is sort item 2 and clear item
            // 0.
            成绩表排序组合框->setItemText(c - 1, 成绩源.GetCellText(1, c));
            清除科目成绩组合框->setItemText(c - FirstScoreColumn, 成绩源.GetCellText(1, c) + QStringLiteral("成绩"));
        }
    } else {
        // A different class resets both combos to their starting choices.
        FillSubjectCombos();
    }
    // The data only: neither the keyboard nor the status bar of the page
    // shown (which may be another) changes.
    ReadScoreSheet();
    if (!kept)
        return;
    // The child's 学号 leads the cursor to the child's new row. For example, if the cursor is on row
    // 5 and a child added above moves that child to row 6, the cursor goes to row 6 in the same
    // column.
    const int childRow = SheetRowOfNumber(成绩源, number);
    if (childRow > 1) {
        成绩表格->SetTableCursor(childRow, column);
        // Typed text is put back only when the cell can be edited again.
        if (typed && 成绩表格->EditCurrentCell())
            成绩表格->Editor()->setText(*typed);
    } else if (row > 1 && row <= 成绩源.SheetRowCount()) {
        // The child is gone from the class: the row that took its place.
        成绩表格->SetTableCursor(row, column);
    }
}

// After this call, RefreshFromStore does nothing until the next load, because it checks for an
// empty query text.
void ScorePage::ClearScoreQuery()
{
    (void)成绩数据提供者.SetQueryText(QString()); // an empty text only empties the sheet
    成绩数据提供者.CloseConnection();
}

// A new class brings new subject captions, so the combos are refilled from the rebuilt header,
// which also resets the sort and clear choices.
void ScorePage::OnMainScoreClassSelected()
{
    FocusGrid();
    BuildScoreSheetHeaderForUser();
    FillSubjectCombos();
    LoadScoreSheet();
}

// An exam or order choice keeps the class, so the combos stay as they are; the header and the
// scores are read again, and the query takes the current sort choices.
void ScorePage::OnMainExamTermSelected()
{
    FocusGrid();
    BuildScoreSheetHeaderForUser();
    LoadScoreSheet();
}

void ScorePage::OnMainScoreSortKeySelected()
{
    OnMainExamTermSelected();
}

void ScorePage::OnMainScoreSortDirectionSelected()
{
    OnMainExamTermSelected();
}

void ScorePage::OnMainScoreSheetCellChanged(int row, int column)
{
    // Only score cells of child rows are handled: the header, 学号 and 姓名 are skipped. Row - 1 must
    // exist in 成绩数据源, since grid row 2 is data row 1.
    if (row < 2 || column < FirstScoreColumn || column > ScoreColumns || row - 1 > 成绩数据源().SheetRowCount())
        return;
    // Spaces are trimmed, and an empty text stores no score.
    const QString text = 成绩源.GetCellText(row, column).trimmed();
    const bool storable = IsStorableScore(text);
    if (storable) {
        // The value is written into the provider's sheet, one row above the grid's row, and the
        // commit sends it to the database.
        成绩数据源().SetCellText(row - 1, column, text);
        if (CommitShownScores())
            return;
    }
    // Nothing was written: the cell shows the stored score again.
    成绩源.SetCellText(row, column, 成绩数据源().GetCellText(row - 1, column));
    // The message tells a failed write apart from a text IsStorableScore rejects, such as 45.5
    // (not a whole number) or -3 (below ScoreMinimum).
    ShowMessage(storable ? QStringLiteral("成绩保存失败！")
                         : QStringLiteral("成绩必须是%1至%2之间的整数！").arg(ScoreMinimum).arg(ScoreMaximum),
                QStringLiteral("提示"));
}

// Paints all twelve cells of one row. Row 0 means nothing is highlighted yet; it is not below the
// fixed rows, so it is skipped.
void ScorePage::PaintRow(int row, QRgb colour)
{
    // The header row keeps its own colour.
    if (row > 成绩源.SheetFixedRows())
        成绩源.SetCellBackColour(row, 1, 1, ScoreColumns, colour);
}

void ScorePage::OnMainScoreSheetCursorMoved(int row, int column)
{
    // A row of 0 or less points at no cell, so nothing is painted.
    if (row <= 0)
        return;
    if (column < FirstScoreColumn) {
        // Moving the cursor reports the move again, which then highlights.
        成绩表格->SetTableCursor(row, FirstScoreColumn);
        return;
    }
    // Only one row is highlighted at a time: the previous row is painted plain before the new one
    // is painted.
    PaintRow(m_highlightedRow, PlainColour);
    PaintRow(row, HighlightColour);
    m_highlightedRow = row;
}

void ScorePage::OnMainClearScoresClicked()
{
    const MessageAnswer answer =
        ShowMessage(QStringLiteral("您确定要将当前成绩表中的") + 清除科目成绩组合框->currentText()
                        + QStringLiteral("数据全部清空吗？清除的数据将不能恢复！"),
                    QStringLiteral("询问"), MessageIcon::Warning, MessageButtons::OkCancel);
    if (answer != MessageAnswer::Ok) {
        FocusGrid();
        return;
    }
    const BusyCursor busy;
    // Clear item i is column i + 3. With no item chosen the index is -1, which gives column 2, and
    // the check below then skips the clearing.
    const int column = 清除科目成绩组合框->currentIndex() + FirstScoreColumn;
    if (column >= FirstScoreColumn && column <= ScoreColumns) {
        Sheet &data = 成绩数据源();
        // Every child row of the provider's sheet is emptied, and one commit then writes them all.
        for (int i = 1; i <= data.SheetRowCount(); ++i)
            data.SetCellText(i, column, QString());
        const bool written = CommitShownScores();
        // The sheet shows what the database now holds: all empty, or the
        // scores as they were when the write failed.
        for (int i = 1; i <= data.SheetRowCount(); ++i)
            成绩源.SetCellText(i + 1, column, data.GetCellText(i, column));
        if (!written)
            ShowMessage(QStringLiteral("成绩保存失败！"), QStringLiteral("提示"));
    }
    FocusGrid();
}

void ScorePage::OnMainScoreClearSubjectSelected()
{
    // Choosing a subject only selects it; the clearing waits for 清空成绩钮.
    FocusGrid();
}

/*
 * Shows the per-class averages of one exam of the score page. OnMainAverageScoresClicked takes the
 * subject captions from the score sheet's header row and the exam from the score page's exam
 * combo. It then reads averages for every class in the score page's class combo and shows the
 * page. Double-clicking a row switches the score page to that class and goes back to it.
 * AverageListRows turns ClassAverageRow values into list rows keyed by the class's place in the
 * combo, and m_exam lets RefreshFromStore re-read the same exam after data changes.
 */
#include "AverageScoresPage.h"

#include "ScorePage.h"
#include "ScoreSheet.h"
#include "ScoreSheetGrid.h"
#include "core/AppState.h"
#include "core/DataRefresh.h"
#include "core/ListColumns.h"
#include "core/MainFrame.h"
#include "widgets/ListView.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The score sheet's column of subject 1; its header row names the subjects.
constexpr int FirstSubjectColumn = 3;

} // namespace

ListRows AverageListRows(const QVector<ClassAverageRow> &rows, bool ok)
{
    ListRows out;
    out.ok = ok;
    // The first name is the key column, so each row's cells must follow the same order: index,
    // class, total, then one average per subject.
    out.names = QStringList{QStringLiteral("班级序号")};
    for (const ListColumn &column : AverageScoreColumns())
        out.names.append(QString::fromUtf16(column.stored));
    out.rows.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const ClassAverageRow &row = rows.at(i);
        // Example: row 0 with averages {85, 0} gives the cells 0, its class name, its total, 85
        // and an empty string.
        QVariantList cells{i, row.className, row.total};
        for (const int average : row.averages)
            cells.append(average != 0 ? QVariant(average) : QVariant(QString()));
        out.rows.append(cells);
    }
    return out;
}

// `scores` is used without null checks by every handler, so it must not be null.
AverageScoresPage::AverageScoresPage(QWidget *page, ScorePage *scores) : QObject(page), m_page(page), m_scores(scores)
{
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(6, 0, 6, 4);
    pageLayout->setSpacing(1);

    平均成绩外形框 = MakeTitleFrame(page, QStringLiteral("平均成绩外形框"), QStringLiteral("成绩统计表标题标签"),
                                    &成绩统计表标题标签);
    平均成绩外形框->setFixedHeight(35);
    统计表返回钮 = new QPushButton(QStringLiteral("返 回"), 平均成绩外形框);
    统计表返回钮->setObjectName(QStringLiteral("统计表返回钮"));
    统计表返回钮->setFixedWidth(90);
    // This relies on the title frame's layout being a QHBoxLayout; stretching item 0 lets it take
    // the spare width, leaving the fixed-width back button on the right.
    auto *heading = static_cast<QHBoxLayout *>(平均成绩外形框->layout());
    heading->setContentsMargins(2, 2, 20, 2);
    heading->setStretch(0, 1);
    heading->addWidget(统计表返回钮);
    pageLayout->addWidget(平均成绩外形框);

    // Keyed by 班级序号, the class's index in the score page's class combo.
    m_model = new RecordListModel(AverageScoreColumns(), QStringLiteral("班级序号"), this);
    平均成绩统计列表框 = new ListView(page, QStringLiteral("平均成绩统计列表框"), m_model);
    pageLayout->addWidget(平均成绩统计列表框, 1);

    connect(统计表返回钮, &QPushButton::clicked, this, [this] { OnMainAverageScoresBackClicked(); });
    connect(平均成绩统计列表框, &QTreeView::doubleClicked, this, [this] { OnMainAverageScoresDoubleClicked(); });
    RefreshOnChange(this, {DataKind::Children, DataKind::Classes, DataKind::Scores},
                    [this](const DataChanges &) { RefreshFromStore(); });
}

// Classes are read in combo order, so row i belongs to the combo's item i; a failed read gives an
// empty list whose ok is false.
ListRows AverageScoresPage::Read(int exam) const
{
    QStringList classes;
    for (int i = 0; i < m_scores->成绩表班级组合框->count(); ++i)
        classes.append(m_scores->成绩表班级组合框->itemText(i));
    QVector<ClassAverageRow> rows;
    const bool ok = ReadClassAverages(classes, exam, rows); // a failed query (logged) lists no class
    return AverageListRows(rows, ok);
}

void AverageScoresPage::RefreshFromStore()
{
    // Before the first click m_exam is empty, so a change notice reads nothing.
    if (m_exam)
        平均成绩统计列表框->Follow(Read(*m_exam));
}

void AverageScoresPage::OnMainAverageScoresClicked()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Subject k's caption comes from row 1 of the score sheet at column FirstSubjectColumn + k;
    // for example, k = 2 reads column 5.
    for (int k = 0; k < ScoreSubjectCount; ++k)
        m_model->SetCaption(AverageColumn::科目1 + k, m_scores->成绩源.GetCellText(1, FirstSubjectColumn + k));
    // Any exam index other than FinalExam is treated as the mid-term exam.
    const int exam = m_scores->考试时间组合框->currentIndex() == FinalExam ? FinalExam : MidTermExam;
    成绩统计表标题标签->setText(State().SchoolName + ScoreExamWord(exam) + QStringLiteral("考试各班级各科平均成绩表"));
    // m_exam is set before the read, so later refreshes re-read this same exam.
    m_exam = exam;
    m_model->Reset(Read(exam));
    // Each click starts the list sorted by class again, whatever sort the user chose before.
    平均成绩统计列表框->ResetSort(AverageColumn::所在班级);
    MainFrame *main = TheMainFrame();
    if (main)
        main->SetStatusText(3, QStringLiteral("  提示：用鼠标双击选择项可查看该班级的详细成绩情况。"));
    QApplication::restoreOverrideCursor();
    // The page is shown only after the wait cursor is restored, and only when a main frame exists.
    if (main)
        main->ShowPage(MainPage::AverageScores);
}

void AverageScoresPage::OnMainAverageScoresDoubleClicked()
{
    const int row = 平均成绩统计列表框->CurrentRow();
    // A negative row means no row is current, so nothing changes.
    if (row < 0)
        return;
    {
        // The sort-key and clear-subject combos keep their items.
        const QSignalBlocker block(m_scores->成绩表班级组合框);
        m_scores->成绩表班级组合框->setCurrentText(m_model->Text(row, AverageColumn::所在班级));
    }
    // With the combo's signals blocked, the header and then the sheet are rebuilt by these two
    // explicit calls, in that order.
    m_scores->BuildScoreSheetHeaderForUser();
    m_scores->LoadScoreSheet();
    if (MainFrame *main = TheMainFrame())
        main->ShowPage(MainPage::Score);
}

void AverageScoresPage::OnMainAverageScoresBackClicked()
{
    if (MainFrame *main = TheMainFrame()) {
        main->SetStatusText(3, QStringLiteral("  提示：用鼠标或方向键移动方格光标，在光标内输入成绩后按回车键。"));
        main->ShowPage(MainPage::Score);
    }
    // Focus returns to the score grid even when there is no main frame to switch pages.
    m_scores->成绩表格->setFocus();
}

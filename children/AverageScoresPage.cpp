#include "AverageScoresPage.h"

#include "ScorePage.h"
#include "ScoreSheet.h"
#include "ScoreSheetGrid.h"
#include "core/AppState.h"
#include "core/MainFrame.h"
#include "widgets/ReportList.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int ListColumns = 13; // hidden 0, class, total, ten subjects
constexpr int FirstSubjectColumn = 3;

} // namespace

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
    auto *heading = static_cast<QHBoxLayout *>(平均成绩外形框->layout());
    heading->setContentsMargins(2, 2, 20, 2);
    heading->setStretch(0, 1);
    heading->addWidget(统计表返回钮);
    pageLayout->addWidget(平均成绩外形框);

    平均成绩统计列表框 = new QTreeWidget(page);
    平均成绩统计列表框->setObjectName(QStringLiteral("平均成绩统计列表框"));
    平均成绩统计列表框->setRootIsDecorated(false);
    平均成绩统计列表框->setUniformRowHeights(true);
    平均成绩统计列表框->setAllColumnsShowFocus(true);
    平均成绩统计列表框->setColumnCount(ListColumns);
    QStringList titles{QString(), QStringLiteral("所在班级"), QStringLiteral("总分")};
    for (int k = 1; k <= ScoreSubjectCount; ++k)
        titles.append(QStringLiteral("科目%1").arg(k));
    平均成绩统计列表框->setHeaderLabels(titles);
    平均成绩统计列表框->setColumnWidth(0, 0);
    平均成绩统计列表框->setColumnHidden(0, true);
    for (int c = 1; c < ListColumns; ++c)
        平均成绩统计列表框->setColumnWidth(c, c == 1 ? 110 : 80);
    平均成绩统计列表框->header()->setSectionsClickable(true);
    pageLayout->addWidget(平均成绩统计列表框, 1);

    connect(统计表返回钮, &QPushButton::clicked, this, [this] { OnMainAverageScoresBackClicked(); });
    connect(平均成绩统计列表框->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnMainAverageScoresColumnClicked(column); });
    connect(平均成绩统计列表框, &QTreeWidget::itemDoubleClicked, this, [this] { OnMainAverageScoresDoubleClicked(); });
}

void AverageScoresPage::OnMainAverageScoresClicked()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTreeWidgetItem *header = 平均成绩统计列表框->headerItem();
    for (int k = 1; k <= ScoreSubjectCount; ++k) {
        const int column = k + 2;
        SetHeaderImage(平均成绩统计列表框, column, -1);
        header->setText(column, m_scores->成绩源.GetCellText(1, column));
    }
    SetHeaderImage(平均成绩统计列表框, 2, -1);
    AppState &state = State();
    state.SortDirection = 1;
    state.SortColumn = 1;

    const int exam = m_scores->考试时间组合框->currentIndex() == FinalExam ? FinalExam : MidTermExam;
    MainFrame *main = TheMainFrame();
    成绩统计表标题标签->setText(State().SchoolName + ScoreExamWord(exam) + QStringLiteral("考试各班级各科平均成绩表"));

    QStringList classes;
    for (int i = 0; i < m_scores->成绩表班级组合框->count(); ++i)
        classes.append(m_scores->成绩表班级组合框->itemText(i));
    QVector<ClassAverageRow> rows;
    (void)ReadClassAverages(classes, exam, rows); // a failed query (logged) lists no class
    {
        const QSignalBlocker block(平均成绩统计列表框);
        平均成绩统计列表框->clear();
        QList<QTreeWidgetItem *> items;
        items.reserve(rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            const ClassAverageRow &row = rows.at(i);
            auto *item = new QTreeWidgetItem;
            item->setData(0, Qt::UserRole, i); // the class's index in the class combo
            item->setText(1, row.className);
            item->setText(2, QString::number(row.total));
            for (int k = 0; k < ScoreSubjectCount; ++k)
                if (row.averages[k] != 0)
                    item->setText(FirstSubjectColumn + k, QString::number(row.averages[k]));
            items.append(item);
        }
        平均成绩统计列表框->addTopLevelItems(items);
    }
    if (main) {
        main->SetStatusText(3, QStringLiteral("  提示：用鼠标双击选择项可查看该班级的详细成绩情况。"));
    }
    QApplication::restoreOverrideCursor();
    if (main)
        main->ShowPage(MainPage::AverageScores);
}

void AverageScoresPage::OnMainAverageScoresColumnClicked(int column)
{
    OnReportListHeaderClicked(平均成绩统计列表框, column, column == 1 ? SortKind::Text : SortKind::Number);
}

void AverageScoresPage::OnMainAverageScoresDoubleClicked()
{
    QTreeWidgetItem *item = 平均成绩统计列表框->currentItem();
    if (!item)
        return;
    {
        // The sort-key and clear-subject combos keep their items.
        const QSignalBlocker block(m_scores->成绩表班级组合框);
        m_scores->成绩表班级组合框->setCurrentText(item->text(1));
    }
    m_scores->BuildScoreSheetHeader();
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
    m_scores->成绩表格->setFocus();
}

#include "ChildRosterPage.h"

#include "ChildPages.h"
#include "ChildRecords.h"
#include "ChildViewPage.h"
#include "core/AppState.h"
#include "core/DataRefresh.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/Gbk.h"
#include "platform/ui/GbkInput.h"
#include "platform/ui/MessageBox.h"
#include "widgets/ClassCombo.h"
#include "widgets/ListFill.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

const int RosterWidths[] = {0, 72, 62, 50, 70, 110, 90, 103, 103, 100};

} // namespace

void ResetRosterSortMarks(QTreeWidget *list)
{
    for (int column = 1; column <= 9; ++column)
        SetHeaderImage(list, column, -1);
    SetHeaderImage(list, 2, 0);
    AppState &state = State();
    state.SortDirection = 1;
    state.SortColumn = 2;
}

GenderCounts FillRosterList(QTreeWidget *list, const RosterRows &rows)
{
    ResetRosterSortMarks(list);
    GenderCounts counts;
    ListFill fill(list, rows.rows.size());
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.rows.size());
    const QString hidden = QStringLiteral("0");
    for (const RosterRow &row : rows.rows) {
        // All ten texts at once: one list of values per row, where a text
        // set column by column searched and grew it ten times.
        QStringList texts;
        texts.reserve(10);
        texts.append(hidden);
        for (const QString &cell : row.cells)
            texts.append(cell);
        auto *item = new QTreeWidgetItem(texts);
        ++(row.male ? counts.male : counts.female);
        items.append(item);
        fill.Step();
    }
    list->addTopLevelItems(items);
    if (!items.isEmpty())
        list->setCurrentItem(items.first());
    return counts;
}

void ShowRosterSearchResult(QLineEdit *box, int rows, const GenderCounts &counts, const QString &where)
{
    if (rows > 0)
        ShowMessage(QStringLiteral("\r\n\r\n  搜索结果：%1搜索到%2个符合条件的学生资料 其中男生%3人 女生%4人  ")
                        .arg(where)
                        .arg(rows)
                        .arg(counts.male)
                        .arg(counts.female));
    else
        ShowMessage(QStringLiteral("未找到符合条件的资料！"));
    box->setFocus();
    box->selectAll();
}

SortKind RosterColumnSortKind(int column)
{
    switch (column) {
    case 1:
    case 9: return SortKind::Number;
    case 7:
    case 8: return SortKind::Date;
    default: return SortKind::Text;
    }
}

ChildRosterPage::ChildRosterPage(QWidget *page) : QObject(page), m_page(page)
{
    QVBoxLayout *pageLayout = MakeRosterPageHead(
        page, QStringLiteral("在校生列表外形框1"), QStringLiteral("在校生列表标题标签"), &在校生列表外形框1,
        &在校生列表标题标签, QStringLiteral("在校生列表外形框2"), &在校生列表外形框2);
    auto *bar = new QHBoxLayout(在校生列表外形框2);
    bar->setContentsMargins(6, 2, 6, 2);
    在校生列表班级组合框 = new QComboBox(在校生列表外形框2);
    在校生列表班级组合框->setObjectName(QStringLiteral("在校生列表班级组合框"));
    在校生列表班级组合框->setFixedWidth(112);
    在校生统计标签 = MakePlainLabel(在校生列表外形框2, QStringLiteral("在校生统计标签"));
    搜索在校生底座 = new QWidget(在校生列表外形框2);
    搜索在校生底座->setObjectName(QStringLiteral("搜索在校生底座"));
    auto *search = new QHBoxLayout(搜索在校生底座);
    search->setContentsMargins(0, 0, 0, 0);
    搜索在校生组合框 = new QComboBox(搜索在校生底座);
    搜索在校生组合框->setObjectName(QStringLiteral("搜索在校生组合框"));
    搜索在校生组合框->addItems(RosterSearchFields());
    搜索在校生组合框->setFixedWidth(85);
    搜索在校生编辑框 = new QLineEdit(搜索在校生底座);
    搜索在校生编辑框->setObjectName(QStringLiteral("搜索在校生编辑框"));
    搜索在校生编辑框->setFixedWidth(98);
    LimitGbkInput(搜索在校生编辑框, 0);
    班内搜索 = new QPushButton(QStringLiteral("班内搜索"), 搜索在校生底座);
    班内搜索->setObjectName(QStringLiteral("班内搜索"));
    全校搜索 = new QPushButton(QStringLiteral("全校搜索"), 搜索在校生底座);
    全校搜索->setObjectName(QStringLiteral("全校搜索"));
    search->addWidget(MakePlainLabel(搜索在校生底座, QStringLiteral("标签200"), QStringLiteral("搜索")));
    search->addWidget(搜索在校生组合框);
    search->addWidget(MakePlainLabel(搜索在校生底座, QStringLiteral("标签201"), QStringLiteral("为")));
    search->addWidget(搜索在校生编辑框);
    search->addWidget(班内搜索);
    search->addWidget(全校搜索);
    bar->addWidget(在校生列表班级组合框);
    bar->addWidget(在校生统计标签, 1);
    bar->addWidget(搜索在校生底座);
    pageLayout->addWidget(在校生列表外形框2);

    在校生列表框 = MakeRosterList(page, QStringLiteral("在校生列表框"),
                                  {QStringLiteral("学号"), QStringLiteral("姓名"), QStringLiteral("性别"),
                                   QStringLiteral("民族"), QStringLiteral("所在班级"), QStringLiteral("班内职务"),
                                   QStringLiteral("出生日期"), QStringLiteral("入学日期"), QStringLiteral("联系电话")},
                                  RosterWidths);
    pageLayout->addWidget(在校生列表框, 1);

    connect(在校生列表班级组合框, &QComboBox::activated, this, [this] { OnMainChildRosterClassSelected(); });
    RefreshOnChange(this, {DataKind::Children, DataKind::Classes, DataKind::Renewal},
                    [this](const DataChange &) { RefreshFromStore(); });
    connect(搜索在校生组合框, &QComboBox::activated, this, [this] { OnMainChildSearchFieldSelected(); });
    connect(班内搜索, &QPushButton::clicked, this, [this] { OnMainClassSearchClicked(); });
    connect(全校搜索, &QPushButton::clicked, this, [this] { OnMainWholeSchoolSearchClicked(); });
    connect(在校生列表框->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnMainChildRosterColumnClicked(column); });
    connect(在校生列表框, &QTreeWidget::itemDoubleClicked, this, [this] { OnMainChildRosterDoubleClicked(); });
    connect(在校生列表框, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { OnMainChildRosterRightClicked(pos); });
}

QString ChildRosterPage::SchoolName() const
{
    return State().SchoolName;
}

void ChildRosterPage::OnMainMenuChildRoster()
{
    if (!HasRight(Right::ChildrenData)) {
        ShowMessage(NoRightMessage());
        return;
    }
    if (!LoadClassCombo(在校生列表班级组合框)) {
        ShowMessage(QStringLiteral("目前没有班级数据，请先进行校务设置！"), QStringLiteral("提示"));
        OpenSchoolSettingsCommand();
        return;
    }
    State().ListIsSearchResult = false;
    FillChildRoster(ReadClassRoster(在校生列表班级组合框->currentText()));
    if (MainFrame *main = TheMainFrame()) {
        main->ShowPage(3);
        main->SetStatusText(3, QStringLiteral("    提示： 双击选择项可查看详细资料，右击选择项可弹出操作菜单！"));
        main->EnablePrintAndUncheckSalaryTables();
    }
}

void ChildRosterPage::OnMainChildRosterClassSelected()
{
    在校生列表框->setFocus();
    State().ListIsSearchResult = false;
    FillChildRoster(ReadClassRoster(在校生列表班级组合框->currentText()));
}

void ChildRosterPage::RefreshFromStore()
{
    if (!MainFrameShowsPage({MainPage::ChildRoster}) || State().ListIsSearchResult)
        return; // a page is loaded afresh whenever it is brought up; a search is run again by hand
    const QTreeWidgetItem *current = 在校生列表框->currentItem();
    const QString shown = current ? current->text(1) : QString();
    (void)ReloadClassComboKeepingShown(在校生列表班级组合框);
    FillChildRoster(ReadClassRoster(在校生列表班级组合框->currentText()));
    int row = 0;
    for (int i = 0; i < 在校生列表框->topLevelItemCount(); ++i) {
        if (!shown.isEmpty() && 在校生列表框->topLevelItem(i)->text(1) == shown)
            row = i;
    }
    SelectRowQuietly(在校生列表框, row);
}

void ChildRosterPage::FillChildRoster(const RosterRows &rows)
{
    AppState &state = State();
    在校生列表标题标签->setText(SchoolName() + 在校生列表班级组合框->currentText() + QStringLiteral("学生花名册"));
    m_counts = FillRosterList(在校生列表框, rows);
    MainFrame *main = TheMainFrame();
    if (state.ListIsSearchResult) {
        if (main)
            main->SetStatusText(2, QStringLiteral("    当前状态：搜索学生资料"));
    } else {
        if (main)
            main->SetStatusText(2, QStringLiteral("    当前状态：在校学生列表"));
    }
    if (!rows.ok)
        在校生统计标签->setText(ListReadFailedText());
    else if (!state.ListIsSearchResult) {
        在校生统计标签->setText(QStringLiteral("本班共有%1人 其中男生%2人 女生%3人")
                                    .arg(m_counts.male + m_counts.female)
                                    .arg(m_counts.male)
                                    .arg(m_counts.female));
    }
}

void ChildRosterPage::OnMainChildSearchFieldSelected()
{
    搜索在校生编辑框->setFocus();
    搜索在校生编辑框->selectAll();
}

void ChildRosterPage::Search(bool wholeSchool)
{
    const QString text = 搜索在校生编辑框->text().trimmed();
    if (text.isEmpty()) {
        ShowMessage(QStringLiteral("请输入搜索条件！"));
        搜索在校生编辑框->setFocus();
        return;
    }
    AppState &state = State();
    state.ListIsSearchResult = true;
    const QString className = 在校生列表班级组合框->currentText();
    const RosterRows rows = SearchRoster(搜索在校生组合框->currentIndex(), text, wholeSchool ? QString() : className);
    FillChildRoster(rows);
    在校生列表标题标签->setText(SchoolName() + (wholeSchool ? QString() : className)
                                + QStringLiteral("部分学生花名册"));
    if (!rows.ok)
        return; // no result to tell: the count label says the read failed
    ShowRosterSearchResult(搜索在校生编辑框, 在校生列表框->topLevelItemCount(), m_counts,
                           QStringLiteral("在") + (wholeSchool ? QStringLiteral("全校") : className));
}

void ChildRosterPage::OnMainClassSearchClicked()
{
    Search(false);
}

void ChildRosterPage::OnMainWholeSchoolSearchClicked()
{
    Search(true);
}

void ChildRosterPage::OnMainChildRosterColumnClicked(int column)
{
    if (column < 1 || column > 9)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OnReportListHeaderClicked(在校生列表框, column, RosterColumnSortKind(column));
    QApplication::restoreOverrideCursor();
}

void ChildRosterPage::OnMainChildRosterDoubleClicked()
{
    QTreeWidgetItem *item = 在校生列表框->currentItem();
    class ChildViewPage *view = TheChildViewPage();
    if (!item || !view)
        return;
    view->ShowChildOfClass(item->text(5), item->text(1).toLongLong());
}

void ChildRosterPage::OnMainChildRosterRightClicked(const QPoint &pos)
{
    PopupClassAffairsMenu(在校生列表框->viewport()->mapToGlobal(pos));
}

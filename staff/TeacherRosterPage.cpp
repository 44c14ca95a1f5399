#include "TeacherRosterPage.h"

#include "TeacherPages.h"
#include "TeacherViewPage.h"
#include "core/AppState.h"
#include "core/DataRefresh.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/Gbk.h"
#include "platform/ui/MessageBox.h"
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
#include <QTreeWidget>

namespace {

const int RosterWidths[] = {0, 62, 50, 70, 72, 100, 100, 103, 103, 100};

struct RosterTexts
{
    const char16_t *column8;
    const char16_t *statistics; // %1 all, %2 men, %3 women
    const char16_t *title;
    const char16_t *emptyTitle;
    const char16_t *status;
    const char16_t *searchTitle;
};

RosterTexts TextsOf(TeacherTable table)
{
    switch (table) {
    case TeacherTable::Retired:
        return {u"退休时间",
                u"自本校退休的教员有%1人 其中男%2人 女%3人",
                u"退休教员花名册",
                u"目前本校没有退休教员数据",
                u"    当前状态：退休教员列表",
                u"部分退休教员花名册"};
    case TeacherTable::Transferred:
        return {u"调离时间",
                u"已调离本校的教员有%1人 其中男%2人 女%3人",
                u"调离教员花名册",
                u"目前本校没有调离教员数据",
                u"    当前状态：调离教员列表",
                u"部分调离教员花名册"};
    case TeacherTable::OnDuty: break;
    }
    return {u"调入本校时间",
            u"本校在职教员有%1人 其中男%2人 女%3人",
            u"在职教员花名册",
            u"目前本校没有在职教员数据",
            u"    当前状态：在职教员列表",
            u"部分在职教员花名册"};
}

QString SchoolName()
{
    return State().SchoolName;
}

} // namespace

SortKind TeacherRosterColumnSortKind(int column)
{
    switch (column) {
    case 7:
    case 8: return SortKind::Date;
    case 9: return SortKind::Number;
    default: return SortKind::Text;
    }
}

TeacherRosterPage::TeacherRosterPage(QWidget *page) : QObject(page), m_page(page)
{
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(6, 0, 6, 4);
    pageLayout->setSpacing(1);

    教员列表外形框1 =
        MakeTitleFrame(page, QStringLiteral("教员列表外形框1"), QStringLiteral("教员表标题标签"), &教员表标题标签);
    教员列表外形框1->setFixedHeight(35);
    pageLayout->addWidget(教员列表外形框1);

    教员列表外形框2 = MakeBarFrame(page, QStringLiteral("教员列表外形框2"));
    auto *bar = new QHBoxLayout(教员列表外形框2);
    bar->setContentsMargins(39, 2, 6, 2);
    教员列表统计标签 = MakePlainLabel(教员列表外形框2, QStringLiteral("教员列表统计标签"));
    搜索教员底座 = new QWidget(教员列表外形框2);
    搜索教员底座->setObjectName(QStringLiteral("搜索教员底座"));
    auto *search = new QHBoxLayout(搜索教员底座);
    search->setContentsMargins(0, 0, 0, 0);
    搜索教员组合框 =
        MakeFixedCombo(搜索教员底座, QStringLiteral("搜索教员组合框"), TeacherSearchFields(TeacherTable::OnDuty));
    搜索教员组合框->setFixedWidth(101);
    搜索教员编辑框 = MakeGbkEdit(搜索教员底座, QStringLiteral("搜索教员编辑框"), 0);
    搜索教员编辑框->setFixedWidth(98);
    搜索教员钮 = MakeButton(搜索教员底座, QStringLiteral("搜索教员钮"), QStringLiteral("开始搜索"));
    search->addWidget(MakePlainLabel(搜索教员底座, QStringLiteral("标签61"), QStringLiteral("搜索")));
    search->addWidget(搜索教员组合框);
    search->addWidget(MakePlainLabel(搜索教员底座, QStringLiteral("标签62"), QStringLiteral("为")));
    search->addWidget(搜索教员编辑框);
    search->addWidget(搜索教员钮);
    bar->addWidget(教员列表统计标签, 1);
    bar->addWidget(搜索教员底座);
    pageLayout->addWidget(教员列表外形框2);

    教员列表框 = new QTreeWidget(page);
    教员列表框->setObjectName(QStringLiteral("教员列表框"));
    教员列表框->setRootIsDecorated(false);
    教员列表框->setUniformRowHeights(true);
    教员列表框->setAllColumnsShowFocus(true);
    教员列表框->setColumnCount(10);
    教员列表框->setHeaderLabels({QString(), QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("民族"),
                                 QStringLiteral("学历"), QStringLiteral("职称"), QStringLiteral("职务或岗位"),
                                 QStringLiteral("参加工作时间"), QStringLiteral("调入本校时间"),
                                 QStringLiteral("住宅电话")});
    for (int i = 0; i < 10; ++i)
        教员列表框->setColumnWidth(i, RosterWidths[i]);
    教员列表框->setColumnHidden(0, true);
    教员列表框->header()->setSectionsClickable(true);
    教员列表框->setContextMenuPolicy(Qt::CustomContextMenu);
    pageLayout->addWidget(教员列表框, 1);

    connect(搜索教员钮, &QPushButton::clicked, this, [this] { OnMainTeacherSearchClicked(); });
    RefreshOnChange(this, {DataKind::Teachers}, [this](const DataChange &) { RefreshFromStore(); });
    connect(搜索教员编辑框, &QLineEdit::returnPressed, this, [this] { OnMainTeacherSearchClicked(); });
    connect(教员列表框->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnMainTeacherRosterColumnClicked(column); });
    connect(教员列表框, &QTreeWidget::itemDoubleClicked, this, [this] { OnMainTeacherRosterDoubleClicked(); });
    connect(教员列表框, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { OnMainTeacherRosterRightClicked(pos); });
}

void TeacherRosterPage::FillTeacherRoster(const TeacherRosterRows &rows)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AppState &state = State();
    for (int column = 1; column <= 9; ++column)
        SetHeaderImage(教员列表框, column, -1);
    SetHeaderImage(教员列表框, 1, 0);
    state.SortDirection = 1;
    state.SortColumn = 1;
    m_counts = {};
    {
        ListFill fill(教员列表框, rows.rows.size());
        QList<QTreeWidgetItem *> items;
        items.reserve(rows.rows.size());
        for (const TeacherRosterRow &row : rows.rows) {
            auto *item = new QTreeWidgetItem;
            item->setText(0, QString::number(row.编号));
            for (int i = 0; i < 9; ++i)
                item->setText(i + 1, row.cells[i]);
            ++(row.male ? m_counts.male : m_counts.female);
            items.append(item);
            fill.Step();
        }
        教员列表框->addTopLevelItems(items);
    }
    if (state.ListIsSearchResult) {
        if (MainFrame *main = TheMainFrame())
            main->SetStatusText(2, QStringLiteral("    当前状态：搜索教员资料"));
    }
    教员列表框->setFocus();
    QApplication::restoreOverrideCursor();
}

void TeacherRosterPage::ShowRoster(TeacherTable table)
{
    if (!HasRight(Right::TeacherRecords)) {
        ShowMessage(NoRightMessage());
        return;
    }
    AppState &state = State();
    state.ListIsSearchResult = false;
    state.ListMode = TeacherListMode(table);
    FillRosterOf(table);
    if (MainFrame *main = TheMainFrame()) {
        main->SetStatusText(2, QString::fromUtf16(TextsOf(table).status));
        main->SetStatusText(3, QStringLiteral("    提示： 双击选择项可查看详细资料，右击选择项可弹出操作菜单！"));
        main->EnablePrintAndUncheckSalaryTables();
        main->ShowPage(6);
    }
}

void TeacherRosterPage::RefreshFromStore()
{
    if (!MainFrameShowsPage({MainPage::TeacherRoster}) || State().ListIsSearchResult)
        return; // a page is loaded afresh whenever it is brought up; a search is run again by hand
    const QTreeWidgetItem *current = 教员列表框->currentItem();
    const QString shown = current ? current->text(0) : QString();
    FillRosterOf(TeacherTableForListMode(State().ListMode));
    int row = 0;
    for (int i = 0; i < 教员列表框->topLevelItemCount(); ++i) {
        if (!shown.isEmpty() && 教员列表框->topLevelItem(i)->text(0) == shown)
            row = i;
    }
    SelectRowQuietly(教员列表框, row);
}

void TeacherRosterPage::FillRosterOf(TeacherTable table)
{
    const RosterTexts texts = TextsOf(table);
    教员列表框->headerItem()->setText(8, QString::fromUtf16(texts.column8));
    搜索教员组合框->setItemText(7, TeacherSearchFields(table).at(7));
    const TeacherRosterRows rows = ReadTeacherRoster(table);
    FillTeacherRoster(rows);
    教员列表统计标签->setText(!rows.ok ? ListReadFailedText()
                                       : QString::fromUtf16(texts.statistics)
                                             .arg(m_counts.male + m_counts.female)
                                             .arg(m_counts.male)
                                             .arg(m_counts.female));
    教员表标题标签->setText(rows.ok && 教员列表框->topLevelItemCount() == 0
                                ? QString::fromUtf16(texts.emptyTitle)
                                : SchoolName() + QString::fromUtf16(texts.title));
}

void TeacherRosterPage::OnMainMenuTeacherRoster()
{
    ShowRoster(TeacherTable::OnDuty);
}

void TeacherRosterPage::OnMainMenuRetiredTeacherRoster()
{
    ShowRoster(TeacherTable::Retired);
}

void TeacherRosterPage::OnMainMenuTransferredTeacherRoster()
{
    ShowRoster(TeacherTable::Transferred);
}

void TeacherRosterPage::OnMainTeacherSearchClicked()
{
    const QString text = 搜索教员编辑框->text().trimmed();
    if (text.isEmpty()) {
        ShowMessage(QStringLiteral("请输入搜索条件！"));
        搜索教员编辑框->setFocus();
        return;
    }
    AppState &state = State();
    state.ListIsSearchResult = true;
    const TeacherTable table = TeacherTableForListMode(state.ListMode);
    const TeacherRosterRows rows = SearchTeacherRoster(table, 搜索教员组合框->currentIndex(), text);
    教员表标题标签->setText(SchoolName() + QString::fromUtf16(TextsOf(table).searchTitle));
    FillTeacherRoster(rows);
    if (!rows.ok) {
        // No result to tell: the count label says the read failed.
        教员列表统计标签->setText(ListReadFailedText());
        return;
    }
    const int n = 教员列表框->topLevelItemCount();
    if (n > 0)
        ShowMessage(QStringLiteral("\r\n\r\n  搜索结果：在全校搜索到%1个符合条件的教员资料 其中男%2人 女%3人  ")
                        .arg(n)
                        .arg(m_counts.male)
                        .arg(m_counts.female));
    else
        ShowMessage(QStringLiteral("未找到符合条件的资料！"));
    搜索教员编辑框->setFocus();
    搜索教员编辑框->selectAll();
}

void TeacherRosterPage::OnMainTeacherRosterColumnClicked(int column)
{
    if (column < 1 || column > 9)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OnReportListHeaderClicked(教员列表框, column, TeacherRosterColumnSortKind(column));
    QApplication::restoreOverrideCursor();
}

void TeacherRosterPage::OnMainTeacherRosterDoubleClicked()
{
    QTreeWidgetItem *item = 教员列表框->currentItem();
    TeacherViewPage *view = TheTeacherViewPage();
    if (!item || !view)
        return;
    view->ShowTeacherOfTable(TeacherTableForListMode(State().ListMode), item->text(0).toLongLong());
}

void TeacherRosterPage::OnMainTeacherRosterRightClicked(const QPoint &pos)
{
    PopupTeacherMenu(教员列表框->viewport()->mapToGlobal(pos));
}

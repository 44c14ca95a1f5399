/*
 * Builds and runs the roster page: a title band, a bar with the gender counts and a one-field
 * search, and a sortable list of teacher rows keyed by 编号. Every fill goes through Show, which
 * stores the query in m_query, reads its rows through Read and recounts the genders;
 * ShowCountsAndTitle then writes the labels from m_query and m_counts. The menu entries fill a
 * whole table through ShowRoster, the search button or Enter fills the table of the shared list
 * mode with a search query, and a teachers-changed notice reruns the stored query through
 * RefreshFromStore. Double-click opens the teacher on the view page; right-click pops the shared
 * teacher menu.
 */
#include "TeacherRosterPage.h"

#include "TeacherPages.h"
#include "TeacherViewPage.h"
#include "core/AppState.h"
#include "core/DataRefresh.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/Gbk.h"
#include "platform/ui/MessageBox.h"
#include "widgets/ListView.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Per-table texts of the roster; column8 is the caption of the TeacherColumn::调入或离校时间 column, and
// statistics takes its three numbers in the order all, men, women.
struct RosterTexts
{
    const char16_t *column8;
    const char16_t *statistics; // %1 all, %2 men, %3 women
    const char16_t *title;
    const char16_t *emptyTitle;
    const char16_t *status;
    const char16_t *searchTitle;
};

// Retired and transferred return their own texts; OnDuty breaks out to the final return, which
// also serves any value outside the enum.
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
    // The combo starts with the on-duty fields; Show rewrites item 7 whenever the shown table
    // changes.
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

    // Rows are keyed by the 编号 column, which CurrentNumber reads back through CurrentKey.
    m_model = new RecordListModel(TeacherRosterColumns(), QStringLiteral("编号"), this);
    教员列表框 = new ListView(page, QStringLiteral("教员列表框"), m_model);
    pageLayout->addWidget(教员列表框, 1);

    connect(搜索教员钮, &QPushButton::clicked, this, [this] { OnMainTeacherSearchClicked(); });
    // Each teachers-changed notice reaches RefreshFromStore, which ignores it until the first
    // fill.
    RefreshOnChange(this, {DataKind::Teachers}, [this](const DataChanges &changes) { RefreshFromStore(changes); });
    connect(搜索教员编辑框, &QLineEdit::returnPressed, this, [this] { OnMainTeacherSearchClicked(); });
    connect(教员列表框, &QTreeView::doubleClicked, this, [this] { OnMainTeacherRosterDoubleClicked(); });
    connect(教员列表框, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { OnMainTeacherRosterRightClicked(pos); });
}

// A negative field means the whole table; a field of 0 or more is an index into
// TeacherSearchFields(query.table), passed on with the search text.
ListRows TeacherRosterPage::Read(const Query &query, const QVector<qint64> &only) const
{
    return query.field >= 0 ? SearchTeacherRoster(query.table, query.field, query.text, only)
                            : ReadTeacherRoster(query.table, only);
}

// Stores the query so a later refresh reruns the same table or search, and sets the shared
// ListIsSearchResult flag from it. The column caption and combo item 7 follow the table, then the
// rows are read, counted, sorted by 姓名 and the first one chosen; the labels are left to the
// caller.
void TeacherRosterPage::Show(const Query &query)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    State().ListIsSearchResult = query.field >= 0;
    m_query = query;
    m_model->SetCaption(TeacherColumn::调入或离校时间, QString::fromUtf16(TextsOf(query.table).column8));
    搜索教员组合框->setItemText(7, TeacherSearchFields(query.table).at(7));
    m_model->Reset(Read(query));
    m_counts = CountGenders(*m_model);
    教员列表框->ResetSort(TeacherColumn::姓名);
    教员列表框->SelectFirstRow();
    教员列表框->setFocus();
    QApplication::restoreOverrideCursor();
}

// Does nothing before the first fill. A failed read shows the failure text instead of counts; a
// search keeps the count line of the roster it was run from.
void TeacherRosterPage::ShowCountsAndTitle()
{
    if (!m_query)
        return;
    const RosterTexts texts = TextsOf(m_query->table);
    if (!m_model->ReadOk()) {
        // No count and no "no data" made up from a read that failed.
        教员列表统计标签->setText(ListReadFailedText());
        if (m_query->field < 0)
            教员表标题标签->setText(SchoolName() + QString::fromUtf16(texts.title));
        return;
    }
    if (m_query->field >= 0)
        return; // a search result keeps the lines of its roster
    // With 12 men and 9 women the line reads 21, 12 and 9 in that order.
    教员列表统计标签->setText(QString::fromUtf16(texts.statistics)
                                  .arg(m_counts.male + m_counts.female)
                                  .arg(m_counts.male)
                                  .arg(m_counts.female));
    // An empty roster shows the empty-table text without the school name.
    教员表标题标签->setText(m_model->rowCount() == 0 ? QString::fromUtf16(texts.emptyTitle)
                                                     : SchoolName() + QString::fromUtf16(texts.title));
}

std::optional<qint64> TeacherRosterPage::CurrentNumber() const
{
    return 教员列表框->CurrentKey();
}

QString TeacherRosterPage::CurrentName() const
{
    return 教员列表框->CurrentText(TeacherColumn::姓名);
}

// Without the right nothing on the page or in the list mode changes. ListMode is set first because
// the search handler and the view page take the table from it; Show fills the rows,
// ShowCountsAndTitle then writes the labels Show leaves.
void TeacherRosterPage::ShowRoster(TeacherTable table)
{
    if (!HasRight(Right::TeacherRecords)) {
        ShowMessage(NoRightMessage());
        return;
    }
    State().ListMode = TeacherListMode(table);
    Show({table, -1, QString()});
    ShowCountsAndTitle();
    if (MainFrame *main = TheMainFrame()) {
        main->SetStatusText(2, QString::fromUtf16(TextsOf(table).status));
        main->SetStatusText(3, QStringLiteral("    提示： 双击选择项可查看详细资料，右击选择项可弹出操作菜单！"));
        main->EnablePrintAndUncheckSalaryTables();
        main->ShowPage(MainPage::TeacherRoster);
    }
}

// FollowChangedRecords returns false when the notice cannot be narrowed to a set of numbers; the
// whole query is then read and followed. Counts and labels are rewritten afterwards in either
// case.
void TeacherRosterPage::RefreshFromStore(const DataChanges &changes)
{
    if (!m_query)
        return; // nothing shown yet: the first fill reads afresh
    // The teachers a notice names are read alone; a change that may touch
    // any teacher reads the whole list.
    if (!FollowChangedRecords(教员列表框, changes, {DataKind::Teachers},
                              [this](const QVector<qint64> &numbers) { return Read(*m_query, numbers); }))
        教员列表框->Follow(Read(*m_query));
    m_counts = CountGenders(*m_model);
    ShowCountsAndTitle();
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

// Text that is empty after trimming is refused before any read.
void TeacherRosterPage::OnMainTeacherSearchClicked()
{
    const QString text = 搜索教员编辑框->text().trimmed();
    if (text.isEmpty()) {
        ShowMessage(QStringLiteral("请输入搜索条件！"));
        搜索教员编辑框->setFocus();
        return;
    }
    // The table comes from the shared list mode, which the view page also sets, not from m_query.
    const TeacherTable table = TeacherTableForListMode(State().ListMode);
    Show({table, 搜索教员组合框->currentIndex(), text});
    // The search title replaces the roster title; ShowCountsAndTitle leaves it in place for a
    // search.
    教员表标题标签->setText(SchoolName() + QString::fromUtf16(TextsOf(table).searchTitle));
    if (MainFrame *main = TheMainFrame())
        main->SetStatusText(2, QStringLiteral("    当前状态：搜索教员资料"));
    // On a failed read the count label is rewritten with the failure text and no result message is
    // shown.
    if (!m_model->ReadOk()) {
        ShowCountsAndTitle(); // no result to tell: the count label says the read failed
        return;
    }
    const int n = m_model->rowCount();
    // The message counts from the rows shown, e.g. 5 rows with 3 men and 2 women.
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

// Nothing happens without a chosen row, the view page or a first fill; the view page is given the
// roster's table so it opens the same teacher's row.
void TeacherRosterPage::OnMainTeacherRosterDoubleClicked()
{
    const std::optional<qint64> number = CurrentNumber();
    TeacherViewPage *view = TheTeacherViewPage();
    if (!number || !view || !m_query)
        return;
    view->ShowTeacherOfTable(m_query->table, *number);
}

// `pos` is in the list viewport's coordinates and is mapped to screen coordinates for the popup.
void TeacherRosterPage::OnMainTeacherRosterRightClicked(const QPoint &pos)
{
    PopupTeacherMenu(教员列表框->viewport()->mapToGlobal(pos));
}

/*
 * Builds and drives page 2 of the main window, which lists either the graduates of one graduation
 * date or every child who left for another reason. Each fill goes through Show, which stores the
 * query, reloads the model from ReadHistoryRoster and recounts the genders; SetStatistics then
 * writes those counts into the label of the query's table. The two menu commands, the date combo
 * and the two search buttons each build a query and set the title and the status text. A change to
 * former children reruns the stored query through RefreshFromStore. A double-click hands the
 * chosen child, by its number, to the view page and switches to it.
 */
#include "GraduateLeaverRosterPage.h"

#include "ChildPages.h"
#include "ChildRecords.h"
#include "ChildRosterPage.h"
#include "ChildViewPage.h"
#include "core/AppState.h"
#include "core/DataRefresh.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/Gbk.h"
#include "platform/ui/GbkInput.h"
#include "platform/ui/MessageBox.h"
#include "widgets/ListView.h"
#include "widgets/NameList.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The list-mode strings compared with State().ListMode; the search button and the double-click use
// them to choose between the graduates' and the leavers' table.
const QString Graduates = ChildListMode(ChildTable::Graduated);
const QString Leavers = ChildListMode(ChildTable::Left);
const QString NoLeaversMessage = QStringLiteral("目前本校没有因转学、退学等原因离校的学生数据！");
const QString GraduateListStatus = QStringLiteral("    当前状态：毕业学生列表");

// Example: Counts(12, 10) gives "22人 其中男生12人 女生10人".
QString Counts(int male, int female)
{
    return QStringLiteral("%1人 其中男生%2人 女生%3人").arg(male + female).arg(male).arg(female);
}

void SetStatus(int part, const QString &text)
{
    // Without a main window the status text is simply not written.
    if (MainFrame *main = TheMainFrame())
        main->SetStatusText(part, text);
}

void SwitchToPage(int page)
{
    if (MainFrame *main = TheMainFrame()) {
        // Printing is enabled and the salary tables unchecked before the page is brought to the
        // front.
        main->EnablePrintAndUncheckSalaryTables();
        main->ShowPage(page);
    }
}

// Chooses the child `number` in the name list of page 1, or its first child.
void SelectChildByNumber(class ChildViewPage *view, qint64 number)
{
    // SelectChild gives false when the number is not in the loaded name list; the first name is
    // chosen then instead.
    if (!view->SelectChild(number))
        view->SelectFirstName();
}

// Fills a combo with the graduation dates without running its handler,
// newest first (each row goes before the items already there) or in table
// order; false when the dates could not be read.
bool FillGraduationDates(QComboBox *combo, bool newestFirst)
{
    bool ok = false;
    QStringList dates = ReadGraduationDates(&ok);
    // A failed read leaves the combo untouched and reports false, so callers can tell a read
    // failure apart from an empty table.
    if (!ok)
        return false;
    if (newestFirst)
        std::reverse(dates.begin(), dates.end());
    // Blocks the combo's signals so clearing, filling and choosing the first date run no handler.
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(dates);
    // Index -1 leaves an empty combo with no current item; otherwise the first row is chosen,
    // which is the newest when the list was reversed.
    combo->setCurrentIndex(dates.isEmpty() ? -1 : 0);
    return true;
}

} // namespace

GraduateLeaverRosterPage::GraduateLeaverRosterPage(QWidget *page) : QObject(page), m_page(page)
{
    QVBoxLayout *pageLayout = MakeRosterPageHead(
        page, QStringLiteral("离校生列表外形框1"), QStringLiteral("离校生列表标题标签"), &离校生列表外形框1,
        &离校生列表标题标签, QStringLiteral("离校生列表外形框2"), &离校生列表外形框2);
    // The bar's grid: the date combo in column 0, the graduates' count in column 1, the search
    // controls in column 2.
    auto *bar = new QGridLayout(离校生列表外形框2);
    bar->setContentsMargins(6, 2, 6, 2);
    毕业日期组合框 = new QComboBox(离校生列表外形框2);
    毕业日期组合框->setObjectName(QStringLiteral("毕业日期组合框"));
    毕业日期组合框->setFixedWidth(130);
    毕业统计标签 = MakePlainLabel(离校生列表外形框2, QStringLiteral("毕业统计标签"));
    // The leavers' statistics cover the date combo and the graduates' label.
    离校统计标签 = MakePlainLabel(离校生列表外形框2, QStringLiteral("离校统计标签"));
    // Filling its background lets the leavers' label hide the date combo and the graduates' count
    // that share its cells once it is shown and raised.
    离校统计标签->setAutoFillBackground(true);
    离校统计标签->hide();
    搜索离校底座 = new QWidget(离校生列表外形框2);
    搜索离校底座->setObjectName(QStringLiteral("搜索离校底座"));
    auto *search = new QHBoxLayout(搜索离校底座);
    search->setContentsMargins(0, 0, 0, 0);
    搜索离校生组合框 = new QComboBox(搜索离校底座);
    搜索离校生组合框->setObjectName(QStringLiteral("搜索离校生组合框"));
    搜索离校生组合框->addItems(HistorySearchFields());
    搜索离校生组合框->setFixedWidth(85);
    搜索离校生编辑框 = new QLineEdit(搜索离校底座);
    搜索离校生编辑框->setObjectName(QStringLiteral("搜索离校生编辑框"));
    搜索离校生编辑框->setFixedWidth(98);
    LimitGbkInput(搜索离校生编辑框, 0);
    搜索离校 = new QPushButton(QStringLiteral("本届搜索"), 搜索离校底座);
    搜索离校->setObjectName(QStringLiteral("搜索离校"));
    历届搜索 = new QPushButton(QStringLiteral("历届搜索"), 搜索离校底座);
    历届搜索->setObjectName(QStringLiteral("历届搜索"));
    search->addWidget(MakePlainLabel(搜索离校底座, QStringLiteral("标签300"), QStringLiteral("搜索")));
    search->addWidget(搜索离校生组合框);
    search->addWidget(MakePlainLabel(搜索离校底座, QStringLiteral("标签301"), QStringLiteral("为")));
    search->addWidget(搜索离校生编辑框);
    search->addWidget(搜索离校);
    search->addWidget(历届搜索);
    bar->addWidget(毕业日期组合框, 0, 0);
    bar->addWidget(毕业统计标签, 0, 1);
    // Spans columns 0 and 1 of row 0, over the date combo and the graduates' count.
    bar->addWidget(离校统计标签, 0, 0, 1, 2);
    bar->addWidget(搜索离校底座, 0, 2);
    // Only the count column stretches, so the search controls stay at the right edge.
    bar->setColumnStretch(1, 1);
    pageLayout->addWidget(离校生列表外形框2);

    // The model is keyed by the 学号 column; Key(row) later gives the child's number.
    m_model = new RecordListModel(HistoryColumns(), QStringLiteral("学号"), this);
    毕业离校列表框 = new ListView(page, QStringLiteral("毕业离校列表框"), m_model);
    pageLayout->addWidget(毕业离校列表框, 1);

    // activated fires only on a choice by the user, never on setCurrentIndex, so the programmatic
    // refills below start no reload.
    connect(毕业日期组合框, &QComboBox::activated, this, [this] { OnMainGraduationYearSelected(); });
    // Registers RefreshFromStore for changes to former children only.
    RefreshOnChange(this, {DataKind::FormerChildren},
                    [this](const DataChanges &changes) { RefreshFromStore(changes); });
    connect(搜索离校生组合框, &QComboBox::activated, this, [this] { OnMainGraduateLeaverSearchFieldSelected(); });
    connect(搜索离校, &QPushButton::clicked, this, [this] { OnMainGraduateLeaverSearchClicked(); });
    connect(历届搜索, &QPushButton::clicked, this, [this] { OnMainAllGraduatesSearchClicked(); });
    connect(毕业离校列表框, &QTreeView::doubleClicked, this, [this] { OnMainGraduateLeaverRosterDoubleClicked(); });
    connect(毕业离校列表框, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { OnMainGraduateLeaverRosterRightClicked(pos); });
}

QString GraduateLeaverRosterPage::SchoolName() const
{
    return State().SchoolName;
}

void GraduateLeaverRosterPage::Show(const Query &query)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Any query with a search column marks the list as a search result.
    State().ListIsSearchResult = query.field >= 0;
    // The query is stored before the read so that RefreshFromStore and SetStatistics work on
    // exactly what was asked for.
    m_query = query;
    m_model->Reset(ReadHistoryRoster(query.table, query.date, query.field, query.text));
    // Each fill starts sorted by name with the first row chosen.
    毕业离校列表框->ResetSort(HistoryColumn::姓名);
    毕业离校列表框->SelectFirstRow();
    // The gender counts are taken from the rows just read; SetStatistics and the search result
    // report both use them.
    m_counts = CountGenders(*m_model);
    QApplication::restoreOverrideCursor();
}

void GraduateLeaverRosterPage::ShowGraduatesOfShownDate()
{
    // The title names the school and the year taken from the date shown in the combo.
    离校生列表标题标签->setText(SchoolName() + GraduationYearPart(毕业日期组合框->currentText())
                                + QStringLiteral("毕业学生花名册"));
    // Field -1 means no search: every graduate of the shown date.
    Show({ChildTable::Graduated, 毕业日期组合框->currentText(), -1, QString()});
    SetStatistics();
    SetStatus(2, GraduateListStatus);
}

void GraduateLeaverRosterPage::SetStatistics()
{
    if (!m_query)
        return;
    // A read failure is reported in the label of the query's own table, so the leavers' label
    // shows it only while it covers the bar.
    QLabel *label = m_query->table == ChildTable::Left ? 离校统计标签 : 毕业统计标签;
    if (!m_model->ReadOk()) {
        label->setText(ListReadFailedText());
        return;
    }
    // A search keeps the count of the list it was run on.
    if (m_query->field >= 0)
        return; // a search result keeps the statistics of its list
    if (m_query->table == ChildTable::Left)
        离校统计标签->setText(QStringLiteral("本校因转学、退学等原因离校的共有")
                              + Counts(m_counts.male, m_counts.female));
    else
        毕业统计标签->setText(QStringLiteral("本年度毕业生") + Counts(m_counts.male, m_counts.female));
}

void GraduateLeaverRosterPage::RefreshFromStore(const DataChanges &changes)
{
    if (!m_query)
        return; // nothing shown yet: the first fill reads afresh
    // Only the graduates' view shows the date combo, so only it refills the dates.
    if (m_query->table == ChildTable::Graduated) {
        // The dates follow the data; the date shown stays while it exists.
        const QString shown = 毕业日期组合框->currentText();
        if (FillGraduationDates(毕业日期组合框, true)) {
            const QSignalBlocker block(毕业日期组合框);
            // When the shown date no longer exists, findText gives -1 and the combo shows no date,
            // while the rows still follow the date stored in the query.
            毕业日期组合框->setCurrentIndex(毕业日期组合框->findText(shown));
        }
    }
    // Reads the stored query again, restricted to the children in `numbers`; an empty list reads
    // every row of the query.
    const auto read = [this](const QVector<qint64> &numbers) {
        return ReadHistoryRoster(m_query->table, m_query->date, m_query->field, m_query->text, numbers);
    };
    // FollowChangedRecords tries to reread only the changed children; when it cannot, the whole
    // query is read again and followed.
    if (!FollowChangedRecords(毕业离校列表框, changes, {DataKind::FormerChildren}, read))
        毕业离校列表框->Follow(read({}));
    // Recounts after either path, since rows may have been added, removed or changed in gender.
    m_counts = CountGenders(*m_model);
    SetStatistics();
}

std::optional<RosterChoice> GraduateLeaverRosterPage::CurrentChild() const
{
    const int row = 毕业离校列表框->CurrentRow();
    // CurrentRow gives a negative row when no row is chosen.
    if (row < 0)
        return std::nullopt;
    // The number comes from the model's key, the name and the class from the shown columns.
    return RosterChoice{m_model->Key(row), 毕业离校列表框->CurrentText(HistoryColumn::姓名),
                        毕业离校列表框->CurrentText(HistoryColumn::所在班级)};
}

void GraduateLeaverRosterPage::OnMainMenuGraduateRoster()
{
    if (!HasRight(Right::ChildrenData)) {
        ShowMessage(NoRightMessage());
        return;
    }
    // A failed read and an empty date table get different messages; the page is not switched in
    // either case.
    if (!FillGraduationDates(毕业日期组合框, true)) {
        ShowMessage(QStringLiteral("目前没有毕业生数据！"));
        return;
    }
    if (毕业日期组合框->count() == 0) {
        ShowMessage(QStringLiteral("没有毕业生数据！"));
        return;
    }
    AppState &state = State();
    state.ListIsSearchResult = false;
    // Searching all graduation years is offered only in the graduates' view; there the search
    // button searches the shown date only.
    历届搜索->show();
    搜索离校->setText(QStringLiteral("本届搜索"));
    SwitchToPage(MainPage::GraduateLeaverRoster);
    // Uncovers the date combo and the graduates' count, which the leavers' label may have been
    // hiding.
    离校统计标签->hide();
    // Set before the fill, because the search button reads the list mode to choose the table.
    state.ListMode = Graduates;
    ShowGraduatesOfShownDate();
}

void GraduateLeaverRosterPage::OnMainMenuLeaverRoster()
{
    if (!HasRight(Right::ChildrenData)) {
        ShowMessage(NoRightMessage());
        return;
    }
    AppState &state = State();
    // Kept so that an empty leavers' table leaves the list mode as it was.
    const QString previousMode = state.ListMode;
    state.ListMode = Leavers;
    历届搜索->hide();
    搜索离校->setText(QStringLiteral("开始搜索"));
    Show({ChildTable::Left, QString(), -1, QString()});
    // Only a successful read with no rows is refused; a failed read still shows the page, with the
    // failure in the count label.
    if (m_model->rowCount() == 0 && m_model->ReadOk()) {
        state.ListMode = previousMode;
        ShowMessage(NoLeaversMessage);
        return;
    }
    SetStatistics();
    // Shown and raised so that it covers the graduates' controls in the same grid cells.
    离校统计标签->show();
    离校统计标签->raise();
    离校生列表标题标签->setText(SchoolName() + QStringLiteral("因转学、退学等原因离校的学生花名册"));
    SetStatus(2, QStringLiteral("    当前状态：转退学生列表"));
    SwitchToPage(MainPage::GraduateLeaverRoster);
}

void GraduateLeaverRosterPage::OnMainGraduationYearSelected()
{
    // Focus moves to the list so the keys work on the new rows right away.
    毕业离校列表框->setFocus();
    ShowGraduatesOfShownDate();
}

QString GraduateLeaverRosterPage::SearchText()
{
    const QString text = 搜索离校生编辑框->text().trimmed();
    // The caller tests for the empty result and stops; the message and the focus have been handled
    // here.
    if (text.isEmpty()) {
        ShowMessage(QStringLiteral("请输入搜索条件！"));
        搜索离校生编辑框->setFocus();
    }
    return text;
}

void GraduateLeaverRosterPage::ShowSearchResult(const QString &where)
{
    if (!m_model->ReadOk()) {
        SetStatistics(); // no result to tell: the count label says the read failed
        return;
    }
    // Reports the rows found and their gender counts; `where` names the set searched, empty for
    // the leavers.
    ShowRosterSearchResult(搜索离校生编辑框, m_model->rowCount(), m_counts, where);
}

void GraduateLeaverRosterPage::OnMainGraduateLeaverSearchClicked()
{
    const QString text = SearchText();
    if (text.isEmpty())
        return;
    // The field index is the combo's index, in the order of HistorySearchFields.
    const int field = 搜索离校生组合框->currentIndex();
    // The list mode, not the table shown, decides: the graduates' search is limited to the date in
    // the combo.
    if (State().ListMode == Graduates) {
        const QString date = 毕业日期组合框->currentText();
        const QString year = GraduationYearPart(date);
        Show({ChildTable::Graduated, date, field, text});
        离校生列表标题标签->setText(SchoolName() + year + QStringLiteral("毕业的部分学生花名册"));
        ShowSearchResult(QStringLiteral("在") + year + QStringLiteral("毕业生中"));
    } else {
        Show({ChildTable::Left, QString(), field, text});
        离校生列表标题标签->setText(SchoolName() + QStringLiteral("部分转退学生花名册"));
        ShowSearchResult(QString());
    }
}

void GraduateLeaverRosterPage::OnMainAllGraduatesSearchClicked()
{
    const QString text = SearchText();
    if (text.isEmpty())
        return;
    // An empty date searches the graduates of every graduation date.
    Show({ChildTable::Graduated, QString(), 搜索离校生组合框->currentIndex(), text});
    离校生列表标题标签->setText(SchoolName() + QStringLiteral("部分毕业生花名册"));
    ShowSearchResult(QStringLiteral("在历届毕业生中"));
}

void GraduateLeaverRosterPage::OnMainGraduateLeaverSearchFieldSelected()
{
    搜索离校生编辑框->setFocus();
    // Selecting the text lets new typing replace the previous search.
    搜索离校生编辑框->selectAll();
}

void GraduateLeaverRosterPage::OnMainGraduateLeaverRosterDoubleClicked()
{
    const int row = 毕业离校列表框->CurrentRow();
    class ChildViewPage *view = TheChildViewPage();
    // Needs a chosen row, the view page and a shown query.
    if (row < 0 || !view || !m_query)
        return;
    // The table comes from the stored query, not from the list mode, since page 1 may have changed
    // the mode; the mode is then set so page 1 loads the same table.
    const QString mode = m_query->table == ChildTable::Left ? Leavers : Graduates;
    State().ListMode = mode;
    // The child is found by its number: two children may share a name.
    const qint64 number = m_model->Key(row);
    if (mode == Leavers) {
        view->LoadChildNameList();
        SelectChildByNumber(view, number);
        view->ShowChildDetails();
        SetStatus(2, QStringLiteral("    当前状态：查看离校学生资料"));
        SetStatus(3, QStringLiteral("    提示： 右击姓名列表可弹出操作菜单，双击照片查看可放大的照片。"));
    } else if (mode == Graduates) {
        // The view page's combo gets the dates in table order; if the dates cannot be read nothing
        // opens.
        if (!FillGraduationDates(view->查看班级名组合框, false))
            return;
        {
            const QSignalBlocker block(view->查看班级名组合框);
            // Chooses the child's own graduation date by the 离校时间 column, with signals blocked so
            // the name list loads once, below.
            view->查看班级名组合框->setCurrentIndex(
                view->查看班级名组合框->findText(m_model->Text(row, HistoryColumn::离校时间)));
        }
        view->查看班级名组合框->show();
        view->LoadChildNameList();
        SelectChildByNumber(view, number);
        view->ShowChildDetails();
        SetStatus(2, QStringLiteral("    当前状态：查看毕业学生资料"));
        SetStatus(3, QStringLiteral("    提示： 双击照片查看可放大的照片。毕业学生的资料不能被修改。"));
    } else {
        return;
    }
    SwitchToPage(MainPage::ChildView);
}

void GraduateLeaverRosterPage::OnMainGraduateLeaverRosterRightClicked(const QPoint &pos)
{
    // The context-menu position is relative to the list's viewport, so it is mapped from there to
    // screen coordinates.
    PopupGraduateLeaverMenu(毕业离校列表框->viewport()->mapToGlobal(pos));
}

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
#include "widgets/ListFill.h"
#include "widgets/ReportList.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

const QString Graduates = QStringLiteral("毕业学生");
const QString Leavers = QStringLiteral("离校学生");
const QString NoLeaversMessage = QStringLiteral("目前本校没有因转学、退学等原因离校的学生数据！");
const QString GraduateListStatus = QStringLiteral("    当前状态：毕业学生列表");
const int RosterWidths[] = {0, 72, 62, 50, 70, 90, 80, 103, 103, 100};

QString Counts(int male, int female)
{
    return QStringLiteral("%1人 其中男生%2人 女生%3人").arg(male + female).arg(male).arg(female);
}

void SetStatus(int part, const QString &text)
{
    if (MainFrame *main = TheMainFrame())
        main->SetStatusText(part, text);
}

void SwitchToPage(int page)
{
    if (MainFrame *main = TheMainFrame()) {
        main->EnablePrintAndUncheckSalaryTables();
        main->ShowPage(page);
    }
}

// Selects the row of the name list of page 1 that keeps `number`, or row 0.
void SelectChildByNumber(class ChildViewPage *view, qint64 number)
{
    int row = 0;
    for (int i = 0; i < view->查看学生列表框->topLevelItemCount(); ++i) {
        if (RowNumber(view->查看学生列表框, i) == number) {
            row = i;
            break;
        }
    }
    view->SelectNameRow(row);
}

// Fills a combo with the graduation dates without running its handler,
// newest first (each row goes before the items already there) or in table
// order; false when the dates could not be read.
bool FillGraduationDates(QComboBox *combo, bool newestFirst)
{
    bool ok = false;
    QStringList dates = ReadGraduationDates(&ok);
    if (!ok)
        return false;
    if (newestFirst)
        std::reverse(dates.begin(), dates.end());
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(dates);
    combo->setCurrentIndex(dates.isEmpty() ? -1 : 0);
    return true;
}

} // namespace

GraduateLeaverRosterPage::GraduateLeaverRosterPage(QWidget *page) : QObject(page), m_page(page)
{
    QVBoxLayout *pageLayout = MakeRosterPageHead(
        page, QStringLiteral("离校生列表外形框1"), QStringLiteral("离校生列表标题标签"), &离校生列表外形框1,
        &离校生列表标题标签, QStringLiteral("离校生列表外形框2"), &离校生列表外形框2);
    auto *bar = new QGridLayout(离校生列表外形框2);
    bar->setContentsMargins(6, 2, 6, 2);
    毕业日期组合框 = new QComboBox(离校生列表外形框2);
    毕业日期组合框->setObjectName(QStringLiteral("毕业日期组合框"));
    毕业日期组合框->setFixedWidth(130);
    毕业统计标签 = MakePlainLabel(离校生列表外形框2, QStringLiteral("毕业统计标签"));
    // The leavers' statistics cover the date combo and the graduates' label.
    离校统计标签 = MakePlainLabel(离校生列表外形框2, QStringLiteral("离校统计标签"));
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
    bar->addWidget(离校统计标签, 0, 0, 1, 2);
    bar->addWidget(搜索离校底座, 0, 2);
    bar->setColumnStretch(1, 1);
    pageLayout->addWidget(离校生列表外形框2);

    毕业离校列表框 =
        MakeRosterList(page, QStringLiteral("毕业离校列表框"),
                       {QStringLiteral("学号"), QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("民族"),
                        QStringLiteral("所在班级"), QStringLiteral("班内职务"), QStringLiteral("出生日期"),
                        QStringLiteral("离校时间"), QStringLiteral("联系电话")},
                       RosterWidths);
    pageLayout->addWidget(毕业离校列表框, 1);

    connect(毕业日期组合框, &QComboBox::activated, this, [this] { OnMainGraduationYearSelected(); });
    RefreshOnChange(this, {DataKind::FormerChildren}, [this](const DataChange &) { RefreshFromStore(); });
    connect(搜索离校生组合框, &QComboBox::activated, this, [this] { OnMainGraduateLeaverSearchFieldSelected(); });
    connect(搜索离校, &QPushButton::clicked, this, [this] { OnMainGraduateLeaverSearchClicked(); });
    connect(历届搜索, &QPushButton::clicked, this, [this] { OnMainAllGraduatesSearchClicked(); });
    connect(毕业离校列表框->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnMainGraduateLeaverRosterColumnClicked(column); });
    connect(毕业离校列表框, &QTreeWidget::itemDoubleClicked, this,
            [this] { OnMainGraduateLeaverRosterDoubleClicked(); });
    connect(毕业离校列表框, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { OnMainGraduateLeaverRosterRightClicked(pos); });
}

QString GraduateLeaverRosterPage::SchoolName() const
{
    return State().SchoolName;
}

void GraduateLeaverRosterPage::FillGraduateLeaverRoster(const RosterRows &rows)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_counts = FillRosterList(毕业离校列表框, rows);
    m_readFailed = !rows.ok;
    QApplication::restoreOverrideCursor();
}

void GraduateLeaverRosterPage::FillGraduatesOfShownDate()
{
    离校生列表标题标签->setText(SchoolName() + GraduationYearPart(毕业日期组合框->currentText())
                                + QStringLiteral("毕业学生花名册"));
    FillGraduateLeaverRoster(ReadHistoryRoster(ChildTable::Graduated, 毕业日期组合框->currentText()));
}

void GraduateLeaverRosterPage::SetGraduateStatistics()
{
    SetStatus(2, GraduateListStatus);
    毕业统计标签->setText(m_readFailed ? ListReadFailedText()
                                       : QStringLiteral("本年度毕业生") + Counts(m_counts.male, m_counts.female));
}

void GraduateLeaverRosterPage::SetLeaverStatistics()
{
    离校统计标签->setText(m_readFailed ? ListReadFailedText()
                                       : QStringLiteral("本校因转学、退学等原因离校的共有")
                                  + Counts(m_counts.male, m_counts.female));
}

void GraduateLeaverRosterPage::RefreshFromStore()
{
    if (!MainFrameShowsPage({MainPage::GraduateLeaverRoster}) || State().ListIsSearchResult)
        return; // a page is loaded afresh whenever it is brought up; a search is run again by hand
    if (State().ListMode == Leavers) {
        FillGraduateLeaverRoster(ReadHistoryRoster(ChildTable::Left, QString()));
        SetLeaverStatistics();
        return;
    }
    const QString shown = 毕业日期组合框->currentText();
    if (!FillGraduationDates(毕业日期组合框, true))
        return;
    if (const int index = 毕业日期组合框->findText(shown); index >= 0) {
        const QSignalBlocker block(毕业日期组合框);
        毕业日期组合框->setCurrentIndex(index);
    }
    FillGraduatesOfShownDate();
    SetGraduateStatistics();
}

void GraduateLeaverRosterPage::OnMainMenuGraduateRoster()
{
    if (!HasRight(Right::ChildrenData)) {
        ShowMessage(NoRightMessage());
        return;
    }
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
    历届搜索->show();
    搜索离校->setText(QStringLiteral("本届搜索"));
    SwitchToPage(2);
    离校统计标签->hide();
    state.ListMode = Graduates;
    毕业离校列表框->headerItem()->setText(8, QStringLiteral("离校时间"));
    FillGraduatesOfShownDate();
    SetGraduateStatistics();
}

void GraduateLeaverRosterPage::OnMainMenuLeaverRoster()
{
    if (!HasRight(Right::ChildrenData)) {
        ShowMessage(NoRightMessage());
        return;
    }
    AppState &state = State();
    const QString previousMode = state.ListMode;
    state.ListMode = Leavers;
    历届搜索->hide();
    搜索离校->setText(QStringLiteral("开始搜索"));
    state.ListIsSearchResult = false;
    FillGraduateLeaverRoster(ReadHistoryRoster(ChildTable::Left, QString()));
    if (毕业离校列表框->topLevelItemCount() == 0 && !m_readFailed) {
        state.ListMode = previousMode;
        ShowMessage(NoLeaversMessage);
        return;
    }
    SetLeaverStatistics();
    毕业离校列表框->headerItem()->setText(8, QStringLiteral("离校时间"));
    离校统计标签->show();
    离校统计标签->raise();
    离校生列表标题标签->setText(SchoolName() + QStringLiteral("因转学、退学等原因离校的学生花名册"));
    SetStatus(2, QStringLiteral("    当前状态：转退学生列表"));
    SwitchToPage(2);
}

void GraduateLeaverRosterPage::OnMainGraduationYearSelected()
{
    毕业离校列表框->setFocus();
    State().ListIsSearchResult = false;
    FillGraduatesOfShownDate();
    SetGraduateStatistics();
}

QString GraduateLeaverRosterPage::SearchText()
{
    const QString text = 搜索离校生编辑框->text().trimmed();
    if (text.isEmpty()) {
        ShowMessage(QStringLiteral("请输入搜索条件！"));
        搜索离校生编辑框->setFocus();
    }
    return text;
}

void GraduateLeaverRosterPage::ShowSearchResult(const QString &where)
{
    if (m_readFailed) {
        // No result to tell: the count label says the read failed.
        (State().ListMode == Leavers ? 离校统计标签 : 毕业统计标签)->setText(ListReadFailedText());
        return;
    }
    ShowRosterSearchResult(搜索离校生编辑框, 毕业离校列表框->topLevelItemCount(), m_counts, where);
}

void GraduateLeaverRosterPage::OnMainGraduateLeaverSearchClicked()
{
    const QString text = SearchText();
    if (text.isEmpty())
        return;
    State().ListIsSearchResult = true;
    const int field = 搜索离校生组合框->currentIndex();
    if (State().ListMode == Graduates) {
        const QString date = 毕业日期组合框->currentText();
        const QString year = GraduationYearPart(date);
        FillGraduateLeaverRoster(ReadHistoryRoster(ChildTable::Graduated, date, field, text));
        离校生列表标题标签->setText(SchoolName() + year + QStringLiteral("毕业的部分学生花名册"));
        ShowSearchResult(QStringLiteral("在") + year + QStringLiteral("毕业生中"));
    } else {
        FillGraduateLeaverRoster(ReadHistoryRoster(ChildTable::Left, QString(), field, text));
        离校生列表标题标签->setText(SchoolName() + QStringLiteral("部分转退学生花名册"));
        ShowSearchResult(QString());
    }
}

void GraduateLeaverRosterPage::OnMainAllGraduatesSearchClicked()
{
    const QString text = SearchText();
    if (text.isEmpty())
        return;
    State().ListIsSearchResult = true;
    FillGraduateLeaverRoster(
        ReadHistoryRoster(ChildTable::Graduated, QString(), 搜索离校生组合框->currentIndex(), text));
    离校生列表标题标签->setText(SchoolName() + QStringLiteral("部分毕业生花名册"));
    ShowSearchResult(QStringLiteral("在历届毕业生中"));
}

void GraduateLeaverRosterPage::OnMainGraduateLeaverSearchFieldSelected()
{
    搜索离校生编辑框->setFocus();
    搜索离校生编辑框->selectAll();
}

void GraduateLeaverRosterPage::OnMainGraduateLeaverRosterColumnClicked(int column)
{
    if (column < 1 || column > 9)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OnReportListHeaderClicked(毕业离校列表框, column, RosterColumnSortKind(column));
    QApplication::restoreOverrideCursor();
}

void GraduateLeaverRosterPage::OnMainGraduateLeaverRosterDoubleClicked()
{
    QTreeWidgetItem *item = 毕业离校列表框->currentItem();
    class ChildViewPage *view = TheChildViewPage();
    if (!item || !view)
        return;
    const QString mode = State().ListMode;
    // The child is found by its number: two children may share a name.
    const qint64 number = item->text(1).toLongLong();
    if (mode == Leavers) {
        view->LoadChildNameList();
        SelectChildByNumber(view, number);
        view->ShowChildDetails();
        SetStatus(2, QStringLiteral("    当前状态：查看离校学生资料"));
        SetStatus(3, QStringLiteral("    提示： 右击姓名列表可弹出操作菜单，双击照片查看可放大的照片。"));
    } else if (mode == Graduates) {
        if (!FillGraduationDates(view->查看班级名组合框, false))
            return;
        {
            const QSignalBlocker block(view->查看班级名组合框);
            view->查看班级名组合框->setCurrentIndex(view->查看班级名组合框->findText(item->text(8)));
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
    SwitchToPage(1);
}

void GraduateLeaverRosterPage::OnMainGraduateLeaverRosterRightClicked(const QPoint &pos)
{
    PopupGraduateLeaverMenu(毕业离校列表框->viewport()->mapToGlobal(pos));
}

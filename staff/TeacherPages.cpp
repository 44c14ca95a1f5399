#include "TeacherPages.h"

#include "TeacherEditWindow.h"
#include "TeacherRecords.h"
#include "TeacherRosterPage.h"
#include "TeacherViewPage.h"
#include "core/AppState.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/ui/MessageBox.h"
#include "widgets/HolderPage.h"
#include "widgets/InstalledPage.h"

#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

const QString OnDutyMode = QStringLiteral("在职教员");
const QString ChooseToDelete = QStringLiteral("  请选择要删除资料的教员姓名！  ");

int PageInFront()
{
    MainFrame *main = TheMainFrame();
    return main ? main->CurrentPage() : MainPage::Home;
}

// The teacher selected on the page in front: page 5's name list (编号 as
// item data, the name in column 1) or otherwise the roster (编号 in column
// 0, the name in column 1).
struct Selection
{
    bool onViewPage = false;
    QTreeWidget *list = nullptr;
    QTreeWidgetItem *item = nullptr;
    qint64 key = 0;
    QString name;
};

Selection SelectedTeacher()
{
    Selection s;
    s.onViewPage = PageInFront() == MainPage::TeacherView;
    if (s.onViewPage) {
        if (TeacherViewPage *view = TheTeacherViewPage())
            s.list = view->查看教员列表框;
    } else if (TeacherRosterPage *roster = TheTeacherRosterPage()) {
        s.list = roster->教员列表框;
    }
    s.item = s.list ? s.list->currentItem() : nullptr;
    if (s.item) {
        s.key = s.onViewPage ? s.item->data(0, Qt::UserRole).toLongLong() : s.item->text(0).toLongLong();
        s.name = s.item->text(1);
    }
    return s;
}

bool TeacherPageInFront()
{
    const int page = PageInFront();
    return page == MainPage::TeacherView || page == MainPage::TeacherRoster;
}

bool Ask(const QString &question, MessageIcon icon)
{
    return ShowMessage(question, QStringLiteral("询问"), icon, MessageButtons::OkCancel) == MessageAnswer::Ok;
}

// Takes the moved or deleted teacher's row out of a search result it was
// chosen from and selects row 0. Page 5 and whole rosters follow the change
// notice instead (the row is gone from them already, and `s.item` with it).
// The statistics lines are not recounted.
void RemoveFromList(const Selection &s)
{
    if (s.onViewPage || !State().ListIsSearchResult || !s.list || !s.item)
        return;
    const QSignalBlocker block(s.list);
    delete s.item;
    s.list->setCurrentItem(s.list->topLevelItem(0));
}

// The row of `key` in the list of the page in front, whatever is selected.
Selection RowOfKey(qint64 key)
{
    Selection s = SelectedTeacher();
    s.item = nullptr;
    for (int i = 0; s.list && i < s.list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = s.list->topLevelItem(i);
        const qint64 k = s.onViewPage ? item->data(0, Qt::UserRole).toLongLong() : item->text(0).toLongLong();
        if (k == key) {
            s.item = item;
            break;
        }
    }
    return s;
}

} // namespace

void InstallTeacherPages(MainFrame *window)
{
    if (!InstallPage<TeacherViewPage>(window->Page(MainPage::TeacherView)))
        return;
    PageSlot<TeacherRosterPage>().Build(window->Page(MainPage::TeacherRoster));
    CommentAndResumeHolder(window);
}

TeacherViewPage *TheTeacherViewPage()
{
    return PageSlot<TeacherViewPage>().Get();
}

TeacherRosterPage *TheTeacherRosterPage()
{
    return PageSlot<TeacherRosterPage>().Get();
}

void PopupTeacherMenu(const QPoint &global)
{
    MainFrame *main = TheMainFrame();
    if (!main)
        return;
    main->PopupMenu(State().ListMode == OnDutyMode ? FrameMenu::TeacherAffairs : FrameMenu::FormerTeacher, global);
}

void ViewTeachersCommand()
{
    if (TeacherViewPage *view = TheTeacherViewPage())
        view->OnMainMenuViewTeachers();
}

void ViewRetiredTeachersCommand()
{
    if (TeacherViewPage *view = TheTeacherViewPage())
        view->OnMainMenuViewRetiredTeachers();
}

void ViewTransferredTeachersCommand()
{
    if (TeacherViewPage *view = TheTeacherViewPage())
        view->OnMainMenuViewTransferredTeachers();
}

void TeacherRosterCommand()
{
    if (TeacherRosterPage *roster = TheTeacherRosterPage())
        roster->OnMainMenuTeacherRoster();
}

void RetiredTeacherRosterCommand()
{
    if (TeacherRosterPage *roster = TheTeacherRosterPage())
        roster->OnMainMenuRetiredTeacherRoster();
}

void TransferredTeacherRosterCommand()
{
    if (TeacherRosterPage *roster = TheTeacherRosterPage())
        roster->OnMainMenuTransferredTeacherRoster();
}

void AddTeacherCommand()
{
    OpenTeacherEditWindow(EditMode::Add);
}

void ModifyTeacherCommand()
{
    OpenTeacherEditWindow(EditMode::Modify);
}

void DeleteTeacherCommand()
{
    if (!HasAllRights()) {
        ShowMessage(NoRightMessage());
        return;
    }
    if (!TeacherPageInFront()) {
        ShowMessage(ChooseToDelete, QStringLiteral("提示"));
        ViewTeachersCommand();
        return;
    }
    const Selection s = SelectedTeacher();
    if (!s.item) {
        ShowMessage(ChooseToDelete, QStringLiteral("提示"));
        return;
    }
    if (!Ask(QStringLiteral("  您确认要删除当前教员") + s.name + QStringLiteral("的资料吗？  "), MessageIcon::Warning))
        return;
    if (!DeleteTeacher(TeacherTableForListMode(State().ListMode), s.key)) {
        ShowMessage(QStringLiteral("删除数据失败！"));
        return;
    }
    RemoveFromList(s);
}

void DeleteFormerTeacherCommand()
{
    if (!HasAllRights()) {
        ShowMessage(NoRightMessage());
        return;
    }
    const TeacherTable table = TeacherTableForListMode(State().ListMode);
    const Selection s = SelectedTeacher();
    if (!s.item) {
        ShowMessage(ChooseToDelete, QStringLiteral("提示"));
        return;
    }
    // The pop-up belongs to the lists of former teachers only.
    if (table == TeacherTable::OnDuty)
        return;
    if (!Ask(QStringLiteral("  您确认要删除当前教员的资料吗？  "), MessageIcon::Warning))
        return;
    if (!DeleteTeacher(table, s.key)) {
        ShowMessage(QStringLiteral("删除数据失败！"));
        return;
    }
    RemoveFromList(s);
}

void ReinstateTeacherCommand()
{
    if (!HasAllRights()) {
        ShowMessage(NoRightMessage());
        return;
    }
    const Selection s = SelectedTeacher();
    if (!s.item) {
        ShowMessage(QStringLiteral("  请选择要恢复资料的教员姓名！  "), QStringLiteral("提示"));
        return;
    }
    const TeacherTable from = TeacherTableForListMode(State().ListMode);
    if (from == TeacherTable::OnDuty)
        return;
    if (!Ask(QStringLiteral("  您确定要将当前教员的档案资料恢复到在职教员数据中吗？  "), MessageIcon::Question))
        return;
    const QString kind = from == TeacherTable::Retired ? QStringLiteral("退休") : QStringLiteral("调离");
    if (!ReinstateTeacher(from, s.key)) {
        ShowMessage(QStringLiteral("恢复%1教员档案操作失败！").arg(kind));
        return;
    }
    RemoveFromList(s);
    ShowMessage(QStringLiteral("恢复%1教员档案操作完成！").arg(kind));
}

std::optional<TeacherLeaveTarget> StartTeacherLeave(const QString &kind)
{
    const QString chooseFirst = kind == QStringLiteral("退休") ? QStringLiteral("  请先选择要退休的教员姓名！  ")
                                                               : QStringLiteral("  请先选择要调离本校的教员姓名！  ");
    if (!HasRight(Right::TeacherRecords)) {
        ShowMessage(NoRightMessage());
        return std::nullopt;
    }
    if (!TeacherPageInFront()) {
        ShowMessage(chooseFirst);
        ViewTeachersCommand();
        return std::nullopt;
    }
    const QString mode = State().ListMode;
    if (mode != OnDutyMode) {
        ShowMessage(QStringLiteral("  本操作只能对在职教员操作！您现在操作的是：") + mode + QStringLiteral("资料。  "));
        return std::nullopt;
    }
    const Selection s = SelectedTeacher();
    if (!s.item) {
        ShowMessage(chooseFirst);
        return std::nullopt;
    }
    return TeacherLeaveTarget{kind, s.key, s.name};
}

TeacherLeavePage TeacherLeavePageFor(const TeacherLeaveTarget &target)
{
    TeacherLeavePage page;
    if (target.kind == QStringLiteral("退休")) {
        page.title = QStringLiteral("本校教员退休");
        page.reasons = {QStringLiteral("正常退休"), QStringLiteral("内退")};
        page.reasonCaption = QStringLiteral("退休说明：");
        page.dateCaption = QStringLiteral("教员退休日期：");
    } else {
        page.title = QStringLiteral("教员调离本校");
        page.reasons = {QStringLiteral("正常调动工作")};
        page.reasonCaption = QStringLiteral("调离原因：");
        page.dateCaption = QStringLiteral("教员调离日期：");
    }
    page.question = QStringLiteral("您确定姓名为") + target.name + QStringLiteral("的教员离开本校吗？");
    page.confirm = [target](const QDate &date, const QString &reason) {
        return ConfirmTeacherLeave(target, date, reason);
    };
    return page;
}

bool ConfirmTeacherLeave(const TeacherLeaveTarget &target, const QDate &date, const QString &reason)
{
    const bool retire = target.kind == QStringLiteral("退休");
    const qint64 key = target.key;
    const bool moved = retire ? RetireTeacher(key, date, reason) : TransferTeacher(key, date, reason);
    if (!moved) {
        ShowMessage(retire ? QStringLiteral("教员退休操作失败！") : QStringLiteral("教员调离操作失败！"));
        return false;
    }
    RemoveFromList(RowOfKey(key));
    ShowMessage(retire ? QStringLiteral("完成教员退休操作！") : QStringLiteral("完成教员调离操作！"));
    return true;
}

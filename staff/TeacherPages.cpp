/*
 * Wires the two teacher pages and the card print builder into the main window and carries out the
 * teacher commands it dispatches. Delete, reinstate and leave commands share one path: find the
 * page in front, read its chosen teacher into a Selection, check rights, ask, then run the store
 * call through ChangeThenFirstRow with that page's list. Retirement and transfer are split in
 * three steps: StartTeacherLeave checks, TeacherLeavePageFor builds the page whose confirm
 * callback holds a copy of the target, and ConfirmTeacherLeave makes the move and reports it.
 */
#include "TeacherPages.h"

#include "TeacherEditWindow.h"
#include "TeacherRecords.h"
#include "TeacherRosterPage.h"
#include "TeacherViewPage.h"
#include "core/AppState.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MessageBox.h"
#include "widgets/HolderPage.h"
#include "widgets/InstalledPage.h"
#include "widgets/ListView.h"
#include "widgets/PrintPages.h"

#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// PopupTeacherMenu compares the application's list mode against this text to choose between the
// two pop-up menus.
const QString OnDutyMode = TeacherListMode(TeacherTable::OnDuty);
const QString ChooseToDelete = QStringLiteral("  请选择要删除资料的教员姓名！  ");

int PageInFront()
{
    MainFrame *main = TheMainFrame();
    // With no main frame the home page counts as in front, so every teacher-page test in this file
    // fails.
    return main ? main->CurrentPage() : MainPage::Home;
}

// The teacher chosen on the page in front (page 5's name list, otherwise
// the roster), the table that page lists and the list itself.
struct Selection
{
    std::optional<qint64> key;
    QString name;
    TeacherTable table = TeacherTable::OnDuty;
    ListView *list = nullptr;
};

// Page 5 is read only when it is in front; on any other page, teacher page or not, the roster's
// selection is used, so callers needing a teacher page test that first. With neither page built
// the key stays empty, the table OnDuty and the list null.
Selection SelectedTeacher()
{
    Selection s;
    if (PageInFront() == MainPage::TeacherView) {
        if (TeacherViewPage *view = TheTeacherViewPage())
            s = {view->CurrentNumber(), view->CurrentName(), view->ShownTable(), view->查看教员列表框};
    } else if (TeacherRosterPage *roster = TheTeacherRosterPage()) {
        s = {roster->CurrentNumber(), roster->CurrentName(), roster->ShownTable(), roster->教员列表框};
    }
    return s;
}

// The list of the teacher page in front; null on any other page. A delete
// or a move made there makes its first row current once the list has
// followed it.
ListView *TeacherListInFront()
{
    const int page = PageInFront();
    // Taking the list from SelectedTeacher keeps it the same list the selection was read from.
    return page == MainPage::TeacherView || page == MainPage::TeacherRoster ? SelectedTeacher().list : nullptr;
}

bool TeacherPageInFront()
{
    const int page = PageInFront();
    return page == MainPage::TeacherView || page == MainPage::TeacherRoster;
}

bool Ask(const QString &question, MessageIcon icon)
{
    // True only for the OK answer; every other answer leaves the caller to return without changing
    // anything.
    return ShowMessage(question, QStringLiteral("询问"), icon, MessageButtons::OkCancel) == MessageAnswer::Ok;
}

} // namespace

void InstallTeacherPages(MainFrame *window)
{
    // When the view page is not installed by this call, the roster, the holder and the print
    // builder are not set up either.
    if (!InstallPage<TeacherViewPage>(window->Page(MainPage::TeacherView)))
        return;
    PageSlot<TeacherRosterPage>().Build(window->Page(MainPage::TeacherRoster));
    CommentAndResumeHolder(window);
    // Returns false when page 5 is gone or the card template cannot be loaded for this kind; the
    // busy cursor lasts from the template load until the card data is filled in.
    SetPagePrintBuilder(MainPage::TeacherView, [](Sheet &sheet, PrintKind kind) {
        const TeacherViewPage *view = TheTeacherViewPage();
        if (!view)
            return false;
        const BusyCursor busy;
        if (!LoadPrintTemplate(sheet, TeacherCardTemplate(), kind))
            return false;
        PrepareTeacherCardPrint(sheet, ReadTeacherCardData(*view));
        return true;
    });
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
    // Only an exact match with the on-duty list mode gives the teacher-affairs menu; retired,
    // transferred or any other mode gives the former-teacher menu.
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
    // Rights are checked first, so a user without them is not moved to page 5; off the teacher
    // pages the user is told to choose and page 5 is brought up to choose on.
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
    // A teacher page is in front but nothing is chosen in its list.
    if (!s.key) {
        ShowMessage(ChooseToDelete, QStringLiteral("提示"));
        return;
    }
    // The chosen teacher's name is spliced into the question so the user sees whom the delete
    // hits.
    if (!Ask(QStringLiteral("  您确认要删除当前教员") + s.name + QStringLiteral("的资料吗？  "), MessageIcon::Warning))
        return;
    // The pages follow the change notice; the page in front shows its first
    // teacher.
    if (!ChangeThenFirstRow(s.list, [&] { return DeleteTeacher(s.table, *s.key); }))
        ShowMessage(QStringLiteral("删除数据失败！"));
}

void DeleteFormerTeacherCommand()
{
    if (!HasAllRights()) {
        ShowMessage(NoRightMessage());
        return;
    }
    // Unlike DeleteTeacherCommand there is no page-in-front test: away from page 5 the roster's
    // selection is used, and an on-duty selection returns silently just below.
    const Selection s = SelectedTeacher();
    if (!s.key) {
        ShowMessage(ChooseToDelete, QStringLiteral("提示"));
        return;
    }
    // The pop-up belongs to the lists of former teachers only.
    if (s.table == TeacherTable::OnDuty)
        return;
    if (!Ask(QStringLiteral("  您确认要删除当前教员的资料吗？  "), MessageIcon::Warning))
        return;
    if (!ChangeThenFirstRow(s.list, [&] { return DeleteTeacher(s.table, *s.key); }))
        ShowMessage(QStringLiteral("删除数据失败！"));
}

void ReinstateTeacherCommand()
{
    if (!HasAllRights()) {
        ShowMessage(NoRightMessage());
        return;
    }
    const Selection s = SelectedTeacher();
    if (!s.key) {
        ShowMessage(QStringLiteral("  请选择要恢复资料的教员姓名！  "), QStringLiteral("提示"));
        return;
    }
    // An on-duty selection returns with no message; reinstating needs a retired or transferred
    // teacher.
    const TeacherTable from = s.table;
    if (from == TeacherTable::OnDuty)
        return;
    if (!Ask(QStringLiteral("  您确定要将当前教员的档案资料恢复到在职教员数据中吗？  "), MessageIcon::Question))
        return;
    // OnDuty has already returned, so anything not Retired here is Transferred.
    const QString kind = from == TeacherTable::Retired ? QStringLiteral("退休") : QStringLiteral("调离");
    // Both outcomes end in a message naming the kind, e.g. 退休 for a teacher brought back from 退休表.
    if (!ChangeThenFirstRow(s.list, [&] { return ReinstateTeacher(from, *s.key); })) {
        ShowMessage(QStringLiteral("恢复%1教员档案操作失败！").arg(kind));
        return;
    }
    ShowMessage(QStringLiteral("恢复%1教员档案操作完成！").arg(kind));
}

std::optional<TeacherLeaveTarget> StartTeacherLeave(const QString &kind)
{
    // Any kind other than 退休 takes the transfer wording, as it does in TeacherLeavePageFor and
    // ConfirmTeacherLeave.
    const QString chooseFirst = kind == QStringLiteral("退休") ? QStringLiteral("  请先选择要退休的教员姓名！  ")
                                                               : QStringLiteral("  请先选择要调离本校的教员姓名！  ");
    // Leaving needs only the teacher-records right, where deleting and reinstating need all
    // rights.
    if (!HasRight(Right::TeacherRecords)) {
        ShowMessage(NoRightMessage());
        return std::nullopt;
    }
    if (!TeacherPageInFront()) {
        ShowMessage(chooseFirst);
        ViewTeachersCommand();
        return std::nullopt;
    }
    const Selection s = SelectedTeacher();
    // The table is tested before the key, so a former-teacher list with nothing chosen reports the
    // wrong-list message, not the choose-first one.
    if (s.table != TeacherTable::OnDuty) {
        ShowMessage(QStringLiteral("  本操作只能对在职教员操作！您现在操作的是：") + TeacherListMode(s.table)
                    + QStringLiteral("资料。  "));
        return std::nullopt;
    }
    if (!s.key) {
        ShowMessage(chooseFirst);
        return std::nullopt;
    }
    // Key and name are copied into the target, so it no longer depends on the list's selection.
    return TeacherLeaveTarget{kind, *s.key, s.name};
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
    // The lambda holds its own copy of target, so the OK button acts on the teacher chosen when
    // the window opened even if the lists change meanwhile.
    page.confirm = [target](const QDate &date, const QString &reason) {
        return ConfirmTeacherLeave(target, date, reason);
    };
    return page;
}

bool ConfirmTeacherLeave(const TeacherLeaveTarget &target, const QDate &date, const QString &reason)
{
    const bool retire = target.kind == QStringLiteral("退休");
    const qint64 key = target.key;
    // The list is looked up again at confirm time, so the page in front now, not when the leave
    // started, is the one whose first row becomes current; off the teacher pages it is null.
    const bool moved = ChangeThenFirstRow(TeacherListInFront(), [&] {
        return retire ? RetireTeacher(key, date, reason) : TransferTeacher(key, date, reason);
    });
    if (!moved) {
        ShowMessage(retire ? QStringLiteral("教员退休操作失败！") : QStringLiteral("教员调离操作失败！"));
        return false;
    }
    ShowMessage(retire ? QStringLiteral("完成教员退休操作！") : QStringLiteral("完成教员调离操作！"));
    return true;
}

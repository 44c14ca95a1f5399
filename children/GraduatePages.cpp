/*
 * Main-window commands for graduates and leavers: installing page 2 and opening it, showing
 * graduates or leavers on the view page (page 1), deleting a former child, and opening the
 * status-change window for re-enrolling, leaving school and changing class. The view commands set
 * AppState's ListMode before LoadChildNameList so that page 1 reads the matching table; the delete
 * command checks that mode together with the page shown. Deleting and re-enrolling need all
 * rights; viewing history and changing a child's status need the children-data right.
 */
#include "GraduatePages.h"

#include "ChildPages.h"
#include "ChildRecords.h"
#include "ChildRosterPage.h"
#include "ChildViewPage.h"
#include "GraduateLeaverRosterPage.h"
#include "StatusChangeWindow.h"
#include "core/AppState.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/ui/MessageBox.h"
#include "widgets/InstalledPage.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

const QString AtSchool = ChildListMode(ChildTable::AtSchool);
const QString Graduates = ChildListMode(ChildTable::Graduated);
const QString Leavers = ChildListMode(ChildTable::Left);
const QString ChooseChildMessage = QStringLiteral("  请先选择需要调整班级的学生所在班级和姓名！  ");

int ShownPage()
{
    MainFrame *main = TheMainFrame();
    // Without a main window the home page is assumed, which fails every page test below.
    return main ? main->CurrentPage() : MainPage::Home;
}

void BringViewPageToFront(const QString &hint)
{
    if (MainFrame *main = TheMainFrame()) {
        main->SetStatusText(3, hint);
        main->EnablePrintAndUncheckSalaryTables();
        main->ShowPage(MainPage::ChildView);
    }
}

// The common checks of the leave and class-change commands; true when the
// window may open.
bool ChildAtSchoolChosen()
{
    if (!HasRight(Right::ChildrenData)) {
        ShowMessage(NoRightMessage());
        return false;
    }
    const int page = ShownPage();
    class ChildViewPage *view = TheChildViewPage();
    class ChildRosterPage *roster = TheChildRosterPage();
    // The command needs page 1 with its view or the roster page with its roster; otherwise it
    // tells the user to choose a child and opens the children's view.
    if ((page != MainPage::ChildView || !view) && (page != MainPage::ChildRoster || !roster)) {
        ShowMessage(ChooseChildMessage);
        ViewChildrenCommand();
        return false;
    }
    // On page 1 the list mode must be the at-school one; the message names the mode that is shown.
    if (page == MainPage::ChildView && State().ListMode != AtSchool) {
        ShowMessage(QStringLiteral("  本操作只能对在校学生操作！您现在操作的是：") + State().ListMode
                    + QStringLiteral("资料。  "));
        return false;
    }
    // A child is chosen when page 1 has a nonzero current number, or the roster page has a current
    // row.
    if (page == MainPage::ChildView ? !view->CurrentNumber() : !roster->CurrentChild()) {
        ShowMessage(ChooseChildMessage);
        return false;
    }
    return true;
}

// The view page for a history view, after the test of right 1.
class ChildViewPage *HistoryViewPage()
{
    class ChildViewPage *view = TheChildViewPage();
    // The right is tested only when a view page exists; without one the caller gets null and no
    // message.
    if (view && !HasRight(Right::ChildrenData)) {
        ShowMessage(NoRightMessage());
        return nullptr;
    }
    return view;
}

} // namespace

void InstallGraduateLeaverPage(MainFrame *window)
{
    InstallPage<GraduateLeaverRosterPage>(window->Page(MainPage::GraduateLeaverRoster));
}

GraduateLeaverRosterPage *TheGraduateLeaverRosterPage()
{
    // Callers test the result for null before use.
    return PageSlot<GraduateLeaverRosterPage>().Get();
}

void GraduateRosterCommand()
{
    if (GraduateLeaverRosterPage *page = TheGraduateLeaverRosterPage())
        page->OnMainMenuGraduateRoster();
}

void LeaverRosterCommand()
{
    if (GraduateLeaverRosterPage *page = TheGraduateLeaverRosterPage())
        page->OnMainMenuLeaverRoster();
}

void ViewGraduatesCommand()
{
    class ChildViewPage *view = HistoryViewPage();
    if (!view)
        return;
    // Set first so that the name list below reads the graduates' table.
    State().ListMode = Graduates;
    QComboBox *dates = view->查看班级名组合框;
    {
        const QSignalBlocker block(dates);
        dates->clear();
        QStringList found = ReadGraduationDates();
        // Reversed so that the newest date comes first, as on page 2.
        std::reverse(found.begin(), found.end());
        dates->addItems(found);
    }
    dates->show();
    // Without any date the view is emptied and the page is not switched.
    if (dates->count() == 0) {
        view->ClearChildDetails();
        view->查看页标题标签->setText(QStringLiteral("本校目前没有毕业学生数据"));
        view->查看学生统计标签->clear();
        view->ClearNameList();
        ShowMessage(QStringLiteral("目前没有毕业学生数据！"));
        return;
    }
    view->SetGenericSubjectCaptions();
    {
        const QSignalBlocker block(dates);
        // Chooses the newest date with signals blocked; the name list is then loaded once,
        // explicitly.
        dates->setCurrentIndex(0);
    }
    view->LoadChildNameList();
    view->SelectFirstName();
    view->ShowChildDetails();
    BringViewPageToFront(QStringLiteral("    提示： 双击照片查看可放大的照片。毕业学生的资料不能被修改。"));
    // Dates can exist while the newest holds no child; the message comes after the page is shown.
    if (view->NameCount() == 0)
        ShowMessage(QStringLiteral("没有") + GraduationYearPart(dates->currentText())
                    + QStringLiteral("毕业的学生数据！"));
}

void ViewLeaversCommand()
{
    class ChildViewPage *view = HistoryViewPage();
    if (!view)
        return;
    {
        const QSignalBlocker block(view->查看班级名组合框);
        view->查看班级名组合框->clear();
        // Leavers are not grouped by date, so the combo holds one fixed item.
        view->查看班级名组合框->addItem(QStringLiteral("离校学生资料"));
        view->查看班级名组合框->setCurrentIndex(0);
    }
    view->查看班级名组合框->show();
    State().ListMode = Leavers;
    view->LoadChildNameList();
    // With names the page is filled and shown; without any it is cleared, the user told, and the
    // page not switched.
    if (view->NameCount() > 0) {
        view->SetGenericSubjectCaptions();
        view->SelectFirstName();
        view->ShowChildDetails();
        BringViewPageToFront(QStringLiteral("    提示： 右击姓名列表可弹出操作菜单，双击照片查看可放大的照片。"));
        return;
    }
    view->ClearChildDetails();
    view->查看页标题标签->setText(QStringLiteral("本校目前没有因转学、退学等原因离校的学生资料"));
    ShowMessage(QStringLiteral("目前本校没有因转学、退学等原因离校的学生数据！"));
}

void DeleteGraduateLeaverCommand()
{
    if (!HasAllRights()) {
        ShowMessage(NoRightMessage());
        return;
    }
    const QString mode = State().ListMode;
    const int page = ShownPage();
    // Does nothing unless the list mode is graduates or leavers and page 1 or page 2 is shown.
    if ((mode != Graduates && mode != Leavers)
        || (page != MainPage::ChildView && page != MainPage::GraduateLeaverRoster))
        return;
    // Page 1 or page 2, with the table of the list mode; the question warns
    // that the number becomes void and names no child.
    DeleteChildCommand(DeleteQuestion::Unnamed);
}

void ReEnrollChildCommand()
{
    if (!HasAllRights()) {
        ShowMessage(NoRightMessage());
        return;
    }
    // Re-enrolling checks only the rights here, with no page or child test.
    OpenStatusChangeWindow(StatusChangePage::ReEnroll);
}

void ChildLeaveCommand()
{
    if (ChildAtSchoolChosen())
        OpenStatusChangeWindow(StatusChangePage::LeaveSchool);
}

void ChangeClassCommand()
{
    if (ChildAtSchoolChosen())
        OpenStatusChangeWindow(StatusChangePage::ChangeClass);
}

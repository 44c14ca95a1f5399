/*
 * Installs the child view and roster pages and the child card's print builder, finds the list of
 * the page in front, and carries the main menu's child commands. Each command does nothing when
 * the main window or its page is not there. Deleting needs all rights and takes the child from the
 * page in front. It asks before deleting, then has the page's list follow the change. The view
 * page and the graduate and leaver roster ask with the warning that the 学号 is voided; the roster
 * of children at school asks a shorter question.
 */
#include "ChildPages.h"
#include "widgets/HolderPage.h"

#include "ChildEditWindow.h"
#include "ChildRecords.h"
#include "ChildRosterPage.h"
#include "ChildViewPage.h"
#include "GraduateLeaverRosterPage.h"
#include "GraduatePages.h"
#include "core/AppState.h"
#include "core/DataEvents.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/ui/MessageBox.h"
#include "school/SchoolSettingsWindow.h"
#include "widgets/InstalledPage.h"
#include "widgets/ListView.h"
#include "widgets/PrintPages.h"

#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

const QString ChooseChildMessage = QStringLiteral("  请选择要删除资料的学生姓名！  ");

// The name is empty when the question does not name the child, leaving the sentence without one.
QString VoidNumberQuestion(const QString &name)
{
    return QStringLiteral("  删除资料后其学号也将会作废且不能再次利用！建议如非必要请使用修改资料方法。\r\n\r\n"
                          "  现在您还确认要删除当前学生")
        + name + QStringLiteral("的资料吗？  ");
}

// True only for the Ok answer; any other answer counts as no.
bool Confirm(const QString &question)
{
    return ShowMessage(question, QStringLiteral("询问"), MessageIcon::Warning, MessageButtons::OkCancel)
        == MessageAnswer::Ok;
}

// Deletes the child of `number`; a delete that removes no row is reported
// and leaves the list as it is. The list of the page in front shows its
// first row once it has followed the delete.
bool DeleteOrReport(ChildTable table, qint64 number)
{
    // The delete runs inside ChangeThenFirstRow, with the list in front (possibly none) as the
    // list to move to its first row.
    if (ChangeThenFirstRow(ChildListInFront(), [&] { return DeleteChildRecord(table, number); }))
        return true;
    ShowMessage(QStringLiteral("删除数据失败！"));
    return false;
}

void DeleteOnViewPage(class ChildViewPage *view, DeleteQuestion question)
{
    const std::optional<qint64> number = view->CurrentNumber();
    // No current child means no row is chosen: the user is told and nothing is asked or deleted.
    if (!number) {
        ShowMessage(ChooseChildMessage, QStringLiteral("提示"));
        return;
    }
    if (!Confirm(VoidNumberQuestion(question == DeleteQuestion::NamesTheChild ? view->CurrentName() : QString())))
        return;
    // The change notice takes the child out of the page's list and shows
    // its first child, so the panel never keeps showing a child that is gone.
    (void)DeleteOrReport(view->ShownTable(), *number);
}

// Deletes the child `number` of a roster row after `question`; the roster
// follows the change notice. True when the child was deleted.
bool DeleteOnRoster(std::optional<qint64> number, ChildTable table, const QString &question)
{
    if (!number) {
        ShowMessage(ChooseChildMessage, QStringLiteral("提示"));
        return false;
    }
    // The delete runs only after Ok; Cancel returns false with no message.
    return Confirm(question) && DeleteOrReport(table, *number);
}

} // namespace

void InstallChildPages(MainFrame *window)
{
    // When the view page cannot be installed, the roster, the comment holder and the print builder
    // are not set up either.
    if (!InstallPage<class ChildViewPage>(window->Page(MainPage::ChildView)))
        return;
    PageSlot<class ChildRosterPage>().Build(window->Page(MainPage::ChildRoster));
    CommentAndResumeHolder(window);
    // The builder fails when the view page is gone or the card template will not load; the sheet
    // is then left unprepared.
    SetPagePrintBuilder(MainPage::ChildView, [](Sheet &sheet, PrintKind kind) {
        const ChildViewPage *view = TheChildViewPage();
        if (!view || !LoadPrintTemplate(sheet, ChildCardTemplate(), kind))
            return false;
        PrepareChildCardPrint(sheet, ReadChildCardData(*view));
        return true;
    });
}

class ChildViewPage *TheChildViewPage()
{
    return PageSlot<class ChildViewPage>().Get();
}

class ChildRosterPage *TheChildRosterPage()
{
    return PageSlot<class ChildRosterPage>().Get();
}

ListView *ChildListInFront()
{
    const MainFrame *main = TheMainFrame();
    // With no main window the page counts as Home, which, like every page not listed, has no child
    // list.
    switch (main ? main->CurrentPage() : MainPage::Home) {
    case MainPage::ChildView: {
        class ChildViewPage *view = TheChildViewPage();
        return view ? view->查看学生列表框 : nullptr;
    }
    case MainPage::GraduateLeaverRoster: {
        GraduateLeaverRosterPage *former = TheGraduateLeaverRosterPage();
        return former ? former->毕业离校列表框 : nullptr;
    }
    case MainPage::ChildRoster: {
        class ChildRosterPage *roster = TheChildRosterPage();
        return roster ? roster->在校生列表框 : nullptr;
    }
    default: return nullptr;
    }
}

void OpenSchoolSettingsCommand()
{
    if (QWidget *main = MainFrameWidget())
        OpenSchoolSettingsWindow(main);
}

void PopupClassAffairsMenu(const QPoint &global)
{
    if (MainFrame *main = TheMainFrame())
        main->PopupMenu(FrameMenu::ClassAffairs, global);
}

void PopupGraduateLeaverMenu(const QPoint &global)
{
    if (MainFrame *main = TheMainFrame())
        main->PopupMenu(FrameMenu::GraduateLeaver, global);
}

void ViewChildrenCommand()
{
    if (class ChildViewPage *view = TheChildViewPage())
        view->OnMainMenuViewChildren();
}

void ViewExpiringChildrenCommand()
{
    if (class ChildViewPage *view = TheChildViewPage())
        view->OnMainMenuViewExpiringChildren();
}

// The rights test for adding and modifying happens in OpenChildEditWindow, not here.
void AddChildCommand()
{
    OpenChildEditWindow(EditMode::Add);
}

void ModifyChildCommand()
{
    OpenChildEditWindow(EditMode::Modify);
}

void ChildRosterCommand()
{
    if (class ChildRosterPage *roster = TheChildRosterPage())
        roster->OnMainMenuChildRoster();
}

void DeleteChildCommand(DeleteQuestion question)
{
    // Deleting asks for all rights, unlike the single rights that the add and modify windows test.
    if (!HasAllRights()) {
        ShowMessage(NoRightMessage());
        return;
    }
    MainFrame *main = TheMainFrame();
    // With no main window the page counts as Home and falls to the last branch.
    const int page = main ? main->CurrentPage() : MainPage::Home;
    class ChildViewPage *view = TheChildViewPage();
    class ChildRosterPage *roster = TheChildRosterPage();
    if (page == MainPage::ChildView && view) {
        DeleteOnViewPage(view, question);
    } else if (GraduateLeaverRosterPage *former = TheGraduateLeaverRosterPage();
               page == MainPage::GraduateLeaverRoster && former) {
        // The graduate and leaver roster: the table it shows.
        const std::optional<RosterChoice> child = former->CurrentChild();
        // The child is named only when a row is chosen and the question is to name it; without a
        // row, DeleteOnRoster reports that none was chosen before asking anything.
        const bool named = child && question == DeleteQuestion::NamesTheChild;
        (void)DeleteOnRoster(child ? std::optional(child->学号) : std::nullopt, former->ShownTable(),
                             VoidNumberQuestion(named ? child->姓名 : QString()));
    } else if (page == MainPage::ChildRoster && roster) {
        // This roster always deletes from the table of children at school and names any chosen
        // child, whatever `question` says.
        const std::optional<RosterChoice> child = roster->CurrentChild();
        (void)DeleteOnRoster(child ? std::optional(child->学号) : std::nullopt, ChildTable::AtSchool,
                             QStringLiteral("  您确认要删除当前学生") + (child ? child->姓名 : QString())
                                 + QStringLiteral("的资料吗？  "));
    } else {
        // On any other page the user is told to choose a child, and then the view-children command
        // runs.
        ShowMessage(ChooseChildMessage, QStringLiteral("提示"));
        ViewChildrenCommand();
    }
}

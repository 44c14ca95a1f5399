#include "ChildPages.h"
#include "widgets/HolderPage.h"

#include "ChildEditWindow.h"
#include "ChildRecords.h"
#include "ChildRosterPage.h"
#include "ChildViewPage.h"
#include "core/AppState.h"
#include "core/DataEvents.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/ui/MessageBox.h"
#include "school/SchoolSettingsWindow.h"
#include "widgets/InstalledPage.h"
#include "widgets/PrintPages.h"

#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

const QString ChooseChildMessage = QStringLiteral("  请选择要删除资料的学生姓名！  ");

QString VoidNumberQuestion(const QString &name)
{
    return QStringLiteral("  删除资料后其学号也将会作废且不能再次利用！建议如非必要请使用修改资料方法。\r\n\r\n"
                          "  现在您还确认要删除当前学生")
        + name + QStringLiteral("的资料吗？  ");
}

bool Confirm(const QString &question)
{
    return ShowMessage(question, QStringLiteral("询问"), MessageIcon::Warning, MessageButtons::OkCancel)
        == MessageAnswer::Ok;
}

// Deletes the child of `number`; a delete that removes no row is reported
// and leaves the list as it is.
bool DeleteOrReport(ChildTable table, qint64 number)
{
    if (DeleteChildRecord(table, number))
        return true;
    ShowMessage(QStringLiteral("删除数据失败！"));
    return false;
}

void DeleteOnViewPage(class ChildViewPage *view, DeleteQuestion question)
{
    QTreeWidgetItem *item = view->查看学生列表框->currentItem();
    if (!item) {
        ShowMessage(ChooseChildMessage, QStringLiteral("提示"));
        return;
    }
    if (!Confirm(VoidNumberQuestion(question == DeleteQuestion::NamesTheChild ? item->text(1) : QString())))
        return;
    // The change notice takes the child out of the page's list and shows
    // the first child, so the panel never keeps showing a child that is gone.
    (void)DeleteOrReport(ChildTableForListMode(State().ListMode), item->data(0, Qt::UserRole).toLongLong());
}

// Pages 2 and 3 keep 学号 in column 1 and 姓名 in column 2.
void DeleteOnRoster(QTreeWidget *list, ChildTable table, const QString &question)
{
    QTreeWidgetItem *item = list ? list->currentItem() : nullptr;
    if (!item) {
        ShowMessage(ChooseChildMessage, QStringLiteral("提示"));
        return;
    }
    if (!Confirm(question))
        return;
    // A roster follows the change notice; a search result does not.
    if (DeleteOrReport(table, item->text(1).toLongLong()) && State().ListIsSearchResult)
        RemoveCurrentRow(list);
}

} // namespace

void RemoveCurrentRow(QTreeWidget *list)
{
    const QSignalBlocker block(list);
    delete list->currentItem();
    list->setCurrentItem(list->topLevelItem(0));
}

void InstallChildPages(MainFrame *window)
{
    if (!InstallPage<class ChildViewPage>(window->Page(1)))
        return;
    PageSlot<class ChildRosterPage>().Build(window->Page(3));
    CommentAndResumeHolder(window);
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

std::optional<qint64> RowNumber(QTreeWidget *list, int row)
{
    QTreeWidgetItem *item = list && row >= 0 ? list->topLevelItem(row) : nullptr;
    if (!item)
        return std::nullopt;
    return item->data(0, Qt::UserRole).toLongLong();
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
    if (!HasAllRights()) {
        ShowMessage(NoRightMessage());
        return;
    }
    MainFrame *main = TheMainFrame();
    const int page = main ? main->CurrentPage() : 0;
    class ChildViewPage *view = TheChildViewPage();
    class ChildRosterPage *roster = TheChildRosterPage();
    if (page == 1 && view) {
        DeleteOnViewPage(view, question);
    } else if (page == 2) {
        // The graduate and leaver roster: the table follows ListMode.
        const bool leavers = State().ListMode == QStringLiteral("离校学生");
        auto *list = main->FrameWidget()->findChild<QTreeWidget *>(QStringLiteral("毕业离校列表框"));
        QTreeWidgetItem *item = list ? list->currentItem() : nullptr;
        const bool named = item && question == DeleteQuestion::NamesTheChild;
        DeleteOnRoster(list, leavers ? ChildTable::Left : ChildTable::Graduated,
                       VoidNumberQuestion(named ? item->text(2) : QString()));
    } else if (page == 3 && roster) {
        QTreeWidgetItem *item = roster->在校生列表框->currentItem();
        DeleteOnRoster(roster->在校生列表框, ChildTable::AtSchool,
                       QStringLiteral("  您确认要删除当前学生") + (item ? item->text(2) : QString())
                           + QStringLiteral("的资料吗？  "));
    } else {
        ShowMessage(ChooseChildMessage, QStringLiteral("提示"));
        ViewChildrenCommand();
    }
}

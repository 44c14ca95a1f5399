#pragma once
// Pages 1 and 3 of the main window and the commands of the children's
// register that the main window's menus, tool bar and pop-ups call.
#include <QPoint>
#include <functional>
#include <optional>

class ChildRosterPage;
class ChildViewPage;
class MainWindow;
class QTreeWidget;

// What the pages need from the main window that it does not expose itself.
struct ChildPageHooks
{
    // The school settings command (its own right test included).
    std::function<void()> openSchoolSettings;
    // Pops up the menu "&P.班务管理" at a global position.
    std::function<void(const QPoint &)> popupClassAffairsMenu;
    // Pops up the hidden menu "学离" at a global position.
    std::function<void(const QPoint &)> popupGraduateLeaverMenu;
};

// Builds page 1 (ChildViewPage) and page 3 (ChildRosterPage) into the main
// window's page container and keeps the hooks.
void InstallChildPages(MainWindow *window, ChildPageHooks hooks = {});
ChildViewPage *TheChildViewPage();
ChildRosterPage *TheChildRosterPage();
const ChildPageHooks &ChildHooks();

// Runs the school settings command when the main window provides it.
void OpenSchoolSettingsCommand();

// Menu and tool-bar commands (the main window's handlers call these).
void ViewChildrenCommand();         // "查看幼儿资料"
void ViewExpiringChildrenCommand(); // "查看到期幼儿"
void AddChildCommand();             // "添加幼儿资料", tool bar "入园登记"
void ModifyChildCommand();          // "修改幼儿资料"
void DeleteChildCommand();          // "删除幼儿资料"
void ChildRosterCommand();          // "在校幼儿列表"

// Reads the 学号 kept with a name-list row (column 0, user role).
std::optional<qint64> RowNumber(QTreeWidget *list, int row);

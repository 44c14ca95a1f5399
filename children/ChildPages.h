#pragma once
// Pages 1 and 3 of the main window and the commands of the children's
// register that the main window's menus, tool bar and pop-ups call.
#include <QPoint>
#include <optional>

class ChildRosterPage;
class ChildViewPage;
class ListView;
class MainFrame;
class QLabel;

// Builds page 1 (ChildViewPage) and page 3 (ChildRosterPage) into the main
// window's page container; a second call for the same window does nothing.
void InstallChildPages(MainFrame *window);
class ChildViewPage *TheChildViewPage();
class ChildRosterPage *TheChildRosterPage();
// The list of the children's page in front: page 1's names, the roster of
// page 2 or of page 3; null on any other page. A delete or a status change
// made there makes its first row current once the list has followed it.
ListView *ChildListInFront();

// The main window's school settings command (its own right test included).
void OpenSchoolSettingsCommand();
// Pops up the main menu "&P.班务管理" or the hidden menu "学离" at a global
// position.
void PopupClassAffairsMenu(const QPoint &global);
void PopupGraduateLeaverMenu(const QPoint &global);

// Menu and tool-bar commands (the main window's handlers call these).
void ViewChildrenCommand();         // "查看幼儿资料"
void ViewExpiringChildrenCommand(); // "查看到期幼儿"
void AddChildCommand();             // "添加幼儿资料", tool bar "入园登记"
void ModifyChildCommand();          // "修改幼儿资料"
// "删除幼儿资料"; the pop-up "学离" asks `unnamed`, a question that names no child.
enum class DeleteQuestion { NamesTheChild, Unnamed };
void DeleteChildCommand(DeleteQuestion question = DeleteQuestion::NamesTheChild);
void ChildRosterCommand(); // "在校幼儿列表"

#pragma once
// Page 2 of the main window, the history views of page 1 and the status
// changes of children: the commands that the main window's menus, tool bar
// and pop-ups call.
class GraduateLeaverRosterPage;
class MainFrame;

// Builds page 2 (GraduateLeaverRosterPage) into the main window's page
// container; a second call for the same window does nothing. Call after
// InstallChildPages.
void InstallGraduateLeaverPage(MainFrame *window);
GraduateLeaverRosterPage *TheGraduateLeaverRosterPage();

void GraduateRosterCommand();       // "毕业幼儿列表"
void LeaverRosterCommand();         // "转退幼儿列表"
void ViewGraduatesCommand();        // "毕业幼儿资料"
void ViewLeaversCommand();          // "转退幼儿资料"
void DeleteGraduateLeaverCommand(); // pop-up "学离": "删除幼儿"
void ReEnrollChildCommand();        // pop-up "学离": "离校幼儿复学"
void ChildLeaveCommand();           // "幼儿转学退学"
void ChangeClassCommand();          // "调整幼儿班级", tool bar "学生调班"

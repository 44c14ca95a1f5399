// The main window's menu commands: most open windows of the other parts of
// the program; the administrators' commands open the login window.
#include "MainWindow.h"

#include "children/AttendancePage.h"
#include "children/BookIssueWindow.h"
#include "children/ChildPages.h"
#include "children/CommentEntryWindow.h"
#include "children/CourseScheduleWindow.h"
#include "children/GraduatePages.h"
#include "children/ScorePages.h"
#include "children/StatusChangeWindow.h"
#include "core/DataFileMessages.h"
#include "core/DataStore.h"
#include "core/Rights.h"
#include "core/RunDirectory.h"
#include "finance/FeeRenewalWindow.h"
#include "finance/FinanceWindow.h"
#include "platform/ui/MessageBox.h"
#include "school/AdministratorWindow.h"
#include "school/DataInitialisation.h"
#include "school/DataMaintenanceWindow.h"
#include "school/InterfaceStyleWindow.h"
#include "school/SchoolSettingsWindow.h"
#include "school/Tools.h"
#include "staff/SalaryPage.h"
#include "staff/TeacherPages.h"
#include "widgets/PrintPages.h"

// ---- commands whose windows belong to other parts of the program ----------

void MainWindow::OnMainMenuSchoolSettings()
{
    // The settings window gets this window as its parent.
    OpenSchoolSettingsWindow(this);
}

void MainWindow::OnMainMenuDataMaintenance()
{
    // This slot and most of the menu slots below only forward to a command function, with no check
    // of their own here.
    DataMaintenanceCommand();
}
void MainWindow::OnMainMenuInitializeData()
{
    InitializeDataCommand();
}
void MainWindow::OnMainMenuPrintPreview()
{
    PrintPreviewCommand();
}
void MainWindow::OnMainMenuPrint()
{
    PrintCommand();
}
void MainWindow::OnMainMenuViewChildren()
{
    ViewChildrenCommand();
}

void MainWindow::OnMainMenuViewExpiringChildren()
{
    ViewExpiringChildrenCommand();
}

void MainWindow::OnMainMenuAddChild()
{
    AddChildCommand();
}

void MainWindow::OnMainMenuModifyChild()
{
    ModifyChildCommand();
}

void MainWindow::OnMainMenuDeleteChild()
{
    DeleteChildCommand();
}

void MainWindow::OnMainMenuChangeClass()
{
    ChangeClassCommand();
}
void MainWindow::OnMainMenuChildLeave()
{
    ChildLeaveCommand();
}
void MainWindow::OnMainMenuAttendance()
{
    AttendanceCommand();
}
void MainWindow::OnMainMenuViewTeachers()
{
    ViewTeachersCommand();
}
void MainWindow::OnMainMenuAddTeacher()
{
    AddTeacherCommand();
}
void MainWindow::OnMainMenuModifyTeacher()
{
    ModifyTeacherCommand();
}
void MainWindow::OnMainMenuDeleteTeacher()
{
    DeleteTeacherCommand();
}
void MainWindow::OnMainMenuRetireTeacher()
{
    // The leave window opens only when StartTeacherLeave returns a target for the kind "退休";
    // TeacherLeavePageFor picks the window's page from that target.
    if (const auto target = StartTeacherLeave(QStringLiteral("退休")))
        OpenTeacherLeaveWindow(TeacherLeavePageFor(*target));
}
void MainWindow::OnMainMenuTransferTeacher()
{
    // Works as the retirement command does, with the kind "调离".
    if (const auto target = StartTeacherLeave(QStringLiteral("调离")))
        OpenTeacherLeaveWindow(TeacherLeavePageFor(*target));
}
void MainWindow::OnMainMenuCommentEntry()
{
    OpenCommentEntryWindow();
}
void MainWindow::OnMainMenuScores()
{
    ScoresCommand();
}
void MainWindow::OnMainMenuOpenSalaryTable1()
{
    // The menu items and the pop-up items of a salary table both call OpenSalaryTableCommand with
    // the table's number, 1 to 5.
    OpenSalaryTableCommand(1);
}
void MainWindow::OnMainMenuOpenSalaryTable2()
{
    OpenSalaryTableCommand(2);
}
void MainWindow::OnMainMenuOpenSalaryTable3()
{
    OpenSalaryTableCommand(3);
}
void MainWindow::OnMainMenuOpenSalaryTable4()
{
    OpenSalaryTableCommand(4);
}
void MainWindow::OnMainMenuOpenSalaryTable5()
{
    OpenSalaryTableCommand(5);
}
void MainWindow::OnMainMenuChildRoster()
{
    ChildRosterCommand();
}

void MainWindow::OnMainMenuGraduateRoster()
{
    GraduateRosterCommand();
}
void MainWindow::OnMainMenuLeaverRoster()
{
    LeaverRosterCommand();
}
void MainWindow::OnMainMenuTeacherRoster()
{
    TeacherRosterCommand();
}
void MainWindow::OnMainMenuRetiredTeacherRoster()
{
    RetiredTeacherRosterCommand();
}
void MainWindow::OnMainMenuTransferredTeacherRoster()
{
    TransferredTeacherRosterCommand();
}
void MainWindow::OnMainMenuViewGraduates()
{
    ViewGraduatesCommand();
}
void MainWindow::OnMainMenuViewLeavers()
{
    ViewLeaversCommand();
}
void MainWindow::OnMainMenuViewRetiredTeachers()
{
    ViewRetiredTeachersCommand();
}
void MainWindow::OnMainMenuViewTransferredTeachers()
{
    ViewTransferredTeachersCommand();
}
void MainWindow::OnMainMenuCourseSchedule()
{
    CourseScheduleCommand();
}
void MainWindow::OnMainMenuInterfaceStyle()
{
    // The style window gets this window as its parent.
    OpenInterfaceStyleWindow(this);
}

void MainWindow::OnMainMenuNotepad()
{
    NotepadCommand();
}
void MainWindow::OnMainMenuCalculator()
{
    CalculatorCommand();
}
void MainWindow::OnMainMenuMusicOne()
{
    MusicOneCommand();
}
void MainWindow::OnMainMenuMusicTwo()
{
    MusicTwoCommand();
}
void MainWindow::OnMainMenuOtherMusic()
{
    OtherMusicCommand();
}
void MainWindow::OnMainMenuStopMusic()
{
    StopMusicCommand();
}
void MainWindow::OnMainMenuAbout()
{
    AboutCommand();
}
void MainWindow::OnMainPopupDeleteGraduateLeaver()
{
    // The pop-up items of the leaver lists, the former-teacher lists and the salary sheet forward
    // to their commands the same way.
    DeleteGraduateLeaverCommand();
}
void MainWindow::OnMainPopupReEnrollChild()
{
    ReEnrollChildCommand();
}
void MainWindow::OnMainPopupDeleteFormerTeacher()
{
    DeleteFormerTeacherCommand();
}
void MainWindow::OnMainPopupReinstateTeacher()
{
    ReinstateTeacherCommand();
}
void MainWindow::OnMainPopupAddSalaryRow()
{
    AddSalaryRowCommand();
}
void MainWindow::OnMainPopupDeleteSalaryRow()
{
    DeleteSalaryRowCommand();
}
void MainWindow::OnMainPopupSalarySettings()
{
    SalarySettingsCommand();
}
void MainWindow::OnMainPopupSalaryTable1()
{
    OpenSalaryTableCommand(1);
}
void MainWindow::OnMainPopupSalaryTable2()
{
    OpenSalaryTableCommand(2);
}
void MainWindow::OnMainPopupSalaryTable3()
{
    OpenSalaryTableCommand(3);
}
void MainWindow::OnMainPopupSalaryTable4()
{
    OpenSalaryTableCommand(4);
}
void MainWindow::OnMainPopupSalaryTable5()
{
    OpenSalaryTableCommand(5);
}
void MainWindow::OpenBookIssueWindow()
{
    OpenBookIssueWindowCommand();
}
// The leading :: names the free function; without it the call would find this member of the same
// name and call itself.
void MainWindow::OpenFeeRenewalWindow()
{
    ::OpenFeeRenewalWindow();
}

// The leading :: again selects the free function rather than this member.
void MainWindow::OpenFinanceWindow()
{
    ::OpenFinanceWindow(); // tests the administrator right itself
}

// ---- administrators and login --------------------------------------------

void MainWindow::OnMainMenuAdministrators()
{
    // Only administrators reach the list page; anyone else sees the no-right message and nothing
    // opens.
    if (!HasRight(Right::Administrator)) {
        ShowMessage(NoRightMessage());
        return;
    }
    OpenAdministratorWindowModal(AdministratorPage::List);
}

void MainWindow::OnMainMenuModifyOwnAccount()
{
    // The database is closed and opened again before the window reads it; if it cannot be
    // reopened, the message names the file's path under the run directory and the window does not
    // open.
    AdministratorDatabase().CloseDatabase();
    if (!OpenAdministratorDatabase()) {
        ShowMessage(UnreadableFileMessage(QStringLiteral("不能打开系统数据文件！请尝试重新启动本系统！"),
                                          RunPath(AdministratorDatabaseFile()), AdministratorDatabase()));
        return;
    }
    OpenAdministratorWindowModal(AdministratorPage::OwnAccount);
}

void MainWindow::OnMainMenuReLogin()
{
    // Opens the login page without testing any right first.
    OpenAdministratorWindowModal(AdministratorPage::Login, true);
}

// The main window's start-up: the data files open, the home page shows the
// school.
#include "MainWindow.h"

#include "Program.h"
#include "SplashWindow.h"
#include "core/AppState.h"
#include "core/Configuration.h"
#include "core/DataFileMessages.h"
#include "core/DataStore.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFit.h"

#include <QDate>
#include <future>

void MainWindow::OnMainCreated()
{
    AppState &state = State();
    StartSplashWindow();
    // The skin library and the file attributes of the data files have no
    // counterpart on this platform.
    // The window's frame, title bar included, takes the available area.
    FillAvailableArea(this);
    WriteDefaultConfigIfMissing();
    (void)ReadInterfaceStyle(); // read, not applied: a style takes effect only when chosen
    // Most of an open is the derivation of the file's key, which does not
    // depend on the other files: the three files derive their keys side by
    // side, each on a connection of its own.
    auto bookIssueStore = std::async(std::launch::async, [] { return OpenBookIssueStore(); });
    auto teacherDatabase = std::async(std::launch::async, [] { return OpenTeacherDatabase(); });
    const bool schoolOpen = OpenSchoolDatabase();
    (void)bookIssueStore.get(); // a failure is logged; users then find no records
    const bool teacherOpen = teacherDatabase.get();
    if (!schoolOpen) {
        ShowMessage(
            OpenFailureMessage(QStringLiteral("载入系统数据A失败！"), RunPath(SchoolDatabaseFile()), SchoolDatabase()),
            QStringLiteral("错误"), MessageIcon::Stop);
        EndProgram();
        return;
    }
    if (!teacherOpen) {
        ShowMessage(OpenFailureMessage(QStringLiteral("载入系统数据B失败！"), RunPath(TeacherDatabaseFile()),
                                       TeacherDatabase()),
                    QStringLiteral("错误"), MessageIcon::Stop);
        SchoolDatabase().CloseDatabase();
        EndProgram();
        return;
    }
    // While the user logs in, the children's rows come into the cache.
    WarmSchoolPages(this);
    state.SchoolName = ReadSchoolName();
    ShowHomeTitle(state.SchoolName + QStringLiteral("财务校务管理系统"));
    SetStatusText(2, QStringLiteral("    当前状态：请选择操作"));
    SetStatusText(3, GreetingText(QDate::currentDate()));
    // The start-up timer waits for this title: it must stay the last step.
    setWindowTitle(QStringLiteral("财务校务管理系统"));
}

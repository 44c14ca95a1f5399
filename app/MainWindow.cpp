// The main window: its pages and what the other parts install in them, the
// home page, the MainFrame interface the pages ask things of, and its end.
#include "MainWindow.h"

#include "Program.h"
#include "SplashWindow.h"
#include "ThemeIcons.h"
#include "children/AttendancePage.h"
#include "children/BookIssueWindow.h"
#include "children/ChildPages.h"
#include "children/CommentEntryWindow.h"
#include "children/CourseScheduleWindow.h"
#include "children/GraduatePages.h"
#include "children/ScorePages.h"
#include "children/StatusChangeWindow.h"
#include "core/DataEvents.h"
#include "core/DataStore.h"
#include "finance/FeeRenewalWindow.h"
#include "finance/FinanceWindow.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFit.h"
#include "school/AdministratorWindow.h"
#include "school/DataMaintenanceWindow.h"
#include "school/SchoolSettingsWindow.h"
#include "school/Tools.h"
#include "staff/SalaryPage.h"
#include "staff/TeacherPages.h"
#include "widgets/PrintPages.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {
// The window registered by the constructor; TheMainWindow returns it, and the destructor clears it
// only while it still points at that window.
MainWindow *g_mainWindow = nullptr;
// Object names of the twelve pages in the order they are added as tabs, so an entry's index is its
// tab index; each page's scroll area takes the same name plus "Scroller".
const char *const PageNames[12] = {
    "HomePage",          "ChildViewPage", "GraduateLeaverRosterPage", "ChildRosterPage", "ScorePage", "TeacherViewPage",
    "TeacherRosterPage", "SalaryPage",    "AverageScoresPage",        "HolderPage",      "EmptyPage", "AttendancePage"};
} // namespace

MainWindow *TheMainWindow()
{
    return g_mainWindow;
}

// Order matters: the pages must exist before BuildHomePage fills page Home, and the menus, bars
// and progress bar must exist before the Install calls, which receive this window and come last.
MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    g_mainWindow = this;
    SetTheMainFrame(this);
    setObjectName(QStringLiteral("MainWindow"));
    UseInstalledIconTheme();

    // The tab bar is hidden, so pages change only through ShowPage and ResetToHomePage; each tab's
    // label is just its index.
    选择夹1 = new QTabWidget(this);
    选择夹1->setObjectName(QStringLiteral("选择夹1"));
    选择夹1->setDocumentMode(true);
    HideTabBar(选择夹1);
    // Each page lies in a scroll area: a page whose layout needs more room
    // than the window has on a small screen scrolls, and the main window
    // keeps a smallest size that fits the screen with its panels.
    for (int i = 0; i < 12; ++i) {
        // The scroll area takes the page through setWidget and the tab widget takes the scroll
        // area through addTab, so both end up owned by 选择夹1.
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(PageNames[i]));
        auto *scroller = new QScrollArea;
        scroller->setObjectName(QString::fromLatin1(PageNames[i]) + QStringLiteral("Scroller"));
        scroller->setFrameShape(QFrame::NoFrame);
        // A resizable scroll area stretches the page to its viewport; scroll bars show only when
        // the page needs more room than that.
        scroller->setWidgetResizable(true);
        scroller->setWidget(page);
        选择夹1->addTab(scroller, QString::number(i));
    }
    setCentralWidget(选择夹1);
    // The bars may change height without the window changing size; the
    // pages follow the container either way.
    选择夹1->installEventFilter(this);

    BuildHomePage();

    BuildMenus();
    BuildPopupMenus();
    BuildToolBar();
    BuildStatusBar();

    // A child of the window outside any layout, hidden until StartProgress shows and raises it.
    进度条1 = new QProgressBar(this);
    进度条1->setObjectName(QStringLiteral("进度条1"));
    进度条1->setTextVisible(false);
    进度条1->setFixedSize(200, 16);
    进度条1->hide();

    InstallChildPages(this);
    InstallTeacherPages(this);
    InstallGraduateLeaverPage(this);
    InstallAttendancePage(this);
    InstallScorePages(this);
    InstallSalaryPage(this);
    InstallPrintTable(this);
    InstallToolCommands(this);
}

MainWindow::~MainWindow()
{
    // Only the window that is still registered unregisters itself as window and main frame; the
    // splash window and the databases are released either way.
    if (g_mainWindow == this) {
        g_mainWindow = nullptr;
        SetTheMainFrame(nullptr);
    }
    DestroySplashWindow();
    CloseDatabases();
}

void MainWindow::BuildHomePage()
{
    QWidget *home = Page(MainPage::Home);
    首页底色标签 = new QLabel(home);
    首页底色标签->setObjectName(QStringLiteral("首页底色标签"));
    首页底色标签->setTextFormat(Qt::PlainText);
    首页底色标签->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text colour equals the background colour, so the note kept in this label through
    // SetHomeNote and HomeNote is stored without being seen.
    首页底色标签->setStyleSheet(QStringLiteral("QLabel#首页底色标签 { background: #eef3f8; color: #eef3f8; }"));

    图片框5 = new QFrame(home);
    图片框5->setObjectName(QStringLiteral("图片框5"));
    // The banner's gradient runs diagonally from its top-left to its bottom-right corner.
    图片框5->setStyleSheet(QStringLiteral("QFrame#图片框5 { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                                          " stop:0 #2f6fa8, stop:0.55 #58a0d6, stop:1 #a9d3f0); }"));
    首页校名标签 = new QLabel(图片框5);
    首页校名标签->setObjectName(QStringLiteral("首页校名标签"));
    首页校名标签->setTextFormat(Qt::PlainText);
    首页校名标签->setAttribute(Qt::WA_TranslucentBackground);
    首页校名标签->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont titleFont = 首页校名标签->font();
    titleFont.setPointSize(28);
    titleFont.setBold(true);
    首页校名标签->setFont(titleFont);

    图片框4 = new QFrame(home);
    图片框4->setObjectName(QStringLiteral("图片框4"));
    // Exit panel of 80 by 72: the 44 by 42 button sits at x 18, y 2, and the EXIT label spans the
    // full width from y 46 to y 70.
    图片框4->resize(80, 72);
    退出图形按钮 = new QToolButton(图片框4);
    退出图形按钮->setObjectName(QStringLiteral("退出图形按钮"));
    退出图形按钮->setAutoRaise(true);
    退出图形按钮->setIconSize(QSize(36, 36));
    // Candidate icon theme names handed to ThemeIcon.
    const char *const exitIcons[3] = {"application-exit", "system-log-out", "application-exit-symbolic"};
    退出图形按钮->setIcon(ThemeIcon(exitIcons));
    退出图形按钮->setGeometry(18, 2, 44, 42);
    connect(退出图形按钮, &QToolButton::clicked, this, &MainWindow::OnMainExitButtonClicked);
    退出标签 = new QLabel(QStringLiteral("EXIT"), 图片框4);
    退出标签->setObjectName(QStringLiteral("退出标签"));
    退出标签->setAlignment(Qt::AlignCenter);
    QFont exitFont = 退出标签->font();
    exitFont.setBold(true);
    exitFont.setPointSize(12);
    退出标签->setFont(exitFont);
    退出标签->setGeometry(0, 46, 80, 24);
}

QWidget *MainWindow::Page(int index) const
{
    // QTabWidget::widget gives null for an index outside 0..count-1 and qobject_cast passes null
    // through, so an out-of-range index yields null.
    const auto *scroller = qobject_cast<QScrollArea *>(选择夹1->widget(index));
    return scroller ? scroller->widget() : nullptr;
}

int MainWindow::CurrentPage() const
{
    return 选择夹1->currentIndex();
}

void MainWindow::SetPageLayout(int page, std::function<void(int)> layout)
{
    // An index outside 0..11 is ignored; a later call for the same page replaces the earlier
    // layout.
    if (page >= 0 && page < 12)
        m_pageLayouts[page] = std::move(layout);
}

void MainWindow::ShowSchoolName(const QString &name)
{
    // The suffix is appended directly, so the name "阳光" shows as "阳光校务管理系统".
    ShowHomeTitle(name + QStringLiteral("校务管理系统"));
}

QString MainWindow::HomeNote() const
{
    return 首页底色标签->text();
}

void MainWindow::SetHomeNote(const QString &note)
{
    首页底色标签->setText(note);
}

void MainWindow::ResetToHomePage()
{
    // The print items stay off on the home page until EnablePrintAndUncheckSalaryTables turns them
    // on; the note is cleared and ReturnedHome listeners run before page Home is shown.
    打印->setEnabled(false);
    打印预览->setEnabled(false);
    首页底色标签->clear();
    emit Events().ReturnedHome();
    // Table 0 matches no salary-table item, so every one of them is unchecked.
    CheckSalaryTable(0);
    SetStatusText(2, QStringLiteral("    当前状态：请选择操作"));
    SetStatusText(3, GreetingText(QDate::currentDate()));
    选择夹1->setCurrentIndex(MainPage::Home);
}

void MainWindow::ShowPage(int page)
{
    选择夹1->setCurrentIndex(page);
}

// ---- ending ----------------------------------------------------------------

void MainWindow::OnMainExitButtonClicked()
{
    // Shares the menu command's yes/no question, so both ways out behave alike.
    OnMainMenuExit();
}

void MainWindow::OnMainMenuExit()
{
    if (AskYesNo(QStringLiteral("确定要退出校务管理系统吗？"), QStringLiteral("询问"), this))
        EndProgram();
}

bool MainWindow::OnMainCloseQuery()
{
    if (!AskYesNo(QStringLiteral("确定要退出校务管理系统吗？"), QStringLiteral("询问"), this))
        return false;
    EndProgram();
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Once the program has ended, for example after the exit command, the close is accepted
    // without asking again; otherwise it goes ahead only if the user confirms.
    if (ProgramHasEnded() || OnMainCloseQuery())
        event->accept();
    else
        event->ignore();
}

#include "MainWindow.h"

#include "AppState.h"
#include "Program.h"
#include "core/Configuration.h"
#include "core/DataStore.h"
#include "platform/MessageBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
MainWindow *g_mainWindow = nullptr;
const int StatusPartWidths[] = {110, 90, 200, -1};
}

MainWindow *TheMainWindow()
{
    return g_mainWindow;
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    g_mainWindow = this;
    setObjectName(QStringLiteral("MainWindow"));
    选择夹1 = new QTabWidget(this);
    选择夹1->setObjectName(QStringLiteral("选择夹1"));
    选择夹1->tabBar()->hide();
    for (int i = 0; i < 12; ++i) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("page%1").arg(i));
        选择夹1->addTab(page, QString::number(i));
    }
    setCentralWidget(选择夹1);

    QWidget *home = 选择夹1->widget(0);
    auto *homeLayout = new QVBoxLayout(home);
    首页校名标签 = new QLabel(home);
    首页校名标签->setObjectName(QStringLiteral("首页校名标签"));
    首页校名标签->setTextFormat(Qt::PlainText);
    首页校名标签->setAlignment(Qt::AlignCenter);
    QFont titleFont = 首页校名标签->font();
    titleFont.setPointSize(24);
    titleFont.setBold(true);
    首页校名标签->setFont(titleFont);
    首页底色标签 = new QLabel(home);
    首页底色标签->setObjectName(QStringLiteral("首页底色标签"));
    首页底色标签->setTextFormat(Qt::PlainText);
    homeLayout->addWidget(首页校名标签);
    homeLayout->addWidget(首页底色标签, 1);

    // Page 9 holds hidden units that keep shared texts.
    QWidget *holders = 选择夹1->widget(9);
    学校名称标签 = new QLabel(holders);
    学校名称标签->setObjectName(QStringLiteral("学校名称标签"));
    学校名称标签->hide();
    权限标签 = new QLabel(holders);
    权限标签->setObjectName(QStringLiteral("权限标签"));
    权限标签->hide();
    班主任组合框 = new QComboBox(holders);
    班主任组合框->setObjectName(QStringLiteral("班主任组合框"));
    班主任组合框->hide();

    状态条1 = new QStatusBar(this);
    状态条1->setObjectName(QStringLiteral("状态条1"));
    状态条1->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        m_statusParts[i] = new QLabel(状态条1);
        m_statusParts[i]->setTextFormat(Qt::PlainText);
        if (StatusPartWidths[i] > 0)
            m_statusParts[i]->setFixedWidth(StatusPartWidths[i]);
        状态条1->addWidget(m_statusParts[i], StatusPartWidths[i] > 0 ? 0 : 1);
    }
    m_statusParts[0]->setText(QStringLiteral("  当前系统管理员："));
    setStatusBar(状态条1);

    进度条1 = new QProgressBar(this);
    进度条1->setObjectName(QStringLiteral("进度条1"));
    进度条1->hide();

    auto *systemMenu = menuBar()->addMenu(QStringLiteral("&S.校务管理"));
    systemMenu->addAction(QStringLiteral("退出系统"), this, &MainWindow::OnMainMenuExit);
}

MainWindow::~MainWindow()
{
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
    CloseDatabases();
}

void MainWindow::SetStatusText(int part, const QString &text)
{
    if (part >= 0 && part < 4)
        m_statusParts[part]->setText(text);
}

QString MainWindow::StatusText(int part) const
{
    return part >= 0 && part < 4 ? m_statusParts[part]->text() : QString();
}

void MainWindow::ResetToHomePage()
{
    选择夹1->setCurrentIndex(0);
    首页底色标签->clear();
    SetStatusText(2, QStringLiteral("    当前状态：请选择操作"));
    SetStatusText(3, GreetingText(QDate::currentDate()));
}

void MainWindow::EnablePrintAndUncheckSalaryTables() {}

void MainWindow::ShowPage(int page)
{
    选择夹1->setCurrentIndex(page);
}

void MainWindow::OnMainCreated()
{
    AppState &state = State();
    state.ReloginActive = false;
    // The skin library and the file attributes of the data files have no
    // counterpart on this platform.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    WriteDefaultConfigIfMissing();
    (void)ReadInterfaceStyle(); // read, not applied: a style takes effect only when chosen
    OpenBookIssueStore();       // its result is not used; users then find no records
    if (!OpenSchoolDatabase()) {
        ShowMessage(QStringLiteral("载入系统数据A失败！"), QStringLiteral("错误"), MessageIcon::Stop);
        EndProgram();
        return;
    }
    if (!OpenTeacherDatabase()) {
        ShowMessage(QStringLiteral("载入系统数据B失败！"), QStringLiteral("错误"), MessageIcon::Stop);
        SchoolDatabase().CloseDatabase();
        EndProgram();
        return;
    }
    学校名称标签->setText(ReadSchoolName());
    首页校名标签->setText(学校名称标签->text() + QStringLiteral("财务校务管理系统"));
    SetStatusText(2, QStringLiteral("    当前状态：请选择操作"));
    SetStatusText(3, GreetingText(QDate::currentDate()));
    setWindowTitle(QStringLiteral("财务校务管理系统"));
}

void MainWindow::ShowAfterStartup()
{
    show();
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
    if (ProgramHasEnded() || OnMainCloseQuery())
        event->accept();
    else
        event->ignore();
}

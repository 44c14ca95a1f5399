/*
 * Runs the hidden start-up window: a 10 ms timer cycles the progress marks and, once at least 14
 * ticks have passed and the main window's title equals the main title, opens the login and
 * schedules this window's deletion. Only one window exists at a time, held in g_splash. The
 * destructor clears that pointer, so both deleteLater and DestroySplashWindow leave it null.
 */
#include "SplashWindow.h"

#include "MainWindow.h"
#include "school/AdministratorWindow.h"

#include <QLabel>
#include <QTimer>

namespace {
SplashWindow *g_splash = nullptr;
const QString MainTitle = QStringLiteral("财务校务管理系统");
} // namespace

QString NextProgressMarks(const QString &marks)
{
    static const QStringList steps = {QStringLiteral("■ □ □ □ □"), QStringLiteral("□ ■ □ □ □"),
                                      QStringLiteral("□ □ ■ □ □"), QStringLiteral("□ □ □ ■ □"),
                                      QStringLiteral("□ □ □ □ ■")};
    const int i = steps.indexOf(marks);
    // Wraps from the last step to the first, e.g. "□ □ □ □ ■" at index 4 gives index 0. Text that
    // is not one of the steps comes back unchanged.
    return i < 0 ? marks : steps.at((i + 1) % steps.size());
}

SplashWindow::SplashWindow()
{
    setObjectName(QStringLiteral("SplashWindow"));
    进度标签 = new QLabel(QStringLiteral("■ □ □ □ □"), this);
    进度标签->setObjectName(QStringLiteral("进度标签"));
    进度标签->setAttribute(Qt::WA_TranslucentBackground);
    提示标签 = new QLabel(QStringLiteral("系统数据正在载入中请稍侯..."), this);
    提示标签->setObjectName(QStringLiteral("提示标签"));
    提示标签->move(0, 24);
    启动时钟 = new QTimer(this);
    启动时钟->setObjectName(QStringLiteral("启动时钟"));
    connect(启动时钟, &QTimer::timeout, this, &SplashWindow::OnSplashTimerTick);
    OnSplashCreated();
}

SplashWindow::~SplashWindow()
{
    // deleteLater in the tick removes the window without going through DestroySplashWindow, so the
    // pointer is cleared here, but only while it still names this window.
    if (g_splash == this)
        g_splash = nullptr;
}

void SplashWindow::OnSplashCreated()
{
    启动时钟->setInterval(10);
    启动时钟->start();
}

void SplashWindow::OnSplashTimerTick()
{
    进度标签->setText(NextProgressMarks(进度标签->text()));
    ++m_ticks;
    MainWindow *main = TheMainWindow();
    // A tick that comes while the start-up still waits in a message box
    // finds the title missing and waits on.
    if (m_ticks < 14 || !main || main->windowTitle() != MainTitle)
        return;
    启动时钟->stop();
    OpenLoginWindow(main);
    // The login takes the start-up window's place.
    deleteLater();
}

void StartSplashWindow()
{
    // A repeated start deletes the earlier window and its timer first.
    DestroySplashWindow();
    g_splash = new SplashWindow;
}

SplashWindow *TheSplashWindow()
{
    return g_splash;
}

void DestroySplashWindow()
{
    // Deleting a null pointer does nothing, so this also runs when no window exists.
    delete g_splash;
    g_splash = nullptr;
}

#pragma once
// The hidden start-up window: its timer waits until the main window has
// finished starting, then opens the login.
#include <QWidget>

class QLabel;
class QTimer;

class SplashWindow : public QWidget
{
    Q_OBJECT
public:
    SplashWindow();
    ~SplashWindow() override;

    void OnSplashTimerTick();

    QTimer *启动时钟 = nullptr;
    QLabel *进度标签 = nullptr;
    QLabel *提示标签 = nullptr;

private:
    void OnSplashCreated();

    int m_ticks = 0; // timer ticks since the window was made
};

// The marks of the progress label, one filled square moving right.
QString NextProgressMarks(const QString &marks);

// Creates the window (hidden, no owner) and starts its timer.
void StartSplashWindow();
// The window while it exists.
SplashWindow *TheSplashWindow();
void DestroySplashWindow();

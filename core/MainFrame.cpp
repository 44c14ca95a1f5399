#include "MainFrame.h"

#include <QPointer>
#include <QWidget>

namespace {
MainFrame *g_frame = nullptr;
}

MainFrame *TheMainFrame()
{
    return g_frame;
}

QWidget *MainFrameWidget()
{
    return g_frame ? g_frame->FrameWidget() : nullptr;
}

void SetTheMainFrame(MainFrame *frame)
{
    g_frame = frame;
}

bool MainFrameShowsPage(std::initializer_list<int> pages)
{
    if (!g_frame)
        return false;
    const int current = g_frame->CurrentPage();
    for (int page : pages) {
        if (page == current)
            return true;
    }
    return false;
}

void FollowMainWindowWidth(int page, QObject *owner, std::function<void(int windowWidth)> layout)
{
    if (!g_frame)
        return;
    layout(g_frame->FrameWidget()->width());
    g_frame->SetPageLayout(page, [guard = QPointer<QObject>(owner), layout = std::move(layout)](int windowWidth) {
        if (guard)
            layout(windowWidth);
    });
}

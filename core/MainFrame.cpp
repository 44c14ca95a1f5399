/*
 * Keeps the one main window in a file-level pointer that SetTheMainFrame sets; every lookup
 * answers null or false while it is unset.
 */
#include "MainFrame.h"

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

/*
 * Runs a page's width layout once for the present window width, then hands it to the main frame
 * tied to its owner's lifetime.
 */
#include "MainWindowWidth.h"

#include "core/MainFrame.h"

#include <QPointer>
#include <QWidget>

void FollowMainWindowWidth(int page, QObject *owner, std::function<void(int windowWidth)> layout)
{
    MainFrame *frame = TheMainFrame();
    if (!frame)
        return;
    layout(frame->FrameWidget()->width());
    // The guard reads null once owner is destroyed, so later width changes run nothing.
    frame->SetPageLayout(page, [guard = QPointer<QObject>(owner), layout = std::move(layout)](int windowWidth) {
        if (guard)
            layout(windowWidth);
    });
}

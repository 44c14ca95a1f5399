#include "WindowFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

// The margins of the last framed window seen: the guess for a window that
// the window manager has not framed yet.
QMargins &LastSeenMargins()
{
    static QMargins margins;
    return margins;
}

QMargins OwnMargins(const QWidget *w)
{
    const QRect inside = w->geometry();
    const QRect frame = w->frameGeometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

// A window manager's frame: a title bar and borders of a few dozen pixels
// at most. Anything else is a frame Qt has not learnt right yet (while the
// window manager takes the window in) and is not used.
bool IsFramed(const QWidget *w)
{
    const QMargins m = OwnMargins(w);
    const auto plausible = [](int side) { return side >= 0 && side <= 80; };
    return w->isVisible() && !m.isNull() && plausible(m.left()) && plausible(m.top()) && plausible(m.right())
        && plausible(m.bottom());
}

bool IsFittedWindow(const QObject *object)
{
    const auto *w = qobject_cast<const QWidget *>(object);
    // Pop-ups (menus, combo lists, tool tips) place themselves.
    return w && w->isWindow() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
        && !w->testAttribute(Qt::WA_DontShowOnScreen);
}

const char *const FillsAreaProperty = "fillsAvailableArea";

// Fits `w` inside the available area, or fills it for a window that asked to.
void FitOrFill(QWidget *w)
{
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect area = AvailableArea(w);
    if (w->property(FillsAreaProperty).toBool())
        w->setGeometry(area.marginsRemoved(FrameMargins(w)));
    else
        FitFrameInside(w, area);
}

// The window manager frames a window after it is shown, and Qt learns the
// frame only then: the window is fitted again once its frame is known.
void FitOnceFramed(const QPointer<QWidget> &w, int triesLeft)
{
    if (!w || !w->isVisible())
        return;
    if (!IsFramed(w)) {
        if (triesLeft > 0)
            QTimer::singleShot(50, w, [w, triesLeft] { FitOnceFramed(w, triesLeft - 1); });
        return;
    }
    LastSeenMargins() = OwnMargins(w);
    FitOrFill(w);
}

class WindowFitFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !IsFittedWindow(watched))
            return false;
        auto *w = static_cast<QWidget *>(watched);
        FitOrFill(w);
        // A bound of ten seconds: a window manager that frames nothing
        // leaves the window as it is.
        FitOnceFramed(w, 200);
        return false;
    }
};

} // namespace

QRect AvailableArea(const QWidget *w)
{
    const QScreen *screen = w ? w->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins FrameMargins(const QWidget *w)
{
    return IsFramed(w) ? OwnMargins(w) : LastSeenMargins();
}

QRect InsideForFrame(const QWidget *w, const QRect &frame)
{
    return frame.marginsRemoved(FrameMargins(w));
}

void FitFrameInside(QWidget *w, const QRect &area)
{
    if (area.isEmpty())
        return;
    const QMargins m = FrameMargins(w);
    const QRect room = area.marginsRemoved(m);
    QRect inside = w->geometry();
    const QSize least = w->minimumSize().expandedTo(w->minimumSizeHint());
    inside.setWidth(qMax(qMin(inside.width(), room.width()), qMin(least.width(), inside.width())));
    inside.setHeight(qMax(qMin(inside.height(), room.height()), qMin(least.height(), inside.height())));
    if (inside.size() != w->size())
        w->resize(inside.size());
    MoveFrameInside(w, area);
}

void MoveFrameInside(QWidget *w, const QRect &area)
{
    if (area.isEmpty())
        return;
    const QRect room = area.marginsRemoved(FrameMargins(w));
    QRect inside = w->geometry();
    // Right and bottom first, so that a window larger than the area keeps
    // its title bar and left edge on the screen.
    inside.moveRight(qMin(inside.right(), room.right()));
    inside.moveBottom(qMin(inside.bottom(), room.bottom()));
    inside.moveLeft(qMax(inside.left(), room.left()));
    inside.moveTop(qMax(inside.top(), room.top()));
    if (inside != w->geometry())
        w->setGeometry(inside);
}

void CopyFrameOf(QWidget *w, const QWidget *model)
{
    if (model->windowState() & Qt::WindowMaximized) {
        w->setGeometry(model->geometry());
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
        return;
    }
    w->setWindowState(w->windowState() & ~Qt::WindowMaximized);
    // A window not framed yet gets the frame the model has: one window
    // manager frames both.
    const QMargins margins = IsFramed(w) ? OwnMargins(w) : OwnMargins(model);
    w->setGeometry(model->frameGeometry().marginsRemoved(margins));
}

void KeepWindowsOnScreen()
{
    static QPointer<WindowFitFilter> filter;
    if (!filter && qApp)
        qApp->installEventFilter(filter = new WindowFitFilter(qApp));
}

void FillAvailableArea(QWidget *w)
{
    w->setProperty(FillsAreaProperty, true);
    w->setGeometry(AvailableArea(w).marginsRemoved(FrameMargins(w)));
}

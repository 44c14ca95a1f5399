#include "WindowFit.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

namespace {

// The margins of the last framed window seen: the guess for a window that
// the window manager has not framed yet.
QMargins &LastSeenMargins()
{
    static QMargins margins;
    return margins;
}

// The frame as the platform knows it now. QWidget::frameGeometry() keeps
// the frame it saw at the window's last move: a window manager that sets
// the frame after that (after mapping or focusing the window) is not seen
// there until the window moves again.
QMargins OwnMargins(const QWidget *w)
{
    if (const QWindow *window = w->windowHandle())
        return window->frameMargins();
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

// A window that asked the window manager for no frame gets none.
bool IsFrameless(const QWidget *w)
{
    return w->windowFlags() & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
}

bool IsFittedWindow(const QObject *object)
{
    const auto *w = qobject_cast<const QWidget *>(object);
    // Pop-ups (menus, combo lists, tool tips) place themselves.
    return w && w->isWindow() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
        && !w->testAttribute(Qt::WA_DontShowOnScreen);
}

// Set on a window that takes the whole available area.
const char *const FillsAreaProperty = "fillsAvailableArea";
// Set once that window has been given the area with its real frame; from
// then on it keeps the size its user gives it.
const char *const FilledProperty = "filledAvailableArea";
// Set while a shown window waits for the window manager's frame.
const char *const AwaitsFrameProperty = "awaitsFrame";
// Set when the fit has moved or shrunk a window since it was shown.
const char *const MovedToFitProperty = "movedToFit";
// The frame margins a window was last fitted with.
const char *const FittedMarginsProperty = "fittedMargins";
// Set from a window's show until its frame has been seen inside the area.
const char *const NotYetInsideProperty = "notYetInside";

QVariant MarginsValue(const QMargins &m)
{
    return QRect(m.left(), m.top(), m.right(), m.bottom());
}

void Fill(QWidget *w)
{
    w->setGeometry(AvailableArea(w).marginsRemoved(FrameMargins(w)));
}

// Fits `w` inside the available area, or fills the area for a window that
// asked to and has not been given it with its real frame yet.
void FitOrFill(QWidget *w)
{
    if (w->windowState() & Qt::WindowMinimized)
        return;
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // Some window managers maximise a window that asks for the whole
        // area: it has been given the area all the same, and shown again
        // (after a minimise) it keeps the size its user gave it since.
        if (w->property(FillsAreaProperty).toBool() && IsFramed(w))
            w->setProperty(FilledProperty, true);
        return;
    }
    if (w->property(FillsAreaProperty).toBool() && !w->property(FilledProperty).toBool()) {
        Fill(w);
        if (IsFramed(w))
            w->setProperty(FilledProperty, true);
    } else {
        FitFrameInside(w, AvailableArea(w));
    }
}

// Shown on the screen: mapped by the window manager (or by the X server
// where there is none).
bool IsExposed(const QWidget *w)
{
    return w->windowHandle() && w->windowHandle()->isExposed();
}

// The window manager frames and places a window after it is shown, and
// maps it only once it has: until the window is exposed, what Qt reports
// of its place is the window manager's work in progress (openbox gives a
// window it is taking in the place -1,-20 for a moment, its frame at the
// screen's corner), and a fit on it would move the window there for good.
// So a window is fitted only once it is exposed: with its real frame when
// the window manager has published one, otherwise (no window manager, or
// one that frames late) with the frame it is likely to get, and once more
// when the real one is known. A frameless window is fitted as it is
// exposed.
void FitWhenFramed(QWidget *w)
{
    if (!w->property(AwaitsFrameProperty).toBool() || !w->isVisible() || !IsExposed(w))
        return;
    if (IsFramed(w)) {
        w->setProperty(AwaitsFrameProperty, false);
        w->setProperty(FittedMarginsProperty, MarginsValue(OwnMargins(w)));
        LastSeenMargins() = OwnMargins(w);
    } else if (IsFrameless(w)) {
        w->setProperty(AwaitsFrameProperty, false);
    }
    FitOrFill(w);
}

// The window manager gives a window another frame of its own accord (some
// draw none round a window that fills the work area and add borders when it
// is made smaller): the window is fitted again with the new frame. A user
// moving a window changes no margins, so a window put partly off the screen
// on purpose stays there.
//
// A window the window manager puts back outside the area before it has
// once been seen inside (it took the window in with the place it was
// shown at, after the fit had asked for another) is fitted again; from
// its first time inside on, the user places it.
void FitWhenFrameChanged(QWidget *w)
{
    if (!IsFittedWindow(w) || !IsFramed(w) || !w->property(FittedMarginsProperty).isValid())
        return;
    const QVariant margins = MarginsValue(OwnMargins(w));
    if (w->property(NotYetInsideProperty).toBool()) {
        const QRect area = AvailableArea(w);
        if (area.contains(w->geometry().marginsAdded(OwnMargins(w)))) {
            w->setProperty(NotYetInsideProperty, false);
        } else if (w->property(FittedMarginsProperty) == margins
                   && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
            FitFrameInside(w, area);
            return;
        }
    }
    if (w->property(FittedMarginsProperty) == margins)
        return;
    w->setProperty(FittedMarginsProperty, margins);
    LastSeenMargins() = OwnMargins(w);
    if (!(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        FitFrameInside(w, AvailableArea(w));
}

QWidget *WidgetOf(QObject *window)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == window)
            return w;
    }
    return nullptr;
}

// Looks at every shown window again once Qt has taken in what the window
// manager says of it: a frame set or changed after the window's last move,
// resize or expose (the window manager writes it as a property of the
// window) is seen only so.
void CheckShownWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !IsFittedWindow(w))
            continue;
        if (w->property(AwaitsFrameProperty).toBool())
            FitWhenFramed(w);
        else
            FitWhenFrameChanged(w);
    }
}

class FrameNoticeFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (m_checkPosted || eventType != "xcb_generic_event_t")
            return false;
        // Qt handles the event after this filter: the check is posted.
        if ((static_cast<const xcb_generic_event_t *>(message)->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            m_checkPosted = true;
            QMetaObject::invokeMethod(
                qApp,
                [this] {
                    m_checkPosted = false;
                    CheckShownWindows();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_checkPosted = false;
};

class WindowFitFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (IsFittedWindow(watched)) {
                watched->setProperty(AwaitsFrameProperty, true);
                watched->setProperty(MovedToFitProperty, false);
                watched->setProperty(NotYetInsideProperty, true);
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
                auto *w = static_cast<QWidget *>(watched);
                if (w->property(AwaitsFrameProperty).toBool())
                    FitWhenFramed(w);
                else
                    FitWhenFrameChanged(w);
            }
            break;
        case QEvent::Expose:
            if (auto *window = qobject_cast<QWindow *>(watched); window && window->isExposed()) {
                QWidget *w = WidgetOf(window);
                if (w && w->property(AwaitsFrameProperty).toBool())
                    FitWhenFramed(w);
            }
            break;
        default: break;
        }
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
    if (IsFramed(w))
        return OwnMargins(w);
    return IsFrameless(w) ? QMargins() : LastSeenMargins();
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
    if (inside.size() != w->size()) {
        w->resize(inside.size());
        w->setProperty(MovedToFitProperty, true);
    }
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
    if (inside != w->geometry()) {
        w->setGeometry(inside);
        w->setProperty(MovedToFitProperty, true);
    }
}

bool AwaitsFrame(const QWidget *w)
{
    return w->property(AwaitsFrameProperty).toBool();
}

bool MovedToFit(const QWidget *w)
{
    return w->property(MovedToFitProperty).toBool();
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
    w->setGeometry(model->geometry().marginsAdded(OwnMargins(model)).marginsRemoved(margins));
}

void KeepWindowsOnScreen()
{
    static QPointer<WindowFitFilter> filter;
    if (!filter && qApp) {
        qApp->installEventFilter(filter = new WindowFitFilter(qApp));
        static FrameNoticeFilter notices;
        qApp->installNativeEventFilter(&notices);
    }
}

void FillAvailableArea(QWidget *w)
{
    const bool following = w->property(FillsAreaProperty).toBool();
    w->setProperty(FillsAreaProperty, true);
    w->setProperty(FilledProperty, IsFramed(w));
    Fill(w);
    if (following)
        return;
    // A panel added, removed or resized changes the work area: the window
    // takes the new area, unless its user has maximised or minimised it.
    for (QScreen *screen : QGuiApplication::screens()) {
        QObject::connect(screen, &QScreen::availableGeometryChanged, w, [w, screen] {
            if (w->screen() == screen && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
                Fill(w);
        });
    }
}

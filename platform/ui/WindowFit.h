#pragma once
// Keeps every window's frame, title bar included, on the available screen
// area (the screen without panels, as the window manager's work area gives
// it), whatever window manager frames it. Qt and the window manager place
// windows (a dialog or message box opens centred over its parent); a window
// is moved or shrunk only when its frame would reach outside the area, and
// only by what is needed, once the window manager has framed it.
#include <QMargins>
#include <QRect>

class QWidget;

// The area of the screen `w` is on (the primary screen when it has none)
// that windows may take.
QRect AvailableArea(const QWidget *w);

// What the window manager adds around `w`: its margins once it is framed,
// otherwise those last seen on another framed window, otherwise none.
QMargins FrameMargins(const QWidget *w);

// The inside rectangle that gives `w` the frame `frame`.
QRect InsideForFrame(const QWidget *w, const QRect &frame);

// Moves `w`, and shrinks it down to its minimum size where it has to, so
// that its frame lies inside `area`. A window already inside is left as it
// is.
void FitFrameInside(QWidget *w, const QRect &area);

// Gives `w` the whole available area, frame included: now, once more when
// the window manager has framed it (with its real frame), and whenever the
// available area changes. Shown again (after a minimise), it keeps the size
// its user gave it.
void FillAvailableArea(QWidget *w);

// Moves `w`, its size unchanged, so that its frame lies inside `area`, or
// at least its title bar and left edge when it is larger.
void MoveFrameInside(QWidget *w, const QRect &area);

// True from the moment `w` is shown until it has been fitted with the frame
// the window manager gave it (KeepWindowsOnScreen).
bool AwaitsFrame(const QWidget *w);

// True when the fit has moved or shrunk `w` since it was last shown: it
// opened where it would have reached outside the available area.
bool MovedToFit(const QWidget *w);

// Makes `w` take the place of `model`: maximised when `model` is, otherwise
// with the frame of `model`.
void CopyFrameOf(QWidget *w, const QWidget *model);

// Watches every window of the program: each time one is shown, it is fitted
// inside the available area once the window manager has framed and placed
// it. The window manager maps a window only after that, so the fit waits
// for the window to be exposed and takes no move or resize reported before
// as its place (while a window manager takes a window in, it may report a
// passing place such as the screen's corner). Only what lies outside the
// area is corrected. A window the user moves later is left where the user
// puts it.
void KeepWindowsOnScreen();

#pragma once
// Keeps every window's frame, title bar included, on the available screen
// area (the screen without panels), whatever window manager frames it.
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
// that its frame lies inside `area`.
void FitFrameInside(QWidget *w, const QRect &area);

// Gives `w` the whole available area, frame included, now and each time it
// is shown (once framed, with its real frame).
void FillAvailableArea(QWidget *w);

// Moves `w`, its size unchanged, so that its frame lies inside `area`, or
// at least its title bar and left edge when it is larger.
void MoveFrameInside(QWidget *w, const QRect &area);

// Makes `w` take the place of `model`: maximised when `model` is, otherwise
// with the frame of `model`.
void CopyFrameOf(QWidget *w, const QWidget *model);

// Watches every window of the program: each one is fitted inside the
// available area as it is shown, and once more as the window manager has
// framed it (the frame is known only then). A window the user moves later
// is left where the user puts it.
void KeepWindowsOnScreen();

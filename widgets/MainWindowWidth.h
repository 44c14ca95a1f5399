#pragma once
// A page panel that follows the width of the main window.
#include <functional>

class QObject;

// Registers `layout` as the panel layout of `page` for as long as `owner`
// exists, and runs it once for the main window's present width.
void FollowMainWindowWidth(int page, QObject *owner, std::function<void(int windowWidth)> layout);

#pragma once
// A school with the real main window: fresh data files, all rights (1111),
// the school name 阳光幼儿园 and a recorder that answers every message box.
// `prepare` runs after the data files are written and before the window is
// made (a false result stops the test run, naming `what`); `install` builds
// the pages under test into the window (the window builds its own pages too).
#include "common/TestSupport.h"

#include "app/MainWindow.h"

#include <functional>
#include <memory>

struct MainWindowFixture
{
    TempRunDirectory run;
    MessageRecorder messages;
    std::unique_ptr<MainWindow> main;

    MainWindowFixture(const char *what, const std::function<bool()> &prepare,
                      const std::function<void(MainWindow *)> &install);
    ~MainWindowFixture();
};

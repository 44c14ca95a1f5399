/*
 * Builds the fixture in a fixed order: globals, fresh data files and the caller's preparation,
 * then the window, its school name and rights, and last the caller's pages.
 */
#include "MainWindowFixture.h"

#include "core/AppState.h"
#include "core/Rights.h"

MainWindowFixture::MainWindowFixture(const char *what, const std::function<bool()> &prepare,
                                     const std::function<void(MainWindow *)> &install)
{
    InitializeGlobals();
    if (!run.writeFreshData() || !prepare())
        qFatal("%s could not be set up", what);
    main = std::make_unique<MainWindow>();
    main->resize(1024, 768);
    State().SchoolName = QStringLiteral("阳光幼儿园");
    SetRightsString(QStringLiteral("1111"));
    install(main.get());
}

MainWindowFixture::~MainWindowFixture()
{
    // The window is destroyed before the rights and globals it may still use.
    main.reset();
    SetRightsString(QString());
    FreeGlobals();
}

#include "Program.h"

#include "AppState.h"
#include "MainWindow.h"
#include "core/Administrators.h"
#include "core/DataStore.h"
#include "core/RunDirectory.h"
#include "core/Settings.h"
#include "finance/TuitionSettingsWindow.h"
#include "platform/CjkFonts.h"
#include "platform/QtTranslations.h"
#include "platform/DateText.h"

#include <QApplication>
#include <memory>

namespace {
bool &Ended()
{
    static bool ended = false;
    return ended;
}
} // namespace

bool ProgramHasEnded()
{
    return Ended();
}

void ResetProgramEnded()
{
    Ended() = false;
}

void EndProgram()
{
    CloseDatabases();
    Ended() = true;
    QCoreApplication::exit(0);
}

QString GreetingText(const QDate &today)
{
    return QStringLiteral("        欢迎使用校务管理系统！ 今天是") + DateText(today) + WeekdayText(today);
}

void PrepareRunDirectory()
{
    EnsureRunDirectory();
    LoadSettings();
    // First start: an empty data folder gets the complete fresh set of files.
    // When only some are missing, nothing is written: the start-up reports
    // the missing database instead.
    if (DataFilesAbsent())
        WriteFreshDataSet();
}

int StartProgram()
{
    InitializeGlobals();
    qAddPostRoutine(FreeGlobals);
    QApplication::setQuitOnLastWindowClosed(false);

    InitializeSodium();
    RegisterCjkFontSubstitutes();
    InstallQtChineseTranslations();
    RegisterTuitionSettingsOpener();
    PrepareRunDirectory();

    auto window = std::make_unique<MainWindow>();
    window->OnMainCreated();
    if (ProgramHasEnded())
        return 0;
    // The start-up timer opens the login, which shows the window.
    QApplication::exec();
    CloseDatabases();
    return 0;
}

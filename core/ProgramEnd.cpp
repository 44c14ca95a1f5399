/*
 * Keeps a process-wide ended flag in a function-local static; EndProgram sets it only after
 * closing the databases.
 */
#include "ProgramEnd.h"

#include "DataStore.h"

#include <QCoreApplication>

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
    // Databases are closed before the flag is set and the event loop is asked to exit.
    CloseDatabases();
    Ended() = true;
    QCoreApplication::exit(0);
}

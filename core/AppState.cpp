/*
 * State returns one function-local static record. InitializeGlobals resets that record and
 * allocates its print settings and digit table.
 */
#include "AppState.h"

AppState &State()
{
    static AppState state;
    return state;
}

void InitializeGlobals()
{
    AppState &s = State();
    s = AppState{};
    s.PrintSettings = std::make_unique<PrintSettings>();
    s.ReceiptDigitTable = std::make_unique<std::array<ReceiptDigits, 3000>>();
}

void FreeGlobals()
{
    State() = AppState{};
}

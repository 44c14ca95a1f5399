#pragma once
// The program's one record of global state.
#include "platform/PrintSettings.h"

#include <QString>
#include <array>
#include <memory>

struct ReceiptDigits
{
    quint8 Hundreds = 0;
    quint8 Tens = 0;
    quint8 Units = 0;
};

struct AppState
{
    // The school's name as config.ini gives it.
    QString SchoolName;
    // The logged-in user's rights (see Rights.h).
    QString Rights;
    // The list the main window shows ("在校学生", "退休教员", ...) and whether
    // it is a search's result. This is the main window's state, not one
    // page's: the pages of the children and of the teachers set it, and the
    // commands of both rooms and the print (widgets) read it to know what
    // the user is looking at. Those rooms never include each other, so the
    // one place all of them reach is here.
    QString ListMode;
    bool ListIsSearchResult = false;
    std::unique_ptr<::PrintSettings> PrintSettings;
    QString OperatorName;
    std::unique_ptr<std::array<ReceiptDigits, 3000>> ReceiptDigitTable;
};

// The record; valid between InitializeGlobals and FreeGlobals.
AppState &State();

// Creates the record with its print settings and the zeroed digit table.
void InitializeGlobals();
// Releases the record's members and returns it to its start values.
void FreeGlobals();

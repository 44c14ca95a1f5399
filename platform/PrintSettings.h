#pragma once
// The page settings of a print: members counted from 1 as the prints name
// them. Every sheet carries one record (Sheet::PageSettings, saved with its
// SheetData); ReadPrintSettings and ApplyPrintSettings (PrintService.h) move
// it between a sheet and the program.
//
// Only orientation, the margins and rows per page change the printed layout
// (SheetPainter.h); every paper kind prints on A4. The others are carried
// along unchanged.
#include <QString>

struct PrintSettings
{
    int PaperKind = 0;      // 1: 2 = A4
    int Orientation = 0;    // 2: 0 portrait, 1 landscape
    int MarginLeft = 230;   // 3: 0.1 mm
    int MarginTop = 230;    // 4
    int MarginRight = 230;  // 5
    int MarginBottom = 230; // 6
    int LayoutValue = 0;    // 7
    int Member8 = 1;
    int Member9 = 1;
    int Member10 = 0;
    QString TextMember; // 11
    int Flag = 0;       // 12
    int Member13 = 0;
    int Member14 = 0;
    int Member15 = 0;
    int Member16 = 1;
    int Member17 = 0;
    int RowsPerPage = 0;  // 18: 0 = as many as fit
    int ClosingValue = 0; // 19

    bool operator==(const PrintSettings &) const = default;
};

#pragma once
// Print services of the grid: page settings, painting on a printer and PDF
// output of a sheet; the preview and print dialogs are in
// platform/ui/PrintDialogs.h. All of them lay the sheet out with the sheet
// painter (SheetPainter.h), so the preview, the paper and the PDF show the
// same pages.
#include "platform/PrintSettings.h"
#include "platform/Sheet.h"

#include <QString>
#include <functional>
#include <memory>

class QPrinter;

// A new record holding the sheet's current page settings.
std::unique_ptr<PrintSettings> ReadPrintSettings(const Sheet &sheet);
// Makes `settings` the sheet's page settings.
void ApplyPrintSettings(Sheet &sheet, const PrintSettings &settings);

// Sets paper, orientation and full-page mode of a printer for the sheet.
void SetUpSheetPrinter(QPrinter &printer, const Sheet &sheet);

enum class PrintOutcome { Printed, Failed, Cancelled };
// Told of each step of a print: `done` of `total` steps (a page each, and
// the finish); returning false stops the print after that step.
using PrintProgress = std::function<bool(int done, int total)>;

// Paints every page of the sheet on a printer that is set up; the printer's
// orientation, when the user changed it in a dialog, wins over the sheet's.
// Failed when the printer cannot be opened. A PDF file is written beside
// its name and takes that name only once whole, so a failed or cancelled
// print leaves no partial file (and a file of that name as it was). The
// file, like every file the program writes, is readable by its owner only.
[[nodiscard]] PrintOutcome PaintSheetOnPrinter(QPrinter &printer, const Sheet &sheet,
                                               const PrintProgress &progress = {});

// Writes the sheet as a PDF file; false when the file cannot be written.
[[nodiscard]] bool WriteSheetPdf(const Sheet &sheet, const QString &fileName, const QString &documentName = {});

// The temporary PDF files that a print cut short by a crash or a kill left
// in the temporary folder are removed: only the program's own (its name
// pattern, this user's) and only those no print holds, in this process or
// another copy of the program. The number removed.
int RemoveAbandonedPrintFiles();
// The name pattern of those files, in the temporary folder.
QString PrintFilePattern();

// Returns heap memory freed by a large print (preview pages, a long sheet) to
// the system; the C library keeps it otherwise.
void ReturnFreedMemory();

#pragma once
// The print preview and the printer dialog of a sheet, and the same for the
// sheet that a table shows.
#include "platform/PrintService.h"

class QWidget;
class SheetView;

// The print preview (QPrintPreviewDialog, modal), from which the user may
// print. Reports a printer failure.
void PreviewSheet(const Sheet &sheet, QWidget *parent = nullptr);
// Prints the sheet under a document name, after the printer dialog when
// `showDialog`. Returns false when cancelled or failed; a failure is reported.
// A long print shows its progress (the preview's pages too) with the
// windows repainting; a PDF file can be cancelled there and then leaves no
// file behind.
[[nodiscard]] bool PrintSheet(const Sheet &sheet, const QString &documentName, bool showDialog = true,
                              QWidget *parent = nullptr);

// The same for the sheet that a table shows (nothing happens without one).
std::unique_ptr<PrintSettings> ReadPrintSettings(const SheetView &table);
void ApplyPrintSettings(SheetView &table, const PrintSettings &settings);
void PreviewTable(SheetView &table);
[[nodiscard]] bool PrintTable(SheetView &table, const QString &documentName, bool showDialog = true);

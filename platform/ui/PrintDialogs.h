#pragma once
// The print preview and the printer dialog of a sheet, and the same for the
// sheet that a table shows.
#include "platform/PrintService.h"

#include <functional>

class QProgressDialog;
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

// For tests: called at each step of a print's progress (a page laid out),
// after the windows have turned their events, with the progress window, the
// pages done and their total. While a hook is set the progress window shows
// from the first step on rather than after half a second, so that what a
// test sees does not depend on how fast the pages are made.
using PrintStepHook = std::function<void(QProgressDialog *window, int done, int total)>;
void SetPrintStepHook(PrintStepHook hook);

// The same for the sheet that a table shows (nothing happens without one).
std::unique_ptr<PrintSettings> ReadPrintSettings(const SheetView &table);
void ApplyPrintSettings(SheetView &table, const PrintSettings &settings);
void PreviewTable(SheetView &table);
[[nodiscard]] bool PrintTable(SheetView &table, const QString &documentName, bool showDialog = true);

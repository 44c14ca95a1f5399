#pragma once
// The main window's "打印预览" and "打印": the page shown decides what is laid
// out in the print sheet 打印数据源 (a card for pages 1 and 5, a table for
// pages 2, 3, 4, 6, 7 and 8), which the hidden table 打印表格 then previews or
// prints.
//
// The pages are read through their units' object names, so each page prints
// as soon as its units exist; a page whose units are missing prints nothing.
#include "core/CardPrint.h"
#include "core/PrintTables.h"

#include <functional>
#include <optional>

class MainFrame;
class SheetView;

enum class PrintKind { Preview, Print };

// The print sheet and the hidden table that shows it (on the holder page).
Sheet &PrintDataSource();
void InstallPrintTable(MainFrame *frame);
SheetView *ThePrintTable();

// Empties `sheet` and loads saved template bytes; on failure shows the
// command's message and returns false.
[[nodiscard]] bool LoadPrintTemplate(Sheet &sheet, const QByteArray &bytes, PrintKind kind);

// The bytes of the photo a photo box shows: its "photoBytes" property when
// the page keeps one, else its picture as PNG; empty when it shows none.
QByteArray PhotoOfBox(const QWidget *box);

// A page that prints from its own class registers how when it is installed:
// `build` fills the print sheet (its template loaded for `kind` through
// LoadPrintTemplate) and says whether the page prints.
using PagePrintBuilder = std::function<bool(Sheet &sheet, PrintKind kind)>;
void SetPagePrintBuilder(int page, PagePrintBuilder build);

// Builds the print sheet of page `page` into PrintDataSource(); false when
// the page prints nothing or its template could not be loaded.
[[nodiscard]] bool BuildPagePrintSheet(int page, PrintKind kind);

// The main window's handlers OnMainMenuPrintPreview and OnMainMenuPrint
// (and the tool-bar buttons "打印当前页" and "打印报表").
// The preview lets go of the print sheet's cells when it closes
// (ReleasePrintSheet).
void PrintPreviewCommand();
void PrintCommand();
// Empties the print sheet (its page settings stay) and returns the freed
// memory to the system.
void ReleasePrintSheet();

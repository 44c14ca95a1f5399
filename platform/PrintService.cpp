#include "PrintService.h"

#include "SheetPainter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <malloc.h>

std::unique_ptr<PrintSettings> ReadPrintSettings(const Sheet &sheet)
{
    return std::make_unique<PrintSettings>(sheet.PageSettings());
}

void ApplyPrintSettings(Sheet &sheet, const PrintSettings &settings)
{
    sheet.SetPageSettings(settings);
}

void SetUpSheetPrinter(QPrinter &printer, const Sheet &sheet)
{
    // The painter places everything from the paper's corner with the sheet's margins.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(sheet.PageSettings().Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool PaintSheetOnPrinter(QPrinter &printer, const Sheet &sheet)
{
    PrintSettings settings = sheet.PageSettings();
    settings.Orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    const SheetPagePlan plan = PlanSheetPages(sheet, settings);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double unit = printer.resolution() / 254.0;
    for (int i = 0; i < plan.pages.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
        PaintSheetPage(painter, sheet, plan, i, unit);
    }
    return painter.end();
}

bool WriteSheetPdf(const Sheet &sheet, const QString &fileName, const QString &documentName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setDocName(documentName);
    printer.setCreator(QString());
    SetUpSheetPrinter(printer, sheet);
    return PaintSheetOnPrinter(printer, sheet);
}

void ReturnFreedMemory()
{
    malloc_trim(0);
}

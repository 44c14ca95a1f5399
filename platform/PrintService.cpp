#include "PrintService.h"

#include "SafeFileWriter.h"
#include "SheetPainter.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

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

namespace {

PrintOutcome PaintPages(QPrinter &printer, const Sheet &sheet, const PrintProgress &progress)
{
    PrintSettings settings = sheet.PageSettings();
    settings.Orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    const SheetPagePlan plan = PlanSheetPages(sheet, settings);
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::Failed;
    const double unit = printer.resolution() / 254.0;
    const int steps = int(plan.pages.size()) + 1;
    // Each page's thickened titles and font checks are built once for all.
    SheetPaintCache cache;
    for (int i = 0; i < plan.pages.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return PrintOutcome::Failed;
        }
        PaintSheetPage(painter, sheet, plan, i, unit, &cache);
        if (progress && !progress(i + 1, steps)) {
            painter.end();
            return PrintOutcome::Cancelled;
        }
    }
    if (!painter.end())
        return PrintOutcome::Failed;
    if (progress)
        (void)progress(steps, steps);
    return PrintOutcome::Printed;
}

} // namespace

PrintOutcome PaintSheetOnPrinter(QPrinter &printer, const Sheet &sheet, const PrintProgress &progress)
{
    const QString target = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || target.isEmpty())
        return PaintPages(printer, sheet, progress);
    // The PDF is painted into a temporary file of its own, then written over
    // the target by the one file writer only when whole.
    QTemporaryFile painted(QDir::temp().filePath(QStringLiteral("kindergarten-print-XXXXXX.pdf")));
    if (!painted.open())
        return PrintOutcome::Failed;
    painted.close();
    printer.setOutputFileName(painted.fileName());
    const PrintOutcome outcome = PaintPages(printer, sheet, progress);
    printer.setOutputFileName(target);
    if (outcome != PrintOutcome::Printed)
        return outcome;
    return CopyFileWhole(painted.fileName(), target) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

bool WriteSheetPdf(const Sheet &sheet, const QString &fileName, const QString &documentName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setDocName(documentName);
    printer.setCreator(QString());
    SetUpSheetPrinter(printer, sheet);
    return PaintSheetOnPrinter(printer, sheet) == PrintOutcome::Printed;
}

void ReturnFreedMemory()
{
    malloc_trim(0);
}

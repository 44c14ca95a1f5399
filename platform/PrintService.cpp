#include "PrintService.h"

#include "MessageBox.h"
#include "ModalRunner.h"
#include "SheetPainter.h"
#include "SheetView.h"
#include "WindowFit.h"

#include <QAction>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

#include <malloc.h>

namespace {

// Puts the preview's print action first on its tool bar, where it shows at
// any window width (a narrow window hides the end of the bar behind "»"),
// and opens the preview on the whole available area.
void ShowPrintFirst(QPrintPreviewDialog &dialog)
{
    FillAvailableArea(&dialog);
    auto *bar = dialog.findChild<QToolBar *>();
    if (!bar || bar->actions().isEmpty())
        return;
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction *action : bar->actions()) {
        if (action->text() != printText)
            continue;
        QAction *first = bar->actions().constFirst();
        if (action == first)
            return;
        bar->removeAction(action);
        bar->insertAction(first, action);
        bar->insertSeparator(first);
        return;
    }
}

void ReportPrinterFailure(QWidget *parent)
{
    ShowMessage(QStringLiteral("打印机不能打开，打印失败！"), QStringLiteral("错误"), MessageIcon::Stop,
                MessageButtons::Ok, parent);
}

} // namespace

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

void PreviewSheet(const Sheet &sheet, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpSheetPrinter(printer, sheet);
    QPrintPreviewDialog dialog(&printer, parent);
    ShowPrintFirst(dialog);
    bool failed = false;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        if (!PaintSheetOnPrinter(*target, sheet))
            failed = true;
    });
    ExecModal(&dialog);
    if (failed)
        ReportPrinterFailure(parent);
}

bool PrintSheet(const Sheet &sheet, const QString &documentName, bool showDialog, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    SetUpSheetPrinter(printer, sheet);
    if (showDialog) {
        QPrintDialog dialog(&printer, parent);
        if (ExecModal(&dialog) != QDialog::Accepted)
            return false;
    }
    if (!PaintSheetOnPrinter(printer, sheet)) {
        ReportPrinterFailure(parent);
        return false;
    }
    return true;
}

void ReturnFreedMemory()
{
    malloc_trim(0);
}

std::unique_ptr<PrintSettings> ReadPrintSettings(const SheetView &table)
{
    return table.DataSource() ? ReadPrintSettings(*table.DataSource()) : std::make_unique<PrintSettings>();
}

void ApplyPrintSettings(SheetView &table, const PrintSettings &settings)
{
    if (table.DataSource())
        ApplyPrintSettings(*table.DataSource(), settings);
}

void PreviewTable(SheetView &table)
{
    if (table.DataSource())
        PreviewSheet(*table.DataSource(), table.window());
}

bool PrintTable(SheetView &table, const QString &documentName, bool showDialog)
{
    return table.DataSource() && PrintSheet(*table.DataSource(), documentName, showDialog, table.window());
}

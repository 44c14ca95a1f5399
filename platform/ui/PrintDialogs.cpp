#include "PrintDialogs.h"

#include "MessageBox.h"
#include "ModalRunner.h"
#include "SheetView.h"
#include "WindowFit.h"

#include <QAction>
#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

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

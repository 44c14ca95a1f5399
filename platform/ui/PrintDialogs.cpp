#include "PrintDialogs.h"

#include "MessageBox.h"
#include "ModalRunner.h"
#include "SheetView.h"
#include "WindowFit.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QToolBar>

namespace {

PrintStepHook &StepHook()
{
    static PrintStepHook hook;
    return hook;
}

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

// The progress of a long print: a busy cursor from the start and, once the
// print has run for half a second, a modal window with a progress bar (and
// a cancel button where stopping loses nothing). Between pages the event
// loop turns, so the windows repaint; until the progress window shows, and
// so blocks the others, no input is taken.
class PrintProgressWindow
{
public:
    PrintProgressWindow(QWidget *parent, const QString &label, bool cancellable)
        : m_dialog(label, cancellable ? QStringLiteral("取消") : QString(), 0, 1, parent)
    {
        m_dialog.setObjectName(QStringLiteral("打印进度窗口"));
        m_dialog.setWindowTitle(QStringLiteral("打印"));
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(StepHook() ? 0 : ShowAfterMs);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        if (!cancellable)
            m_dialog.setCancelButton(nullptr);
        m_dialog.setValue(0);
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~PrintProgressWindow() { QGuiApplication::restoreOverrideCursor(); }
    PrintProgressWindow(const PrintProgressWindow &) = delete;
    PrintProgressWindow &operator=(const PrintProgressWindow &) = delete;

    // Moves the bar to `done` of `total` and lets the windows repaint; false
    // once the user cancelled.
    bool Step(int done, int total)
    {
        m_dialog.setMaximum(total);
        m_dialog.setValue(done);
        QCoreApplication::processEvents(m_dialog.isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
        if (StepHook())
            StepHook()(&m_dialog, done, total);
        return !m_dialog.wasCanceled();
    }
    PrintProgress Progress()
    {
        return [this](int done, int total) { return Step(done, total); };
    }

private:
    static constexpr int ShowAfterMs = 500;
    QProgressDialog m_dialog;
};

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
        // No cancel: the preview would show a part of the pages as all.
        PrintProgressWindow progress(&dialog, QStringLiteral("正在生成预览页面…"), false);
        if (PaintSheetOnPrinter(*target, sheet, progress.Progress()) == PrintOutcome::Failed)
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
    // A PDF can be stopped: its file is put in place only when whole. A job
    // sent to a printer is not, since the printer would get a part of it.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    PrintOutcome outcome = PrintOutcome::Failed;
    {
        PrintProgressWindow progress(parent, toFile ? QStringLiteral("正在写入PDF文件…") : QStringLiteral("正在打印…"),
                                     toFile);
        outcome = PaintSheetOnPrinter(printer, sheet, progress.Progress());
    }
    if (outcome == PrintOutcome::Failed)
        ReportPrinterFailure(parent);
    return outcome == PrintOutcome::Printed;
}

void SetPrintStepHook(PrintStepHook hook)
{
    StepHook() = std::move(hook);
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

#include "PrintService.h"

#include "FileCalls.h"
#include "Log.h"
#include "SafeFileWriter.h"
#include "SheetPainter.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <unistd.h>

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
    QTemporaryFile painted(QDir::temp().filePath(PrintFilePattern()));
    if (!painted.open())
        return PrintOutcome::Failed;
    // The file stays open and locked while the print paints it, so that the
    // start-up of another copy of the program leaves it alone; the lock goes
    // with the process, so a file that a killed print left is swept.
    (void)flock(painted.handle(), LOCK_EX | LOCK_NB);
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

QString PrintFilePattern()
{
    return QStringLiteral("kindergarten-print-XXXXXX.pdf");
}

int RemoveAbandonedPrintFiles()
{
    static const QRegularExpression ours(QStringLiteral("^kindergarten-print-[A-Za-z0-9]{6}\\.pdf$"));
    const QDir temp = QDir::temp();
    int removed = 0;
    for (const QFileInfo &info : temp.entryInfoList({QStringLiteral("kindergarten-print-*.pdf")}, QDir::Files)) {
        if (!ours.match(info.fileName()).hasMatch() || info.isSymLink() || info.ownerId() != getuid())
            continue;
        const QByteArray path = QFile::encodeName(info.absoluteFilePath());
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A print under way holds the lock: its file stays. The lock is held
        // while the file is removed, so no print can take it meanwhile.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            QString reason;
            if (RemoveFile(info.absoluteFilePath(), &reason)) {
                ++removed;
                qCInfo(kgLogPlatform).noquote() << QStringLiteral("file %1: removed, left by a print that never ended")
                                                       .arg(info.absoluteFilePath());
            } else {
                qCWarning(kgLogPlatform).noquote()
                    << QStringLiteral("file %1: remove failed: %2").arg(info.absoluteFilePath(), reason);
            }
        }
        ::close(fd);
    }
    return removed;
}

void ReturnFreedMemory()
{
    malloc_trim(0);
}

/*
 * Implements the test helpers: fakes for message boxes, failing disk reads and a small file-size
 * limit, readers of PDF output, and drivers for modal windows and combo boxes. MessageRecorder,
 * FailingReads and LogCapture install a hook when built and remove it when destroyed. Each must
 * therefore outlive the code it watches, and none may be copied while its hook points at it. The
 * PDF readers run the poppler tools through RunPopplerTool and take a null byte array as failure,
 * which is distinct from empty output.
 */
#include "PlatformSupport.h"

#include "platform/FileCalls.h"
#include "platform/ui/PrintDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QXmlStreamReader>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>

// The flag lives in a shared pointer that the fault callback also holds, so setFailing reaches the
// callback without reinstalling it.
FailingReads::FailingReads(const QString &fileName, bool failing) : m_failing(std::make_shared<std::atomic<bool>>(failing))
{
    WatchEveryDatabaseRead(true);
    // A check's thread reads too, so the switch is shared and atomic.
    SetFileFault([fileName, failing = m_failing](FileCall call, const QString &path) {
        // A read of a matching path fails with EIO while the flag is set. Zero lets every other
        // call go on.
        return call == FileCall::Read && *failing && path.endsWith(fileName) ? EIO : 0;
    });
}

FailingReads::~FailingReads()
{
    // Connections opened meanwhile keep the watched reads and read as usual.
    SetFileFault({});
    WatchEveryDatabaseRead(false);
}

void FailingReads::setFailing(bool failing)
{
    *m_failing = failing;
}

MessageRecorder::MessageRecorder()
{
    // Each shown message is recorded before it is answered. Queued answers are used one per
    // message in order, and once the queue is empty, Ok or OkCancel boxes get Ok and all others
    // Yes.
    SetMessageHandler([this](const ShownMessage &message) {
        m_shown.append(message);
        if (!m_answers.isEmpty())
            return m_answers.dequeue();
        return message.buttons == MessageButtons::Ok || message.buttons == MessageButtons::OkCancel
            ? MessageAnswer::Ok
            : MessageAnswer::Yes;
    });
}

MessageRecorder::~MessageRecorder()
{
    // The handler captures this, so it is cleared before the recorder goes away.
    SetMessageHandler({});
}

QStringList MessageRecorder::texts() const
{
    QStringList list;
    for (const ShownMessage &m : m_shown)
        list.append(m.text);
    return list;
}

int PdfPageCount(const QString &file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    // The file is read as Latin-1 so that each byte stays one character. "[^s]" counts "/Type
    // /Page" objects but not the "/Type /Pages" tree node.
    return int(QString::fromLatin1(pdf.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

int AnswerPrintDialog(QDialog *dialog, const QString &pdf, int *previewPages, QString *documentName, bool accept)
{
    // The preview is redrawn before its page count is read. It is then rejected, so nothing is
    // printed.
    if (auto *preview = qobject_cast<QPrintPreviewDialog *>(dialog)) {
        auto *widget = preview->findChild<QPrintPreviewWidget *>();
        widget->updatePreview();
        *previewPages = widget->pageCount();
        return int(QDialog::Rejected);
    }
    // previewPages and documentName are written without a check, so the pointer for the dialog
    // that comes must be valid.
    if (auto *print = qobject_cast<QPrintDialog *>(dialog)) {
        // The user picks a file printer.
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        *documentName = print->printer()->docName();
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    }
    return int(QDialog::Rejected);
}

qint64 QueryNumber(MdbDatabase &db, const QString &sql, const SqlValues &values)
{
    const RecordSet rs = db.QueryRecordSet(sql, values);
    // Fields are numbered from 1 here, so this is the first column of the first row.
    return rs.IsPastLastRecord() ? -1 : rs.ReadField(1).toLongLong();
}

QString CardPairMismatch(const Sheet &card, const QList<CardPair> &pairs)
{
    for (const CardPair &p : pairs) {
        // Caption and value are joined with '|' so one comparison covers both cells, and the
        // message shows both.
        const QString found = card.GetCellText(p.row, p.captionColumn) + u'|' + card.GetCellText(p.row, p.valueColumn);
        const QString expected = QString::fromUtf16(p.caption) + u'|' + QString::fromUtf16(p.value);
        if (found != expected)
            return QStringLiteral("row %1: %2, expected %3").arg(p.row).arg(found, expected);
    }
    return {};
}

void KeepPdf(const Sheet &sheet, const QString &name)
{
    const QString dir = qEnvironmentVariable("KG_PRINT_OUTPUT");
    const QString file = dir + u'/' + name + QStringLiteral(".pdf");
    // The path is built even without KG_PRINT_OUTPUT but is only used when the variable is set.
    if (!dir.isEmpty() && !WriteSheetPdf(sheet, file))
        qWarning("could not write %s", qPrintable(file));
}

namespace {

// Runs a poppler tool and returns what it wrote; a null array when it fails.
QByteArray RunPopplerTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // The tool gets one minute. A timeout, a crash or a nonzero exit code all count as failure,
    // and its error output is logged.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    QByteArray out = process.readAllStandardOutput();
    // Empty output can come back as a null array, which would read as failure. It is turned into
    // an empty, non-null array.
    if (out.isNull())
        out = QByteArray("");
    return out;
}

} // namespace

QString PdfText(const QString &pdf)
{
    const QByteArray text = RunPopplerTool(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // The null string means failure. An empty string means a PDF with no text.
    return text.isNull() ? QString() : QString::fromUtf8(text);
}

QList<PdfWord> PdfWords(const QString &pdf, int page)
{
    const QString number = QString::number(page);
    const QByteArray html =
        RunPopplerTool(QStringLiteral("pdftotext"),
                       {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
                        number, QStringLiteral("-l"), number, pdf, QStringLiteral("-")});
    QList<PdfWord> words;
    // pdftotext -bbox writes XHTML in which each word is a "word" element with xMin, yMin, xMax
    // and yMax attributes.
    QXmlStreamReader xml(html);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QStringLiteral("word"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QRectF box(
            QPointF(a.value(QStringLiteral("xMin")).toDouble(), a.value(QStringLiteral("yMin")).toDouble()),
            QPointF(a.value(QStringLiteral("xMax")).toDouble(), a.value(QStringLiteral("yMax")).toDouble()));
        // The attributes are read first because readElementText moves the reader past the element.
        words.append({xml.readElementText(), box});
    }
    return words;
}

QImage RenderPdfPage(const QString &pdf, int dpi, int page)
{
    // The temporary folder is deleted when the function returns, so the image is loaded from it
    // before that.
    QTemporaryDir dir;
    const QString number = QString::number(page);
    const QString stem = dir.filePath(QStringLiteral("page"));
    // -singlefile makes pdftoppm write stem.png with no page suffix, which is the name loaded
    // below.
    if (RunPopplerTool(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                        QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), number, QStringLiteral("-l"),
                        number, pdf, stem})
            .isNull())
        return {};
    return QImage(stem + QStringLiteral(".png"));
}

namespace {
// Qt's message handler is a plain function, so it finds the current capture through this pointer.
// Only one LogCapture can collect at a time.
LogCapture *g_logCapture = nullptr;
} // namespace

LogCapture::LogCapture()
{
    g_logCapture = this;
    // The handler that was active before is kept and put back by the destructor.
    m_previous = qInstallMessageHandler(&LogCapture::Handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    g_logCapture = nullptr;
}

void LogCapture::Handle(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (g_logCapture)
        g_logCapture->m_lines.append(QLatin1String(context.category ? context.category : "default")
                                     + QStringLiteral(": ") + message);
}

void ChooseComboItem(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    // setCurrentIndex alone signals nothing when the index is already current. activated is
    // emitted by hand so code that reacts to a user's choice always runs.
    emit combo->activated(index);
}

// The timer fires only while an event loop runs. open must therefore block in exec(); if it
// returns first, the local timer is gone and the result is false.
bool RunInsideModal(const std::function<void()> &open, const std::function<void(QWidget *modal)> &act)
{
    bool acted = false;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // List fills process events before the loop of the window is entered.
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal) {
            if (waited.elapsed() > 60000) // a guard against a window that never comes
                poll.stop();
            return;
        }
        // The timer is stopped before act, so a nested event loop inside act cannot start act
        // again.
        poll.stop();
        acted = true;
        act(modal);
        if (modal)
            modal->close();
    });
    poll.start();
    open();
    return acted;
}

void ClickThroughWindow(QWidget *widget)
{
    QWidget *window = widget->window();
    // QTest::mouseClick on a QWindow takes the point in window coordinates, so the widget's centre
    // is mapped to its top-level window.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // Only the soft limit is changed; the hard limit stays. If bytes exceeds the hard limit,
    // setrlimit fails and only a warning is given.
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_previous = limit.rlim_cur;
    // The old SIGXFSZ handler is saved so the destructor can put it back.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = rlim_t(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        qWarning("the file size limit cannot be set");
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // The soft limit is restored before the old signal handler, so no write can raise the signal
    // while a small limit is still in force.
    limit.rlim_cur = rlim_t(m_previous);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_handler);
}

#include "PlatformSupport.h"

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
#include <mutex>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

// A file system layer over SQLite's own that can fail the reads of one file.
struct ShimFile
{
    sqlite3_file base;
    sqlite3_file *real; // the underlying file, right behind this one
    bool watched;
};

std::mutex g_failingNameLock;
QByteArray g_failingName;
std::atomic<bool> g_failing{false};
sqlite3_vfs *g_realVfs = nullptr;
sqlite3_vfs g_shimVfs;
sqlite3_io_methods g_shimMethods;

sqlite3_file *Real(sqlite3_file *file)
{
    return reinterpret_cast<ShimFile *>(file)->real;
}

int ShimRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    if (reinterpret_cast<ShimFile *>(file)->watched && g_failing) {
        errno = EIO; // what the real layer's last error then reports
        return SQLITE_IOERR_READ;
    }
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}

int ShimOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *shim = reinterpret_cast<ShimFile *>(file);
    shim->real = reinterpret_cast<sqlite3_file *>(shim + 1);
    shim->base.pMethods = nullptr;
    {
        const std::lock_guard lock(g_failingNameLock);
        shim->watched = name && (flags & SQLITE_OPEN_MAIN_DB) && QByteArray(name).endsWith(g_failingName);
    }
    const int rc = g_realVfs->xOpen(g_realVfs, name, shim->real, flags, outFlags);
    if (shim->real->pMethods)
        shim->base.pMethods = &g_shimMethods;
    return rc;
}

void InstallShim()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_realVfs = sqlite3_vfs_find(nullptr);
        g_shimVfs = *g_realVfs;
        g_shimVfs.szOsFile = int(sizeof(ShimFile)) + g_realVfs->szOsFile;
        g_shimVfs.zName = "kg-failing-reads";
        g_shimVfs.xOpen = ShimOpen;
        // Version 1 of the file methods: no shared memory (no WAL) and no
        // memory mapping, neither of which the program uses.
        g_shimMethods.iVersion = 1;
        g_shimMethods.xClose = [](sqlite3_file *f) { return Real(f)->pMethods->xClose(Real(f)); };
        g_shimMethods.xRead = ShimRead;
        g_shimMethods.xWrite = [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xWrite(Real(f), b, n, o);
        };
        g_shimMethods.xTruncate = [](sqlite3_file *f, sqlite3_int64 size) {
            return Real(f)->pMethods->xTruncate(Real(f), size);
        };
        g_shimMethods.xSync = [](sqlite3_file *f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
        g_shimMethods.xFileSize = [](sqlite3_file *f, sqlite3_int64 *size) {
            return Real(f)->pMethods->xFileSize(Real(f), size);
        };
        g_shimMethods.xLock = [](sqlite3_file *f, int level) { return Real(f)->pMethods->xLock(Real(f), level); };
        g_shimMethods.xUnlock = [](sqlite3_file *f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); };
        g_shimMethods.xCheckReservedLock = [](sqlite3_file *f, int *out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        g_shimMethods.xFileControl = [](sqlite3_file *f, int op, void *arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        g_shimMethods.xSectorSize = [](sqlite3_file *f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        g_shimMethods.xDeviceCharacteristics = [](sqlite3_file *f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
    });
    sqlite3_vfs_register(&g_shimVfs, 1);
}

} // namespace

FailingReads::FailingReads(const QString &fileName, bool failing)
{
    {
        const std::lock_guard lock(g_failingNameLock);
        g_failingName = QFile::encodeName(fileName);
    }
    InstallShim();
    g_failing = failing;
}

FailingReads::~FailingReads()
{
    // Connections opened meanwhile keep the layer and read as usual.
    g_failing = false;
    sqlite3_vfs_register(g_realVfs, 1);
}

void FailingReads::setFailing(bool failing)
{
    g_failing = failing;
}

MessageRecorder::MessageRecorder()
{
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
    return int(QString::fromLatin1(pdf.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

int AnswerPrintDialog(QDialog *dialog, const QString &pdf, int *previewPages, QString *documentName, bool accept)
{
    if (auto *preview = qobject_cast<QPrintPreviewDialog *>(dialog)) {
        auto *widget = preview->findChild<QPrintPreviewWidget *>();
        widget->updatePreview();
        *previewPages = widget->pageCount();
        return int(QDialog::Rejected);
    }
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
    return rs.IsPastLastRecord() ? -1 : rs.ReadField(1).toLongLong();
}

void KeepPdf(const Sheet &sheet, const QString &name)
{
    const QString dir = qEnvironmentVariable("KG_PRINT_OUTPUT");
    const QString file = dir + u'/' + name + QStringLiteral(".pdf");
    if (!dir.isEmpty() && !WriteSheetPdf(sheet, file))
        qWarning("could not write %s", qPrintable(file));
}

namespace {

// Runs a poppler tool and returns what it wrote; a null array when it fails.
QByteArray RunPopplerTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    QByteArray out = process.readAllStandardOutput();
    if (out.isNull())
        out = QByteArray("");
    return out;
}

} // namespace

QString PdfText(const QString &pdf)
{
    const QByteArray text = RunPopplerTool(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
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
    QXmlStreamReader xml(html);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QStringLiteral("word"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QRectF box(
            QPointF(a.value(QStringLiteral("xMin")).toDouble(), a.value(QStringLiteral("yMin")).toDouble()),
            QPointF(a.value(QStringLiteral("xMax")).toDouble(), a.value(QStringLiteral("yMax")).toDouble()));
        words.append({xml.readElementText(), box});
    }
    return words;
}

QImage RenderPdfPage(const QString &pdf, int dpi, int page)
{
    QTemporaryDir dir;
    const QString number = QString::number(page);
    const QString stem = dir.filePath(QStringLiteral("page"));
    if (RunPopplerTool(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                        QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), number, QStringLiteral("-l"),
                        number, pdf, stem})
            .isNull())
        return {};
    return QImage(stem + QStringLiteral(".png"));
}

namespace {
LogCapture *g_logCapture = nullptr;
} // namespace

LogCapture::LogCapture()
{
    g_logCapture = this;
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
    emit combo->activated(index);
}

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
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_previous = limit.rlim_cur;
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = rlim_t(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        qWarning("the file size limit cannot be set");
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_previous);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_handler);
}

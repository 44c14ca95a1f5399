#include "PlatformSupport.h"

#include "platform/PrintService.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <sys/resource.h>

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

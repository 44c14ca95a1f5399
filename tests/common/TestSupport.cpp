#include "TestSupport.h"

#include "core/AppState.h"
#include "app/MainWindow.h"
#include "core/DataStore.h"
#include "core/Rights.h"
#include "core/RunDirectory.h"
#include "core/Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

TempRunDirectory::TempRunDirectory()
{
    // Test files need no costly key derivation.
    MdbDatabase::SetKeyDerivationRounds(64);
    SetRunDirectory(m_dir.path());
    if (!EnsureRunDirectory())
        qWarning("could not create the run directory %s", qPrintable(m_dir.path()));
    LoadSettings();
}

TempRunDirectory::~TempRunDirectory()
{
    CloseDatabases();
    BookIssueStore().Close();
    UnlockRunDirectory();
    SetRunDirectory(QString());
}

QString TempRunDirectory::file(const QString &relative) const
{
    return RunPath(relative);
}

bool TempRunDirectory::writeFreshData() const
{
    return WriteFreshDataSet();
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

MainWindowFixture::MainWindowFixture(const char *what, const std::function<bool()> &prepare,
                                     const std::function<void(MainWindow *)> &install)
{
    InitializeGlobals();
    if (!run.writeFreshData() || !prepare())
        qFatal("%s could not be set up", what);
    main = std::make_unique<MainWindow>();
    main->resize(1024, 768);
    State().SchoolName = QStringLiteral("阳光幼儿园");
    SetRightsString(QStringLiteral("1111"));
    install(main.get());
}

MainWindowFixture::~MainWindowFixture()
{
    main.reset();
    SetRightsString(QString());
    FreeGlobals();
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

qint64 QueryNumber(MdbDatabase &db, const QString &sql, const SqlValues &values)
{
    const RecordSet rs = db.QueryRecordSet(sql, values);
    return rs.IsPastLastRecord() ? -1 : rs.ReadField(1).toLongLong();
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
            if (waited.elapsed() > 5000)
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
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(window, widget->rect().center()));
}

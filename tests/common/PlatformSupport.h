#pragma once
// Test support that needs nothing above the platform: a recorder that
// answers message boxes, print dialogs answered as a user printing to a
// file, and helpers to find controls and read numbers from a database.
#include "platform/Database.h"
#include "platform/ui/MessageBox.h"

#include <QImage>
#include <QList>
#include <QQueue>
#include <QRectF>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

class QDialog;
class Sheet;

// Records every message box and answers from a queue (default: Yes / Ok).
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    void queueAnswer(MessageAnswer answer) { m_answers.enqueue(answer); }
    const QList<ShownMessage> &shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    void clear() { m_shown.clear(); }

private:
    QQueue<MessageAnswer> m_answers;
    QList<ShownMessage> m_shown;
};

// Collects the messages logged while it lives, one "category: text" line
// each, in place of printing them.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    QString text() const { return m_lines.join(u'\n'); }

private:
    static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &message);
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// A disk that fails to read: while a FailingReads lives and is failing,
// every read of a database file whose name ends with `fileName` fails with
// an I/O error (the system's EIO), as a failing disk answers; writes and
// other files go on. It applies to connections opened while it lives (the
// test reopens the file it means), which it can make fail later, at the
// step the test chooses.
class FailingReads
{
public:
    explicit FailingReads(const QString &fileName, bool failing = true);
    ~FailingReads();
    FailingReads(const FailingReads &) = delete;
    FailingReads &operator=(const FailingReads &) = delete;
    void setFailing(bool failing);

private:
    std::shared_ptr<std::atomic<bool>> m_failing;
};

// The first field of the first row `sql` gives in `db` as a number (a
// count); -1 when it gives no row.
qint64 QueryNumber(MdbDatabase &db, const QString &sql, const SqlValues &values = {});

// The pages of the PDF file `file`; -1 when it does not open.
int PdfPageCount(const QString &file);
// Answers a print dialog as a user printing to a file does: a preview is
// drawn, its page count put into `previewPages`, and closed; the print
// dialog gets the PDF file `pdf`, its document name goes to `documentName`,
// and it is accepted when `accept` holds. Any other dialog is rejected.
int AnswerPrintDialog(QDialog *dialog, const QString &pdf, int *previewPages, QString *documentName,
                      bool accept = true);

// Writes `sheet` as `name`.pdf into the folder KG_PRINT_OUTPUT names, so
// that the prints the tests lay out can be looked at; nothing without it.
void KeepPdf(const Sheet &sheet, const QString &name);

// A detail printed on a card: its caption's cell and its value's cell.
struct CardPair
{
    int row, captionColumn, valueColumn;
    const char16_t *caption, *value;
};
// The first pair that `card` does not show as given, told as the cells
// found against those expected; empty when every pair stands.
QString CardPairMismatch(const Sheet &card, const QList<CardPair> &pairs);

// The text layer of the PDF file `pdf` as pdftotext (poppler-utils) reads
// it; a null string when pdftotext cannot run.
QString PdfText(const QString &pdf);
// One word of a PDF's text layer and its box in points (pdftotext -bbox).
struct PdfWord
{
    QString text;
    QRectF box;
};
// The words of page `page` (from 1); empty when pdftotext cannot run.
QList<PdfWord> PdfWords(const QString &pdf, int page = 1);
// Page `page` of the PDF file rendered at `dpi` by pdftoppm, in grey; a null
// image when that fails.
QImage RenderPdfPage(const QString &pdf, int dpi, int page = 1);

class QComboBox;

// Chooses item `index` of `combo` as a user does in its list: the item
// becomes current and activated() is emitted, also when it was current.
void ChooseComboItem(QComboBox *combo, int index);

// Runs `open`, which enters the real modal loop of a window (exec()). As soon
// as a modal window is active, `act` runs inside that loop with it, and then
// the window is closed unless `act` closed it. False when no modal window
// came up within a minute.
bool RunInsideModal(const std::function<void()> &open, const std::function<void(QWidget *modal)> &act);

// A left click in the middle of `widget`, delivered through the window system
// as a user's click is, so that a window that a modal one blocks ignores it.
void ClickThroughWindow(QWidget *widget);

template <typename T>
T *FindChild(QObject *parent, const QString &name)
{
    T *child = parent->findChild<T *>(name);
    if (!child)
        qWarning("no child named %s", qPrintable(name));
    return child;
}

// A full disk without root: while it lives, this process cannot make a
// regular file longer than `bytes` (RLIMIT_FSIZE); a write past that fails
// with EFBIG instead of ending the process (SIGXFSZ ignored).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    unsigned long long m_previous = 0;
    void (*m_handler)(int) = nullptr;
};

#include "PlatformSupport.h"

#include "platform/PrintService.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>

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
    if (!dir.isEmpty())
        WriteSheetPdf(sheet, dir + u'/' + name + QStringLiteral(".pdf"));
}

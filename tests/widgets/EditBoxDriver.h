#pragma once
// Types into the boxes of an edit window and reads back what they show, as
// its user does, whatever the kind of box: a line, a combo (its item, or the
// text typed into an editable one), a date box, a long text. The boxes are
// found by their object names, so a test can list them in a table.
#include "platform/Database.h"
#include "platform/Gbk.h"
#include "platform/ui/DateBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

// A date box takes and shows its date in this form.
inline QString DateBoxText(const std::optional<QDate> &date)
{
    return date ? date->toString(Qt::ISODate) : QString();
}

// The stored text of `column` of the record `number` (its number in
// `keyColumn`) of `table`; a text stored as GBK bytes is decoded.
inline QString StoredColumnText(MdbDatabase &db, const QString &table, const QString &keyColumn, const QString &column,
                                qint64 number)
{
    const RecordSet rs = db.QueryRecordSet(
        QStringLiteral("SELECT typeof(%1) AS kind, %1 AS value FROM %2 WHERE %3=?").arg(column, table, keyColumn),
        {number});
    return rs.ReadText(QStringLiteral("kind")) == QStringLiteral("blob")
        ? GbkDecode(rs.ReadBytes(QStringLiteral("value")))
        : rs.ReadText(QStringLiteral("value"));
}

// A box of an edit window by its object name, the column it is stored in, a
// value typed into it (dates as yyyy-MM-dd) and its stored form when that
// differs. A round-trip table gives every box a value that differs from
// every other one, so a box read into another field, or a field shown in
// another box, gives a wrong value.
struct TypedBox
{
    const char16_t *box;
    const char16_t *column;
    const char16_t *typed;
    const char16_t *stored = nullptr;
};

// The columns of a round-trip table, in its order.
template <std::size_t N>
QStringList TypedColumns(const TypedBox (&boxes)[N])
{
    QStringList columns;
    for (const TypedBox &b : boxes)
        columns.append(QString::fromUtf16(b.column));
    return columns;
}

// Types `text` into `line` key by key, as an input method hands over each
// character (QTest::keyClicks takes ASCII only).
inline void TypeText(QLineEdit *line, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Replaces what `box` holds with `value` (a date as yyyy-MM-dd); false for a
// box of another kind or a combo item it does not have.
inline bool TypeInto(QWidget *box, const QString &value)
{
    if (auto *date = qobject_cast<DateBox *>(box)) {
        date->setValue(QDate::fromString(value, Qt::ISODate));
        return true;
    }
    if (auto *combo = qobject_cast<QComboBox *>(box)) {
        if (combo->isEditable()) {
            combo->lineEdit()->clear();
            TypeText(combo->lineEdit(), value);
            return true;
        }
        combo->setCurrentIndex(combo->findText(value));
        return combo->currentText() == value;
    }
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        line->clear();
        TypeText(line, value);
        return true;
    }
    if (auto *text = qobject_cast<QPlainTextEdit *>(box)) {
        text->setPlainText(value);
        return true;
    }
    return false;
}

// What `box` shows, in the form TypeInto takes.
inline QString ShownIn(const QWidget *box)
{
    if (auto *date = qobject_cast<const DateBox *>(box))
        return DateBoxText(date->value());
    if (auto *combo = qobject_cast<const QComboBox *>(box))
        return combo->currentText();
    if (auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(box))
        return text->toPlainText();
    return QStringLiteral("<not a box>");
}

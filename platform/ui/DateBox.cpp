#include "DateBox.h"

#include "platform/DateText.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The date an empty box stands on: the day before the first one it offers.
// QDateTimeEdit shows its special value text there.
const QDate kPlaceholder(1899, 12, 31);

} // namespace

DateBox::DateBox(QWidget *parent, Emptiness emptiness) : QDateEdit(QDate::currentDate(), parent), m_emptiness(emptiness)
{
    setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    setCalendarPopup(true);
    setMinimumDate(kPlaceholder);
    // Stepping below the first real date does not wrap to the placeholder.
    setWrapping(false);
}

bool DateBox::onPlaceholder() const
{
    return QDateEdit::date() == kPlaceholder;
}

std::optional<QDate> DateBox::value() const
{
    if (onPlaceholder())
        return std::nullopt;
    return QDateEdit::date();
}

void DateBox::showPlaceholder(const QString &text)
{
    m_keptText = text;
    // A blank, since an empty special value text means none.
    setSpecialValueText(text.isEmpty() ? QStringLiteral(" ") : text);
    QDateEdit::setDate(kPlaceholder);
}

void DateBox::setValue(const std::optional<QDate> &date)
{
    if (date && date->isValid() && *date > kPlaceholder) {
        m_keptText.clear();
        QDateEdit::setDate(*date);
        return;
    }
    if (m_emptiness == Emptiness::Refused) {
        QDateEdit::setDate(QDate::currentDate());
        return;
    }
    showPlaceholder(QString());
}

void DateBox::showStoredText(const QString &text)
{
    const QDate date = ParseDateText(text);
    if (date.isValid() && date > kPlaceholder)
        setValue(date);
    else if (m_emptiness == Emptiness::Refused || text.trimmed().isEmpty())
        setValue(std::nullopt);
    else
        showPlaceholder(text);
}

QString DateBox::storedText() const
{
    if (const auto date = value())
        return DateText(*date);
    return m_keptText;
}

void DateBox::forgetStoredText()
{
    if (onPlaceholder())
        setValue(QDate::currentDate());
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    // Delete, or Backspace over the whole text, empties a box that may be empty.
    const bool wholeSelected = lineEdit()->selectedText() == lineEdit()->text();
    if (m_emptiness == Emptiness::Allowed && !isReadOnly()
        && (event->key() == Qt::Key_Delete || (event->key() == Qt::Key_Backspace && wholeSelected))) {
        setValue(std::nullopt);
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateBox::mousePressEvent(QMouseEvent *event)
{
    QDateEdit::mousePressEvent(event);
    // The calendar of an empty box opens on this month, not on the placeholder.
    if (onPlaceholder() && calendarWidget() && calendarWidget()->isVisible()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}

void DateBox::stepBy(int steps)
{
    // Stepping an empty box starts from today.
    if (onPlaceholder()) {
        setValue(QDate::currentDate());
        return;
    }
    QDateEdit::stepBy(steps);
}

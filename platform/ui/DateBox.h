#pragma once
// The date box of every window: a date in the date-only form
// ("2010年7月1日"), or nothing. An empty box shows blank and its value is no
// date; a stored text that is no date is shown as it stands and kept until
// the user picks a date, so that neither a guess nor another record's date
// is ever saved.
#include <QDate>
#include <QDateEdit>
#include <optional>

class DateBox : public QDateEdit
{
    Q_OBJECT

public:
    // Whether the box may be empty: a box for a date that must be given
    // (the day of a record, of a move) never is.
    enum class Emptiness { Allowed, Refused };

    explicit DateBox(QWidget *parent = nullptr, Emptiness emptiness = Emptiness::Allowed);

    // The date shown; none when the box is empty or shows a kept text.
    std::optional<QDate> value() const;
    // Shows `date`, or empties the box (refused boxes show today instead).
    void setValue(const std::optional<QDate> &date);
    bool isEmpty() const { return !value(); }

    // Shows a stored date-only text: its date, blank for an empty text, or a
    // text that is no date as it stands (kept, see storedText).
    void showStoredText(const QString &text);
    // The text a save stores: the date-only form of the date, the kept text,
    // or empty.
    QString storedText() const;
    // A box showing no date (empty or a kept text) shows today again.
    void forgetStoredText();

    // The placeholder date behind an empty box is never a value: read and
    // write through value() and setValue().
    QDate date() const = delete;
    void setDate(QDate) = delete;
    QDate minimumDate() const = delete;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void stepBy(int steps) override;

private:
    void showPlaceholder(const QString &text);
    bool onPlaceholder() const;

    Emptiness m_emptiness;
    QString m_keptText; // shown while the box stands on its placeholder
};

#pragma once
// The boxes of an edit window declared once, in one table: for each box its
// widget member, its name, the label and caption beside it, the record
// member it edits, how it takes and shows its value and its limits. The
// creation of the boxes, the Enter and Tab chain, show, clear, blank-to-"-",
// read-back, the GBK checks and the captions of a save's question follow
// from the table; the window adds the place of each box in its layout.
#include "core/RegisterTables.h"
#include "widgets/WindowPieces.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <utility>
#include <variant>

// How a box takes and shows its value: a line of text, the record's number
// (digits only), a date, a fixed list, a list that also takes typed text, a
// long text page, or a framed label that only shows its value.
enum class BoxKind { Text, Number, Date, List, TypedList, LongText, Shown };

enum BoxRule {
    Required = 1, // never stored blank, so never filled with "-"
    Kept = 2,     // a list that keeps its value for the next record added
    Skipped = 4,  // Enter and Tab pass the box by
};

// How much of the boxes a clear empties: all that shows the record (no
// record shown), or what the next record added must not inherit (the
// number, dates and kept lists stay).
enum class BoxClearing { NoRecord, NextRecord };

// The items of a gender list, the same for children and teachers.
QStringList GenderItems();

// An editable list: any typed text is taken, up to `maxBytes` GBK bytes.
QComboBox *MakeEditableCombo(QWidget *parent, const QString &name, const QStringList &items, int maxBytes);
// A box's caption as a message names it: without its blanks, after the
// item of the list that says whose it is (none when empty).
QString MessageCaption(const QString &caption, const QString &whose = {});

// One box of the window `W` and the member of the record `R` it edits. The
// rows stand in the window's order, which is also the order Enter and Tab
// go along.
template <class W, class R>
struct FieldBox
{
    using Member =
        std::variant<QLineEdit * W::*, QComboBox * W::*, DateBox * W::*, QPlainTextEdit * W::*, QLabel * W::*>;

    int place; // where the window's layout puts the box (the window's own numbering)
    BoxKind kind;
    Member box;
    const char16_t *boxName;
    const char16_t *labelName; // the caption's label; none for a text page
    const char16_t *caption;
    QString R::*value;                 // none for the record's number, which the window keeps itself
    int maxBytes = 0;                  // GBK bytes a text or typed list takes at most; digits of a number
    QStringList (*items)() = nullptr;  // a list's items
    int rules = 0;                     // BoxRule flags
    const char16_t *initial = nullptr; // the item a list starts with
    // The list whose item says whose detail the box holds (a parent's
    // relation); its item goes before the caption wherever the box is named.
    QComboBox *W::*whose = nullptr;
    const char16_t *cardCaption = nullptr; // the printed card's caption where it differs from `caption`
};

// The widget of `row` in `window`.
template <class W, class R>
QWidget *BoxIn(const W &window, const FieldBox<W, R> &row)
{
    return std::visit([&window](auto member) -> QWidget * { return window.*member; }, row.box);
}

template <class Box, class W, class R>
Box *BoxAs(const W &window, const FieldBox<W, R> &row)
{
    return window.*std::get<Box * W::*>(row.box);
}

// Makes the box of `row` on `parent` and keeps it in its member.
template <class W, class R>
void MakeFieldBox(W &window, const FieldBox<W, R> &row, QWidget *parent)
{
    const QString name = QString::fromUtf16(row.boxName);
    switch (row.kind) {
    case BoxKind::Text: window.*std::get<QLineEdit * W::*>(row.box) = MakeGbkEdit(parent, name, row.maxBytes); break;
    case BoxKind::Number: {
        auto *box = new QLineEdit(parent);
        box->setObjectName(name);
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(row.maxBytes)), box));
        window.*std::get<QLineEdit * W::*>(row.box) = box;
        break;
    }
    case BoxKind::Date: window.*std::get<DateBox * W::*>(row.box) = MakeDateBox(parent, name); break;
    case BoxKind::List: window.*std::get<QComboBox * W::*>(row.box) = MakeFixedCombo(parent, name, row.items()); break;
    case BoxKind::TypedList:
        window.*std::get<QComboBox * W::*>(row.box) = MakeEditableCombo(parent, name, row.items(), row.maxBytes);
        break;
    case BoxKind::LongText: {
        auto *box = new QPlainTextEdit(parent);
        box->setObjectName(name);
        window.*std::get<QPlainTextEdit * W::*>(row.box) = box;
        break;
    }
    case BoxKind::Shown: {
        QLabel *box = MakePlainLabel(parent, name);
        box->setFrameShape(QFrame::StyledPanel);
        window.*std::get<QLabel * W::*>(row.box) = box;
        break;
    }
    }
    if (row.initial)
        BoxAs<QComboBox>(window, row)->setCurrentText(QString::fromUtf16(row.initial));
}

// The cell of `row` in a field grid.
template <class W, class R>
FieldCell FieldCellOf(const W &window, const FieldBox<W, R> &row)
{
    return {row.labelName, row.caption, BoxIn(window, row)};
}

// The line edit that takes typed text in `row`'s box; none for the number,
// a date, a fixed list, a text page or a shown value.
template <class W, class R>
QLineEdit *TypingLine(const W &window, const FieldBox<W, R> &row)
{
    switch (row.kind) {
    case BoxKind::Text: return BoxAs<QLineEdit>(window, row);
    case BoxKind::TypedList: return BoxAs<QComboBox>(window, row)->lineEdit();
    default: return nullptr;
    }
}

// The value `row`'s box shows, in stored form.
template <class W, class R>
QString ShownValue(const W &window, const FieldBox<W, R> &row)
{
    switch (row.kind) {
    case BoxKind::Text:
    case BoxKind::Number: return BoxAs<QLineEdit>(window, row)->text();
    case BoxKind::Date: return BoxAs<DateBox>(window, row)->storedText();
    case BoxKind::List:
    case BoxKind::TypedList: return BoxAs<QComboBox>(window, row)->currentText();
    case BoxKind::LongText: return StoredLineBreaks(BoxAs<QPlainTextEdit>(window, row)->toPlainText());
    case BoxKind::Shown: return BoxAs<QLabel>(window, row)->text();
    }
    return {};
}

// Shows the stored `value` in `row`'s box, leaving alone a box that already
// shows it, so that neither the caret nor the user's selection moves.
template <class W, class R>
void ShowValue(const W &window, const FieldBox<W, R> &row, const QString &value)
{
    switch (row.kind) {
    case BoxKind::Text:
    case BoxKind::Number: ShowTextIn(BoxAs<QLineEdit>(window, row), value); return;
    case BoxKind::Date: ShowDateIn(BoxAs<DateBox>(window, row), value); return;
    case BoxKind::List:
        if (QComboBox *box = BoxAs<QComboBox>(window, row); box->currentText() != value)
            box->setCurrentIndex(box->findText(value));
        return;
    case BoxKind::TypedList:
        if (QComboBox *box = BoxAs<QComboBox>(window, row); box->currentText() != value)
            box->setEditText(value);
        return;
    case BoxKind::LongText: ShowLongTextIn(BoxAs<QPlainTextEdit>(window, row), value); return;
    case BoxKind::Shown: BoxAs<QLabel>(window, row)->setText(value); return;
    }
}

// Empties `row`'s box as `clearing` says. A shown value is the window's to
// set, and a fixed list always holds an item once it has one.
template <class W, class R>
void ClearValue(const W &window, const FieldBox<W, R> &row, BoxClearing clearing)
{
    const bool next = clearing == BoxClearing::NextRecord;
    switch (row.kind) {
    case BoxKind::Text: BoxAs<QLineEdit>(window, row)->clear(); return;
    case BoxKind::Number:
        if (!next)
            BoxAs<QLineEdit>(window, row)->clear();
        return;
    case BoxKind::Date:
        if (!next)
            BoxAs<DateBox>(window, row)->forgetStoredText();
        return;
    case BoxKind::List:
        if (!(row.rules & Kept))
            BoxAs<QComboBox>(window, row)->setCurrentIndex(-1);
        return;
    case BoxKind::TypedList:
        if (!(row.rules & Kept))
            BoxAs<QComboBox>(window, row)->setEditText(QString());
        return;
    case BoxKind::LongText: BoxAs<QPlainTextEdit>(window, row)->clear(); return;
    case BoxKind::Shown: return;
    }
}

// A blank typed detail is stored as "-"; dates and fixed lists always hold
// a value of their own.
template <class W, class R>
void FillBlank(const W &window, const FieldBox<W, R> &row)
{
    const QString dash = QStringLiteral("-");
    if (row.rules & Required)
        return;
    switch (row.kind) {
    case BoxKind::Text:
        if (QLineEdit *box = BoxAs<QLineEdit>(window, row); box->text().isEmpty())
            box->setText(dash);
        return;
    case BoxKind::TypedList:
        if (QComboBox *box = BoxAs<QComboBox>(window, row); box->currentText().isEmpty())
            box->setEditText(dash);
        return;
    case BoxKind::LongText:
        if (QPlainTextEdit *box = BoxAs<QPlainTextEdit>(window, row); box->toPlainText().isEmpty())
            box->setPlainText(dash);
        return;
    default: return;
    }
}

// The item of the list that says whose detail `row` holds; empty for none.
template <class W, class R>
QString WhoseItem(const W &window, const FieldBox<W, R> &row)
{
    return row.whose ? (window.*row.whose)->currentText() : QString();
}

// The boxes Enter and Tab go along, in table order: no text page, no shown
// value and no box that is passed by.
template <class W, class R>
QList<QWidget *> FocusChainOf(const W &window, const QVector<FieldBox<W, R>> &rows)
{
    QList<QWidget *> chain;
    for (const FieldBox<W, R> &row : rows) {
        if (row.kind != BoxKind::LongText && row.kind != BoxKind::Shown && !(row.rules & Skipped))
            chain.append(BoxIn(window, row));
    }
    return chain;
}

// Where Enter and Tab lead along `chain`: each unit to the next (a line edit
// reached so has its text selected), the last to the first when `closed`;
// the units of `open` lead nowhere, for the window to choose when the key
// comes. A typed list passes its keys through its edit box. The hops go
// into `hops`, each unit watched by `filter`.
template <class W, class R>
void SetFocusHops(const W &window, const QVector<FieldBox<W, R>> &rows, const QList<QWidget *> &chain,
                  const QList<const QWidget *> &open, bool closed, QHash<QObject *, FocusHop> *hops, QObject *filter)
{
    for (int i = 0; i < chain.size(); ++i) {
        QWidget *next = i + 1 < chain.size() ? chain.at(i + 1) : closed ? chain.first() : nullptr;
        if (open.contains(chain.at(i)))
            next = nullptr;
        hops->insert(chain.at(i), {next, qobject_cast<QLineEdit *>(next) != nullptr});
        chain.at(i)->installEventFilter(filter);
    }
    for (const FieldBox<W, R> &row : rows) {
        if (row.kind != BoxKind::TypedList)
            continue;
        QLineEdit *line = TypingLine(window, row);
        hops->insert(line, hops->value(BoxIn(window, row)));
        line->installEventFilter(filter);
    }
}

// The record as the boxes give it; the members no box edits stay as in
// `record`.
template <class W, class R>
void ReadBoxes(const W &window, const QVector<FieldBox<W, R>> &rows, R *record)
{
    for (const FieldBox<W, R> &row : rows) {
        if (row.value)
            record->*row.value = ShownValue(window, row);
    }
}

// Shows `record` in the boxes, leaving alone a box that already shows its value.
template <class W, class R>
void ShowBoxes(const W &window, const QVector<FieldBox<W, R>> &rows, const R &record)
{
    for (const FieldBox<W, R> &row : rows) {
        if (row.value)
            ShowValue(window, row, record.*row.value);
    }
}

// The first typed box whose text cannot be stored, and why; none when all can.
template <class W, class R>
std::pair<QLineEdit *, QString> FirstUnstorableBox(const W &window, const QVector<FieldBox<W, R>> &rows)
{
    for (const FieldBox<W, R> &row : rows) {
        QLineEdit *box = TypingLine(window, row);
        if (!box)
            continue;
        const QString caption = MessageCaption(QString::fromUtf16(row.caption), WhoseItem(window, row));
        if (const QString problem = GbkBoxProblem(box, caption); !problem.isEmpty())
            return {box, problem};
    }
    return {nullptr, {}};
}

// The caption of the box that edits `value`; empty for none.
template <class W, class R>
const char16_t *CaptionOf(const QVector<FieldBox<W, R>> &rows, QString R::*value)
{
    for (const FieldBox<W, R> &row : rows) {
        if (row.value == value)
            return row.caption;
    }
    return u"";
}

// The card's caption of the detail kept in `value`: the box's, unless the
// card names it otherwise.
template <class W, class R>
QString CardCaptionOf(const QVector<FieldBox<W, R>> &rows, QString R::*value)
{
    for (const FieldBox<W, R> &row : rows) {
        if (row.value == value)
            return QString::fromUtf16(row.cardCaption ? row.cardCaption : row.caption);
    }
    return {};
}

// The captions of `fields`' columns, in their order, as a save's question
// names them: each by the caption beside its box (after whose it is), a
// column without a box by its own name.
template <class W, class R>
QStringList QuestionCaptions(const W &window, const QVector<FieldBox<W, R>> &rows, const RecordFields<R> &fields)
{
    QStringList captions = fields.Columns();
    for (const FieldBox<W, R> &row : rows) {
        const qsizetype index = row.value ? fields.Columns().indexOf(fields.ColumnOf(row.value)) : -1;
        if (index >= 0)
            captions[index] = WhoseItem(window, row) + QString::fromUtf16(row.caption);
    }
    return captions;
}

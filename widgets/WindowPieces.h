#pragma once
// Small pieces shared by the windows and pages of the children's and the
// teachers' registers.
#include "platform/ui/DateBox.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QFont;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QVBoxLayout;
class QWidget;

// A label named `name` that shows its text as plain text.
QLabel *MakePlainLabel(QWidget *parent, const QString &name, const QString &caption = {});
// Shows the picture made from `bytes` in `box`, shrunk to fit; empties the
// box when the bytes are no picture.
void ShowPictureIn(QLabel *box, const QByteArray &bytes);

// A framed heading: the frame `frameName` holding the centred bold title
// label `labelName`, returned through `title`.
QFrame *MakeTitleFrame(QWidget *parent, const QString &frameName, const QString &labelName, QLabel **title);
// The head of a roster page: a vertical layout on `page` holding the title
// band `titleFrameName` (its title label returned through `title`) and the
// band `barName` for the page's combo and searches.
QVBoxLayout *MakeRosterPageHead(QWidget *page, const QString &titleFrameName, const QString &titleName,
                                QFrame **titleFrame, QLabel **title, const QString &barName, QFrame **bar);

// An edit box named `name` that takes at most `maxBytes` GBK bytes.
QLineEdit *MakeGbkEdit(QWidget *parent, const QString &name, int maxBytes);
// The items of the ethnicity combos.
QStringList EthnicityItems();
// A fixed list named `name` holding `items`.
QComboBox *MakeFixedCombo(QWidget *parent, const QString &name, const QStringList &items);
// A date box named `name` showing today in the date-only form.
DateBox *MakeDateBox(QWidget *parent, const QString &name, DateBox::Emptiness emptiness = DateBox::Emptiness::Allowed);
// A button that is never the dialog's default (Enter moves the focus).
QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption);

// Why the text of `box` cannot be stored (a character outside GBK, or more
// bytes than its GbkValidator allows); empty when it can. `caption` names
// the field in the message.
QString GbkBoxProblem(const QLineEdit *box, const QString &caption);

// Largest photo file taken.
constexpr qint64 MaxPhotoFileBytes = 10 * 1024 * 1024;
// Asks for a picture file with the open-file dialog of the photo buttons;
// empty when none was chosen.
QString ChoosePhotoFile(QWidget *parent);
// Tests replace that dialog; an empty chooser restores it.
using PhotoFileChooser = std::function<QString(QWidget *)>;
void SetPhotoFileChooser(PhotoFileChooser chooser);
// Reads the picture file `path` into `bytes`; false (with a message) when
// it is missing, too large, unreadable or not a picture.
[[nodiscard]] bool ReadPhotoFile(const QString &path, QByteArray *bytes);

// A framed value label of a details panel (plain text).
QLabel *MakeValueLabel(QWidget *parent, const QString &name);
// A framed bar 35 pixels high named `name`.
QFrame *MakeBarFrame(QWidget *parent, const QString &name);
// The status bar 状态条1 of an edit window: parts 1 (user, 90 pixels),
// 2 (activity, 200) and 3 (hint, the rest), returned through `parts`.
QStatusBar *MakeEditStatusBar(QWidget *parent, QLabel *parts[3]);
// Takes the characters outside GBK out of `box` (they cannot be stored)
// and says so with DroppedCharactersMessage; true when it changed the text.
bool DropNonGbkFrom(QPlainTextEdit *box);
QString DroppedCharactersMessage();
// Lines `text` takes in a box of `width` pixels with `font`, wrapped lines
// included (each line break starts a line).
int WrappedLineCount(const QString &text, const QFont &font, qreal width);
// The longest leading part of `text` that takes at most `maxLines` lines;
// whole characters only.
QString CutToLineLimit(const QString &text, const QFont &font, qreal width, int maxLines);
// Stored texts break lines with CR LF; the boxes with LF.
QString ShownLineBreaks(const QString &stored);
QString StoredLineBreaks(const QString &shown);
// Cuts the text of `box` back to `maxLines` displayed lines, read-only while
// it does, shows `message` and puts the caret at the end; false (and
// nothing done) when the text is within the limit.
bool CutBoxToLineLimit(QPlainTextEdit *box, int maxLines, const QString &message);
// Setters for a refresh of an edit window's boxes: each leaves a box alone
// when it already shows the value, so that neither the caret nor the user's
// selection moves. A date and a long text are given in their stored form.
void ShowTextIn(QLineEdit *box, const QString &text);
void ShowDateIn(DateBox *box, const QString &stored);
void ShowLongTextIn(QPlainTextEdit *box, const QString &stored);
// Empties `box` after the question `question` ("询问", OK and Cancel) is
// answered OK; an empty box asks nothing.
void ClearBoxAfterAsking(QPlainTextEdit *box, const QString &question);

// ---- Pieces of the edit windows (children's and teachers' registers) ----
// The frame of an edit window: a vertical layout on `window` holding the
// title band `titleFrameName` (label 窗口标题标签, returned through `title`)
// and the base 底座2 (through `base`) with its vertical layout `body`. The
// caller adds the base to the returned layout once it is filled.
QVBoxLayout *MakeEditWindowFrame(QWidget *window, const QString &titleFrameName, QFrame **titleFrame, QLabel **title,
                                 QWidget **base, QVBoxLayout **body, int bodyTopMargin);
// A framed band `name` (StyledPanel) with a row layout returned through `row`.
QFrame *MakeButtonBand(QWidget *parent, const QString &name, QHBoxLayout **row);
// One label and its unit of a field grid.
struct FieldCell
{
    const char16_t *name;
    const char16_t *caption;
    QWidget *unit;
};
// Lays `cells` out in two columns of centred label and unit (no horizontal
// spacing) and appends the labels and units to `labels` and `units`.
QGridLayout *MakeFieldGrid(QWidget *parent, const QList<FieldCell> &cells, QList<QLabel *> *labels,
                           QList<QWidget *> *units);
// A boxed, centred photo label named `name`.
QLabel *MakePhotoBox(QWidget *parent, const QString &name);
// Gives a photo box its share of the window's width (W / 5.71, 140 pixels
// in an 800-pixel window), or less where the details beside it are lower
// than a photo of that width, and the height of a photo of its width: the
// photo never makes its page taller than the details do.
void SizePhotoBoxForWindow(QLabel *photo, int windowWidth, int detailsHeight);
// The row of the buttons 选择照片钮 and 删除照片钮 below a photo.
QHBoxLayout *MakePhotoButtons(QWidget *parent, QPushButton **choose, QPushButton **remove);
// Sets the widths of the photo, its two buttons, the field labels and units.
void SetFieldAndPhotoWidths(const QList<QLabel *> &labels, int labelWidth, const QList<QWidget *> &units, int unitWidth,
                            QLabel *photo, int photoWidth, QPushButton *choose, QPushButton *remove);
// The text of part `part` (1 .. 3) of a status bar made by MakeEditStatusBar;
// empty for another part.
QString StatusPartText(QLabel *const (&parts)[3], int part);
// Where Enter or Tab leads from a unit of an edit window; a line edit that
// is reached by `selectAll` has its text selected.
struct FocusHop
{
    QWidget *next = nullptr;
    bool selectAll = false;
};
void TakeFocusHop(const FocusHop &hop);

// ---- Pieces of the view pages (children's and teachers' registers) ----
// The frame of a view page: a vertical layout on `page` holding the title
// band `titleFrameName` (35 pixels high, its label `titleName`) and the
// base `baseName`; returns the base's vertical layout.
QVBoxLayout *MakeViewPageFrame(QWidget *page, const QString &titleFrameName, const QString &titleName,
                               QFrame **titleFrame, QLabel **title, const QString &baseName, QWidget **base,
                               int baseTopMargin);
// One caption and its value label of a details grid.
struct DetailCell
{
    const char16_t *captionName;
    const char16_t *caption;
    QLabel **value;
    const char16_t *valueName;
};
// Lays `cells` out in two columns of caption and framed value (the value
// columns stretch); captions at least `captionMinWidth` wide when above 0.
QGridLayout *MakeDetailGrid(QWidget *parent, const QList<DetailCell> &cells, int captionMinWidth = 0);

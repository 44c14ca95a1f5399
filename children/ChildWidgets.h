#pragma once
// Small pieces shared by the children's windows and pages.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QWidget;

// A label named `name` that shows its text as plain text.
QLabel *MakePlainLabel(QWidget *parent, const QString &name, const QString &caption = {});
// Shows the picture made from `bytes` in `box`, shrunk to fit; empties the
// box when the bytes are no picture.
void ShowPictureIn(QLabel *box, const QByteArray &bytes);
class QFrame;
class QTreeWidget;

// A one-column name list: hidden column 0 (it keeps each row's 学号 as
// item data), the names in column 1, no header.
QTreeWidget *MakeNameList(QWidget *parent, const QString &name);
// A framed heading: the frame `frameName` holding the centred bold title
// label `labelName`, returned through `title`.
QFrame *MakeTitleFrame(QWidget *parent, const QString &frameName, const QString &labelName, QLabel **title);
class QVBoxLayout;
// The head of a roster page: a vertical layout on `page` holding the title
// band `titleFrameName` (its title label returned through `title`) and the
// band `barName` for the page's combo and searches.
QVBoxLayout *MakeRosterPageHead(QWidget *page, const QString &titleFrameName, const QString &titleName,
                                QFrame **titleFrame, QLabel **title, const QString &barName, QFrame **bar);
// A report list of ten columns: hidden column 0 and the titles of columns
// 1 .. 9 with their widths; clickable headers, a pop-up on right click.
QTreeWidget *MakeRosterList(QWidget *parent, const QString &name, const QStringList &titles, const int (&widths)[10]);

// An edit box named `name` that takes at most `maxBytes` GBK bytes.
QLineEdit *MakeGbkEdit(QWidget *parent, const QString &name, int maxBytes);
// A fixed list named `name` holding `items`.
QComboBox *MakeFixedCombo(QWidget *parent, const QString &name, const QStringList &items);
// A date box named `name` showing today in the date-only form.
QDateEdit *MakeDateBox(QWidget *parent, const QString &name);
// A button that is never the dialog's default (Enter moves the focus).
QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption);

// Why the text of `box` cannot be stored (a character outside GBK, or more
// bytes than its GbkValidator allows); empty when it can. `caption` names
// the field in the message.
QString GbkBoxProblem(const QLineEdit *box, const QString &caption);
// `text` without the characters that GBK cannot hold.
QString DropNonGbk(const QString &text);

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
bool ReadPhotoFile(const QString &path, QByteArray *bytes);

// A framed value label of a details panel (plain text).
QLabel *MakeValueLabel(QWidget *parent, const QString &name);
// A framed bar 35 pixels high named `name`.
QFrame *MakeBarFrame(QWidget *parent, const QString &name);
// The status bar 状态条1 of an edit window: parts 1 (user, 90 pixels),
// 2 (activity, 200) and 3 (hint, the rest), returned through `parts`.
QStatusBar *MakeEditStatusBar(QWidget *parent, QLabel *parts[3]);
// Takes the characters outside GBK out of `box` (they cannot be stored);
// true when it changed the text.
bool DropNonGbkFrom(QPlainTextEdit *box);
// Cuts the text of `box` back to `maxLines` displayed lines, read-only while
// it does, shows `message` and puts the caret at the end; false (and
// nothing done) when the text is within the limit.
bool CutBoxToLineLimit(QPlainTextEdit *box, int maxLines, const QString &message);
// Empties `box` after the question `question` ("询问", OK and Cancel) is
// answered OK; an empty box asks nothing.
void ClearBoxAfterAsking(QPlainTextEdit *box, const QString &question);

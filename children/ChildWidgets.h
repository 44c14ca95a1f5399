#pragma once
// Small pieces shared by the children's windows and pages.
#include <QByteArray>
#include <QString>

class QLabel;
class QLineEdit;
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
// An edit box named `name` that takes at most `maxBytes` GBK bytes.
QLineEdit *MakeGbkEdit(QWidget *parent, const QString &name, int maxBytes);
class QVBoxLayout;
// The head of a roster page: a vertical layout on `page` holding the title
// band `titleFrameName` (its title label returned through `title`) and the
// band `barName` for the page's combo and searches.
QVBoxLayout *MakeRosterPageHead(QWidget *page, const QString &titleFrameName, const QString &titleName,
                                QFrame **titleFrame, QLabel **title, const QString &barName, QFrame **bar);
// A band 35 high with a panel frame, named `name`.
QFrame *MakeBandFrame(QWidget *parent, const QString &name);
// A report list of ten columns: hidden column 0 and the titles of columns
// 1 .. 9 with their widths; clickable headers, a pop-up on right click.
QTreeWidget *MakeRosterList(QWidget *parent, const QString &name, const QStringList &titles, const int (&widths)[10]);

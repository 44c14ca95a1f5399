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

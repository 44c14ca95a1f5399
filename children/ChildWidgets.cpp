/*
 * Builds the small Qt widgets that the children's windows share: plain-text labels, picture boxes,
 * framed title and bar bands, GBK-limited edit boxes and two kinds of tree list whose hidden
 * column 0 keeps each row's key. Each maker creates its widget as a child of the given parent, so
 * Qt's parent ownership deletes it. MakeRosterPageHead combines a title frame and a band frame
 * into the top of a roster page.
 */
#include "ChildWidgets.h"

#include "platform/Gbk.h"

#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPixmap>
#include <QTreeWidget>
#include <QVBoxLayout>

QLabel *MakePlainLabel(QWidget *parent, const QString &name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void ShowPictureIn(QLabel *box, const QByteArray &bytes)
{
    QPixmap picture;
    // An empty array and bytes Qt cannot decode both clear the box, so an earlier picture never
    // stays behind.
    if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
        box->clear();
        return;
    }
    const QSize room = box->contentsRect().size();
    // Only a picture larger than the contents rect in either direction is scaled. For example,
    // 400x300 in a 200x200 box becomes 200x150, while a 100x80 picture keeps its own size.
    if (picture.width() > room.width() || picture.height() > room.height())
        picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    box->setPixmap(picture);
}

QTreeWidget *MakeNameList(QWidget *parent, const QString &name)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setColumnCount(2);
    // Column 0 gets an empty title because it is hidden below. Only the name column is ever seen.
    list->setHeaderLabels({QString(), QStringLiteral("姓名")});
    list->header()->hide();
    list->setColumnHidden(0, true);
    return list;
}

QFrame *MakeTitleFrame(QWidget *parent, const QString &frameName, const QString &labelName, QLabel **title)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(frameName);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(2, 2, 2, 2);
    *title = MakePlainLabel(frame, labelName);
    QFont font = (*title)->font();
    // The title is four points larger than the label's default size.
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    (*title)->setFont(font);
    (*title)->setAlignment(Qt::AlignCenter);
    layout->addWidget(*title);
    return frame;
}

QLineEdit *MakeGbkEdit(QWidget *parent, const QString &name, int maxBytes)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    LimitGbkInput(edit, maxBytes);
    return edit;
}

QFrame *MakeBandFrame(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFixedHeight(35);
    return frame;
}

QTreeWidget *MakeRosterList(QWidget *parent, const QString &name, const QStringList &titles, const int (&widths)[10])
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setColumnCount(10);
    // An empty title is put first for hidden column 0, so `titles` supplies columns 1 to 9.
    list->setHeaderLabels(QStringList{QString()} + titles);
    for (int i = 0; i < 10; ++i)
        list->setColumnWidth(i, widths[i]);
    list->setColumnHidden(0, true);
    list->header()->setSectionsClickable(true);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    return list;
}

QVBoxLayout *MakeRosterPageHead(QWidget *page, const QString &titleFrameName, const QString &titleName,
                                QFrame **titleFrame, QLabel **title, const QString &barName, QFrame **bar)
{
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(6, 0, 6, 4);
    pageLayout->setSpacing(1);
    *titleFrame = MakeTitleFrame(page, titleFrameName, titleName, title);
    (*titleFrame)->setFixedHeight(35);
    pageLayout->addWidget(*titleFrame);
    *bar = MakeBandFrame(page, barName);
    return pageLayout;
}

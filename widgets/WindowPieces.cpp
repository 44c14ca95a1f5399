/*
 * Builds the widgets and layouts that the registers' edit windows and view pages share, and the
 * text and photo helpers behind them. MakePlainLabel underlies the title frames, value labels,
 * grids and status bar, and MakeTitleFrame heads the roster, edit-window and view-page frames,
 * which return their inner parts through out-pointers for the caller to fill and place.
 * WrappedLineCount measures text for CutToLineLimit and CutBoxToLineLimit, and the line-break pair
 * lets ShowLongTextIn compare a box with a CR LF value. ChoosePhotoFile and SetPhotoFileChooser
 * share one chooser held in a function-local static.
 */
#include "WindowPieces.h"

#include "Log.h"
#include "platform/ui/GbkInput.h"

#include "platform/Gbk.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTextLayout>
#include <QTextOption>
#include <QVBoxLayout>

// Plain text keeps a caption holding < or & from being read as rich text.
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
    // Empty bytes and bytes Qt cannot decode both leave the box blank rather than showing an
    // earlier picture.
    if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
        box->clear();
        return;
    }
    const QSize room = box->contentsRect().size();
    // Only shrinks: a 400 x 300 picture in a 140 x 188 box becomes 140 x 105, while a smaller
    // picture keeps its own size.
    if (picture.width() > room.width() || picture.height() > room.height())
        picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    box->setPixmap(picture);
}

QFrame *MakeTitleFrame(QWidget *parent, const QString &frameName, const QString &labelName, QLabel **title)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(frameName);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(2, 2, 2, 2);
    *title = MakePlainLabel(frame, labelName);
    // A long title is cut at the frame's edges; it does not widen the window.
    (*title)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont font = (*title)->font();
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

QComboBox *MakeFixedCombo(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

DateBox *MakeDateBox(QWidget *parent, const QString &name, DateBox::Emptiness emptiness)
{
    auto *box = new DateBox(parent, emptiness);
    box->setObjectName(name);
    return box;
}

QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QString GbkBoxProblem(const QLineEdit *box, const QString &caption)
{
    // The boxes refuse over-long typing; this also catches pasted text.
    const auto *limit = qobject_cast<const GbkValidator *>(box->validator());
    // The characters are checked first, then the byte count; without a GbkValidator, or with a
    // limit of 0, only the characters are checked.
    if (!IsGbkText(box->text()))
        return QStringLiteral("%1中有无法保存的字符！").arg(caption);
    if (limit && limit->maxBytes() > 0 && GbkByteLength(box->text()) > limit->maxBytes())
        return QStringLiteral("%1最多只能输入%2个字节（%3个汉字）！")
            .arg(caption)
            .arg(limit->maxBytes())
            .arg(limit->maxBytes() / 2);
    return {};
}

namespace {
// Built on first use and shared by ChoosePhotoFile and SetPhotoFileChooser; an empty std::function
// tests false, which selects the dialog.
PhotoFileChooser &Chooser()
{
    static PhotoFileChooser chooser;
    return chooser;
}
} // namespace

QString ChoosePhotoFile(QWidget *parent)
{
    if (Chooser())
        return Chooser()(parent);
    // The dialog gives an empty string when it is cancelled, which is the empty result the callers
    // look for.
    return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                        QStringLiteral("图象文件(*.jpg *.bmp *.gif);;JPG文件(*.jpg);;BMP文件(*.bmp);;"
                                                       "GIF文件(*.gif)"));
}

void SetPhotoFileChooser(PhotoFileChooser chooser)
{
    Chooser() = std::move(chooser);
}

bool ReadPhotoFile(const QString &path, QByteArray *bytes)
{
    const QFileInfo info(path);
    // Existence and size come from QFileInfo before anything is read, so a file over
    // MaxPhotoFileBytes (10 MiB) is never loaded. Each failure logs, shows a message and leaves
    // *bytes unchanged.
    if (!info.isFile()) {
        qCWarning(kgLogWidgets) << "photo: no such file" << path;
        ShowMessage(QStringLiteral("找不到所选的照片文件！"), QStringLiteral("提示"));
        return false;
    }
    if (info.size() > MaxPhotoFileBytes) {
        qCWarning(kgLogWidgets) << "photo: file too large" << path << info.size() << "bytes";
        ShowMessage(QStringLiteral("所选的照片文件太大！请选择小于10MB的图片文件！"), QStringLiteral("提示"));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(kgLogWidgets) << "photo: cannot open" << path << file.errorString();
        ShowMessage(QStringLiteral("读取照片文件失败！"), QStringLiteral("提示"));
        return false;
    }
    const QByteArray read = file.readAll();
    // The decode only tests the bytes; what is stored is the file's bytes as read, not a
    // re-encoded image.
    if (QImage::fromData(read).isNull()) {
        qCWarning(kgLogWidgets) << "photo: not a picture Qt can read" << path;
        ShowMessage(QStringLiteral("所选的文件不是可以识别的图片！"), QStringLiteral("提示"));
        return false;
    }
    *bytes = read;
    return true;
}

QLabel *MakeValueLabel(QWidget *parent, const QString &name)
{
    QLabel *label = MakePlainLabel(parent, name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(60);
    return label;
}

QFrame *MakeBarFrame(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFixedHeight(35);
    return frame;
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
    *bar = MakeBarFrame(page, barName);
    return pageLayout;
}

QStatusBar *MakeEditStatusBar(QWidget *parent, QLabel *parts[3])
{
    auto *bar = new QStatusBar(parent);
    bar->setObjectName(QStringLiteral("状态条1"));
    bar->setSizeGripEnabled(false);
    // -1 marks the last part, which takes stretch 1 and an Ignored width so it fills what the two
    // fixed parts leave.
    const int widths[] = {90, 200, -1};
    for (int i = 0; i < 3; ++i) {
        parts[i] = MakePlainLabel(bar, QStringLiteral("状态条1部分%1").arg(i + 1));
        if (widths[i] > 0)
            parts[i]->setFixedWidth(widths[i]);
        else // a long hint is cut at the window's edge; it does not widen the window
            parts[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        bar->addWidget(parts[i], widths[i] > 0 ? 0 : 1);
    }
    return bar;
}

QString DroppedCharactersMessage()
{
    return QStringLiteral("文字中有无法保存的字符，已将其去掉！");
}

bool DropNonGbkFrom(QPlainTextEdit *box)
{
    const QString text = box->toPlainText();
    const QString kept = WithoutNonGbk(text);
    // Unchanged text returns at once, so no message is shown and the caret stays put.
    if (kept == text)
        return false;
    // setPlainText replaces the whole document, so the caret is put back at the end afterwards.
    box->setPlainText(kept);
    box->moveCursor(QTextCursor::End);
    ShowMessage(DroppedCharactersMessage(), QStringLiteral("提示"));
    return true;
}

bool CutBoxToLineLimit(QPlainTextEdit *box, int maxLines, const QString &message)
{
    const QFont font = box->font();
    // The wrap width is the viewport less the document margin on each side, the width the box lays
    // its text out in.
    const qreal width = box->viewport()->width() - 2 * box->document()->documentMargin();
    const QString text = box->toPlainText();
    if (WrappedLineCount(text, font, width) <= maxLines)
        return false;
    // The box stays read-only from the cut until the message has been shown and the caret moved to
    // the end.
    box->setReadOnly(true);
    box->setPlainText(CutToLineLimit(text, font, width, maxLines));
    ShowMessage(message);
    box->moveCursor(QTextCursor::End);
    box->setReadOnly(false);
    return true;
}

void ClearBoxAfterAsking(QPlainTextEdit *box, const QString &question)
{
    if (box->toPlainText().isEmpty())
        return;
    // Only an OK answer clears; any other answer leaves the text.
    if (ShowMessage(question, QStringLiteral("询问"), MessageIcon::None, MessageButtons::OkCancel) == MessageAnswer::Ok)
        box->clear();
}

QVBoxLayout *MakeEditWindowFrame(QWidget *window, const QString &titleFrameName, QFrame **titleFrame, QLabel **title,
                                 QWidget **base, QVBoxLayout **body, int bodyTopMargin)
{
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(4, 4, 4, 0);
    outer->setSpacing(3);
    *titleFrame = MakeTitleFrame(window, titleFrameName, QStringLiteral("窗口标题标签"), title);
    outer->addWidget(*titleFrame);
    *base = new QWidget(window);
    (*base)->setObjectName(QStringLiteral("底座2"));
    *body = new QVBoxLayout(*base);
    (*body)->setContentsMargins(6, bodyTopMargin, 6, 6);
    return outer;
}

QFrame *MakeButtonBand(QWidget *parent, const QString &name, QHBoxLayout **row)
{
    auto *band = new QFrame(parent);
    band->setObjectName(name);
    band->setFrameShape(QFrame::StyledPanel);
    *row = new QHBoxLayout(band);
    return band;
}

QGridLayout *MakeFieldGrid(QWidget *parent, const QList<FieldCell> &cells, QList<QLabel *> *labels,
                           QList<QWidget *> *units)
{
    // The grid has no parent; it takes effect once the caller adds it to a layout.
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(0);
    int i = 0;
    for (const FieldCell &cell : cells) {
        QLabel *label = MakePlainLabel(parent, QString::fromUtf16(cell.name), QString::fromUtf16(cell.caption));
        label->setAlignment(Qt::AlignCenter);
        labels->append(label);
        units->append(cell.unit);
        // Cell i goes to row i / 2; even cells use columns 0 and 1, odd cells 2 and 3, so cell 3
        // sits in row 1, columns 2 and 3.
        fields->addWidget(label, i / 2, (i % 2) * 2);
        fields->addWidget(cell.unit, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    return fields;
}

QLabel *MakePhotoBox(QWidget *parent, const QString &name)
{
    QLabel *photo = MakePlainLabel(parent, name);
    photo->setAlignment(Qt::AlignCenter);
    photo->setFrameShape(QFrame::Box);
    return photo;
}

void SizePhotoBoxForWindow(QLabel *photo, int windowWidth, int detailsHeight)
{
    // A photo is 140 x 188 in an 800-pixel window.
    const int width = qMin(int(windowWidth / 5.71), detailsHeight * 140 / 188);
    photo->setFixedSize(width, width * 188 / 140);
}

QHBoxLayout *MakePhotoButtons(QWidget *parent, QPushButton **choose, QPushButton **remove)
{
    auto *row = new QHBoxLayout;
    *choose = MakeButton(parent, QStringLiteral("选择照片钮"), QStringLiteral("选择照片"));
    *remove = MakeButton(parent, QStringLiteral("删除照片钮"), QStringLiteral("删除照片"));
    row->addWidget(*choose);
    row->addWidget(*remove);
    return row;
}

void SetFieldAndPhotoWidths(const QList<QLabel *> &labels, int labelWidth, const QList<QWidget *> &units, int unitWidth,
                            QLabel *photo, int photoWidth, QPushButton *choose, QPushButton *remove)
{
    for (QLabel *label : labels)
        label->setFixedWidth(labelWidth);
    for (QWidget *unit : units)
        unit->setFixedWidth(unitWidth);
    photo->setFixedWidth(photoWidth);
    // Each button is half the photo less 6 pixels: 64 for a 140-pixel photo.
    choose->setFixedWidth(photoWidth / 2 - 6);
    remove->setFixedWidth(photoWidth / 2 - 6);
}

QString StatusPartText(QLabel *const (&parts)[3], int part)
{
    return part >= 1 && part <= 3 ? parts[part - 1]->text() : QString();
}

void TakeFocusHop(const FocusHop &hop)
{
    // Qt marks a window as moved through by keyboard only for its own Tab
    // key; Enter moves the focus by keyboard too, and without the mark the
    // styles draw no focus frame on a combo box reached by it.
    hop.next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    // hop.next must not be null; only a QLineEdit has its text selected, and other widgets just
    // take the focus.
    hop.next->setFocus(Qt::TabFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(hop.next); edit && hop.selectAll)
        edit->selectAll();
}

QVBoxLayout *MakeViewPageFrame(QWidget *page, const QString &titleFrameName, const QString &titleName,
                               QFrame **titleFrame, QLabel **title, const QString &baseName, QWidget **base,
                               int baseTopMargin)
{
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(2, 0, 2, 2);
    pageLayout->setSpacing(1);
    *titleFrame = MakeTitleFrame(page, titleFrameName, titleName, title);
    (*titleFrame)->setFixedHeight(35);
    pageLayout->addWidget(*titleFrame);

    *base = new QWidget(page);
    (*base)->setObjectName(baseName);
    // Stretch 1 gives the base all the height left under the 35-pixel title band.
    pageLayout->addWidget(*base, 1);
    auto *baseLayout = new QVBoxLayout(*base);
    baseLayout->setContentsMargins(8, baseTopMargin, 8, 4);
    baseLayout->setSpacing(4);
    // Returns the base's layout, not the page's, for the caller to fill.
    return baseLayout;
}

QGridLayout *MakeDetailGrid(QWidget *parent, const QList<DetailCell> &cells, int captionMinWidth)
{
    auto *details = new QGridLayout;
    details->setHorizontalSpacing(4);
    details->setVerticalSpacing(3);
    int i = 0;
    for (const DetailCell &cell : cells) {
        QLabel *caption =
            MakePlainLabel(parent, QString::fromUtf16(cell.captionName), QString::fromUtf16(cell.caption));
        if (captionMinWidth > 0)
            caption->setMinimumWidth(captionMinWidth);
        details->addWidget(caption, i / 2, (i % 2) * 2);
        *cell.value = MakeValueLabel(parent, QString::fromUtf16(cell.valueName));
        details->addWidget(*cell.value, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    // Only the value columns 1 and 3 stretch, so captions keep their width as the page widens.
    details->setColumnStretch(1, 1);
    details->setColumnStretch(3, 1);
    return details;
}

int WrappedLineCount(const QString &text, const QFont &font, qreal width)
{
    int lines = 0;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // CR LF is made LF before the split, so both break styles count the same; a lone CR stays
    // inside its paragraph.
    const QStringList paragraphs = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString &paragraph : paragraphs) {
        // An empty paragraph still takes one line, so empty text counts as 1 line and a text
        // ending in a break counts one line more than without it.
        if (paragraph.isEmpty()) {
            ++lines;
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        // Each line is given the full width and the layout wraps the rest onto the next; word
        // boundaries come first, but a word wider than the box is split anywhere.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
    }
    return lines;
}

QString CutToLineLimit(const QString &text, const QFont &font, qreal width, int maxLines)
{
    if (WrappedLineCount(text, font, width) <= maxLines)
        return text;
    // Binary search on the length of the kept part; never split a
    // surrogate pair or a CR LF.
    qsizetype low = 0;
    qsizetype high = text.size();
    // The prefix of length low fits at every step; mid rounds up so the loop still moves on when
    // high is low + 1.
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (WrappedLineCount(text.left(mid), font, width) <= maxLines)
            low = mid;
        else
            high = mid - 1;
    }
    // A cut just before a low surrogate would leave its high surrogate alone at the end, so that
    // one is dropped too.
    if (low > 0 && low < text.size() && text.at(low).isLowSurrogate())
        --low;
    // Likewise a kept CR whose LF was cut is dropped, so the part never ends in half a line break.
    if (low > 0 && low < text.size() && text.at(low - 1) == u'\r' && text.at(low) == u'\n')
        --low;
    return text.left(low);
}

QString ShownLineBreaks(const QString &stored)
{
    return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString StoredLineBreaks(const QString &shown)
{
    // Normalising first keeps existing CR LF from doubling: a CR LF b LF c becomes a CR LF b CR LF
    // c.
    return ShownLineBreaks(shown).replace(u'\n', QStringLiteral("\r\n"));
}

void ShowTextIn(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

void ShowDateIn(DateBox *box, const QString &stored)
{
    if (box->storedText() != stored)
        box->showStoredText(stored);
}

void ShowLongTextIn(QPlainTextEdit *box, const QString &stored)
{
    // Compared in stored form, so a box that differs from the value only by LF against CR LF is
    // left alone.
    if (StoredLineBreaks(box->toPlainText()) != stored)
        box->setPlainText(ShownLineBreaks(stored));
}

QStringList EthnicityItems()
{
    // Adjacent literals join with one space at each seam, so splitting on a single space gives no
    // empty item.
    return QStringLiteral("汉族 回族 满族 苗族 藏族 壮族 傣族 彝族 瑶族 白族 佤族 侗族 黎族 畲族 京族 怒族 羌族 "
                          "土族 水族 蒙古族 朝鲜族 景颇族 高山族 赫哲族 土家族 布依族 哈尼族 拉祜族 纳西族 傈僳族 "
                          "独龙族 布朗族 基诺族 门巴族 德昂族 阿昌族 普米族 珞巴族 仡佬族 东乡族 撒拉族 保安族 "
                          "毛南族 裕固族 锡伯族 仫佬族 维吾尔族 俄罗斯族 塔塔尔族 哈萨克族 塔吉克族 乌孜别克 "
                          "达斡尔族 鄂温克族 鄂伦春族 少数民族")
        .split(u' ');
}

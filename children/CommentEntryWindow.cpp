/*
 * A dialog for writing a child's term comment and overall comment. The class combo and the child
 * list choose the child. A tab widget with a hidden tab bar switches between a phrase page, with
 * seven category captions over an editable phrase list, and an example page, with three kind
 * captions, an example list and a read-only detail box. Double-clicking a phrase or an example
 * fills the term comment box. Saving writes only the fields changed since the child was loaded,
 * compared through m_comments, and then moves to the next child. OnCommentEntryCreated must run
 * before the dialog is shown: it sizes the window and loads classes, children, phrases and
 * examples.
 */
#include "CommentEntryWindow.h"

#include "ChildEditWindow.h"
#include "ChildPages.h"
#include "ChildRecords.h"
#include "CommentExampleWindow.h"
#include "CommentLibrary.h"
#include "core/DataRefresh.h"
#include "core/ListColumns.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/Gbk.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/GbkInput.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/WindowFit.h"
#include "widgets/ChangedElsewhere.h"
#include "widgets/ClassCombo.h"
#include "widgets/ListView.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

namespace {

// Pale green fill that marks the chosen category or kind caption. HasCaptionHighlight tests for
// exactly this colour, so the highlight also records which caption is chosen.
const QColor HighlightColor(200, 255, 200);
// The caption text of 分类操作转换钮 is itself the mode. In AutoMode, taking a phrase moves on to the
// next category.
const QString AutoMode = QStringLiteral("自动转分类");
const QString ManualMode = QStringLiteral("手动选分类");
// The caption text of 词条范例转换钮 records which page is shown: ToExamples while the phrase page is up.
const QString ToExamples = QStringLiteral("到范例评语录入");
const QString ToPhrases = QStringLiteral("到单句评语录入");
const QString ChooseChildMessage = QStringLiteral("请选择要录入评语的学生姓名！");

QFrame *MakeFrame(QWidget *parent, const QString &name, const QRect &place)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(place);
    return frame;
}

QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &text, const QPoint &at)
{
    QLabel *label = MakePlainLabel(parent, name, text);
    label->move(at);
    label->adjustSize();
    return label;
}

QLabel *MakeCaption(QWidget *parent, const QString &name, const QString &text, const QRect &place)
{
    auto *caption = new QLabel(text, parent);
    caption->setObjectName(name);
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignCenter);
    caption->setFrameShape(QFrame::Panel);
    caption->setFrameShadow(QFrame::Raised);
    caption->setGeometry(place);
    caption->setCursor(Qt::PointingHandCursor);
    return caption;
}

QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &text, const QRect &place)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

QComboBox *MakeFixedCombo(QWidget *parent, const QString &name, const QStringList &items, const QRect &place)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setGeometry(place);
    return combo;
}

QTreeWidget *MakeList(QWidget *parent, const QString &name, const QStringList &titles, const QList<int> &widths,
                      const QRect &place)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    // Double-click never starts editing, which leaves it free for taking a phrase. Edits open only
    // through explicit editItem calls.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels(titles);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    // A width of 0 hides the column instead of sizing it. For example, {599, 0} shows the phrase
    // text and hides the id column.
    for (int i = 0; i < widths.size(); ++i) {
        if (widths.at(i) == 0)
            list->setColumnHidden(i, true);
        else
            list->setColumnWidth(i, widths.at(i));
    }
    list->setGeometry(place);
    return list;
}

// A list over `model` with titles, at `place`.
ListView *MakeModelList(QWidget *parent, const QString &name, RecordListModel *model, const QRect &place)
{
    auto *list = new ListView(parent, name, model, ListHeader::Titles);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    list->setGeometry(place);
    return list;
}

QPlainTextEdit *MakeBox(QWidget *parent, const QString &name, const QRect &place)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setGeometry(place);
    return box;
}

// True once the user confirmed the deletion of the row `chosen`; false
// (after `chooseMessage`) without a row chosen or when the user cancels.
bool ConfirmedDeletion(bool chosen, const QString &chooseMessage, const QString &question)
{
    if (!chosen) {
        ShowMessage(chooseMessage, QStringLiteral("提示"));
        return false;
    }
    return ShowMessage(question, QStringLiteral("询问"), MessageIcon::Question, MessageButtons::OkCancel)
        == MessageAnswer::Ok;
}

// Width in pixels that a box's text wraps at; while the box has never been
// shown its viewport is not laid out yet, so it is derived from the frame.
qreal TextWidth(const QPlainTextEdit *box)
{
    // Example: an unshown box 395 pixels wide with a 1-pixel frame gives 393, less twice the
    // document margin.
    const int inner = box->isVisible() ? box->viewport()->width() : box->width() - 2 * box->frameWidth();
    return inner - 2 * box->document()->documentMargin();
}

// The phrase list's in-place editor: one line that takes what the other GBK
// boxes take, cut to the phrase limit while the user types.
class PhraseEditDelegate : public QStyledItemDelegate
{
public:
    PhraseEditDelegate(CommentEntryWindow *window, QObject *parent) : QStyledItemDelegate(parent), m_window(window) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("词条编辑框"));
        LimitGbkInput(editor, 0); // the limit cuts (below) rather than refuses
        CommentEntryWindow *window = m_window;
        // Each keystroke goes to OnCommentEntryPhraseItemEdited, which cuts the text to
        // PhraseMaxBytes GBK bytes.
        QObject::connect(editor, &QLineEdit::textEdited, editor,
                         [window, editor] { window->OnCommentEntryPhraseItemEdited(editor); });
        return editor;
    }

private:
    CommentEntryWindow *m_window;
};

struct ColorScheme
{
    QColor text;
    QColor background;
};

// Text colour and background for each entry of 方案组合框, in the same order. The combo index is used
// directly as the array index.
const ColorScheme Schemes[] = {
    {QColor(0, 0, 0), QColor(255, 255, 255)},    {QColor(128, 128, 0), QColor(255, 255, 255)},
    {QColor(255, 255, 255), QColor(0, 96, 192)}, {QColor(255, 255, 0), QColor(128, 128, 192)},
    {QColor(255, 255, 255), QColor(0, 52, 0)},   {QColor(236, 236, 236), QColor(0, 0, 0)},
};
// Point sizes for 小, 中, 大 and 最大, in the order of 字体组合框.
const int FontSizes[] = {9, 10, 11, 12};

} // namespace

bool KeepCommentBoxInLimits(QPlainTextEdit *box, int maxLines, const QString &message, bool &busy)
{
    // `busy` stops re-entry. setPlainText below emits textChanged again, which calls back into
    // this function with the same flag.
    if (busy)
        return false;
    // The rollback puts `busy` back to false on every return, including the early ones.
    const QScopedValueRollback guard(busy, true);
    DropNonGbkFrom(box);
    const QString text = box->toPlainText();
    // A limit of 0 or less means the box is only cleaned of non-GBK characters. The overall
    // comment box is connected this way.
    if (maxLines <= 0)
        return false;
    const QFont font = box->font();
    const qreal width = TextWidth(box);
    // Lines are counted as wrapped at the box's text width, not as line breaks. A long paragraph
    // can therefore count as several lines.
    if (WrappedLineCount(text, font, width) <= maxLines)
        return false;
    box->setPlainText(CutToLineLimit(text, font, width, maxLines));
    ShowMessage(message);
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    return true;
}

void SetCaptionHighlight(QLabel *caption, bool on)
{
    if (on) {
        QPalette palette = caption->palette();
        palette.setColor(QPalette::Window, HighlightColor);
        caption->setPalette(palette);
    } else {
        // Setting a default palette drops the highlight colour along with any other palette
        // change.
        caption->setPalette(QPalette());
    }
    // Without auto fill the Window colour is not painted. HasCaptionHighlight also requires the
    // fill to be on.
    caption->setAutoFillBackground(on);
}

bool HasCaptionHighlight(const QLabel *caption)
{
    return caption->autoFillBackground() && caption->palette().color(QPalette::Window) == HighlightColor;
}

void OpenCommentEntryWindow()
{
    // The right is checked before any window is built.
    if (!HasRight(Right::ChildrenData)) {
        ShowMessage(NoRightMessage());
        return;
    }
    auto window = std::make_unique<CommentEntryWindow>(MainFrameWidget());
    // Any result other than Rows drops the window before it is shown. Empty, meaning no classes,
    // opens the school settings so classes can be added. A failed read has already been reported.
    if (const ReadResult classes = window->OnCommentEntryCreated(); classes != ReadResult::Rows) {
        window.reset();
        if (classes == ReadResult::Empty)
            OpenSchoolSettingsCommand();
        return;
    }
    // The unique_ptr deletes the window once the modal run returns.
    ExecModal(window.get());
}

CommentEntryWindow::CommentEntryWindow(QWidget *parent) : QDialog(parent)
{
    KeepEnterFromButtons(this);
    setObjectName(QStringLiteral("CommentEntryWindow"));
    setWindowTitle(QStringLiteral("评语录入"));

    // The controls have fixed geometry in an 800 by 575 design. resizeEvent only stretches the
    // full-width bars and changes the height of the comment boxes.
    外形框1 = MakeFrame(this, QStringLiteral("外形框1"), {0, 0, 793, 40});
    标签2 = MakeLabel(外形框1, QStringLiteral("标签2"), QString(), {2, 2});
    标签2->setGeometry(2, 2, 789, 35);
    标签2->setAlignment(Qt::AlignCenter);
    QFont titleFont = 标签2->font();
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    标签2->setFont(titleFont);

    外形框3 = MakeFrame(this, QStringLiteral("外形框3"), {0, 40, 173, 28});
    标签1 = MakeLabel(外形框3, QStringLiteral("标签1"), QStringLiteral("选择"), {7, 6});
    评语班级名组合框 = MakeFixedCombo(外形框3, QStringLiteral("评语班级名组合框"), {}, {40, 4, 132, 20});

    // The model is keyed by 学号. CurrentKey therefore yields the child's number, and Follow can
    // keep the current row across reloads.
    m_children = new RecordListModel(ClassChildColumns(), QStringLiteral("学号"), this);
    评语姓名列表框 = MakeModelList(this, QStringLiteral("评语姓名列表框"), m_children, {1, 69, 172, 215});

    选择夹1 = new QTabWidget(this);
    选择夹1->setObjectName(QStringLiteral("选择夹1"));
    // With the tab bar hidden, the pages are switched only by 词条范例转换钮.
    HideTabBar(选择夹1);
    选择夹1->setDocumentMode(true);
    选择夹1->setGeometry(172, 39, 623, 252);
    auto *phrasePage = new QWidget;
    auto *examplePage = new QWidget;
    选择夹1->addTab(phrasePage, QStringLiteral("单句"));
    选择夹1->addTab(examplePage, QStringLiteral("范例"));

    // Page 0: the phrases.
    外形框11 = MakeFrame(phrasePage, QStringLiteral("外形框11"), {0, 1, 621, 28});
    选择词条库组合框 = MakeFixedCombo(外形框11, QStringLiteral("选择词条库组合框"), CommentLibraries(), {6, 4, 90, 20});
    分类操作转换钮 = MakeButton(外形框11, QStringLiteral("分类操作转换钮"), AutoMode, {99, 4, 72, 20});
    const QStringList captions{QStringLiteral("总体印象"), QStringLiteral("学习情况"), QStringLiteral("课业方面"),
                               QStringLiteral("班务工作"), QStringLiteral("团结友爱"), QStringLiteral("文体特长"),
                               QStringLiteral("鼓励希望")};
    for (int i = 0; i < 7; ++i) {
        // Captions sit 63 pixels apart and are 64 wide, so each overlaps the next by one pixel.
        // The seventh starts at 173 + 378 = 551 and, 63 wide, ends at 614, inside the 621-pixel
        // frame.
        标题[i] = MakeCaption(外形框11, QStringLiteral("标题%1").arg(i + 1), captions.at(i),
                              {173 + 63 * i, 4, i == 6 ? 63 : 64, 20});
        // Labels emit no click signal, so eventFilter turns a left press into the category choice.
        标题[i]->installEventFilter(this);
    }
    // Column 1 holds the library 编号 as text and is hidden by its width of 0. Editing and deleting
    // read it back with toLongLong.
    评语词条列表框 = MakeList(phrasePage, QStringLiteral("评语词条列表框"),
                              {QStringLiteral("  ☆★☆　双击列表中的评语词条可录入该条评语　☆★☆"), QStringLiteral("id")},
                              {599, 0}, {0, 30, 620, 215});
    评语词条列表框->setItemDelegateForColumn(0, new PhraseEditDelegate(this, 评语词条列表框));
    评语词条列表框->setContextMenuPolicy(Qt::CustomContextMenu);

    // Page 1: the examples.
    外形框4 = MakeFrame(examplePage, QStringLiteral("外形框4"), {0, 1, 621, 28});
    选择范例库组合框 = MakeFixedCombo(外形框4, QStringLiteral("选择范例库组合框"), CommentLibraries(), {6, 4, 90, 20});
    const QStringList kinds = ExampleKinds();
    // at(0) to at(2) need ExampleKinds to return at least three entries.
    优等生评语范例钮 = MakeCaption(外形框4, QStringLiteral("优等生评语范例钮"), kinds.at(0), {97, 4, 173, 20});
    中等生评语范例钮 = MakeCaption(外形框4, QStringLiteral("中等生评语范例钮"), kinds.at(1), {269, 4, 173, 20});
    后进生评语范例钮 = MakeCaption(外形框4, QStringLiteral("后进生评语范例钮"), kinds.at(2), {441, 4, 173, 20});
    for (QLabel *caption : {优等生评语范例钮, 中等生评语范例钮, 后进生评语范例钮})
        caption->installEventFilter(this);
    m_examples = new RecordListModel(ExampleColumns(), QStringLiteral("编号"), this);
    范例评语列表框 = MakeModelList(examplePage, QStringLiteral("范例评语列表框"), m_examples, {0, 30, 436, 215});
    标签8 = MakeLabel(examplePage, QStringLiteral("标签8"), QStringLiteral("当前评语详细内容↓"), {440, 30});
    标签9 = MakeLabel(examplePage, QStringLiteral("标签9"), QStringLiteral("↓"), {601, 30});
    外形框5 = MakeFrame(examplePage, QStringLiteral("外形框5"), {435, 45, 185, 200});
    详细评语编辑框 = MakeBox(外形框5, QStringLiteral("详细评语编辑框"), {2, 3, 181, 195});
    // The detail box is filled only from the selected example. Double-clicking the example copies
    // its text into the term comment box.
    详细评语编辑框->setReadOnly(true);
    详细评语编辑框->setFocusPolicy(Qt::NoFocus);

    // The button bar.
    外形框12 = MakeFrame(this, QStringLiteral("外形框12"), {0, 287, 793, 31});
    标签3 = MakeLabel(外形框12, QStringLiteral("标签3"), QStringLiteral("综合资料录入："), {8, 8});
    综合评价钮 = MakeButton(外形框12, QStringLiteral("综合评价钮"),
                            QStringLiteral("将当前的本学期评语加入到综合资料中"), {112, 6, 257, 20});
    标签4 = MakeLabel(外形框12, QStringLiteral("标签4"), QStringLiteral("本学期评语录入："), {400, 8});
    词条范例转换钮 = MakeButton(外形框12, QStringLiteral("词条范例转换钮"), ToExamples, {504, 6, 104, 20});
    随机录入按钮 = MakeButton(外形框12, QStringLiteral("随机录入按钮"), QStringLiteral("随机录入"), {624, 6, 72, 20});
    清空按钮 = MakeButton(外形框12, QStringLiteral("清空按钮"), QStringLiteral("清  空"), {712, 6, 72, 20});

    评语底座 = MakeFrame(this, QStringLiteral("评语底座"), {0, 320, 793, 190});
    综合评语编辑框 = MakeBox(评语底座, QStringLiteral("综合评语编辑框"), {4, 4, 395, 182});
    本学期评语编辑框 = MakeBox(评语底座, QStringLiteral("本学期评语编辑框"), {402, 5, 386, 182});

    外形框9 = MakeFrame(this, QStringLiteral("外形框9"), {0, 512, 793, 42});
    标签10 = MakeLabel(外形框9, QStringLiteral("标签10"), QStringLiteral("配色方案："), {10, 13});
    方案组合框 = MakeFixedCombo(外形框9, QStringLiteral("方案组合框"),
                                {QStringLiteral("默认方案"), QStringLiteral("银装素裹"), QStringLiteral("蓝天白云"),
                                 QStringLiteral("浪漫情怀"), QStringLiteral("草原之夜"), QStringLiteral("夜色深沉")},
                                {68, 11, 108, 20});
    标签7 = MakeLabel(外形框9, QStringLiteral("标签7"), QStringLiteral("字体大小："), {183, 13});
    字体组合框 = MakeFixedCombo(
        外形框9, QStringLiteral("字体组合框"),
        {QStringLiteral("小"), QStringLiteral("中"), QStringLiteral("大"), QStringLiteral("最大")}, {244, 11, 60, 20});
    保存评语按钮 = MakeButton(外形框9, QStringLiteral("保存评语按钮"), QStringLiteral("保存评语"), {593, 12, 72, 20});
    退出按钮 = MakeButton(外形框9, QStringLiteral("退出按钮"), QStringLiteral("退  出"), {694, 12, 72, 20});

    状态条1 = new QStatusBar(this);
    状态条1->setObjectName(QStringLiteral("状态条1"));
    状态条1->setSizeGripEnabled(false);
    状态条1->setGeometry(0, 555, 800, 20);
    auto *hint = new QLabel(QStringLiteral("          提示：双击评语词条可录入该条评语 单击右键可修改、添加、删除评语 "
                                           "单击表上方的分类按钮可选择该类型的评语"),
                            状态条1);
    hint->setTextFormat(Qt::PlainText);
    // Stretch factor 1 lets the hint take the bar's width.
    状态条1->addWidget(hint, 1);

    评语菜单 = new QMenu(this);
    评语菜单->setObjectName(QStringLiteral("评语菜单"));
    评语菜单->addAction(QStringLiteral("修改评语词条"), this, [this] { OnCommentEntryPopupModifyPhrase(); });
    评语菜单->addAction(QStringLiteral("添加评语词条"), this, [this] { OnCommentEntryPopupAddPhrase(); });
    评语菜单->addAction(QStringLiteral("删除评语词条"), this, [this] { OnCommentEntryPopupDeletePhrase(); });
    范例菜单 = new QMenu(this);
    范例菜单->setObjectName(QStringLiteral("范例菜单"));
    范例菜单->addAction(QStringLiteral("修改范例评语"), this, [this] { OnCommentEntryPopupModifyExample(); });
    范例菜单->addAction(QStringLiteral("添加范例评语"), this, [this] { OnCommentEntryPopupAddExample(); });
    范例菜单->addAction(QStringLiteral("删除范例评语"), this, [this] { OnCommentEntryPopupDeleteExample(); });

    // activated fires only on the user's choice, so setting the index from code does not reload
    // the class.
    connect(评语班级名组合框, &QComboBox::activated, this, [this] { OnCommentEntryClassSelected(); });
    // A change notice for children, classes or comments reloads through RefreshFromStore, which
    // keeps what was typed for the child still shown.
    RefreshOnChange(this, {DataKind::Children, DataKind::Classes, DataKind::Comments},
                    [this](const DataChanges &) { RefreshFromStore(); });
    connect(评语姓名列表框, &ListView::CurrentChanged, this, [this] { OnCommentEntryChildSelected(); });
    connect(本学期评语编辑框, &QPlainTextEdit::textChanged, this, [this] { OnCommentEntryTermCommentChanged(); });
    // The overall box only loses non-GBK characters. It has its own busy flag, so trimming one box
    // never blocks the other.
    connect(综合评语编辑框, &QPlainTextEdit::textChanged, this,
            [this] { KeepCommentBoxInLimits(综合评语编辑框, 0, QString(), m_trimmingOverall); });
    connect(选择词条库组合框, &QComboBox::activated, this, [this] { OnCommentEntryPhraseLibrarySelected(); });
    connect(分类操作转换钮, &QPushButton::clicked, this, [this] { OnCommentEntryCategoryModeClicked(); });
    connect(评语词条列表框, &QTreeWidget::itemDoubleClicked, this, [this] { OnCommentEntryPhraseDoubleClicked(); });
    connect(评语词条列表框, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { OnCommentEntryPhraseRightClicked(pos); });
    // itemChanged fires for any column. Code that changes items blocks the list's signals, so only
    // the user's edits of column 0 get saved here.
    connect(评语词条列表框, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (column == 0)
            OnCommentEntryPhraseEditFinished(item);
    });
    connect(随机录入按钮, &QPushButton::clicked, this, [this] { OnCommentEntryRandomClicked(); });
    connect(词条范例转换钮, &QPushButton::clicked, this, [this] { OnCommentEntryPhraseExampleModeClicked(); });
    connect(选择范例库组合框, &QComboBox::activated, this, [this] { OnCommentEntryExampleLibrarySelected(); });
    connect(范例评语列表框, &ListView::CurrentChanged, this, [this] { OnCommentEntryExampleSelected(); });
    connect(范例评语列表框, &ListView::doubleClicked, this, [this] { OnCommentEntryExampleDoubleClicked(); });
    connect(范例评语列表框, &ListView::clicked, this, [this] { 范例评语列表框->setFocus(); });
    connect(范例评语列表框, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { OnCommentEntryExampleRightClicked(pos); });
    connect(综合评价钮, &QPushButton::clicked, this, [this] { OnCommentEntryOverallCommentClicked(); });
    connect(保存评语按钮, &QPushButton::clicked, this, [this] { OnCommentEntrySaveClicked(); });
    connect(清空按钮, &QPushButton::clicked, this, [this] { OnCommentEntryClearClicked(); });
    connect(退出按钮, &QPushButton::clicked, this, [this] { OnCommentEntryExitClicked(); });
    connect(方案组合框, &QComboBox::activated, this, [this](int index) { OnCommentEntryColorSchemeSelected(index); });
    connect(字体组合框, &QComboBox::activated, this, [this](int index) { OnCommentEntryFontSizeSelected(index); });
}

void CommentEntryWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The bars span the width; below the button bar the comment boxes take
    // what height the window has, and the bottom bar and the hint line
    // keep theirs at its bottom edge.
    const int w = width() - 7;
    for (QWidget *bar : {外形框1, 外形框12, 评语底座, 外形框9})
        bar->resize(w, bar->height());
    标签2->resize(w - 4, 标签2->height());
    // Order matters. The status bar goes to the bottom first, then 外形框9 above it, then 评语底座 fills
    // down to 外形框9. At height 575: status bar y 555, 外形框9 y 555 − 1 − 42 = 512, 评语底座 height 512 −
    // 2 − 320 = 190, boxes 182.
    状态条1->setGeometry(0, height() - 20, width(), 20);
    外形框9->move(0, 状态条1->y() - 1 - 外形框9->height());
    评语底座->resize(w, 外形框9->y() - 2 - 评语底座->y());
    综合评语编辑框->resize(综合评语编辑框->width(), 评语底座->height() - 8);
    // The term box ends 5 pixels inside the base. At w 793 its width is 793 − 5 − 402 = 386.
    本学期评语编辑框->setGeometry(本学期评语编辑框->x(), 本学期评语编辑框->y(), w - 5 - 本学期评语编辑框->x(),
                                  评语底座->height() - 8);
}

ReadResult CommentEntryWindow::OnCommentEntryCreated()
{
    // 800 x 575, less what a small screen leaves once its panels and the
    // frame are counted (the units end 5 pixels inside the right edge); the
    // comment boxes give up the height (resizeEvent), down to a few lines.
    const QRect room = InsideForFrame(this, AvailableArea(this));
    const int width = qMin(800, room.width());
    // Equal minimum and maximum widths fix the width. Only the height can change, between
    // LeastHeight and 575.
    setMinimumSize(width, LeastHeight);
    setMaximumSize(width, 575);
    resize(width, qBound(LeastHeight, room.height(), 575));
    {
        // The blocker stops the activated handler. The size is then applied once by the explicit
        // call below.
        const QSignalBlocker block(字体组合框);
        字体组合框->setCurrentIndex(0);
    }
    OnCommentEntryFontSizeSelected(0);
    if (const LoadedClasses classes = LoadClassCombo(评语班级名组合框); !classes.Any()) {
        // A failed read and an empty class table get different messages. Either way the result is
        // returned so OpenCommentEntryWindow can choose what follows.
        if (classes.Failed())
            ShowClassReadFailed();
        else
            ShowMessage(QStringLiteral("目前没有班级数据，请先进行校务设置！"), QStringLiteral("提示"));
        return classes.result;
    }
    // The order is needed: the children are listed, the first row is made current, and then its
    // comments load.
    LoadCommentChildList();
    评语姓名列表框->SelectFirstRow();
    LoadChildComments();

    {
        const QSignalBlocker block(选择词条库组合框);
        选择词条库组合框->setCurrentIndex(0);
    }
    // Category 1 is the first caption, 总体印象.
    m_phraseCategory = 1;
    LoadPhrases();

    {
        const QSignalBlocker block(选择范例库组合框);
        选择范例库组合框->setCurrentIndex(0);
    }
    // Kind 0 highlights the first kind caption and loads its examples.
    OnCommentEntryExampleKindClicked(0);
    选择夹1->setCurrentIndex(0);
    return ReadResult::Rows;
}

void CommentEntryWindow::LoadCommentChildList()
{
    // The class already listed follows the data by 学号: its current row and
    // scroll stay. Another class is listed afresh.
    const QString className = 评语班级名组合框->currentText();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ListRows rows = ReadChildNames(ChildTable::AtSchool, className);
    // Follow keeps the current row and scroll by 学号. Reset lists the new class afresh.
    if (className == m_loadedClass)
        评语姓名列表框->Follow(std::move(rows));
    else
        m_children->Reset(std::move(rows));
    // Records which class's rows the model holds. RefreshFromStore and OnCommentEntryClassSelected
    // compare against it.
    m_loadedClass = className;
    QApplication::restoreOverrideCursor();
}

void CommentEntryWindow::ShowNoChildrenTitle()
{
    标签2->setText(QStringLiteral("目前") + 评语班级名组合框->currentText()
                   + QStringLiteral("没有学生数据，请选择其它班级！"));
}

QStringList CommentEntryWindow::ShownComments() const
{
    return {本学期评语编辑框->toPlainText(), 综合评语编辑框->toPlainText()};
}

QStringList CommentEntryWindow::CommentCaptions() const
{
    QStringList captions;
    for (const QLabel *label : {标签4, 标签3})
        captions.append(label->text().chopped(label->text().endsWith(u'：') ? 1 : 0));
    return captions;
}

void CommentEntryWindow::ShowComments(const QStringList &comments)
{
    // Only a box whose text differs is reset. This avoids a needless textChanged and leaves an
    // unchanged box's caret alone.
    if (本学期评语编辑框->toPlainText() != comments.value(0))
        本学期评语编辑框->setPlainText(comments.value(0));
    if (综合评语编辑框->toPlainText() != comments.value(1))
        综合评语编辑框->setPlainText(comments.value(1));
}

std::optional<QStringList> CommentEntryWindow::StoredComments(qint64 number)
{
    const std::optional<ChildRecord> child = LoadChild(ChildTable::AtSchool, number);
    if (!child)
        return std::nullopt;
    // Index 0 is the term comment and index 1 the overall comment, each passed through
    // ShownLineBreaks.
    return QStringList{ShownLineBreaks(child->本学期评语), ShownLineBreaks(child->综合评语)};
}

qint64 CommentEntryWindow::ShownChildNumber() const
{
    // 0 stands for no current row. RefreshFromStore treats it as no child shown.
    return 评语姓名列表框->CurrentKey().value_or(0);
}

void CommentEntryWindow::LoadChildComments()
{
    if (m_children->rowCount() == 0) {
        ShowNoChildrenTitle();
        // With no children, m_loadedChild is 0 and the baseline is two empty texts, matching the
        // emptied boxes.
        m_loadedChild = 0;
        m_comments.Load(TextValues({QString(), QString()}));
        ShowComments({QString(), QString()});
        return;
    }
    const std::optional<qint64> number = 评语姓名列表框->CurrentKey();
    // Rows without a current row change nothing: the earlier texts stay.
    if (!number)
        return;
    标签2->setText(QStringLiteral("您正在录入") + 评语班级名组合框->currentText()
                   + 评语姓名列表框->CurrentText(ClassChildColumn::姓名) + QStringLiteral("同学的评语"));
    m_loadedChild = *number;
    // A child missing from the store is shown with two empty comments.
    const QStringList comments = StoredComments(m_loadedChild).value_or(QStringList{QString(), QString()});
    // m_comments keeps the texts as loaded. Save and refresh compare the boxes against this
    // baseline.
    m_comments.Load(TextValues(comments));
    ShowComments(comments);
}

void CommentEntryWindow::RefreshFromStore()
{
    // The class counts as kept only when the reload keeps the combo's text and that text is still
    // the loaded class.
    const bool classKept =
        ReloadClassComboKeepingShown(评语班级名组合框) && 评语班级名组合框->currentText() == m_loadedClass;
    const qint64 shown = classKept ? ShownChildNumber() : 0;
    LoadCommentChildList();
    // The child shown stays current while it is in the class; else the first.
    const bool kept = shown != 0 && ShownChildNumber() == shown;
    if (!kept)
        评语姓名列表框->SelectFirstRow();
    // Even with the row kept, a current child other than m_loadedChild means the boxes hold
    // another child's texts.
    if (!kept || shown != m_loadedChild) {
        // Another child is shown now: its comments as stored.
        LoadChildComments();
        return;
    }
    if (const std::optional<QStringList> stored = StoredComments(shown))
        ShowComments(ValueTexts(m_comments.Refresh(TextValues(ShownComments()), TextValues(*stored))));
}

void CommentEntryWindow::OnCommentEntryClassSelected()
{
    评语姓名列表框->setFocus();
    // The class already shown keeps its child and what was typed.
    if (评语班级名组合框->currentText() == m_loadedClass) {
        RefreshFromStore();
        return;
    }
    LoadCommentChildList();
    // A class with children starts at its first child. An empty one gets the no-children title and
    // a message.
    if (m_children->rowCount() > 0) {
        评语姓名列表框->SelectFirstRow();
        LoadChildComments();
        return;
    }
    ShowNoChildrenTitle();
    ShowMessage(QStringLiteral("  目前") + 评语班级名组合框->currentText()
                    + QStringLiteral("没有学生数据，请选择其它班级！  "),
                QStringLiteral("提示"));
}

void CommentEntryWindow::OnCommentEntryChildSelected()
{
    LoadChildComments();
    本学期评语编辑框->setFocus();
    本学期评语编辑框->moveCursor(QTextCursor::End);
}

void CommentEntryWindow::TrimTermComment()
{
    // The message speaks of 14 lines while the limit is TermCommentLineLimit; the two go together.
    KeepCommentBoxInLimits(本学期评语编辑框, TermCommentLineLimit, QStringLiteral("本学期评语最多输入14行内容！"),
                           m_trimming);
}

void CommentEntryWindow::OnCommentEntryTermCommentChanged()
{
    TrimTermComment();
}

void CommentEntryWindow::LoadPhrases()
{
    // A category outside 1 to 7 falls back to 1.
    if (m_phraseCategory < 1 || m_phraseCategory > 7)
        m_phraseCategory = 1;
    for (int i = 0; i < 7; ++i)
        SetCaptionHighlight(标题[i], i + 1 == m_phraseCategory);

    const QVector<CommentLibraryEntry> phrases =
        ReadCommentLibrary(选择词条库组合框->currentText(), PhraseCategoryName(m_phraseCategory));
    // With signals blocked, clearing and refilling raise no itemChanged, so nothing is written
    // back to the library.
    const QSignalBlocker block(评语词条列表框);
    评语词条列表框->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(phrases.size());
    for (const CommentLibraryEntry &phrase : phrases) {
        auto *item = new QTreeWidgetItem({phrase.内容, QString::number(phrase.编号)});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        items.append(item);
    }
    评语词条列表框->addTopLevelItems(items);
    // On an empty list topLevelItem(0) is null, which leaves no current item.
    评语词条列表框->setCurrentItem(评语词条列表框->topLevelItem(0));
}

void CommentEntryWindow::OnCommentEntryPhraseLibrarySelected()
{
    评语词条列表框->setFocus();
    m_phraseCategory = 1;
    LoadPhrases();
}

void CommentEntryWindow::OnCommentEntryCategoryClicked(int category)
{
    m_phraseCategory = category;
    LoadPhrases();
}

void CommentEntryWindow::OnCommentEntryCategoryModeClicked()
{
    分类操作转换钮->setText(分类操作转换钮->text() == AutoMode ? ManualMode : AutoMode);
}

void CommentEntryWindow::OnCommentEntryPhraseDoubleClicked()
{
    // A phrase is taken only with a child chosen.
    if (!评语姓名列表框->CurrentKey()) {
        ShowMessage(ChooseChildMessage, QStringLiteral("提示"));
        return;
    }
    QTreeWidgetItem *phrase = 评语词条列表框->currentItem();
    本学期评语编辑框->setFocus();
    本学期评语编辑框->moveCursor(QTextCursor::End);
    // Without a current phrase the focus still moves to the comment box, but nothing is added.
    if (!phrase)
        return;
    本学期评语编辑框->setPlainText(AppendPhrase(本学期评语编辑框->toPlainText(), phrase->text(0)));
    本学期评语编辑框->moveCursor(QTextCursor::End);
    if (分类操作转换钮->text() == AutoMode) {
        // Categories cycle: 3 % 7 + 1 = 4, and 7 % 7 + 1 = 1 wraps back to the first.
        m_phraseCategory = m_phraseCategory % 7 + 1;
        LoadPhrases();
    }
}

void CommentEntryWindow::OnCommentEntryRandomClicked()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The random comment replaces the whole box. Its textChanged then trims it to the line limit.
    本学期评语编辑框->setPlainText(RandomTermComment(选择词条库组合框->currentText(), *QRandomGenerator::global()));
    本学期评语编辑框->moveCursor(QTextCursor::End);
    QApplication::restoreOverrideCursor();
}

void CommentEntryWindow::OnCommentEntryPhraseRightClicked(const QPoint &pos)
{
    评语菜单->popup(评语词条列表框->viewport()->mapToGlobal(pos));
}

void CommentEntryWindow::OnCommentEntryPopupModifyPhrase()
{
    QTreeWidgetItem *item = 评语词条列表框->currentItem();
    if (!item) {
        ShowMessage(QStringLiteral("    请选择要编辑修改的评语词条！    "), QStringLiteral("提示"));
        return;
    }
    // This opens PhraseEditDelegate's editor on column 0.
    评语词条列表框->editItem(item, 0);
}

void CommentEntryWindow::OnCommentEntryPopupAddPhrase()
{
    const std::optional<CommentLibraryEntry> added =
        AddPhrase(选择词条库组合框->currentText(), PhraseCategoryName(m_phraseCategory));
    if (!added) {
        ShowMessage(QStringLiteral("添加新的评语词条失败！"), QStringLiteral("错误"), MessageIcon::Stop);
        return;
    }
    auto *item = new QTreeWidgetItem({added->内容, QString::number(added->编号)});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    {
        // Blocked so that adding and selecting the new row raise no itemChanged, which would save
        // it before the user types.
        const QSignalBlocker block(评语词条列表框);
        评语词条列表框->addTopLevelItem(item);
        评语词条列表框->setCurrentItem(item);
    }
    评语词条列表框->scrollToItem(item);
    评语词条列表框->editItem(item, 0);
}

void CommentEntryWindow::OnCommentEntryPhraseItemEdited(QLineEdit *editor)
{
    // Text over the limit, including pasted text, is cut to its first PhraseMaxBytes GBK bytes
    // rather than refused.
    if (GbkByteLength(editor->text()) > PhraseMaxBytes)
        editor->setText(GbkLeft(editor->text(), PhraseMaxBytes));
}

void CommentEntryWindow::OnCommentEntryPhraseEditFinished(QTreeWidgetItem *item)
{
    // Column 1 holds the library 编号 of the row.
    const qint64 number = item->text(1).toLongLong();
    const QString text = item->text(0);
    if (!IsValidPhraseText(text)) {
        // The row shows the stored text again while the user edits it anew.
        const std::optional<CommentLibraryEntry> stored = ReadCommentLibraryEntry(number);
        {
            const QSignalBlocker block(评语词条列表框);
            // Blocked so that putting the stored text back is not taken for another edit. If the
            // entry cannot be read, the row shows empty text.
            item->setText(0, stored ? stored->内容 : QString());
        }
        ShowMessage(QStringLiteral("每条评语的内容不超过100个字符或50个汉字且不能为空！"));
        // Deferred so the editor reopens after the current one has closed. The item may be deleted
        // before then, so it must still be in the list.
        QTimer::singleShot(0, 评语词条列表框, [list = 评语词条列表框, item] {
            if (list->indexOfTopLevelItem(item) >= 0)
                list->editItem(item, 0);
        });
        return;
    }
    if (!UpdatePhrase(number, text))
        ShowMessage(QStringLiteral("修改评语词条失败！"), QStringLiteral("错误"), MessageIcon::Stop);
}

void CommentEntryWindow::OnCommentEntryPopupDeletePhrase()
{
    QTreeWidgetItem *item = 评语词条列表框->currentItem();
    // The item pointer converts to "a row is chosen".
    if (!ConfirmedDeletion(item, QStringLiteral("    请选择要删除的评语词条！    "),
                           QStringLiteral("您确定要删除当前选择的评语词条吗？    ")))
        return;
    // The store entry goes first. The row is removed only when that succeeds.
    if (!DeleteCommentLibraryEntry(item->text(1).toLongLong())) {
        ShowMessage(QStringLiteral("操作失败！"), QStringLiteral("错误"), MessageIcon::Stop);
        return;
    }
    const QSignalBlocker block(评语词条列表框);
    delete item;
    // The first row becomes current, or none on an empty list.
    评语词条列表框->setCurrentItem(评语词条列表框->topLevelItem(0));
}

// ---- examples ----

void CommentEntryWindow::OnCommentEntryPhraseExampleModeClicked()
{
    if (词条范例转换钮->text() == ToExamples) {
        // Random entry is off while the example page is shown.
        随机录入按钮->setEnabled(false);
        词条范例转换钮->setText(ToPhrases);
        选择夹1->setCurrentIndex(1);
    } else {
        随机录入按钮->setEnabled(true);
        词条范例转换钮->setText(ToExamples);
        选择夹1->setCurrentIndex(0);
    }
}

QLabel *CommentEntryWindow::KindCaption(int kind) const
{
    switch (kind) {
    case 0: return 优等生评语范例钮;
    case 1: return 中等生评语范例钮;
    // Any kind other than 0 or 1 gives the third caption.
    default: return 后进生评语范例钮;
    }
}

// The highlighted caption records the chosen kind. The result is empty when none is highlighted.
QString CommentEntryWindow::ChosenExampleKind() const
{
    for (int kind = 0; kind < 3; ++kind) {
        if (HasCaptionHighlight(KindCaption(kind)))
            return ExampleKinds().at(kind);
    }
    return {};
}

ListRows CommentEntryWindow::ReadExampleRows(const QString &kind) const
{
    const QVector<CommentLibraryEntry> examples = ReadCommentLibrary(选择范例库组合框->currentText(), kind);
    // Each row holds the example's 编号 as key and its ExampleListText as the shown text.
    ListRows rows{true, {QStringLiteral("编号"), QStringLiteral("范例")}, {}};
    rows.rows.reserve(examples.size());
    for (const CommentLibraryEntry &example : examples)
        rows.rows.append({example.编号, ExampleListText(example.范例)});
    return rows;
}

void CommentEntryWindow::LoadExamples(const QString &kind)
{
    m_examples->Reset(ReadExampleRows(kind));
    范例评语列表框->SelectFirstRow();
    // The first row's detail is shown. With no rows, OnCommentEntryExampleSelected returns early
    // and the detail box keeps its text.
    OnCommentEntryExampleSelected();
}

void CommentEntryWindow::OnCommentEntryExampleLibrarySelected()
{
    范例评语列表框->setFocus();
    OnCommentEntryExampleKindClicked(0);
}

void CommentEntryWindow::OnCommentEntryExampleKindClicked(int kind)
{
    for (int k = 0; k < 3; ++k)
        SetCaptionHighlight(KindCaption(k), k == kind);
    LoadExamples(ExampleKinds().at(kind));
}

std::optional<qint64> CommentEntryWindow::CurrentExampleNumber() const
{
    return 范例评语列表框->CurrentKey();
}

void CommentEntryWindow::OnCommentEntryExampleSelected()
{
    const std::optional<qint64> number = CurrentExampleNumber();
    if (!number)
        return;
    const std::optional<CommentLibraryEntry> example = ReadCommentLibraryEntry(*number);
    详细评语编辑框->setPlainText(ExampleDetailText(example ? example->范例 : QString()));
}

void CommentEntryWindow::OnCommentEntryExampleDoubleClicked()
{
    本学期评语编辑框->setPlainText(详细评语编辑框->toPlainText());
    本学期评语编辑框->moveCursor(QTextCursor::End);
}

void CommentEntryWindow::OnCommentEntryExampleRightClicked(const QPoint &pos)
{
    范例菜单->popup(范例评语列表框->viewport()->mapToGlobal(pos));
}

void CommentEntryWindow::OnCommentEntryPopupAddExample()
{
    CommentExampleWindow dialog(this, EditMode::Add);
    dialog.OnCommentExampleCreated();
    ExecModal(&dialog);
}

void CommentEntryWindow::OnCommentEntryPopupModifyExample()
{
    if (!CurrentExampleNumber()) {
        ShowMessage(QStringLiteral("请选择要修改的范例评语！"));
        return;
    }
    CommentExampleWindow dialog(this, EditMode::Modify);
    dialog.OnCommentExampleCreated();
    ExecModal(&dialog);
}

void CommentEntryWindow::SelectExampleRow(int row)
{
    // The row must be in range and SelectKey must succeed before its detail is shown.
    if (row < 0 || row >= m_examples->rowCount() || !范例评语列表框->SelectKey(m_examples->Key(row)))
        return;
    OnCommentEntryExampleSelected();
}

void CommentEntryWindow::OnCommentEntryPopupDeleteExample()
{
    const std::optional<qint64> number = CurrentExampleNumber();
    if (!ConfirmedDeletion(number.has_value(), QStringLiteral("    请选择要删除的评语范例！    "),
                           QStringLiteral("您确定要删除当前选择的评语范例吗？    ")))
        return;
    if (!DeleteCommentLibraryEntry(*number, 选择范例库组合框->currentText())) {
        ShowMessage(QStringLiteral("操作失败！"), QStringLiteral("错误"), MessageIcon::Stop);
        return;
    }
    // The example before the one deleted becomes current.
    const int row = m_examples->RowOf(*number);
    范例评语列表框->Follow(ReadExampleRows(ChosenExampleKind()));
    if (m_examples->rowCount() > 0)
        SelectExampleRow(qMax(0, row - 1));
}

void CommentEntryWindow::ShowAddedExample(const QString &kind)
{
    LoadExamples(kind);
    // The last row is selected after the reload.
    SelectExampleRow(m_examples->rowCount() - 1);
}

void CommentEntryWindow::ShowModifiedExample()
{
    范例评语列表框->Follow(ReadExampleRows(ChosenExampleKind()));
    OnCommentEntryExampleSelected();
}

// ---- the two comments ----

void CommentEntryWindow::OnCommentEntryOverallCommentClicked()
{
    // The term comment is added to the overall comment together with today's date.
    综合评语编辑框->setPlainText(
        AppendDatedTermComment(综合评语编辑框->toPlainText(), 本学期评语编辑框->toPlainText(), QDate::currentDate()));
    综合评语编辑框->moveCursor(QTextCursor::End);
}

void CommentEntryWindow::OnCommentEntrySaveClicked()
{
    const std::optional<qint64> chosen = 评语姓名列表框->CurrentKey();
    if (!chosen) {
        ShowMessage(ChooseChildMessage, QStringLiteral("提示"));
        return;
    }
    const qint64 number = *chosen;
    const QString name = 评语姓名列表框->CurrentText(ClassChildColumn::姓名);
    // Only a comment changed here is written: one changed elsewhere since
    // the child was loaded stays, unless the user changed it too and agrees.
    const std::optional<QStringList> stored = StoredComments(number);
    if (!stored) {
        // A child deleted elsewhere is reported and the window reloads. Nothing is written.
        ReportDeletedElsewhere(this);
        RefreshFromStore();
        return;
    }
    const QStringList shown = ShownComments();
    QStringList saved = *stored;
    // A child whose comments the user left as they were has nothing to
    // write: the walk through the class moves on all the same.
    if (!m_comments.Changed(TextValues(shown)).isEmpty()) {
        // FieldsToWrite compares baseline, shown and stored texts and may ask the user. An empty
        // result means nothing is written and the walk stops here.
        const QVector<int> fields =
            FieldsToWrite(m_comments, TextValues(shown), TextValues(*stored), CommentCaptions(), this);
        if (fields.isEmpty()) {
            ReportNothingSaved(this);
            return;
        }
        // Only the chosen fields take the shown text. The others keep the stored value.
        for (int i : fields)
            saved[i] = shown.at(i);
        if (!SaveChildComments(number, saved.value(0), saved.value(1))) {
            ShowMessage(QStringLiteral("保存评语失败！"), QStringLiteral("错误"), MessageIcon::Stop);
            return;
        }
    }
    // The next child follows the row saved in the list as the change notice
    // leaves it.
    DeliverChanges();
    // The saved texts become the new baseline and are shown. A field that was not written
    // therefore shows the stored version.
    m_comments.Load(TextValues(saved));
    ShowComments(saved);
    // The next row is taken after DeliverChanges, whose notice may have reloaded the list.
    const QModelIndex next = 评语姓名列表框->currentIndex().siblingAtRow(评语姓名列表框->currentIndex().row() + 1);
    if (!next.isValid()) {
        ShowMessage(name + QStringLiteral("同学的评语已保存！"));
        return;
    }
    ShowMessage(name + QStringLiteral("同学的评语已保存！即将录入的是")
                + m_children->Text(评语姓名列表框->RowAt(next.row()), ClassChildColumn::姓名)
                + QStringLiteral("同学的评语。"));
    评语姓名列表框->setCurrentIndex(next); // loads the next child's comments
}

void CommentEntryWindow::OnCommentEntryClearClicked()
{
    本学期评语编辑框->clear();
}

void CommentEntryWindow::OnCommentEntryExitClicked()
{
    close();
}

void CommentEntryWindow::OnCommentEntryDeactivated()
{
    本学期评语编辑框->setFocus();
}

void CommentEntryWindow::OnCommentEntryColorSchemeSelected(int index)
{
    // An index outside the six schemes changes nothing.
    if (index < 0 || index >= int(std::size(Schemes)))
        return;
    const ColorScheme &scheme = Schemes[index];
    const QList<QWidget *> shown{评语姓名列表框, 评语词条列表框,   范例评语列表框,
                                 综合评语编辑框, 本学期评语编辑框, 详细评语编辑框};
    for (QWidget *widget : shown) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Base, scheme.background);
        // AlternateBase is set too, so alternating rows keep the same background.
        palette.setColor(QPalette::AlternateBase, scheme.background);
        palette.setColor(QPalette::Text, scheme.text);
        widget->setPalette(palette);
    }
    for (QFrame *frame : {评语底座, 外形框5}) {
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, scheme.background);
        frame->setPalette(palette);
        // Frames paint their Window colour only with auto fill on.
        frame->setAutoFillBackground(true);
    }
}

void CommentEntryWindow::OnCommentEntryFontSizeSelected(int index)
{
    // An index outside the four sizes changes nothing.
    if (index < 0 || index >= int(std::size(FontSizes)))
        return;
    for (QWidget *widget : QList<QWidget *>{评语姓名列表框, 评语词条列表框, 范例评语列表框, 综合评语编辑框,
                                            本学期评语编辑框, 详细评语编辑框}) {
        QFont font = widget->font();
        font.setPointSize(FontSizes[index]);
        widget->setFont(font);
    }
}

bool CommentEntryWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left press chooses a caption. Returning true consumes it.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < 7; ++i) {
            if (watched == 标题[i]) {
                OnCommentEntryCategoryClicked(i + 1);
                return true;
            }
        }
        for (int kind = 0; kind < 3; ++kind) {
            if (watched == KindCaption(kind)) {
                OnCommentEntryExampleKindClicked(kind);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CommentEntryWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Losing activation puts the focus back on the term comment box, ready for when the window is
    // active again.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        OnCommentEntryDeactivated();
}

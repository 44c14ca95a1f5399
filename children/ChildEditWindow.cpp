#include "ChildEditWindow.h"

#include "finance/FeeBooking.h"
#include "finance/ReceiptWindow.h"

#include "ChildPages.h"
#include "ChildRosterPage.h"
#include "ChildViewPage.h"
#include "core/AppState.h"
#include "core/DataRefresh.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/DateText.h"
#include "platform/Gbk.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/WindowFit.h"
#include "widgets/ChangedElsewhere.h"
#include "widgets/ClassCombo.h"
#include "widgets/FieldBoxes.h"
#include "widgets/ListView.h"
#include "widgets/NameList.h"
#include "widgets/NoPhotoPicture.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextLayout>
#include <memory>

namespace {

const QColor ReadOnlyGrey(236, 236, 236);
const QString AddCaption = QStringLiteral("保存数据");
const QString ModifyCaption = QStringLiteral("保存修改");
const QString TermHeading = QStringLiteral(" 本学期评语：");
const QString OverallHeading = QStringLiteral(" 综合评价：");

QString ClassMessageNoChildren(const QString &className)
{
    return QStringLiteral("目前") + className + QStringLiteral("没有学生资料！请选择其他班级修改资料！");
}

// The register column of the class: shown, never written by this window.
int ClassColumn()
{
    return int(ChildRegisterFields().Columns().indexOf(QStringLiteral("所在班级")));
}

// Where the window's layout puts a box: the field grid beside the photo,
// the row of the first or the second parent, or the comment pages.
enum BoxPlace { Grid, FirstParent, SecondParent, CommentPage };

using W = ChildEditWindow;
using ChildBox = FieldBox<W, ChildRecord>;

// The boxes in the window's order, which Enter and Tab follow; a parent's
// boxes are named after the relation their row shows.
const QVector<ChildBox> &ChildBoxes()
{
    using C = ChildRecord;
    using K = BoxKind;
    const auto A = &W::家长组合框1;
    const auto B = &W::家长组合框2;
    // clang-format off
    static const QVector<ChildBox> boxes{
        {Grid, K::Number, &W::学号编辑框, u"学号编辑框", u"学生学号标签", u"学    号", nullptr, 10},
        {Grid, K::Text, &W::姓名编辑框, u"姓名编辑框", u"学生姓名标签", u"姓    名", &C::姓名, 8, nullptr, Required},
        {Grid, K::List, &W::性别组合框, u"性别组合框", u"学生性别标签", u"性    别", &C::性别, 0, GenderItems, Kept},
        {Grid, K::List, &W::民族组合框, u"民族组合框", u"学生民族标签", u"民    族", &C::民族, 0, EthnicityItems, Kept},
        {Grid, K::Date, &W::出生日期框, u"出生日期框", u"学生出生日期标签", u"出生日期", &C::出生日期, 0, nullptr, Skipped},
        {Grid, K::Date, &W::入学日期框1, u"入学日期框1", u"学生入学日期标签", u"入学日期", &C::入学日期},
        {Grid, K::Shown, &W::所在班级, u"所在班级", u"学生所在班级标签", u"所在班级", &C::所在班级},
        {Grid, K::Date, &W::入学日期框2, u"入学日期框2", u"学生班内职务标签", u"到期日期", &C::到期日期},
        {Grid, K::Text, &W::住址编辑框, u"住址编辑框", u"学生住址标签", u"家庭住址", &C::家庭住址, 40},
        {Grid, K::Text, &W::住宅电话编辑框, u"住宅电话编辑框", u"学生住宅电话标签", u"住宅电话", &C::联系电话, 14},
        {Grid, K::Text, &W::籍贯编辑框, u"籍贯编辑框", u"学生籍贯标签", u"籍    贯", &C::籍贯, 40},
        {Grid, K::Text, &W::户籍编辑框, u"户籍编辑框", u"学生户籍标签", u"户籍所在地", &C::户籍所在地, 40, nullptr, 0, nullptr, nullptr, u"户籍地点"},
        {FirstParent, K::List, A, u"家长组合框1", u"家长称呼1标签", u"称    呼", &C::家长A, 0, RelationItems, Kept},
        {FirstParent, K::Text, &W::父亲编辑框, u"父亲编辑框", u"父亲姓名标签", u"姓    名", &C::家长A姓名, 8, nullptr, 0, nullptr, A},
        {FirstParent, K::Text, &W::父亲单位编辑框, u"父亲单位编辑框", u"父亲单位标签", u"工作单位", &C::家长A单位, 40, nullptr, 0, nullptr, A},
        {FirstParent, K::Text, &W::父电话编辑框, u"父电话编辑框", u"父亲电话标签", u"电  话", &C::家长A电话, 14, nullptr, 0, nullptr, A, u"电话"},
        {SecondParent, K::List, B, u"家长组合框2", u"家长称呼2标签", u"称    呼", &C::家长B, 0, RelationItems, Kept, u"母亲"},
        {SecondParent, K::Text, &W::母亲编辑框, u"母亲编辑框", u"母亲姓名标签", u"姓    名", &C::家长B姓名, 8, nullptr, 0, nullptr, B},
        {SecondParent, K::Text, &W::母亲单位编辑框, u"母亲单位编辑框", u"母亲单位标签", u"工作单位", &C::家长B单位, 40, nullptr, 0, nullptr, B},
        {SecondParent, K::Text, &W::母电话编辑框, u"母电话编辑框", u"母亲电话标签", u"电  话", &C::家长B电话, 14, nullptr, 0, nullptr, B, u"电话"},
        {CommentPage, K::LongText, &W::本学期评语编辑框, u"本学期评语编辑框", nullptr, u"本学期评语", &C::本学期评语},
        {CommentPage, K::LongText, &W::综合评价编辑框, u"综合评价编辑框", nullptr, u"综合评价", &C::综合评语},
    };
    // clang-format on
    return boxes;
}

// Makes the boxes of the places `from` to `to` on `parent`, in table order.
void MakeBoxes(W &window, BoxPlace from, BoxPlace to, QWidget *parent)
{
    for (const ChildBox &row : ChildBoxes()) {
        if (row.place >= from && row.place <= to)
            MakeFieldBox(window, row, parent);
    }
}

} // namespace

const char16_t *ChildFieldCaption(QString ChildRecord::*value)
{
    return CaptionOf(ChildBoxes(), value);
}

QString ChildCardCaption(QString ChildRecord::*value)
{
    return CardCaptionOf(ChildBoxes(), value);
}

QStringList RelationItems()
{
    return QStringLiteral("父亲 母亲 爷爷 奶奶 姥爷 姥姥 叔叔 婶婶 舅舅 舅妈 哥哥 嫂子 姐姐 姐夫").split(u' ');
}

void OpenChildEditWindow(EditMode mode)
{
    if (!HasRight(mode == EditMode::Add ? Right::ChildrenData : Right::Administrator)) {
        ShowMessage(NoRightMessage());
        return;
    }
    if (mode == EditMode::Add) {
        auto window = std::make_unique<ChildEditWindow>(MainFrameWidget(), mode);
        if (const ReadResult classes = window->OnChildEditCreated(); classes != ReadResult::Rows) {
            window.reset();
            if (classes == ReadResult::Empty)
                OpenSchoolSettingsCommand();
            return;
        }
        ExecModal(window.get());
        return;
    }
    auto *window = new ChildEditWindow(MainFrameWidget(), mode);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (const ReadResult classes = window->OnChildEditCreated(); classes != ReadResult::Rows) {
        delete window;
        if (classes == ReadResult::Empty)
            OpenSchoolSettingsCommand();
        return;
    }
    window->show();
}

void ChildEditWindow::SetPhotoFileChooser(FileChooser chooser)
{
    ::SetPhotoFileChooser(std::move(chooser));
}

ChildEditWindow::ChildEditWindow(QWidget *parent, EditMode mode) : QDialog(parent), m_mode(mode)
{
    KeepEnterFromButtons(this);
    setObjectName(QStringLiteral("ChildEditWindow"));
    setWindowFlag(Qt::Window);
    m_whereabouts.Watch(this);
    BuildUnits();
    BuildNavigation();
    ForgetSavedChildOnChange();
    resize(800, 600);
}

ChildEditWindow::~ChildEditWindow()
{
    // Closing after a save: the main window leaves a page that shows this
    // class, so that it never shows the class's old rows.
    MainFrame *main = TheMainFrame();
    if (!main || !m_dataChanged)
        return;
    const QString className = 学生班级组合框->currentText();
    const int page = main->CurrentPage();
    class ChildViewPage *view = TheChildViewPage();
    class ChildRosterPage *roster = TheChildRosterPage();
    if ((page == MainPage::ChildView && view && view->查看班级名组合框->currentText() == className)
        || (page == MainPage::ChildRoster && roster && roster->在校生列表班级组合框->currentText() == className))
        main->ResetToHomePage();
}

void ChildEditWindow::BuildUnits()
{
    QVBoxLayout *body = nullptr;
    QVBoxLayout *outer =
        MakeEditWindowFrame(this, QStringLiteral("外形框1"), &外形框1, &窗口标题标签, &底座2, &body, 6);

    // Fields in two columns of label and unit, the photo at the right edge
    // of the right column (no spacing: the widths follow the main window's).
    auto *fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(0);
    MakeBoxes(*this, Grid, Grid, 底座2);
    QList<FieldCell> cells;
    for (const ChildBox &row : ChildBoxes()) {
        if (row.place == Grid)
            cells.append(FieldCellOf(*this, row));
    }
    QGridLayout *fields = MakeFieldGrid(底座2, cells, &m_fieldLabels, &m_fieldUnits);
    fieldRow->addLayout(fields);
    auto *photoColumn = new QVBoxLayout;
    学生照片 = MakePhotoBox(底座2, QStringLiteral("学生照片"));
    学生照片->setMinimumHeight(120);
    photoColumn->addWidget(学生照片, 1);
    photoColumn->addLayout(MakePhotoButtons(底座2, &选择照片钮, &删除照片钮));
    fieldRow->addLayout(photoColumn);
    fieldRow->addStretch();
    body->addLayout(fieldRow);

    // The two parent rows.
    body->addWidget(MakePlainLabel(底座2, QStringLiteral("监护人资料标签"), QStringLiteral("监护人资料")));
    auto *parents = new QGridLayout;
    parents->setHorizontalSpacing(0);
    MakeBoxes(*this, FirstParent, SecondParent, 底座2);
    // Each parent's row: the relation, then name, work unit and telephone,
    // each behind its centred label.
    int columns[2] = {};
    for (const ChildBox &row : ChildBoxes()) {
        if (row.place != FirstParent && row.place != SecondParent)
            continue;
        const int r = row.place == FirstParent ? 0 : 1;
        QLabel *label = MakePlainLabel(底座2, QString::fromUtf16(row.labelName), QString::fromUtf16(row.caption));
        label->setAlignment(Qt::AlignCenter);
        (row.kind == BoxKind::List ? m_relationLabels : m_parentLabels).append(label);
        parents->addWidget(label, r, columns[r]++);
        parents->addWidget(BoxIn(*this, row), r, columns[r]++);
    }
    parents->setColumnStretch(5, 1);
    body->addLayout(parents);

    // The comment switches in a row of their own, so that the comment
    // heading and the class row beside it fit the narrowest main window.
    auto *switchRow = new QHBoxLayout;
    switchRow->addWidget(MakePlainLabel(底座2, QStringLiteral("请选择录入标签"), QStringLiteral("请选择录入")));
    本学期评语钮 = MakeButton(底座2, QStringLiteral("本学期评语钮"), QStringLiteral("● 本学期评语"));
    综合评价钮 = MakeButton(底座2, QStringLiteral("综合评价钮"), QStringLiteral("综合评价"));
    清除评语钮 = MakeButton(底座2, QStringLiteral("清除评语钮"), QStringLiteral("清除评语"));
    for (QPushButton *b : {本学期评语钮, 综合评价钮, 清除评语钮}) {
        b->setFlat(true);
        switchRow->addWidget(b);
    }
    switchRow->addStretch();
    body->addLayout(switchRow);

    // Comments at the left, class and names 20 pixels to their right.
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(20);
    图片框1 = new QWidget(底座2);
    图片框1->setObjectName(QStringLiteral("图片框1"));
    auto *commentLayout = new QVBoxLayout(图片框1);
    commentLayout->setContentsMargins(0, 0, 0, 0);
    auto *commentHeader = new QHBoxLayout;
    评语标题标签 = MakePlainLabel(图片框1, QStringLiteral("评语标题标签"), TermHeading);
    输入提示标签 = MakePlainLabel(图片框1, QStringLiteral("输入提示标签"), QStringLiteral("(最多可输入14行内容)"));
    commentHeader->addWidget(评语标题标签);
    commentHeader->addWidget(输入提示标签);
    commentHeader->addStretch();
    commentLayout->addLayout(commentHeader);
    MakeBoxes(*this, CommentPage, CommentPage, 图片框1);
    for (const ChildBox &row : ChildBoxes()) {
        if (row.place != CommentPage)
            continue;
        auto *box = BoxAs<QPlainTextEdit>(*this, row);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        commentLayout->addWidget(box, 1);
    }
    综合评价编辑框->hide();
    bottom->addWidget(图片框1, 3);

    auto *listColumn = new QVBoxLayout;
    auto *classRow = new QHBoxLayout;
    学生班级组合框 = new QComboBox(底座2);
    学生班级组合框->setObjectName(QStringLiteral("学生班级组合框"));
    学生班级组合框->setMinimumWidth(110);
    学费统计标签 = MakePlainLabel(底座2, QStringLiteral("学费统计标签"), QStringLiteral("该生共缴纳学费：0元"));
    保存数据钮2 = MakeButton(底座2, QStringLiteral("保存数据钮2"), QStringLiteral("确认收费"));
    classRow->addWidget(学生班级组合框);
    classRow->addWidget(学费统计标签, 1);
    classRow->addWidget(保存数据钮2);
    listColumn->addLayout(classRow);
    m_names = new RecordListModel(NameColumns(), QStringLiteral("学号"), this);
    学生姓名列表框 = new ListView(底座2, QStringLiteral("学生姓名列表框"), m_names, ListHeader::Hidden);
    listColumn->addWidget(学生姓名列表框, 1);
    bottom->addLayout(listColumn, 2);
    body->addLayout(bottom, 1);
    outer->addWidget(底座2, 1);

    QHBoxLayout *buttonRow = nullptr;
    外形框2 = MakeButtonBand(this, QStringLiteral("外形框2"), &buttonRow);
    buttonRow->setContentsMargins(6, 3, 6, 3);
    学生统计标签 = MakePlainLabel(外形框2, QStringLiteral("学生统计标签"));
    保存数据钮1 = MakeButton(外形框2, QStringLiteral("保存数据钮1"), QStringLiteral("打印收据"));
    保存数据钮 = MakeButton(外形框2, QStringLiteral("保存数据钮"), AddCaption);
    退出钮 = MakeButton(外形框2, QStringLiteral("退出钮"), QStringLiteral("退 出"));
    buttonRow->addWidget(学生统计标签, 1);
    buttonRow->addWidget(保存数据钮1);
    buttonRow->addSpacing(20);
    buttonRow->addWidget(保存数据钮);
    buttonRow->addSpacing(40);
    buttonRow->addWidget(退出钮);
    outer->addWidget(外形框2);

    状态条1 = MakeEditStatusBar(this, m_statusParts);
    outer->addWidget(状态条1);

    connect(学生班级组合框, &QComboBox::activated, this, [this] { OnChildEditClassSelected(); });
    connect(学生姓名列表框, &ListView::CurrentChanged, this, [this] { OnChildEditNameListSelected(); });
    connect(学号编辑框, &QLineEdit::textEdited, this, [this] { OnChildEditNumberChanged(); });
    connect(保存数据钮, &QPushButton::clicked, this, [this] { OnChildEditSaveClicked(); });
    connect(退出钮, &QPushButton::clicked, this, [this] { OnChildEditExitClicked(); });
    connect(选择照片钮, &QPushButton::clicked, this, [this] { OnChildEditChoosePhotoClicked(); });
    connect(删除照片钮, &QPushButton::clicked, this, [this] { OnChildEditDeletePhotoClicked(); });
    connect(本学期评语钮, &QPushButton::pressed, this, [this] { OnChildEditTermCommentTabClicked(); });
    connect(综合评价钮, &QPushButton::pressed, this, [this] { OnChildEditOverallCommentTabClicked(); });
    connect(清除评语钮, &QPushButton::clicked, this, [this] { OnChildEditClearCommentClicked(); });
    connect(本学期评语编辑框, &QPlainTextEdit::textChanged, this, [this] { OnChildEditTermCommentChanged(); });
    connect(综合评价编辑框, &QPlainTextEdit::textChanged, this, [this] { KeepGbkOnly(综合评价编辑框); });
    connect(保存数据钮2, &QPushButton::clicked, this, [this] { OnChildEditConfirmFeeClicked(); });
    connect(保存数据钮1, &QPushButton::clicked, this, [this] { OnChildEditPrintReceiptClicked(); });
}

void ChildEditWindow::BuildNavigation()
{
    // Enter or Tab moves along this chain; the class combo and the last
    // parent's box choose their target when the key comes (see eventFilter).
    // Tab leaves a comment page for the save button.
    QList<QWidget *> chain = FocusChainOf(*this, ChildBoxes());
    const QWidget *lastBox = chain.last();
    chain.prepend(学生姓名列表框);
    chain << 保存数据钮 << 退出钮 << 学生班级组合框;
    SetFocusHops(*this, ChildBoxes(), chain, {lastBox, 学生班级组合框}, false, &m_navigation, this);
    for (const ChildBox &row : ChildBoxes()) {
        if (row.kind != BoxKind::LongText)
            continue;
        m_navigation.insert(BoxIn(*this, row), {保存数据钮, false});
        BoxIn(*this, row)->installEventFilter(this);
    }
}

bool ChildEditWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_navigation.contains(watched))
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool tab = key == Qt::Key_Tab;
    if (!enter && !tab)
        return QDialog::eventFilter(watched, event);
    // Enter in a comment box starts a new line; only Tab leaves it.
    if (enter && qobject_cast<QPlainTextEdit *>(watched))
        return false;
    FocusHop hop = m_navigation.value(watched);
    if (watched == 学生班级组合框)
        hop = 学生姓名列表框->isEnabled() ? FocusHop{学生姓名列表框, false} : FocusHop{学号编辑框, true};
    else if (!hop.next)
        hop = {TermCommentShown() ? 本学期评语编辑框 : 综合评价编辑框, false};
    TakeFocusHop(hop);
    return true;
}

void ChildEditWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // OnChildEditDeactivated: the name box is the focus when the window
    // is active again.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && 姓名编辑框)
        姓名编辑框->setFocus(Qt::OtherFocusReason);
}

void ChildEditWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    OnChildEditMoved();
}

void ChildEditWindow::OnChildEditMoved()
{
    // Widths follow the main window's width W; the layouts place the units.
    const int w = MainFrameWidget() ? MainFrameWidget()->width() : width();
    const int photoWidth = int(w / 5.71);
    SetFieldAndPhotoWidths(m_fieldLabels, w / 10, m_fieldUnits, int(w / 3.35), 学生照片, photoWidth, 选择照片钮,
                           删除照片钮);
    for (QLabel *label : m_relationLabels)
        label->setFixedWidth(w / 10);
    for (QLabel *label : m_parentLabels)
        label->setFixedWidth(w / 12);
    父电话编辑框->setFixedWidth(photoWidth);
    母电话编辑框->setFixedWidth(photoWidth);
    ShowPhoto();
}

QString ChildEditWindow::StatusText(int part) const
{
    return StatusPartText(m_statusParts, part);
}

ReadResult ChildEditWindow::OnChildEditCreated()
{
    const AppState &state = State();
    FillReceiptDigitTable();
    MainFrame *main = TheMainFrame();
    if (main) {
        CopyFrameOf(this, main->FrameWidget());
        m_statusParts[0]->setText(main->StatusText(1));
    }
    if (const LoadedClasses classes = LoadClassCombo(学生班级组合框); !classes.Any()) {
        if (classes.Failed())
            ShowClassReadFailed();
        else
            ShowMessage(QStringLiteral("目前没有班级数据！请先进行校务设置！"));
        return classes.result;
    }
    LoadChildEditNameList();
    if (m_mode == EditMode::Modify) {
        SetNumberBoxReadOnly(true);
        m_statusParts[2]->setText(QStringLiteral("  提示：请先选择要修改资料的学生姓名，修改完成后按[保存修改]。"));
        setWindowTitle(QStringLiteral("修改学生资料"));
        保存数据钮->setText(ModifyCaption);
        学生姓名列表框->setEnabled(true);
        // The class and child that the main window shows, by the child's 学号.
        std::optional<qint64> wanted;
        int classIndex = 0;
        const int page = main ? main->CurrentPage() : MainPage::Home;
        class ChildViewPage *view = TheChildViewPage();
        class ChildRosterPage *roster = TheChildRosterPage();
        if (page == MainPage::ChildView && view && state.ListMode == ChildListMode(ChildTable::AtSchool)) {
            classIndex = view->查看班级名组合框->currentIndex();
            wanted = view->CurrentNumber();
        } else if (page == MainPage::ChildRoster && roster) {
            const std::optional<RosterChoice> child = roster->CurrentChild();
            classIndex = roster->在校生列表班级组合框->currentIndex();
            if (child) {
                // After a whole-school search the child may belong to another
                // class than the roster's: open the child's own class.
                const int own = 学生班级组合框->findText(child->所在班级);
                if (own >= 0)
                    classIndex = own;
                wanted = child->学号;
            }
        }
        if (classIndex != 学生班级组合框->currentIndex() && classIndex >= 0 && classIndex < 学生班级组合框->count()) {
            const QSignalBlocker block(学生班级组合框);
            学生班级组合框->setCurrentIndex(classIndex);
            LoadChildEditNameList();
        }
        if (wanted) {
            SelectNameRow(*wanted);
        } else {
            学生姓名列表框->SelectFirstRow();
        }
        LoadChildEditRecord();
        if (m_names->rowCount() == 0)
            ShowMessage(ClassMessageNoChildren(学生班级组合框->currentText()));
        姓名编辑框->setFocus();
        姓名编辑框->selectAll();
    } else {
        SetNumberBoxReadOnly(false);
        m_statusParts[2]->setText(QStringLiteral("  提示：请先选择要添加学生资料的班级，输入资料后按[保存数据]。"));
        setWindowTitle(QStringLiteral("添加学生资料"));
        窗口标题标签->setText(QStringLiteral("您现在要添加的是") + 学生班级组合框->currentText()
                              + QStringLiteral("的学生资料"));
        保存数据钮->setText(AddCaption);
        学生姓名列表框->setEnabled(false);
        ClearChildEditFields();
        ProposeNextNumber();
    }
    LoadChildEditFees();
    所在班级->setText(学生班级组合框->currentText());
    m_shownClass = 学生班级组合框->currentText();
    m_dataChanged = false;
    // A leaver or graduate held here can be deleted from the former
    // children's tables: that notice reaches the window too.
    RefreshOnChange(this,
                    {DataKind::Children, DataKind::FormerChildren, DataKind::Renewal, DataKind::Comments,
                     DataKind::Classes, DataKind::HeadTeachers, DataKind::Fees},
                    [this](const DataChanges &) { OnStoredChildrenChanged(); });
    return ReadResult::Rows;
}

void ChildEditWindow::SetNumberBoxReadOnly(bool readOnly)
{
    学号编辑框->setReadOnly(readOnly);
    QPalette palette = 学号编辑框->palette();
    palette.setColor(QPalette::Base, readOnly ? ReadOnlyGrey : QColor(Qt::white));
    学号编辑框->setPalette(palette);
}

void ChildEditWindow::ProposeNextNumber()
{
    const std::optional<qint64> next = NextFreeChildNumber();
    if (next && *next > 1) {
        SetNumberBoxReadOnly(true);
        学号编辑框->setText(QString::number(*next));
        姓名编辑框->setFocus();
        return;
    }
    SetNumberBoxReadOnly(false);
    学号编辑框->setText(QStringLiteral("1"));
    ShowMessage(QStringLiteral("为保证学号的连续性与唯一性，第一次添加学生资料可以任意输入学号，保存资料后学号栏将"
                               "会按第一次的学号自动递增，而且不能再编辑或修改！"),
                QStringLiteral("提示"), MessageIcon::Warning);
    学号编辑框->setFocus();
    学号编辑框->selectAll();
}

void ChildEditWindow::OnChildEditNumberChanged()
{
    const QString text = 学号编辑框->text();
    if (text.size() >= 2 && text.startsWith(u'0'))
        ShowMessage(QStringLiteral("学号的第一位数字不能为 0 ！  "));
}

bool ChildEditWindow::LoadChildEditNameList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString className = 学生班级组合框->currentText();
    ListRows rows = ReadChildNames(ChildTable::AtSchool, className);
    const bool ok = rows.ok;
    if (!ok) {
        if (!m_refreshing)
            ShowMessage(QStringLiteral("载入学生姓名数据失败！"));
    } else if (className == m_listClass) {
        学生姓名列表框->Follow(std::move(rows));
    } else {
        m_names->Reset(std::move(rows));
        m_listClass = className;
    }
    m_statusParts[1]->setText(QStringLiteral("    当前状态：录入修改学生资料"));
    RefreshStatistics();
    QApplication::restoreOverrideCursor();
    return ok;
}

void ChildEditWindow::RefreshStatistics()
{
    const GenderCounts counts = CountGenders(*m_names);
    学生统计标签->setText(QStringLiteral("目前%1共有%2名学生  其中男生%3人  女生%4人")
                              .arg(m_listClass)
                              .arg(m_names->rowCount())
                              .arg(counts.male)
                              .arg(counts.female));
}

bool ChildEditWindow::ReadFeesOf(const QString &className, ClassFees *fees)
{
    // A class without a fee row, or a failed read, gives 0, never the
    // amounts of the class shown before.
    *fees = {};
    if (ReadClassFees(className, fees) != ClassFeesRead::Failed)
        return true;
    *fees = {};
    if (!m_refreshing)
        ShowMessage(QStringLiteral("    读取费用金额失败！   "), QStringLiteral("错误"), MessageIcon::Stop);
    return false;
}

void ChildEditWindow::ShowFees(const ClassFees &fees)
{
    m_fees = fees;
    学费统计标签->setText(QStringLiteral("该生共缴纳学费：%1元").arg(m_fees.Total()));
}

void ChildEditWindow::LoadChildEditFees()
{
    ClassFees fees;
    (void)ReadFeesOf(学生班级组合框->currentText(), &fees);
    ShowFees(fees);
}

void ChildEditWindow::SelectNameRow(qint64 number)
{
    // The row already current stays where the user scrolled it.
    if (学生姓名列表框->CurrentKey() != number)
        (void)学生姓名列表框->SelectKey(number); // no row: none is current
}

void ChildEditWindow::LoadChildEditRecord()
{
    // Says nothing of an empty class: that message belongs to the user's
    // own choice of the class, never to a refresh.
    const QString className = 学生班级组合框->currentText();
    if (m_names->rowCount() == 0) {
        ClearChildEditFields();
        窗口标题标签->setText(ClassMessageNoChildren(className));
        return;
    }
    const std::optional<qint64> number = 学生姓名列表框->CurrentKey();
    if (!number) {
        ClearChildEditFields();
        return;
    }
    bool ok = false;
    const std::optional<ChildRecord> child = LoadChild(ChildTable::AtSchool, *number, &ok);
    if (!ok) {
        if (!m_refreshing)
            ShowMessage(QStringLiteral("载入学生资料数据失败！"));
        // The boxes still hold the child bound: the list shows that child.
        SelectNameRow(m_bound.Number().value_or(0));
        return;
    }
    if (!child) {
        // The row went away since the list was filled.
        ClearChildEditFields();
        return;
    }
    m_whereabouts.Forget();
    TakeUpChild({ChildTable::AtSchool, *child});
}

void ChildEditWindow::TakeUpChild(const FoundChild &found)
{
    学号编辑框->setText(QString::number(found.record.学号));
    ShowRecord(found.record);
    m_bound.TakeUp(found.record.学号, found, ShownValues());
    ShowBoundHeading();
}

void ChildEditWindow::MergeFoundChild(const FoundChild &found)
{
    const SqlValues before = ShownValues();
    ChildRecord merged = m_bound.KeepTyped(before, RecordFromFields(), found.record);
    // The class is never the user's to change here: it is where the child is.
    merged.所在班级 = found.record.所在班级;
    ShowRecord(merged);
    m_bound.Follow(before, found, ShownValues());
    ShowBoundHeading();
}

void ChildEditWindow::ShowBoundHeading()
{
    if (m_bound.IsBound())
        窗口标题标签->setText(m_bound.Heading(所在班级->text()));
}

bool ChildEditWindow::HasTypedChanges() const
{
    return m_bound.HasTypedChanges(ShownValues());
}

void ChildEditWindow::ShowRecord(const ChildRecord &c)
{
    if (m_photo != (c.照片.isEmpty() ? NoPhotoPicture() : c.照片))
        SetPhoto(c.照片);
    // A stored comment is shown whole, whatever its line count.
    const QScopedValueRollback guard(m_cuttingComment, true);
    ShowBoxes(*this, ChildBoxes(), c);
}

SqlValues ChildEditWindow::ShownValues() const
{
    return ChildRegisterFields().Values(RecordFromFields());
}

void ChildEditWindow::ClearChildEditFields()
{
    m_bound.Clear();
    m_whereabouts.Forget();
    for (const ChildBox &row : ChildBoxes())
        ClearValue(*this, row, BoxClearing::NoRecord);
    SetPhoto(NoPhotoPicture());
}

void ChildEditWindow::OnChildEditClassSelected()
{
    const QString className = 学生班级组合框->currentText();
    学生姓名列表框->setFocus();
    if (className == m_shownClass) {
        // The class already shown: what is typed and the child shown stay;
        // an add goes on at the name, as after choosing any class.
        OnStoredChildrenChanged();
        if (m_mode == EditMode::Add)
            姓名编辑框->setFocus();
    } else {
        if (!LoadChildEditNameList()) {
            // The chosen class's children could not be read: the window
            // stays on its class, its list and the child it holds.
            const QSignalBlocker block(学生班级组合框);
            学生班级组合框->setCurrentIndex(学生班级组合框->findText(m_shownClass));
            RefreshStatistics();
            return;
        }
        m_shownClass = className;
        LoadChildEditFees();
        if (m_mode == EditMode::Modify) {
            学生姓名列表框->SelectFirstRow();
            LoadChildEditRecord();
        } else {
            窗口标题标签->setText(QStringLiteral("您现在要添加的是") + className + QStringLiteral("的学生资料"));
            姓名编辑框->setFocus();
        }
        if (m_mode == EditMode::Add || !m_bound.IsBound())
            所在班级->setText(className);
    }
    if (m_mode == EditMode::Modify && m_names->rowCount() == 0)
        ShowMessage(ClassMessageNoChildren(className));
}

void ChildEditWindow::OnChildEditNameListSelected()
{
    if (m_mode == EditMode::Modify)
        LoadChildEditRecord();
}

void ChildEditWindow::OnStoredChildrenChanged()
{
    // Shows no message box: where the child bound went shows in the heading
    // at once, and its one message waits until the user turns to the window.
    const QScopedValueRollback quiet(m_refreshing, true);
    if (m_mode == EditMode::Add) {
        RefreshAddWindow();
        return;
    }
    bool ok = true;
    const std::optional<FoundChild> found = m_bound.IsBound() ? FindChild(*m_bound.Number(), &ok) : std::nullopt;
    const bool typed = HasTypedChanges();
    const bool atSchool = ok && found && found->table == ChildTable::AtSchool;
    const bool moved = atSchool && m_bound.Where() == ChildTable::AtSchool
        && found->record.所在班级 != m_bound.Baseline().Stored().value(ClassColumn()).toString();
    (void)LoadClassCombo(学生班级组合框);
    {
        // The class of the child bound while it is at school; else the class shown.
        const QSignalBlocker block(学生班级组合框);
        int index = atSchool ? 学生班级组合框->findText(found->record.所在班级) : -1;
        if (index < 0)
            index = 学生班级组合框->findText(m_shownClass);
        if (index < 0 && 学生班级组合框->count() > 0)
            index = 0; // the class shown went: the first class
        学生班级组合框->setCurrentIndex(index);
    }
    m_shownClass = 学生班级组合框->currentText();
    LoadChildEditNameList();
    LoadChildEditFees();
    if (!ok) {
        // A failed read changes nothing of what the window holds.
        SelectNameRow(m_bound.Number().value_or(0));
        return;
    }
    // A child who left in another window gives way when nothing is typed
    // for her; one found where the window already knew her to be (its own
    // save to her former record) stays.
    if (found && (atSchool || typed || m_bound.Where() == found->table)) {
        SelectNameRow(*m_bound.Number()); // none when the child is no longer at school
        MergeFoundChild(*found);
        if (!typed || !(moved || !atSchool))
            m_whereabouts.Forget();
        else if (atSchool)
            m_whereabouts.Tell(m_bound.Name() + QStringLiteral("同学已在其他窗口中调到") + m_shownClass
                               + QStringLiteral("！未保存的修改仍然保留！"));
        else
            m_whereabouts.Tell(m_bound.LeftElsewhereText(found->table));
        return;
    }
    if (!found && typed) {
        // Deleted: the typed text stays for the user to copy or drop.
        SelectNameRow(0);
        m_bound.MarkDeleted();
        ShowBoundHeading();
        m_whereabouts.Tell(m_bound.DeletedElsewhereText());
        return;
    }
    // Nothing typed is at stake: the class's first child.
    学生姓名列表框->SelectFirstRow();
    LoadChildEditRecord();
    if (!m_bound.IsBound())
        所在班级->setText(m_shownClass);
}

void ChildEditWindow::RefreshAddWindow()
{
    (void)LoadClassCombo(学生班级组合框);
    {
        const QSignalBlocker block(学生班级组合框);
        学生班级组合框->setCurrentIndex(学生班级组合框->findText(m_shownClass));
        if (学生班级组合框->currentIndex() < 0 && 学生班级组合框->count() > 0)
            学生班级组合框->setCurrentIndex(0); // the class shown went: the first class
    }
    const bool sameClass = 学生班级组合框->currentText() == m_shownClass;
    m_shownClass = 学生班级组合框->currentText();
    LoadChildEditNameList();
    LoadChildEditFees(); // the list of the same class keeps its row
    if (!sameClass) {
        窗口标题标签->setText(QStringLiteral("您现在要添加的是") + m_shownClass + QStringLiteral("的学生资料"));
        所在班级->setText(m_shownClass);
    }
}

ChildRecord ChildEditWindow::RecordFromFields() const
{
    ChildRecord c;
    c.学号 = 学号编辑框->text().trimmed().toLongLong();
    ReadBoxes(*this, ChildBoxes(), &c);
    c.照片 = m_photo;
    return c;
}

bool ChildEditWindow::FieldsAcceptable()
{
    if (姓名编辑框->text().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("    请输入学生的姓名！    "), QStringLiteral("提示"));
        姓名编辑框->setFocus();
        return false;
    }
    if (const auto [box, problem] = FirstUnstorableBox(*this, ChildBoxes()); box) {
        ShowMessage(problem, QStringLiteral("提示"));
        box->setFocus();
        return false;
    }
    return true;
}

void ChildEditWindow::OnChildEditSaveClicked()
{
    if (保存数据钮->text() == AddCaption)
        SaveNewChild();
    else if (保存数据钮->text() == ModifyCaption)
        SaveChangedChild();
}

void ChildEditWindow::SaveNewChild()
{
    qint64 number = 0;
    const QString numberProblem = ChildNumberProblem(学号编辑框->text(), &number);
    if (!numberProblem.isEmpty()) {
        ShowMessage(numberProblem, QStringLiteral("提示"));
        学号编辑框->setFocus();
        return;
    }
    if (!FieldsAcceptable())
        return;
    if (ChildNumberInUse(number)) {
        ShowMessage(QStringLiteral("学号%1已被使用！请输入其他学号！").arg(number), QStringLiteral("提示"));
        学号编辑框->setFocus();
        return;
    }
    const ChildRecord child = RecordFromFields();
    if (!InsertChildAndCounter(child)) {
        ShowMessage(QStringLiteral("保存数据失败！"));
        return;
    }
    学号编辑框->setText(QString::number(NextFreeChildNumber().value_or(number + 1)));
    if (!学号编辑框->isReadOnly())
        SetNumberBoxReadOnly(true);
    LoadChildEditNameList();
    SelectNameRow(number);
    for (const ChildBox &row : ChildBoxes())
        ClearValue(*this, row, BoxClearing::NextRecord);
    SetPhoto(NoPhotoPicture());
    姓名编辑框->setFocus();
    m_dataChanged = true;
    m_savedChild =
        FeeChild{QString::number(number), child.姓名, child.所在班级, 入学日期框1->value(), 入学日期框2->value()};
}

void ChildEditWindow::SaveChangedChild()
{
    if (!m_bound.IsBound()) {
        if (m_names->rowCount() == 0) {
            ShowMessage(ClassMessageNoChildren(学生班级组合框->currentText()));
            ClearChildEditFields();
        } else {
            ShowMessage(QStringLiteral("  请选择要修改资料的学生姓名！  "), QStringLiteral("提示"));
        }
        return;
    }
    if (!FieldsAcceptable())
        return;
    // What is typed goes to the child it was typed for, wherever that child
    // is now; only the boxes the user changed are written, so what another
    // window stored meanwhile in the other columns stays.
    const qint64 number = *m_bound.Number();
    // The class changes only through the status changes, never here.
    const auto update = [](ChildTable table, qint64 child, const QStringList &columns, const SqlValues &values) {
        return UpdateChildColumns(table, child, columns, values);
    };
    switch (m_bound.SaveTyped(ShownValues(), QuestionCaptions(*this, ChildBoxes(), ChildRegisterFields()), FindChild,
                              update, this, {ClassColumn()})) {
    case BoundSave::NotWritten: return;
    case BoundSave::Gone:
        ShowBoundHeading();
        ShowMessage(m_bound.GoneText());
        return;
    case BoundSave::Written: break;
    }
    m_dataChanged = true;
    // The boxes show the stored row from here on: the columns saved and
    // whatever other windows stored.
    bool ok = false;
    if (const std::optional<FoundChild> saved = FindChild(number, &ok))
        TakeUpChild(*saved);
    姓名编辑框->setFocus();
    ShowMessage(QStringLiteral("修改数据已保存！"));
}

void ChildEditWindow::OnChildEditExitClicked()
{
    close();
}

void ChildEditWindow::SetPhoto(const QByteArray &bytes)
{
    m_savedChild.reset();
    m_photo = bytes.isEmpty() ? NoPhotoPicture() : bytes;
    ShowPhoto();
}

void ChildEditWindow::ShowPhoto()
{
    ShowPictureIn(学生照片, m_photo);
}

bool ChildEditWindow::TakePhotoFile(const QString &path)
{
    QByteArray bytes;
    if (!ReadPhotoFile(path, &bytes))
        return false;
    SetPhoto(bytes);
    return true;
}

void ChildEditWindow::OnChildEditChoosePhotoClicked()
{
    const QString path = ChoosePhotoFile(this);
    if (!path.isEmpty())
        TakePhotoFile(path);
}

void ChildEditWindow::OnChildEditDeletePhotoClicked()
{
    if (IsNoPhotoPicture(m_photo))
        return;
    if (ShowMessage(QStringLiteral("您确定要删除") + 姓名编辑框->text() + QStringLiteral("同学的照片吗？"),
                    QStringLiteral("询问"), MessageIcon::Question, MessageButtons::OkCancel)
        == MessageAnswer::Ok)
        SetPhoto(NoPhotoPicture());
}

bool ChildEditWindow::TermCommentShown() const
{
    return 评语标题标签->text() == TermHeading;
}

void ChildEditWindow::OnChildEditTermCommentTabClicked()
{
    综合评价钮->setText(QStringLiteral("综合评价"));
    本学期评语钮->setText(QStringLiteral("● 本学期评语"));
    评语标题标签->setText(TermHeading);
    输入提示标签->show();
    综合评价编辑框->hide();
    本学期评语编辑框->show();
    本学期评语编辑框->setFocus();
}

void ChildEditWindow::OnChildEditOverallCommentTabClicked()
{
    综合评价钮->setText(QStringLiteral("● 综合评价"));
    本学期评语钮->setText(QStringLiteral("本学期评语"));
    评语标题标签->setText(OverallHeading);
    输入提示标签->hide();
    本学期评语编辑框->hide();
    综合评价编辑框->show();
    综合评价编辑框->setFocus();
    综合评价编辑框->moveCursor(QTextCursor::End);
}

void ChildEditWindow::OnChildEditClearCommentClicked()
{
    const bool term = TermCommentShown();
    QPlainTextEdit *box = term ? 本学期评语编辑框 : 综合评价编辑框;
    if (评语标题标签->text() != TermHeading && 评语标题标签->text() != OverallHeading)
        return;
    ClearBoxAfterAsking(box,
                        term ? QStringLiteral("您确定要清除本学期评价的内容吗？")
                             : QStringLiteral("您确定要清除综合评价的内容吗？"));
}

void ChildEditWindow::KeepGbkOnly(QPlainTextEdit *box)
{
    if (m_cuttingComment)
        return;
    const QScopedValueRollback guard(m_cuttingComment, true);
    DropNonGbkFrom(box);
}

void ChildEditWindow::OnChildEditTermCommentChanged()
{
    if (m_cuttingComment)
        return;
    KeepGbkOnly(本学期评语编辑框);
    const QScopedValueRollback guard(m_cuttingComment, true);
    CutBoxToLineLimit(本学期评语编辑框, TermCommentLineLimit, QStringLiteral("本学期评价最多输入14行内容！"));
}

void ChildEditWindow::ForgetSavedChildOnChange()
{
    // A change of any box (or of the class) begins the next child.
    const auto forget = [this] { m_savedChild.reset(); };
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::textChanged, this, forget);
    for (QComboBox *combo : findChildren<QComboBox *>())
        connect(combo, &QComboBox::currentIndexChanged, this, forget);
    for (DateBox *box : findChildren<DateBox *>())
        connect(box, &DateBox::dateChanged, this, forget);
    for (QPlainTextEdit *box : findChildren<QPlainTextEdit *>())
        connect(box, &QPlainTextEdit::textChanged, this, forget);
}

ChildEditWindow::FeeChild ChildEditWindow::FeeChildNow() const
{
    if (m_savedChild)
        return *m_savedChild;
    return {学号编辑框->text(), 姓名编辑框->text(), 学生班级组合框->currentText(), 入学日期框1->value(),
            入学日期框2->value()};
}

bool ChildEditWindow::ReadFeesNow(const FeeChild &child, ClassFees *fees)
{
    if (!ReadFeesOf(child.className, fees))
        return false;
    if (child.className == 学生班级组合框->currentText())
        ShowFees(*fees);
    return true;
}

void ChildEditWindow::OnChildEditConfirmFeeClicked()
{
    // Books only for a child stored in 学籍表 (checked as it books).
    // The fee is the one stored now for the class the booking names, never
    // an amount read earlier.
    const FeeChild child = FeeChildNow();
    ClassFees fees;
    if (!ReadFeesNow(child, &fees))
        return;
    const FeeBooking outcome = BookChildFee(child.className, child.number, child.name, child.entryDate,
                                            QString::number(fees.Total()), State().OperatorName);
    if (outcome == FeeBooking::Failed)
        ShowMessage(FeeBookingMessage(outcome), QStringLiteral("提示信息"), MessageIcon::Stop);
    else
        ShowMessage(FeeBookingMessage(outcome));
}

void ChildEditWindow::OnChildEditPrintReceiptClicked()
{
    const FeeChild child = FeeChildNow();
    ClassFees fees;
    if (!ReadFeesNow(child, &fees))
        return;
    OpenReceiptWindow(child.name, child.className, child.entryDate, child.paidUpDate, fees, this);
}

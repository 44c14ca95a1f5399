/*
 * Runs the dialog that adds teachers on duty or modifies them; every field box is described once
 * in the TeacherBoxes table, which drives the layout, focus chain, showing, reading, clearing and
 * checking of the boxes. OpenTeacherEditWindow checks the user's right, builds the window and
 * shows it only when OnTeacherEditCreated succeeds. In Add mode the name list is disabled and each
 * save stores the boxes under m_nextNumber. In Modify mode, choosing a name loads that record and
 * binds the window to it through m_bound, which compares what is typed with what was shown and
 * decides how changes stored elsewhere are merged. Moving or resizing the window moves the main
 * window to it and rescales the field and photo widths.
 */
#include "TeacherEditWindow.h"

#include "TeacherPages.h"
#include "TeacherRosterPage.h"
#include "TeacherViewPage.h"
#include "core/AppState.h"
#include "core/DataRefresh.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/Gbk.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/GbkInput.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/WindowFit.h"
#include "widgets/ChangedElsewhere.h"
#include "widgets/FieldBoxes.h"
#include "widgets/ListView.h"
#include "widgets/NoPhotoPicture.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <memory>

namespace {

// The save button's caption holds the window's save mode: OnTeacherEditSaveClicked compares it
// with these two to choose the add path or the modify path.
const QString AddCaption = QStringLiteral("保存数据");
const QString ModifyCaption = QStringLiteral("保存修改");
// The heading label's text tells which text page shows; ResumeShown and
// OnTeacherEditClearTextClicked compare it with these.
const QString ResumeHeading = QStringLiteral(" 个人简历：");
const QString OtherHeading = QStringLiteral(" 其它资料：");
// Compared with the application state's list mode to tell whether the page in front lists teachers
// on duty.
const QString OnDutyMode = TeacherListMode(TeacherTable::OnDuty);

QString SchoolName()
{
    return State().SchoolName;
}

// Where the window's layout puts a box: the field grid or the text pages below it.
enum BoxPlace { Grid, TextPage };

using W = TeacherEditWindow;
using TeacherBox = FieldBox<W, TeacherRecord>;

// Each row gives the place, kind, window member, object names, caption and record field of one
// box. The grid cells and the boxes are made in row order, and the rows marked TextPage are the
// two long texts below the grid.
const QVector<TeacherBox> &TeacherBoxes()
{
    using T = TeacherRecord;
    using K = BoxKind;
    // clang-format off
    static const QVector<TeacherBox> boxes{
        {Grid, K::Text, &W::教员姓名编辑框, u"教员姓名编辑框", u"教员姓名标签", u"姓    名", &T::姓名, 10, nullptr, Required},
        {Grid, K::List, &W::教员性别组合框, u"教员性别组合框", u"教员性别标签", u"性    别", &T::性别, 0, GenderItems, Kept},
        {Grid, K::List, &W::教员民族组合框, u"教员民族组合框", u"教员民族标签", u"民    族", &T::民族, 0, EthnicityItems, Kept},
        {Grid, K::Date, &W::教员出生日期框, u"教员出生日期框", u"教员出生日期标签", u"出生日期", &T::出生日期},
        {Grid, K::List, &W::教员学历组合框, u"教员学历组合框", u"教员学历标签", u"学    历", &T::学历, 0, TeacherEducationItems, 0, u"大学"},
        {Grid, K::TypedList, &W::教员政治组合框, u"教员政治组合框", u"教员政治标签", u"政治面貌", &T::政治面貌, 20, TeacherPoliticalItems, Kept},
        {Grid, K::Date, &W::教员参加工作日期框, u"教员参加工作日期框", u"教员参加工作标签", u"参加工作时间", &T::参加工作时间},
        {Grid, K::Date, &W::教员调入日期框, u"教员调入日期框", u"教员调入日期标签", u"调入本校时间", &T::调入本校时间},
        {Grid, K::TypedList, &W::教员职称组合框, u"教员职称组合框", u"教员职称标签", u"职    称", &T::职称, 20, TeacherTitleItems},
        {Grid, K::TypedList, &W::教员职务组合框, u"教员职务组合框", u"教员职务标签", u"职务或岗位", &T::职务或岗位, 20, TeacherPostItems},
        {Grid, K::Text, &W::教员身份证编辑框, u"教员身份证编辑框", u"教员身份证标签", u"身份证号", &T::身份证号, 20},
        {Grid, K::Text, &W::教员手机编辑框, u"教员手机编辑框", u"教员手机标签", u"手机号码", &T::手机号码, 20},
        {Grid, K::Text, &W::教员家庭住址编辑框, u"教员家庭住址编辑框", u"教员家庭住址标签", u"家庭住址", &T::家庭住址, 50},
        {Grid, K::Text, &W::教员住宅电话编辑框, u"教员住宅电话编辑框", u"教员住宅电话标签", u"住宅电话", &T::住宅电话, 20},
        {Grid, K::Text, &W::教员籍贯编辑框, u"教员籍贯编辑框", u"教员籍贯标签", u"籍    贯", &T::籍贯, 50},
        {Grid, K::Text, &W::教员户籍编辑框, u"教员户籍编辑框", u"教员户籍标签", u"户籍所在地", &T::户籍所在地, 50},
        {TextPage, K::LongText, &W::简历编辑框, u"简历编辑框", nullptr, u"个人简历", &T::个人简历},
        {TextPage, K::LongText, &W::其它资料编辑框, u"其它资料编辑框", nullptr, u"其它资料", &T::其他资料},
    };
    // clang-format on
    return boxes;
}

bool InGrid(const TeacherBox &row)
{
    return row.place == Grid;
}

} // namespace

// Captions come from the same table as the window's labels, so a field is named the way this
// window's label names it.
const char16_t *TeacherFieldCaption(QString TeacherRecord::*value)
{
    return CaptionOf(TeacherBoxes(), value);
}

QString TeacherCardCaption(QString TeacherRecord::*value)
{
    return CardCaptionOf(TeacherBoxes(), value);
}

// The items are split on single spaces, so no item can contain a space.
QStringList TeacherEducationItems()
{
    return QStringLiteral("小学 初中 高中 中专 大专 大学 大本 研究生 硕士 博士 博士后").split(u' ');
}

QStringList TeacherPoliticalItems()
{
    return QStringLiteral("群众 共产党员 共青团员 其它党派团体").split(u' ');
}

QStringList TeacherTitleItems()
{
    return QStringLiteral("讲师 副教授 教授 其它").split(u' ');
}

QStringList TeacherPostItems()
{
    return QStringLiteral("语文老师 数学老师 英语老师 自然老师 音乐老师 美术老师 体育老师 代数老师 几何老师 物理老师 "
                          "化学老师 计算机老师 生物老师 地理老师 政治老师 校长 副校长 主任 副主任 班主任 办公室职员 "
                          "后勤职员 临时职员")
        .split(u' ');
}

// Without the right, only a message shows. The unique_ptr frees the window on every return,
// including when OnTeacherEditCreated refuses (no teacher to modify, or no free number to add).
void OpenTeacherEditWindow(EditMode mode)
{
    if (!HasRight(Right::TeacherRecords)) {
        ShowMessage(NoRightMessage());
        return;
    }
    auto window = std::make_unique<TeacherEditWindow>(MainFrameWidget(), mode);
    if (!window->OnTeacherEditCreated())
        return;
    ExecModal(window.get());
}

// BuildNavigation must come after BuildUnits, because the focus chain is taken from the boxes and
// buttons made there.
TeacherEditWindow::TeacherEditWindow(QWidget *parent, EditMode mode) : QDialog(parent), m_mode(mode)
{
    KeepEnterFromButtons(this);
    setObjectName(QStringLiteral("TeacherEditWindow"));
    setWindowFlag(Qt::Window);
    m_whereabouts.Watch(this);
    BuildUnits();
    BuildNavigation();
    resize(800, 600);
}

TeacherEditWindow::~TeacherEditWindow()
{
    // Closing after a save: the main window leaves a teacher page, so that
    // it never shows the old rows.
    MainFrame *main = TheMainFrame();
    // Nothing is reset unless a save in this window succeeded.
    if (!main || !m_dataChanged)
        return;
    const int page = main->CurrentPage();
    if (page == MainPage::TeacherView || page == MainPage::TeacherRoster)
        main->ResetToHomePage();
}

void TeacherEditWindow::BuildUnits()
{
    QVBoxLayout *body = nullptr;
    QVBoxLayout *outer =
        MakeEditWindowFrame(this, QStringLiteral("外形框2"), &外形框2, &窗口标题标签, &底座2, &body, 7);

    // The photo starts at the right edge of the right column (no spacing:
    // the widths follow the main window's).
    auto *fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(0);
    // The grid's boxes are made before the cells are gathered, because each cell takes its box
    // through BoxIn.
    BuildFieldBoxes(false);
    QList<FieldCell> cells;
    for (const TeacherBox &row : TeacherBoxes()) {
        if (InGrid(row))
            cells.append({row.labelName, row.caption, BoxIn(*this, row)});
    }
    // MakeFieldGrid fills m_fieldLabels and m_fieldUnits, whose widths OnTeacherEditMoved sets.
    QGridLayout *fields = MakeFieldGrid(底座2, cells, &m_fieldLabels, &m_fieldUnits);
    fields->setVerticalSpacing(3);
    fieldRow->addLayout(fields);
    auto *photoColumn = new QVBoxLayout;
    教员照片 = MakePhotoBox(底座2, QStringLiteral("教员照片"));
    教员照片->setFixedHeight(188);
    photoColumn->addWidget(教员照片);
    photoColumn->addLayout(MakePhotoButtons(底座2, &选择照片钮, &删除照片钮));
    photoColumn->addStretch();
    fieldRow->addLayout(photoColumn);
    fieldRow->addStretch();
    body->addLayout(fieldRow);

    // Row 211: the page captions, then the two text pages and the name list.
    auto *pageRow = new QHBoxLayout;
    pageRow->addWidget(MakePlainLabel(底座2, QStringLiteral("请选择录入标签"), QStringLiteral("请选择录入")));
    个人简历钮 = MakeButton(底座2, QStringLiteral("个人简历钮"), QStringLiteral("● 个人简历"));
    其它资料钮 = MakeButton(底座2, QStringLiteral("其它资料钮"), QStringLiteral("其它资料"));
    清除内容钮 = MakeButton(底座2, QStringLiteral("清除内容钮"), QStringLiteral("清除内容"));
    for (QPushButton *b : {个人简历钮, 其它资料钮, 清除内容钮}) {
        b->setFlat(true);
        pageRow->addWidget(b);
    }
    pageRow->addStretch();
    // Made here, but placed in the list column further down.
    操作提示标签 = MakePlainLabel(底座2, QStringLiteral("操作提示标签"));
    body->addLayout(pageRow);

    auto *bottom = new QHBoxLayout;
    简历底座 = new QWidget(底座2);
    简历底座->setObjectName(QStringLiteral("简历底座"));
    auto *textLayout = new QVBoxLayout(简历底座);
    textLayout->setContentsMargins(0, 0, 0, 0);
    auto *textHeader = new QHBoxLayout;
    简历标题标签 = MakePlainLabel(简历底座, QStringLiteral("简历标题标签"), ResumeHeading);
    输入提示标签 = MakePlainLabel(简历底座, QStringLiteral("输入提示标签"), QStringLiteral("(最多录入19行内容)"));
    textHeader->addWidget(简历标题标签);
    textHeader->addWidget(输入提示标签);
    textHeader->addStretch();
    textLayout->addLayout(textHeader);
    // The text page boxes are made only now, because their parent 简历底座 has just been built.
    BuildFieldBoxes(true);
    for (QPlainTextEdit *box : {简历编辑框, 其它资料编辑框}) {
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        textLayout->addWidget(box, 1);
    }
    // The resume page shows first, matching the heading set on 简历标题标签 just above.
    其它资料编辑框->hide();
    bottom->addWidget(简历底座, 54);
    bottom->addSpacing(20);
    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(操作提示标签);
    // The list is keyed by 编号; CurrentKey and SelectKey work with that number.
    m_names = new RecordListModel(NameColumns(), QStringLiteral("编号"), this);
    教员姓名列表框 = new ListView(底座2, QStringLiteral("教员姓名列表框"), m_names, ListHeader::Hidden);
    listColumn->addWidget(教员姓名列表框, 1);
    bottom->addLayout(listColumn, 46);
    body->addLayout(bottom, 1);
    outer->addWidget(底座2, 1);

    QHBoxLayout *buttonRow = nullptr;
    外形框1 = MakeButtonBand(this, QStringLiteral("外形框1"), &buttonRow);
    buttonRow->setContentsMargins(6, 3, 50, 3);
    教员统计标签 = MakePlainLabel(外形框1, QStringLiteral("教员统计标签"));
    保存数据钮 = MakeButton(外形框1, QStringLiteral("保存数据钮"), AddCaption);
    退出钮 = MakeButton(外形框1, QStringLiteral("退出钮"), QStringLiteral("退 出"));
    buttonRow->addWidget(教员统计标签, 1);
    buttonRow->addWidget(保存数据钮);
    buttonRow->addSpacing(40);
    buttonRow->addWidget(退出钮);
    outer->addWidget(外形框1);

    状态条1 = MakeEditStatusBar(this, m_statusParts);
    outer->addWidget(状态条1);

    connect(教员姓名列表框, &ListView::CurrentChanged, this, [this] { OnTeacherEditNameListSelected(); });
    connect(保存数据钮, &QPushButton::clicked, this, [this] { OnTeacherEditSaveClicked(); });
    connect(退出钮, &QPushButton::clicked, this, [this] { OnTeacherEditExitClicked(); });
    connect(选择照片钮, &QPushButton::clicked, this, [this] { OnTeacherEditChoosePhotoClicked(); });
    connect(删除照片钮, &QPushButton::clicked, this, [this] { OnTeacherEditDeletePhotoClicked(); });
    // The two page buttons act on press rather than on click.
    connect(个人简历钮, &QPushButton::pressed, this, [this] { OnTeacherEditResumeTabClicked(); });
    connect(其它资料钮, &QPushButton::pressed, this, [this] { OnTeacherEditOtherInfoTabClicked(); });
    connect(清除内容钮, &QPushButton::clicked, this, [this] { OnTeacherEditClearTextClicked(); });
    // The resume is filtered and cut to its line limit; the other page is only filtered.
    connect(简历编辑框, &QPlainTextEdit::textChanged, this, [this] { OnTeacherEditResumeChanged(); });
    connect(其它资料编辑框, &QPlainTextEdit::textChanged, this, [this] { KeepGbkOnly(其它资料编辑框); });
}

void TeacherEditWindow::BuildFieldBoxes(bool longTexts)
{
    // The grid's boxes go on the body, the text pages below it; each is made
    // where it stands in the window, so that the focus chain keeps its order.
    for (const TeacherBox &row : TeacherBoxes()) {
        // false picks the grid rows and true the text page rows; each box goes on the widget that
        // holds it.
        if (InGrid(row) != longTexts)
            MakeFieldBox(*this, row, longTexts ? 简历底座 : 底座2);
    }
}

void TeacherEditWindow::BuildNavigation()
{
    // Enter or Tab moves along the grid's boxes (a text reached so has it
    // selected); the last box leads to the text page that shows (see
    // eventFilter), the buttons and the name list back to the name box.
    QList<QWidget *> chain = FocusChainOf(*this, TeacherBoxes());
    // Taken before the buttons are appended, so it is the last field box; it is passed to
    // SetFocusHops separately.
    const QWidget *lastBox = chain.last();
    chain << 保存数据钮 << 退出钮 << 教员姓名列表框;
    SetFocusHops(*this, TeacherBoxes(), chain, {lastBox}, true, &m_navigation, this);
}

QPlainTextEdit *TeacherEditWindow::ShownTextPage() const
{
    return ResumeShown() ? 简历编辑框 : 其它资料编辑框;
}

bool TeacherEditWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on widgets in the hop table are handled; everything else goes to the
    // dialog's own filter.
    if (event->type() != QEvent::KeyPress || !m_navigation.contains(watched))
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab)
        return QDialog::eventFilter(watched, event);
    FocusHop hop = m_navigation.value(watched);
    // A hop without a target goes to whichever text page shows when the key is pressed, so
    // switching pages changes where it leads.
    if (!hop.next)
        hop = {ShownTextPage(), false};
    TakeFocusHop(hop);
    // The key is consumed, so the watched widget never sees it and its own Tab or Enter handling
    // does not run as well.
    return true;
}

void TeacherEditWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // OnTeacherEditDeactivated: the name box has the focus when the window
    // is active again.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && 教员姓名编辑框)
        教员姓名编辑框->setFocus(Qt::OtherFocusReason);
}

// Resizing and moving both realign the main window and reset the widths.
void TeacherEditWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    OnTeacherEditMoved();
}

void TeacherEditWindow::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    OnTeacherEditMoved();
}

void TeacherEditWindow::OnTeacherEditMoved()
{
    // The main window goes where this window goes (its size unchanged), so
    // that it stays hidden behind it; frames are compared, and the main
    // window's frame stays on the screen. A maximised main window stays, and
    // so does the main window behind a maximised one (a maximised frame has
    // no borders, so its place is not the main window's).
    QWidget *main = MainFrameWidget();
    // Skipped while this window is hidden, when either window is maximised, or when the two
    // already stand at the same place.
    if (main && isVisible() && !main->isMaximized() && !isMaximized() && main->pos() != pos()) {
        main->move(pos());
        MoveFrameInside(main, AvailableArea(main));
    }
    // Widths follow the main window's width W; the layouts place the units.
    const int w = main ? main->width() : width();
    // With W = 1000: labels 100, field units 300 (int(1000 / 3.333)) and photo 175 (int(1000 /
    // 5.71)) wide.
    SetFieldAndPhotoWidths(m_fieldLabels, w / 10, m_fieldUnits, int(w / 3.333), 教员照片, int(w / 5.71), 选择照片钮,
                           删除照片钮);
    // The photo is shown again in its box once the box's width is set.
    ShowPictureIn(教员照片, m_photo);
}

QString TeacherEditWindow::StatusText(int part) const
{
    return StatusPartText(m_statusParts, part);
}

bool TeacherEditWindow::OnTeacherEditCreated()
{
    AppState &state = State();
    MainFrame *main = TheMainFrame();
    // The frame is copied from the main window, and the main window's status text 1 goes into part
    // 0.
    if (main) {
        CopyFrameOf(this, main->FrameWidget());
        m_statusParts[0]->setText(main->StatusText(1));
    }
    m_dataChanged = false;
    LoadTeacherEditNameList();
    if (m_mode == EditMode::Modify) {
        教员姓名列表框->setEnabled(true);
        // In Modify mode, having no teacher on duty stops the window from opening.
        if (m_names->rowCount() == 0) {
            ShowMessage(QStringLiteral("目前本校没有在职教员数据！请先添加教员数据！"));
            return false;
        }
        // The teacher on duty that the page in front shows, by 编号; none
        // when that page shows a former teacher.
        std::optional<qint64> wanted;
        // When a teacher page is in front, wanted is set in either case; otherwise it stays empty
        // and the first row is taken.
        const int page = main ? main->CurrentPage() : MainPage::Home;
        const bool onDuty = state.ListMode == OnDutyMode;
        if (page == MainPage::TeacherView) {
            const std::optional<qint64> chosen =
                TheTeacherViewPage() ? TheTeacherViewPage()->CurrentNumber() : std::nullopt;
            wanted = onDuty && chosen ? *chosen : -1;
        } else if (page == MainPage::TeacherRoster) {
            const std::optional<qint64> chosen =
                TheTeacherRosterPage() ? TheTeacherRosterPage()->CurrentNumber() : std::nullopt;
            wanted = onDuty && chosen ? *chosen : -1;
        }
        if (wanted)
            SelectTeacher(*wanted);
        else
            教员姓名列表框->SelectFirstRow();
        // Loads nothing when no row is current.
        LoadTeacherEditRecord();
        // Only Modify mode follows teachers stored elsewhere.
        RefreshOnChange(this, {DataKind::Teachers}, [this](const DataChanges &) { OnStoredTeachersChanged(); });
        m_statusParts[1]->setText(QStringLiteral("    当前状态：修改教员资料"));
        m_statusParts[2]->setText(QStringLiteral("  提示：请先选择要修改资料的教员姓名，修改完成后按[保存修改]。"));
        setWindowTitle(QStringLiteral("修改教员资料"));
        保存数据钮->setText(ModifyCaption);
        操作提示标签->setText(QStringLiteral("请选择要修改资料的教员姓名"));
        教员姓名编辑框->setFocus();
        教员姓名编辑框->selectAll();
        return true;
    }
    ClearForNextTeacher();
    m_statusParts[1]->setText(QStringLiteral("    当前状态：添加教员资料"));
    m_statusParts[2]->setText(QStringLiteral("  提示：请输入资料后按[保存数据]按钮。"));
    setWindowTitle(QStringLiteral("添加教员资料"));
    窗口标题标签->setText(QStringLiteral("添加") + SchoolName() + QStringLiteral("的教员资料"));
    保存数据钮->setText(AddCaption);
    教员姓名列表框->setEnabled(false);
    操作提示标签->setText(QStringLiteral("教员姓名列表"));
    // Add mode needs a free 编号; without one the window does not open.
    const std::optional<qint64> next = NextFreeTeacherNumber();
    if (!next) {
        ShowMessage(QStringLiteral("  错误：找不到系统数据序列号！  "), QStringLiteral("错误"), MessageIcon::Stop);
        return false;
    }
    // Advanced after each successful add, so the free number is read from the store only once per
    // window.
    m_nextNumber = *next;
    教员姓名编辑框->setFocus();
    return true;
}

void TeacherEditWindow::LoadTeacherEditNameList()
{
    // The wait cursor is restored at the end, since no path returns early.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ListRows rows = ReadTeacherNames(TeacherTable::OnDuty);
    if (rows.ok)
        教员姓名列表框->Follow(std::move(rows)); // the first read fills it, later ones follow by 编号
    else
        ShowMessage(QStringLiteral("载入教员姓名数据失败！"));
    m_statusParts[1]->setText(QStringLiteral("    当前状态：录入修改教员资料"));
    // The counts are taken from the list model, so they follow this read.
    RefreshStatistics(QStringLiteral("目前本校在职教员有"));
    QApplication::restoreOverrideCursor();
}

void TeacherEditWindow::RefreshStatistics(const QString &prefix)
{
    // Example: 12 rows with 7 male and 5 female teachers give the prefix followed by
    // "12人，其中男7人，女5人。".
    const GenderCounts counts = CountGenders(*m_names);
    教员统计标签->setText(
        prefix
        + QStringLiteral("%1人，其中男%2人，女%3人。").arg(m_names->rowCount()).arg(counts.male).arg(counts.female));
}

void TeacherEditWindow::LoadTeacherEditRecord()
{
    const std::optional<qint64> number = 教员姓名列表框->CurrentKey();
    if (!number)
        return;
    bool ok = false;
    const std::optional<TeacherRecord> found = LoadTeacher(TeacherTable::OnDuty, *number, &ok);
    // A failed read leaves the boxes as they were.
    if (!ok) {
        ShowMessage(QStringLiteral("载入教员数据失败！"));
        // The boxes still hold the teacher bound: the list shows that teacher.
        SelectTeacher(m_bound.Number().value_or(0));
        return;
    }
    // A teacher who is no longer found leaves the boxes as they are.
    if (!found)
        return;
    m_whereabouts.Forget();
    TakeUpTeacher({TeacherTable::OnDuty, *found});
}

void TeacherEditWindow::ShowRecord(const TeacherRecord &t)
{
    // A stored empty photo is compared as the placeholder, since SetPhoto stores the placeholder
    // in its place; an unchanged photo is not set again.
    if (m_photo != (t.照片.isEmpty() ? NoPhotoPicture() : t.照片))
        SetPhoto(t.照片);
    // A stored resume is shown whole, whatever its line count.
    const QScopedValueRollback guard(m_cuttingText, true);
    // While the flag is set, the text pages' textChanged handlers skip both the GBK filter and the
    // line cut.
    ShowBoxes(*this, TeacherBoxes(), t);
}

SqlValues TeacherEditWindow::ShownValues() const
{
    // The boxes as column values; m_bound uses them as the record shown and to find out what was
    // typed.
    return TeacherDetailFields().Values(RecordFromFields());
}

bool TeacherEditWindow::HasTypedChanges() const
{
    return m_bound.HasTypedChanges(ShownValues());
}

void TeacherEditWindow::TakeUpTeacher(const FoundTeacher &found)
{
    // The boxes are filled first, so the values m_bound keeps are read back from the boxes rather
    // than taken from the record.
    ShowRecord(found.record);
    m_bound.TakeUp(found.record.编号, found, ShownValues());
    ShowBoundHeading();
}

void TeacherEditWindow::MergeFoundTeacher(const FoundTeacher &found)
{
    // before is taken while the boxes still hold what was typed; KeepTyped builds the record to
    // show from it and from the stored record.
    const SqlValues before = ShownValues();
    ShowRecord(m_bound.KeepTyped(before, RecordFromFields(), found.record));
    m_bound.Follow(before, found, ShownValues());
    ShowBoundHeading();
}

void TeacherEditWindow::ShowBoundHeading()
{
    // A window that is not bound keeps its heading.
    if (m_bound.IsBound())
        窗口标题标签->setText(m_bound.Heading(SchoolName()));
}

void TeacherEditWindow::OnStoredTeachersChanged()
{
    bool ok = true;
    // The bound teacher is looked up in whichever table holds him, and whether anything is typed
    // is read; both happen before the list is refreshed.
    const std::optional<FoundTeacher> found = m_bound.IsBound() ? FindTeacher(*m_bound.Number(), &ok) : std::nullopt;
    const bool typed = HasTypedChanges();
    if (ListRows names = ReadTeacherNames(TeacherTable::OnDuty); names.ok) {
        教员姓名列表框->Follow(std::move(names));
        RefreshStatistics(QStringLiteral("目前本校共有教员"));
    }
    if (!ok) {
        // A failed read changes nothing of what the window holds.
        SelectTeacher(m_bound.Number().value_or(0));
        return;
    }
    // onDuty means the bound teacher is still found among the teachers on duty.
    const bool onDuty = found && found->table == TeacherTable::OnDuty;
    // A teacher who left in another window gives way when nothing is typed
    // for him; one found where the window already knew him to be (its own
    // save to his former record) stays.
    if (found && (onDuty || typed || m_bound.Where() == found->table)) {
        SelectTeacher(m_bound.Number().value_or(0)); // none when the teacher is no longer on duty
        MergeFoundTeacher(*found);
        if (onDuty || !typed)
            m_whereabouts.Forget();
        else
            m_whereabouts.Tell(m_bound.LeftElsewhereText(found->table));
        return;
    }
    if (!found && typed) {
        // Deleted: the typed text stays for the user to copy or drop.
        SelectTeacher(0);
        m_bound.MarkDeleted();
        ShowBoundHeading();
        m_whereabouts.Tell(m_bound.DeletedElsewhereText());
        return;
    }
    // Nothing typed is at stake: the first teacher on duty.
    教员姓名列表框->SelectFirstRow();
    LoadTeacherEditRecord();
}

// Used after each add: every box is cleared for the next record and the placeholder photo is
// shown.
void TeacherEditWindow::ClearForNextTeacher()
{
    for (const TeacherBox &row : TeacherBoxes())
        ClearValue(*this, row, BoxClearing::NextRecord);
    SetPhoto(NoPhotoPicture());
}

// Run just before a save reads the boxes.
void TeacherEditWindow::FillBlankTeacherEditFields()
{
    for (const TeacherBox &row : TeacherBoxes())
        FillBlank(*this, row);
}

TeacherRecord TeacherEditWindow::RecordFromFields() const
{
    TeacherRecord t;
    ReadBoxes(*this, TeacherBoxes(), &t);
    // The photo has no box, so it is taken from m_photo.
    t.照片 = m_photo;
    return t;
}

bool TeacherEditWindow::FieldsStorable()
{
    const auto [box, problem] = FirstUnstorableBox(*this, TeacherBoxes());
    // The first box that cannot be stored gets a message and the focus, and the save stops.
    if (!box)
        return true;
    ShowMessage(problem, QStringLiteral("提示"));
    box->setFocus();
    return false;
}

void TeacherEditWindow::OnTeacherEditSaveClicked()
{
    // A caption that matches neither saves nothing.
    if (保存数据钮->text() == AddCaption)
        SaveNewTeacher();
    else if (保存数据钮->text() == ModifyCaption)
        SaveChangedTeacher();
}

void TeacherEditWindow::SaveNewTeacher()
{
    if (教员姓名编辑框->text().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("请输入教员姓名！"), QStringLiteral("错误"), MessageIcon::Stop);
        教员姓名编辑框->setFocus();
        return;
    }
    // Checked after the name, so an empty name gets its own message.
    if (!FieldsStorable())
        return;
    FillBlankTeacherEditFields();
    TeacherRecord teacher = RecordFromFields();
    // The number comes from the window, not from the boxes.
    teacher.编号 = m_nextNumber;
    if (!AddNewTeacher(teacher)) {
        ShowMessage(QStringLiteral("保存数据失败！"));
        return;
    }
    // Advanced only after a successful add, so a failed add tries the same number again.
    m_nextNumber += 1;
    if (ListRows names = ReadTeacherNames(TeacherTable::OnDuty); names.ok)
        教员姓名列表框->Follow(std::move(names));
    SelectTeacher(teacher.编号);
    RefreshStatistics(QStringLiteral("目前本校共有教员"));
    ClearForNextTeacher();
    教员姓名编辑框->setFocus();
    // Lets the destructor send a teacher page in front back to the home page.
    m_dataChanged = true;
}

void TeacherEditWindow::SaveChangedTeacher()
{
    if (教员姓名编辑框->text().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("请输入要修改资料的教员姓名！"), QString(), MessageIcon::Information);
        教员姓名编辑框->setFocus();
        return;
    }
    if (!m_bound.IsBound()) {
        ShowMessage(QStringLiteral("  请选择要修改资料的教员姓名！  "), QStringLiteral("提示"));
        return;
    }
    if (!FieldsStorable())
        return;
    // What is typed goes to the teacher it was typed for, wherever that
    // teacher is now; only the boxes the user changed are written (blank
    // ones as "-"), so what was stored meanwhile in the other columns stays.
    const qint64 number = *m_bound.Number();
    FillBlankTeacherEditFields();
    // Each field by the caption of its box, the photo by its column.
    const QStringList captions = QuestionCaptions(*this, TeacherBoxes(), TeacherDetailFields());
    const auto update = [](TeacherTable table, qint64 teacher, const QStringList &columns, const SqlValues &values) {
        return UpdateTeacherColumns(table, teacher, columns, values);
    };
    // NotWritten leaves the boxes as typed; Gone shows the heading and the text m_bound gives for
    // a teacher who is no longer found.
    switch (m_bound.SaveTyped(ShownValues(), captions, FindTeacher, update, this)) {
    case BoundSave::NotWritten: return;
    case BoundSave::Gone:
        ShowBoundHeading();
        ShowMessage(m_bound.GoneText());
        return;
    case BoundSave::Written: break;
    }
    // The list, the counts and the boxes show the stored row from here on.
    LoadTeacherEditNameList();
    SelectTeacher(number);
    bool ok = false;
    // The stored row is taken up when it is found, so later comparisons start from it.
    if (const std::optional<FoundTeacher> saved = FindTeacher(number, &ok))
        TakeUpTeacher(*saved);
    RefreshStatistics(QStringLiteral("目前本校共有教员"));
    教员姓名编辑框->setFocus();
    m_dataChanged = true;
    ShowMessage(QStringLiteral("修改数据已保存！"));
}

void TeacherEditWindow::SelectTeacher(qint64 number)
{
    // The row already current stays where the user scrolled it.
    if (教员姓名列表框->CurrentKey() != number)
        (void)教员姓名列表框->SelectKey(number); // no row: none is current
}

void TeacherEditWindow::OnTeacherEditNameListSelected()
{
    // In Add mode, a selection only marks the teacher just saved.
    if (m_mode == EditMode::Modify)
        LoadTeacherEditRecord();
}

void TeacherEditWindow::OnTeacherEditExitClicked()
{
    close();
}

void TeacherEditWindow::SetPhoto(const QByteArray &bytes)
{
    // An empty photo becomes the placeholder, so in this file m_photo is never empty after a
    // SetPhoto call.
    m_photo = bytes.isEmpty() ? NoPhotoPicture() : bytes;
    ShowPictureIn(教员照片, m_photo);
}

void TeacherEditWindow::OnTeacherEditChoosePhotoClicked()
{
    const QString path = ChoosePhotoFile(this);
    QByteArray bytes;
    // A cancelled choice gives an empty path; a file that cannot be read keeps the current photo.
    if (!path.isEmpty() && ReadPhotoFile(path, &bytes))
        SetPhoto(bytes);
}

void TeacherEditWindow::OnTeacherEditDeletePhotoClicked()
{
    // The placeholder has nothing to delete; otherwise the user must confirm a question that names
    // the teacher.
    if (IsNoPhotoPicture(m_photo))
        return;
    if (ShowMessage(QStringLiteral("您确定要删除") + 教员姓名编辑框->text() + QStringLiteral("的照片吗？"),
                    QStringLiteral("询问"), MessageIcon::Question, MessageButtons::OkCancel)
        == MessageAnswer::Ok)
        SetPhoto(NoPhotoPicture());
}

bool TeacherEditWindow::ResumeShown() const
{
    // The page state is read from the heading label, not from which box is visible.
    return 简历标题标签->text() == ResumeHeading;
}

void TeacherEditWindow::OnTeacherEditResumeTabClicked()
{
    个人简历钮->setText(QStringLiteral("● 个人简历"));
    其它资料钮->setText(QStringLiteral("其他资料"));
    简历标题标签->setText(ResumeHeading);
    输入提示标签->show();
    其它资料编辑框->hide();
    简历编辑框->show();
    简历编辑框->setFocus();
}

void TeacherEditWindow::OnTeacherEditOtherInfoTabClicked()
{
    个人简历钮->setText(QStringLiteral("个人简历"));
    其它资料钮->setText(QStringLiteral("● 其他资料"));
    简历标题标签->setText(OtherHeading);
    输入提示标签->hide();
    简历编辑框->hide();
    其它资料编辑框->show();
    其它资料编辑框->setFocus();
    // The cursor goes to the end of the other information.
    其它资料编辑框->moveCursor(QTextCursor::End);
}

void TeacherEditWindow::OnTeacherEditClearTextClicked()
{
    const bool resume = ResumeShown();
    // If the heading matches neither page, nothing is cleared.
    if (!resume && 简历标题标签->text() != OtherHeading)
        return;
    QPlainTextEdit *box = resume ? 简历编辑框 : 其它资料编辑框;
    ClearBoxAfterAsking(box,
                        resume ? QStringLiteral("您确定要清除个人简历的内容吗？")
                               : QStringLiteral("您确定要清除其他资料的内容吗？"));
}

void TeacherEditWindow::KeepGbkOnly(QPlainTextEdit *box)
{
    if (m_cuttingText)
        return;
    // DropNonGbkFrom changes the text and so raises textChanged again; the flag makes that nested
    // call return at once.
    const QScopedValueRollback guard(m_cuttingText, true);
    DropNonGbkFrom(box);
}

void TeacherEditWindow::OnTeacherEditResumeChanged()
{
    if (m_cuttingText)
        return;
    // The GBK filter runs first under its own guard, then the line cut runs under the flag, so
    // neither change re-enters this handler.
    KeepGbkOnly(简历编辑框);
    const QScopedValueRollback guard(m_cuttingText, true);
    CutBoxToLineLimit(简历编辑框, ResumeLineLimit, QStringLiteral("个人简历最多输入19行内容！"));
}

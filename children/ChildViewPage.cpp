/*
 * Builds and drives the main window page that shows one child's details, parents, photo, ten
 * subject scores and comments beside a name list: a class's children at school, the graduates of a
 * date, the leavers, or the children whose paid-up date is a given day. Two tables of member
 * pointers, ShownDetails and ShownParents, tie each label to its ChildRecord field, so the
 * constructor, ClearChildDetails, ShowChildDetails and ReadChildCardData all walk the same order.
 * ShowNames fills the list and keeps its NameQuery in m_query. ShowChildDetails then loads the
 * chosen child from that query's table, and RefreshFromStore reads the same query again when a
 * change notice arrives. The menu commands run StartClassView, fill the list, choose the first
 * name, show the details and bring the page forward, in that order.
 */
#include "ChildViewPage.h"

#include "ChildEditWindow.h"
#include "ChildPages.h"
#include "ChildRecords.h"
#include "core/AppState.h"
#include "core/ClassSettings.h"
#include "core/DataRefresh.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/Gbk.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "widgets/ClassCombo.h"
#include "widgets/HolderPage.h"
#include "widgets/LeavingNoteWindow.h"
#include "widgets/ListView.h"
#include "widgets/MainWindowWidth.h"
#include "widgets/NameList.h"
#include "widgets/NoPhotoPicture.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// The page tells its views apart by these strings, compared against State().ListMode or against
// the text ChildListMode gives for a query's table.
const QString AtSchool = ChildListMode(ChildTable::AtSchool);
const QString Graduates = ChildListMode(ChildTable::Graduated);
const QString Leavers = ChildListMode(ChildTable::Left);
const QString ParentCaption = QStringLiteral("家长姓名");
const QString ViewHint = QStringLiteral("    提示： 右击姓名列表可弹出操作菜单，双击照片查看可放大的照片。");

// A stored score of 0 shows as an empty cell, so an unscored subject and a score of zero look the
// same; for example, 0 gives "" and 87 gives "87".
QString ScoreText(int score)
{
    return score == 0 ? QString() : QString::number(score);
}

// Looks up a label by object name among the main window's children; null when there is no main
// window or no such label, so every caller checks before use.
QLabel *Holder(const char16_t *name)
{
    QWidget *main = MainFrameWidget();
    return main ? main->findChild<QLabel *>(QString::fromUtf16(name)) : nullptr;
}

// The details of the page in grid order, which is also the card's: caption
// label, value label and the detail shown there (none: the child's number);
// the captions are the child window's. Address and telephone are shown only
// to the administrator right.
struct ShownDetail
{
    const char16_t *captionName;
    // A pointer to the page's label member, so one table serves every page method without naming
    // each label.
    QLabel *ChildViewPage::*value;
    const char16_t *valueName;
    // Null for the child's number, which is a qint64 rather than a QString; ShowChildDetails
    // formats 学号 itself when it meets this.
    QString ChildRecord::*field;
    bool restricted = false;
};

using P = ChildViewPage;
using C = ChildRecord;
// The order is also the card's: ReadChildCardData copies entry i into fields[i], and the
// static_assert below keeps the two counts equal, so a row added here needs a card field too.
const ShownDetail ShownDetails[] = {
    {u"学生学号标签", &P::学生学号, u"学生学号", nullptr},
    {u"学生姓名标签", &P::学生姓名, u"学生姓名", &C::姓名},
    {u"学生性别标签", &P::学生性别, u"学生性别", &C::性别},
    {u"学生民族标签", &P::学生民族, u"学生民族", &C::民族},
    {u"学生出生日期标签", &P::学生出生日期, u"学生出生日期", &C::出生日期},
    {u"学生入学日期标签", &P::学生入学日期, u"学生入学日期", &C::入学日期},
    {u"学生所在班级标签", &P::学生所在班级, u"学生所在班级", &C::所在班级},
    {u"学生班内职务标签", &P::学生班内职务, u"学生班内职务", &C::到期日期},
    {u"学生家庭住址标签", &P::学生家庭住址, u"学生家庭住址", &C::家庭住址, true},
    {u"学生住宅电话标签", &P::学生住宅电话, u"学生住宅电话", &C::联系电话, true},
    {u"学生籍贯标签", &P::学生籍贯, u"学生籍贯", &C::籍贯},
    {u"学生户籍标签", &P::学生户籍, u"学生户籍", &C::户籍所在地},
};
static_assert(std::size(ShownDetails) == std::tuple_size_v<decltype(ChildCardData::fields)>);

// A parent's row: the name, work unit and telephone of the first or the
// second parent, behind the captions the child window gives them.
struct ShownParent
{
    QLabel *ChildViewPage::*caption; // names the relation once a child is shown
    // Name, work unit and telephone, in that order; the constructor puts them in grid columns 1, 3
    // and 5, and ShowChildDetails fills them from fields[0..2].
    QLabel *ChildViewPage::*values[3];
    QString ChildRecord::*relation;
    QString ChildRecord::*fields[3];
};

// Row 0 pairs the 父亲 labels with the 家长A fields and row 1 pairs the 母亲 labels with the 家长B fields;
// the constructor picks object names by the same row index, so both orders must match.
const ShownParent ShownParents[2] = {
    {&P::家长1标签,
     {&P::父亲姓名, &P::父亲单位, &P::父亲电话},
     &C::家长A,
     {&C::家长A姓名, &C::家长A单位, &C::家长A电话}},
    {&P::家长2标签,
     {&P::母亲姓名, &P::母亲单位, &P::母亲电话},
     &C::家长B,
     {&C::家长B姓名, &C::家长B单位, &C::家长B电话}},
};

} // namespace

// Builds the parts top to bottom and connects the signals last, once every label they touch
// exists.
ChildViewPage::ChildViewPage(QWidget *page) : QObject(page), m_page(page)
{
    QVBoxLayout *base = MakeViewPageFrame(page, QStringLiteral("查看页外形框"), QStringLiteral("查看页标题标签"),
                                          &查看页外形框, &查看页标题标签, QStringLiteral("查看页底座"), &查看页底座, 4);

    auto *headRow = new QHBoxLayout;
    班主任标签 = MakePlainLabel(查看页底座, QStringLiteral("班主任标签"), QStringLiteral("本班班主任："));
    班主任 = MakePlainLabel(查看页底座, QStringLiteral("班主任"));
    // The date box never shows; it only holds the day that LoadExpiringChildNames writes into it
    // and reads back as the query date.
    到期日期框 = MakeDateBox(查看页底座, QStringLiteral("到期日期框"), DateBox::Emptiness::Refused);
    到期日期框->hide();
    headRow->addWidget(班主任标签);
    headRow->addWidget(班主任);
    headRow->addStretch();
    base->addLayout(headRow);

    // Details at the left, photo at the right.
    auto *detailRow = new QHBoxLayout;
    QList<DetailCell> cells;
    for (const ShownDetail &detail : ShownDetails)
        cells.append({detail.captionName, ChildFieldCaption(detail.field), &(this->*detail.value), detail.valueName});
    QGridLayout *details = MakeDetailGrid(查看页底座, cells);
    // Caption columns 0 and 2 stretch 1 and value columns 1 and 3 stretch 3, so the values get
    // three quarters of the grid's width.
    for (int column : {0, 2})
        details->setColumnStretch(column, 1);
    for (int column : {1, 3})
        details->setColumnStretch(column, 3);
    auto *parents = new QGridLayout;
    parents->setHorizontalSpacing(4);
    for (int row = 0; row < 2; ++row) {
        const ShownParent &parent = ShownParents[row];
        const QString side = row == 0 ? QStringLiteral("父亲") : QStringLiteral("母亲");
        // The caption starts as the generic ParentCaption; ShowChildDetails replaces it with the
        // relation plus 姓名 when the administrator right allows.
        this->*parent.caption = MakePlainLabel(查看页底座, QStringLiteral("家长%1标签").arg(row + 1), ParentCaption);
        this->*parent.values[0] = MakeValueLabel(查看页底座, side + QStringLiteral("姓名"));
        // The unit and phone captions never change, so the page keeps no pointer to them.
        QLabel *unitCaption = MakePlainLabel(查看页底座, side + QStringLiteral("单位标签"),
                                             QString::fromUtf16(ChildFieldCaption(parent.fields[1])));
        this->*parent.values[1] = MakeValueLabel(查看页底座, side + QStringLiteral("单位"));
        QLabel *phoneCaption = MakePlainLabel(查看页底座, side + QStringLiteral("电话标签"),
                                              QString::fromUtf16(ChildFieldCaption(parent.fields[2])));
        this->*parent.values[2] = MakeValueLabel(查看页底座, side + QStringLiteral("电话"));
        QWidget *units[] = {this->*parent.caption, this->*parent.values[0], unitCaption, this->*parent.values[1],
                            phoneCaption,          this->*parent.values[2]};
        // Columns 0 to 5 take the caption, name, unit caption, unit, phone caption and phone.
        for (int col = 0; col < 6; ++col)
            parents->addWidget(units[col], row, col);
    }
    parents->setColumnStretch(1, 1);
    parents->setColumnStretch(3, 3);
    parents->setColumnStretch(5, 2);
    auto *leftColumn = new QVBoxLayout;
    leftColumn->addLayout(details);
    leftColumn->addLayout(parents);
    leftColumn->addStretch();
    // Kept so that LayoutForWidth can cap the photo's height at the detail column's size hint.
    m_detailColumn = leftColumn;
    detailRow->addLayout(leftColumn, 1);
    学生照片框 = MakePhotoBox(查看页底座, QStringLiteral("学生照片框"));
    detailRow->addWidget(学生照片框, 0, Qt::AlignTop);
    base->addLayout(detailRow);

    // Scores: subject names, mid-term and final scores.
    base->addWidget(MakePlainLabel(查看页底座, QStringLiteral("考试成绩表标签"), QStringLiteral("考试成绩表")));
    auto *scores = new QGridLayout;
    scores->setSpacing(0);
    const char16_t *rowNames[] = {u"科目标签", u"期中标签", u"期末标签"};
    const char16_t *firstCaptions[] = {u"考试科目", u"期中成绩", u"期末成绩"};
    // Points at the three member arrays, so rows[r][c] writes straight into 科目标签, 期中标签 or 期末标签.
    QLabel **rows[] = {科目标签, 期中标签, 期末标签};
    for (int r = 0; r < 3; ++r) {
        // c runs from 0 to 10 inclusive: column 0 holds the row caption and columns 1 to 10 hold
        // one subject each, matching the 11-element arrays.
        for (int c = 0; c <= 10; ++c) {
            QLabel *cell = MakePlainLabel(查看页底座, QString::fromUtf16(rowNames[r]) + QString::number(c),
                                          c == 0 ? QString::fromUtf16(firstCaptions[r]) : QString());
            cell->setFrameShape(QFrame::Box);
            cell->setAlignment(Qt::AlignCenter);
            cell->setMinimumHeight(22);
            // The cells share the width; a long subject name does not widen the page.
            cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            rows[r][c] = cell;
            scores->addWidget(cell, r, c);
            scores->setColumnStretch(c, 1);
        }
    }
    base->addLayout(scores);
    // Shows 第1科 to 第10科 until a class's subjects are read.
    SetGenericSubjectCaptions();

    auto *listHead = new QHBoxLayout;
    评语标签 = MakePlainLabel(查看页底座, QStringLiteral("评语标签"), QStringLiteral("评    语"));
    变动标签 = MakePlainLabel(查看页底座, QStringLiteral("变动标签"));
    变动标签->setCursor(Qt::PointingHandCursor);
    变动标签->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
    变动标签->hide();
    // The label acts as a link through eventFilter, which catches its left-button release.
    变动标签->installEventFilter(this);
    查看班级名组合框 = new QComboBox(查看页底座);
    查看班级名组合框->setObjectName(QStringLiteral("查看班级名组合框"));
    查看班级名组合框->setMinimumWidth(120);
    查看学生统计标签 = MakePlainLabel(查看页底座, QStringLiteral("查看学生统计标签"));
    // Texts from the data do not widen the page.
    for (QLabel *label : {变动标签, 查看学生统计标签})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The caption and the leaving link above the comment box; the class
    // combo at the name list's left edge, the statistics after it.
    auto *commentHead = new QHBoxLayout;
    commentHead->addWidget(评语标签);
    commentHead->addWidget(变动标签, 1);
    auto *listTop = new QHBoxLayout;
    listTop->addWidget(查看班级名组合框);
    listTop->addWidget(查看学生统计标签, 1);
    // The 54:46 split with 20 pixels between matches listRow below, so the combo starts at the
    // name list's left edge.
    listHead->addLayout(commentHead, 54);
    listHead->addSpacing(20);
    listHead->addLayout(listTop, 46);
    base->addLayout(listHead);

    auto *listRow = new QHBoxLayout;
    综合评价编辑框 = new QPlainTextEdit(查看页底座);
    综合评价编辑框->setObjectName(QStringLiteral("综合评价编辑框"));
    综合评价编辑框->setReadOnly(true);
    // The model is keyed by 学号, which is what the list view's CurrentKey and SelectKey return and
    // take.
    m_names = new RecordListModel(NameColumns(), QStringLiteral("学号"), this);
    查看学生列表框 = new ListView(查看页底座, QStringLiteral("查看学生列表框"), m_names, ListHeader::Hidden);
    // The two boxes take the height the details leave; they do not make the
    // page taller than a 600-pixel screen allows.
    for (QWidget *box : std::initializer_list<QWidget *>{综合评价编辑框, 查看学生列表框})
        box->setMinimumHeight(40);
    listRow->addWidget(综合评价编辑框, 54);
    listRow->addSpacing(20);
    listRow->addWidget(查看学生列表框, 46);
    base->addLayout(listRow, 1);

    // The photo follows the main window's width.
    FollowMainWindowWidth(MainPage::ChildView, this, [this](int windowWidth) { LayoutForWidth(windowWidth); });

    connect(查看班级名组合框, &QComboBox::activated, this, [this] { OnMainChildClassSelected(); });
    // A notice of any of these kinds runs RefreshFromStore, which itself decides how much to read
    // again.
    RefreshOnChange(this,
                    {DataKind::Children, DataKind::FormerChildren, DataKind::Renewal, DataKind::Comments,
                     DataKind::Scores, DataKind::Classes, DataKind::HeadTeachers, DataKind::Subjects},
                    [this](const DataChanges &changes) { RefreshFromStore(changes); });
    connect(查看学生列表框, &ListView::CurrentChanged, this, [this] { OnMainChildNameListSelected(); });
    connect(查看学生列表框, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { OnMainChildNameListRightClicked(pos); });
}

// Draws the kept photo again after resizing the box, because the picture is scaled to the box's
// size.
void ChildViewPage::LayoutForWidth(int windowWidth)
{
    SizePhotoBoxForWindow(学生照片框, windowWidth, m_detailColumn->sizeHint().height());
    ShowPictureIn(学生照片框, m_photo);
}

bool ChildViewPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on 变动标签 is consumed; every other event goes on to the base class.
    if (watched == 变动标签 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        OnMainChildLeavingLinkClicked();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Does nothing when there is no main frame.
void ChildViewPage::SetStatusText(int part, const QString &text)
{
    if (MainFrame *main = TheMainFrame())
        main->SetStatusText(part, text);
}

void ChildViewPage::SetGenericSubjectCaptions()
{
    for (int i = 1; i <= 10; ++i)
        科目标签[i]->setText(QStringLiteral("第%1科").arg(i));
}

// Reads the subject names of the class the combo shows. A failed read shows an error and leaves
// the captions as they were. at() is read for indexes 0 to 9, so the list must hold at least ten
// names.
void ChildViewPage::LoadClassSubjectCaptions()
{
    const std::optional<QStringList> names = ReadClassSubjects(查看班级名组合框->currentText());
    if (!names) {
        ShowMessage(QStringLiteral("    读取课程科目失败！   "), QStringLiteral("错误"), MessageIcon::Stop);
        return;
    }
    for (int i = 1; i <= 10; ++i)
        科目标签[i]->setText(names->at(i - 1));
}

ListRows ChildViewPage::ReadNames(const NameQuery &query) const
{
    // An expiring query ignores table and classOrDate and reads by day; any other query reads a
    // table by class name or graduation date.
    return query.expiring ? ReadExpiringChildNames(query.day) : ReadChildNames(query.table, query.classOrDate);
}

void ChildViewPage::ShowNames(const NameQuery &query)
{
    // The query is stored before the read, so ShowNameCounts and later refreshes see the list that
    // is now shown.
    m_query = query;
    m_names->Reset(ReadNames(query));
    ShowNameCounts();
}

// A failed read is reported first. No query, or the expiring view, shows a single space with no
// counts. Otherwise the wording follows the table; for example, 20 boys and 18 girls at school
// give "本班共有38人 其中男20人 女18人".
void ChildViewPage::ShowNameCounts()
{
    if (!m_names->ReadOk()) {
        查看学生统计标签->setText(ListReadFailedText());
        return;
    }
    if (!m_query || m_query->expiring) {
        查看学生统计标签->setText(QStringLiteral(" "));
        return;
    }
    const GenderCounts counts = CountGenders(*m_names);
    const QString text = m_query->table == ChildTable::Graduated ? QStringLiteral("共有%1人毕业 其中男%2人 女%3人")
        : m_query->table == ChildTable::Left ? QStringLiteral("共有%1人离校 其中男%2人 女%3人")
                                             : QStringLiteral("本班共有%1人 其中男%2人 女%3人");
    查看学生统计标签->setText(text.arg(counts.male + counts.female).arg(counts.male).arg(counts.female));
}

void ChildViewPage::LoadChildNameList()
{
    // The wait cursor is pushed here and popped at the end; the two calls must stay paired.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const AppState &state = State();
    // The query comes from the program-wide list mode and the combo's text; from here on the page
    // reads again by m_query, not by those two.
    ShowNames({ChildTableForListMode(state.ListMode), 查看班级名组合框->currentText(), false, QDate()});
    if (state.ListMode == Graduates)
        SetStatusText(2, QStringLiteral("    当前状态：查看毕业学生资料"));
    else if (state.ListMode == Leavers)
        SetStatusText(2, QStringLiteral("    当前状态：查看离校学生资料"));
    else
        SetStatusText(2, QStringLiteral("    当前状态：查看在校学生资料"));
    QApplication::restoreOverrideCursor();
}

// Empties every part the details fill, including the main window's leaving note, the comment
// holder and the photo property, so the zoom window and the card see no old child.
void ChildViewPage::ClearChildDetails()
{
    for (const ShownDetail &detail : ShownDetails)
        (this->*detail.value)->clear();
    for (const ShownParent &parent : ShownParents) {
        for (QLabel *ChildViewPage::*value : parent.values)
            (this->*value)->clear();
    }
    for (QLabel *label : {班主任标签, 班主任, 变动标签})
        label->clear();
    for (int i = 1; i <= 10; ++i) {
        期中标签[i]->clear();
        期末标签[i]->clear();
        科目标签[i]->clear();
    }
    if (MainFrame *main = TheMainFrame())
        main->SetHomeNote({});
    if (QLabel *holder = Holder(u"评语与简历"))
        holder->clear();
    综合评价编辑框->clear();
    // The parent captions go back to ParentCaption rather than to empty, so the rows keep a
    // caption.
    家长1标签->setText(ParentCaption);
    家长2标签->setText(ParentCaption);
    m_photo.clear();
    学生照片框->clear();
    学生照片框->setProperty("photoBytes", m_photo);
}

std::optional<qint64> ChildViewPage::CurrentNumber() const
{
    // The list view's key for the chosen row; none when no row is chosen.
    return 查看学生列表框->CurrentKey();
}

QString ChildViewPage::CurrentName() const
{
    return 查看学生列表框->CurrentText(NameColumn::姓名);
}

int ChildViewPage::NameCount() const
{
    return m_names->rowCount();
}

void ChildViewPage::SelectFirstName()
{
    查看学生列表框->SelectFirstRow();
}

bool ChildViewPage::SelectChild(qint64 number)
{
    return 查看学生列表框->SelectKey(number);
}

void ChildViewPage::ClearNameList()
{
    // Without a query, RefreshFromStore returns early and ShownTable falls back to AtSchool.
    m_query.reset();
    m_names->Reset({});
}

void ChildViewPage::SetTitleForEmptyList()
{
    const QString school = State().SchoolName;
    // The query's table decides the wording when there is one; before the first fill, the
    // program-wide list mode does.
    const QString mode = m_query ? ChildListMode(m_query->table) : State().ListMode;
    if (mode == Graduates)
        查看页标题标签->setText(QStringLiteral("没有") + 查看班级名组合框->currentText()
                                + QStringLiteral("毕业的学生资料"));
    else if (mode == Leavers)
        查看页标题标签->setText(QStringLiteral("本校目前没有因转学、退学等原因离校的学生资料"));
    else
        查看页标题标签->setText(school + 查看班级名组合框->currentText() + QStringLiteral("目前没有学生资料"));
}

// An empty list clears the details and sets the empty-list title. No chosen row, no query, or a
// child that fails to load leaves the page as it was.
void ChildViewPage::ShowChildDetails()
{
    if (m_names->rowCount() == 0) {
        ClearChildDetails();
        变动标签->hide();
        变动标签->clear();
        SetTitleForEmptyList();
        return;
    }
    const std::optional<qint64> number = CurrentNumber();
    if (!number || !m_query)
        return;
    const QString mode = ChildListMode(m_query->table);
    const std::optional<ChildRecord> found = LoadChild(m_query->table, *number);
    if (!found)
        return;
    const QString name = CurrentName();
    const ChildRecord &c = *found;
    // Address, telephone and parents only for the administrator right;
    // emptied otherwise, so another child's never stay on the page.
    const bool private4 = HasRight(Right::Administrator);
    for (const ShownDetail &detail : ShownDetails) {
        // A null field means the child's number, formatted from 学号.
        const QString value = detail.field ? c.*detail.field : QString::number(c.学号);
        (this->*detail.value)->setText(!detail.restricted || private4 ? value : QString());
    }
    for (const ShownParent &parent : ShownParents) {
        (this->*parent.caption)->setText(private4 ? c.*parent.relation + QStringLiteral("姓名") : ParentCaption);
        for (int i = 0; i < 3; ++i)
            (this->*parent.values[i])->setText(private4 ? c.*parent.fields[i] : QString());
    }
    // Kept so that LayoutForWidth can draw it again at a new size and PhotoBytes can hand it to
    // the zoom and the card.
    m_photo = c.照片;
    ShowPhoto();
    if (QLabel *holder = Holder(u"评语与简历"))
        holder->setText(c.本学期评语);
    综合评价编辑框->setPlainText(ShownLineBreaks(QStringLiteral("\r\n本学期评语：\r\n\r\n") + c.本学期评语
                                                 + QStringLiteral("\r\n\r\n综合评价：\r\n\r\n") + c.综合评语));
    // The record's score arrays count from 0 and the labels from 1, so subject i reads index i -
    // 1.
    for (int i = 1; i <= 10; ++i) {
        期中标签[i]->setText(ScoreText(c.期中[i - 1]));
        期末标签[i]->setText(ScoreText(c.期末[i - 1]));
    }
    MainFrame *main = TheMainFrame();
    const QString school = State().SchoolName;
    // Graduates and leavers have no head teacher shown; the label carries a heading instead.
    if (mode == Graduates || mode == Leavers) {
        班主任标签->setText(QStringLiteral("个人详细资料"));
        班主任->clear();
    } else {
        班主任标签->setText(QStringLiteral("本班班主任："));
        // An unknown class gives an empty string from the hash, so the head teacher label is then
        // blank.
        班主任->setText(m_headTeachers.value(c.所在班级));
    }
    // Only leavers show the link and write the main window's note with the leaving date and
    // reason; every other mode hides and empties the link.
    if (mode == Leavers) {
        变动标签->setText(c.姓名 + QStringLiteral("同学已离开本校(点击查看详细)"));
        变动标签->show();
        if (main)
            main->SetHomeNote(QStringLiteral("    ") + c.姓名 + QStringLiteral("同学已于") + c.离校时间
                              + QStringLiteral("离开本校\r\n\r\n    离开本校的原因是：") + c.离校原因);
        查看页标题标签->setText(school + c.所在班级 + name + QStringLiteral("同学的资料(已离校)"));
    } else {
        变动标签->hide();
        变动标签->clear();
        if (mode == Graduates)
            查看页标题标签->setText(school + GraduationYearPart(查看班级名组合框->currentText())
                                    + QStringLiteral("毕业生") + name + QStringLiteral("同学的资料"));
        else
            查看页标题标签->setText(school + c.所在班级 + name + QStringLiteral("同学的资料"));
    }
}

// Fills the class combo. A failed read is reported; an empty school gets the message and the
// school settings. Otherwise the head teachers are mapped by combo index, and a missing index
// gives an empty name.
bool ChildViewPage::LoadClasses(const QString &noClassMessage)
{
    const LoadedClasses loaded = LoadClassCombo(查看班级名组合框);
    if (loaded.Failed()) {
        ShowClassReadFailed();
        return false;
    }
    if (!loaded.Any()) {
        ShowMessage(noClassMessage, QStringLiteral("提示"));
        OpenSchoolSettingsCommand();
        return false;
    }
    m_headTeachers.clear();
    for (int i = 0; i < 查看班级名组合框->count(); ++i)
        m_headTeachers.insert(查看班级名组合框->itemText(i), loaded.headTeachers.value(i));
    return true;
}

void ChildViewPage::OnClassesChanged()
{
    QVector<ClassRow> rows;
    // A failed read leaves the map and the label as they were.
    if (!ReadClassRows(rows))
        return;
    m_headTeachers.clear();
    for (const ClassRow &row : rows)
        m_headTeachers.insert(row.name, row.headTeacher);
    // Only the at-school view shows a head teacher, and only once a child is shown.
    if (State().ListMode == AtSchool && !学生所在班级->text().isEmpty())
        班主任->setText(m_headTeachers.value(学生所在班级->text()));
}

void ChildViewPage::RefreshFromStore(const DataChanges &changes)
{
    // Runs first, so the head teacher map is current before ShowChildDetails runs below.
    if (AnyConcerns(changes, DataKind::Classes) || AnyConcerns(changes, DataKind::HeadTeachers))
        OnClassesChanged();
    if (!m_query)
        return; // nothing shown yet: the first fill reads afresh
    // Only an at-school class list follows the combo. Graduate, leaver and expiring lists keep the
    // query they were read with.
    if (!m_query->expiring && m_query->table == ChildTable::AtSchool) {
        if (!ReloadClassComboKeepingShown(查看班级名组合框)) {
            // The class shown is gone: the class the combo shows now.
            m_query->classOrDate = 查看班级名组合框->currentText();
            m_names->Reset(ReadNames(*m_query));
            SelectFirstName();
        }
        // A failed read here leaves the captions quietly, where LoadClassSubjectCaptions would
        // show a message for each notice.
        if (const std::optional<QStringList> names = ReadClassSubjects(m_query->classOrDate)) {
            for (int i = 1; i <= 10; ++i)
                科目标签[i]->setText(names->at(i - 1));
        }
    }
    // The children the notices name are read alone; the expiring list is in
    // the order the children were stored, not by name, and is read whole.
    const DataKind kind = m_query->table == ChildTable::AtSchool ? DataKind::Children : DataKind::FormerChildren;
    // FollowChangedRecords reads just the numbers the notices name, through the callback. When it
    // does not handle the change, or for the expiring list, Follow reads the whole query again and
    // keeps the chosen row.
    if (m_query->expiring
        || !FollowChangedRecords(查看学生列表框, changes, {kind}, [this](const QVector<qint64> &numbers) {
               return ReadChildNames(m_query->table, m_query->classOrDate, numbers);
           }))
        查看学生列表框->Follow(ReadNames(*m_query));
    if (!CurrentNumber())
        SelectFirstName(); // the list had no child to show before
    ShowNameCounts();
    // The details write the main window's leaving note too: only the page
    // shown does; a hidden page is shown afresh when it is brought up.
    if (MainFrameShowsPage({MainPage::ChildView}))
        ShowChildDetails();
}

void ChildViewPage::ShowPhoto()
{
    ShowPictureIn(学生照片框, m_photo);
    // The photo as stored, for the zoom window and the card.
    学生照片框->setProperty("photoBytes", m_photo);
}

// ListMode becomes AtSchool only after the right, the classes and the subject names have all
// succeeded.
bool ChildViewPage::StartClassView(bool showClassCombo)
{
    查看班级名组合框->setVisible(showClassCombo);
    if (!HasRight(Right::ChildrenData)) {
        ShowMessage(NoRightMessage());
        return false;
    }
    if (!LoadClasses(QStringLiteral("目前没有班级数据，请先进行校务设置!")))
        return false;
    LoadClassSubjectCaptions();
    State().ListMode = AtSchool;
    return true;
}

// Puts the hint in status part 3, enables printing and raises this page; without a main frame it
// does nothing.
void ChildViewPage::BringPageToFront()
{
    if (MainFrame *main = TheMainFrame()) {
        main->SetStatusText(3, ViewHint);
        main->EnablePrintAndUncheckSalaryTables();
        main->ShowPage(MainPage::ChildView);
    }
}

// Each step needs the one before: the classes from StartClassView, the list before the first name,
// and a chosen name before the details.
void ChildViewPage::OnMainMenuViewChildren()
{
    if (!StartClassView(true))
        return;
    LoadChildNameList();
    SelectFirstName();
    ShowChildDetails();
    BringPageToFront();
}

void ChildViewPage::OnMainMenuViewExpiringChildren()
{
    // The expiring view hides the class combo, since its list is read by day and not by class.
    if (!StartClassView(false))
        return;
    LoadExpiringChildNames();
    SelectFirstName();
    ShowExpiringChildDetails();
    BringPageToFront();
}

void ChildViewPage::LoadExpiringChildNames()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Today, taken when the command runs, so that the view follows the
    // calendar while the program stays open.
    到期日期框->setValue(QDate::currentDate());
    // The value was set on the line above, so it holds today's date when it is read back.
    ShowNames({ChildTable::AtSchool, QString(), true, *到期日期框->value()});
    SetStatusText(2, QStringLiteral("    当前状态：查看在校学生资料"));
    QApplication::restoreOverrideCursor();
}

void ChildViewPage::ShowExpiringChildDetails()
{
    ShowChildDetails();
}

void ChildViewPage::OnMainChildClassSelected()
{
    // Only the at-school view has a class's subject names; graduate and leaver lists use the
    // generic captions.
    if (State().ListMode == AtSchool)
        LoadClassSubjectCaptions();
    else
        SetGenericSubjectCaptions();
    查看学生列表框->setFocus();
    LoadChildNameList();
    SelectFirstName();
    ShowChildDetails();
}

void ChildViewPage::OnMainChildNameListSelected()
{
    ShowChildDetails();
}

void ChildViewPage::OnMainChildNameListRightClicked(const QPoint &pos)
{
    const QPoint global = 查看学生列表框->viewport()->mapToGlobal(pos);
    // The menu follows the query's table, so it matches the list shown even if the program-wide
    // mode has changed; no menu opens when neither kind matches.
    const QString mode = m_query ? ChildListMode(m_query->table) : State().ListMode;
    if (mode == AtSchool)
        PopupClassAffairsMenu(global);
    else if (mode == Graduates || mode == Leavers)
        PopupGraduateLeaverMenu(global);
}

void ChildViewPage::OnMainChildLeavingLinkClicked()
{
    ShowLeavingNote();
}

bool ChildViewPage::ShowChildOfClass(const QString &className, qint64 number)
{
    if (!LoadClasses(QStringLiteral("目前没有班级数据，请先进行系统设置!")))
        return false;
    State().ListMode = AtSchool;
    // An unknown class falls back to the combo's first entry.
    const int index = 查看班级名组合框->findText(className);
    {
        // Blocks the combo's signals while the index is set from code; the list is filled
        // explicitly below.
        const QSignalBlocker block(查看班级名组合框);
        查看班级名组合框->setCurrentIndex(index >= 0 ? index : 0);
    }
    // A class list, whatever view the page showed before (the expiring
    // view hides the combo).
    查看班级名组合框->show();
    LoadClassSubjectCaptions();
    LoadChildNameList();
    // A number not in the class's list leaves the first child chosen instead.
    if (!SelectChild(number))
        SelectFirstName();
    ShowChildDetails();
    BringPageToFront();
    return true;
}

// Reads the labels as the page shows them, so fields hidden for lack of the right print empty on
// the card.
ChildCardData ReadChildCardData(const ChildViewPage &p)
{
    ChildCardData d;
    d.schoolName = State().SchoolName;
    if (MainFrame *main = TheMainFrame()) {
        d.leavingNote = main->HomeNote();
        d.comment = CommentAndResumeHolder(main)->text();
    }
    d.title = p.查看页标题标签->text();
    // Taken from the program-wide list mode, not from the page's query.
    d.atSchool = State().ListMode == AtSchool;
    d.headTeacher = p.班主任->text();
    // The details as the page shows them, each under the child window's
    // caption as the card prints it.
    for (size_t i = 0; i < d.fields.size(); ++i) {
        const ShownDetail &detail = ShownDetails[i];
        d.fields[i] = {ChildCardCaption(detail.field), (p.*detail.value)->text()};
    }
    for (int row = 0; row < 2; ++row) {
        const ShownParent &parent = ShownParents[row];
        // The first cell's caption is the label's current text: the relation plus 姓名, or the
        // generic caption.
        d.parents[row] = {CardField{(p.*parent.caption)->text(), (p.*parent.values[0])->text()},
                          CardField{ChildCardCaption(parent.fields[1]), (p.*parent.values[1])->text()},
                          CardField{ChildCardCaption(parent.fields[2]), (p.*parent.values[2])->text()}};
    }
    // Card index i takes label i + 1, because label 0 of each row is the row caption.
    for (int i = 0; i < 10; ++i) {
        d.subjects[i] = p.科目标签[i + 1]->text();
        d.midTerm[i] = p.期中标签[i + 1]->text();
        d.final[i] = p.期末标签[i + 1]->text();
    }
    // A child without a photo prints an empty photo cell, not the picture
    // that stands for no photo on screen.
    d.photo = IsNoPhotoPicture(p.PhotoBytes()) ? QByteArray() : p.PhotoBytes();
    return d;
}

/*
 * Builds and runs the teacher view page: a grid of detail labels beside a photo, a read-only box
 * with the resume and other notes, and a name list of the table of the shared list mode.
 * ShowTeacherOfTable sets the list mode, reloads the names, writes the counts and status texts,
 * chooses a teacher and fills the details; choosing another name refills them through
 * ShowTeacherDetails, which loads the row by 编号 and also writes the main window's resume holder
 * and leaving note. The ShownDetails table ties each value label to its TeacherRecord field, so
 * building, filling, clearing and the card read all walk the same list. m_table is empty until the
 * first fill, and change notices are ignored until then.
 */
#include "TeacherViewPage.h"

#include "TeacherEditWindow.h"
#include "TeacherPages.h"
#include "core/AppState.h"
#include "core/DataRefresh.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "widgets/HolderPage.h"
#include "widgets/LeavingNoteWindow.h"
#include "widgets/ListView.h"
#include "widgets/MainWindowWidth.h"
#include "widgets/NoPhotoPicture.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <iterator>

namespace {

// Per-table texts of the view page, chosen the same way as the roster's: OnDuty and any other
// value fall through to the final return.
struct ModeTexts
{
    const char16_t *statistics; // with %1 rows, %2 men, %3 women
    const char16_t *status;
    const char16_t *hint;
    const char16_t *emptyTitle;
};

ModeTexts TextsOf(TeacherTable table)
{
    switch (table) {
    case TeacherTable::Retired:
        return {u"目前自本校退休的教员有%1人，其中男%2人，女%3人。", u"    当前状态：查看退休教员资料",
                u"    提示： 双击照片查看可放大的照片。退休教员的资料不能被修改。", u"目前没有退休教员的资料"};
    case TeacherTable::Transferred:
        return {u"目前调离本校的教员有%1人，其中男%2人，女%3人。", u"当前状态：查看调离本校的教员资料",
                u"    提示： 双击照片查看可放大的照片。调离教员的资料不能被修改。", u"目前没有调离本校的教员资料"};
    case TeacherTable::OnDuty: break;
    }
    return {u"目前本校在职教员有%1人，其中男%2人，女%3人。", u"    当前状态：查看在职教员资料",
            u"    提示： 右击姓名列表可弹出操作菜单，双击照片查看可放大的照片。", u"目前没有在职教员的资料"};
}

QString SchoolName()
{
    return State().SchoolName;
}

} // namespace

// An unknown list mode counts as on duty; ("退休教员", 8, 5, 3) gives the retired sentence with 8, 5
// and 3 filled in.
QString TeacherViewStatistics(const QString &listMode, int rows, int men, int women)
{
    return QString::fromUtf16(TextsOf(TeacherTableForListMode(listMode)).statistics).arg(rows).arg(men).arg(women);
}

namespace {

// The details of the page in grid order: caption label, value label and
// the detail shown there; the captions are the teacher window's.
struct ShownDetail
{
    const char16_t *captionName;
    // Pointer to the page member that receives the value label, so the one table can create, fill
    // and clear every label.
    QLabel *TeacherViewPage::*value;
    const char16_t *valueName;
    // Record field whose text the value label shows.
    QString TeacherRecord::*field;
};

// Entries are in grid order; a new detail needs both a matching QLabel member of the page and a
// QString field of TeacherRecord.
const ShownDetail ShownDetails[] = {
    {u"教员姓名标签", &TeacherViewPage::教员姓名, u"教员姓名", &TeacherRecord::姓名},
    {u"教员性别标签", &TeacherViewPage::教员性别, u"教员性别", &TeacherRecord::性别},
    {u"教员民族标签", &TeacherViewPage::教员民族, u"教员民族", &TeacherRecord::民族},
    {u"教员出生日期标签", &TeacherViewPage::教员出生日期, u"教员出生日期", &TeacherRecord::出生日期},
    {u"教员学历标签", &TeacherViewPage::教员学历, u"教员学历", &TeacherRecord::学历},
    {u"教员政治面貌标签", &TeacherViewPage::教员政治面貌, u"教员政治面貌", &TeacherRecord::政治面貌},
    {u"教员参加工作时间标签", &TeacherViewPage::教员参加工作时间, u"教员参加工作时间", &TeacherRecord::参加工作时间},
    {u"教员调入本校时间标签", &TeacherViewPage::教员调入本校时间, u"教员调入本校时间", &TeacherRecord::调入本校时间},
    {u"教员职称标签", &TeacherViewPage::教员职称, u"教员职称", &TeacherRecord::职称},
    {u"教员职务标签", &TeacherViewPage::教员职务, u"教员职务", &TeacherRecord::职务或岗位},
    {u"教员身份证标签", &TeacherViewPage::教员身份证, u"教员身份证", &TeacherRecord::身份证号},
    {u"教员手机号标签", &TeacherViewPage::教员手机号, u"教员手机号", &TeacherRecord::手机号码},
    {u"教员家庭住址标签", &TeacherViewPage::教员家庭住址, u"教员家庭住址", &TeacherRecord::家庭住址},
    {u"教员住宅电话标签", &TeacherViewPage::教员住宅电话, u"教员住宅电话", &TeacherRecord::住宅电话},
    {u"教员籍贯标签", &TeacherViewPage::教员籍贯, u"教员籍贯", &TeacherRecord::籍贯},
    {u"教员户籍标签", &TeacherViewPage::教员户籍, u"教员户籍", &TeacherRecord::户籍所在地},
};

} // namespace

TeacherViewPage::TeacherViewPage(QWidget *page) : QObject(page), m_page(page)
{
    QVBoxLayout *base =
        MakeViewPageFrame(page, QStringLiteral("查看教员外形框"), QStringLiteral("查看教员标题标签"), &查看教员外形框,
                          &查看教员标题标签, QStringLiteral("查看教员底座"), &查看教员底座, 7);

    auto *detailRow = new QHBoxLayout;
    QList<DetailCell> cells;
    for (const ShownDetail &detail : ShownDetails)
        cells.append({detail.captionName, TeacherFieldCaption(detail.field), &(this->*detail.value), detail.valueName});
    QGridLayout *details = MakeDetailGrid(查看教员底座, cells, 80);
    auto *leftColumn = new QVBoxLayout;
    leftColumn->addLayout(details);
    leftColumn->addStretch();
    // Kept so LayoutForWidth can size the photo to the height of the details.
    m_detailColumn = leftColumn;
    detailRow->addLayout(leftColumn, 1);
    detailRow->addSpacing(12);
    教员照片 = MakePhotoBox(查看教员底座, QStringLiteral("教员照片"));
    detailRow->addWidget(教员照片, 0, Qt::AlignTop);
    base->addLayout(detailRow);

    // Row 199: caption and leaving link above the text box, the statistics
    // above the name list.
    auto *listHead = new QHBoxLayout;
    auto *linkRow = new QHBoxLayout;
    linkRow->addWidget(MakePlainLabel(查看教员底座, QStringLiteral("标签36"), QStringLiteral("简历与详细资料")));
    教员当前去向 = MakePlainLabel(查看教员底座, QStringLiteral("教员当前去向"));
    教员当前去向->setCursor(Qt::PointingHandCursor);
    教员当前去向->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
    教员当前去向->hide();
    // The event filter turns a left click on this label into the leaving note; the label stays
    // hidden until a retired or transferred teacher is shown.
    教员当前去向->installEventFilter(this);
    查看教员统计标签 =
        MakePlainLabel(查看教员底座, QStringLiteral("查看教员统计标签"), QStringLiteral("  请选择要查看的教员姓名"));
    linkRow->addWidget(教员当前去向);
    linkRow->addStretch();
    listHead->addLayout(linkRow, 54);
    listHead->addSpacing(20);
    listHead->addWidget(查看教员统计标签, 46);
    base->addLayout(listHead);

    auto *listRow = new QHBoxLayout;
    教员简历与资料编辑框 = new QPlainTextEdit(查看教员底座);
    教员简历与资料编辑框->setObjectName(QStringLiteral("教员简历与资料编辑框"));
    教员简历与资料编辑框->setReadOnly(true);
    // Names are keyed by 编号, which CurrentNumber reads back.
    m_names = new RecordListModel(NameColumns(), QStringLiteral("编号"), this);
    查看教员列表框 = new ListView(查看教员底座, QStringLiteral("查看教员列表框"), m_names, ListHeader::Hidden);
    listRow->addWidget(教员简历与资料编辑框, 54);
    listRow->addSpacing(20);
    listRow->addWidget(查看教员列表框, 46);
    base->addLayout(listRow, 1);

    // The photo follows the main window's width.
    FollowMainWindowWidth(MainPage::TeacherView, this, [this](int windowWidth) { LayoutForWidth(windowWidth); });

    connect(查看教员列表框, &ListView::CurrentChanged, this, [this] { OnMainTeacherNameListSelected(); });
    RefreshOnChange(this, {DataKind::Teachers}, [this](const DataChanges &changes) { RefreshFromStore(changes); });
    connect(查看教员列表框, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { OnMainTeacherNameListRightClicked(pos); });
}

// The photo box is resized to the window width and the details' height, then the stored picture is
// drawn again at the new size.
void TeacherViewPage::LayoutForWidth(int windowWidth)
{
    SizePhotoBoxForWindow(教员照片, windowWidth, m_detailColumn->sizeHint().height());
    ShowPictureIn(教员照片, m_photo);
}

// Only a left-button release on the leaving link is consumed; every other event goes on to the
// base filter.
bool TeacherViewPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == 教员当前去向 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        OnMainTeacherLeavingLinkClicked();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The value labels in ShownDetails order.
QList<QLabel *> TeacherViewPage::ValueLabels() const
{
    QList<QLabel *> labels;
    for (const ShownDetail &detail : ShownDetails)
        labels.append(this->*detail.value);
    return labels;
}

// m_table is set before the read, so later refreshes read the same table. On a failed read the
// list keeps its earlier rows while the counts fall to 0.
void TeacherViewPage::LoadTeacherNameList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_table = TeacherTableForListMode(State().ListMode);
    ListRows names = ReadTeacherNames(*m_table);
    m_counts = {};
    if (names.ok) {
        m_names->Reset(std::move(names));
        m_counts = CountGenders(*m_names);
    } else {
        ShowMessage(QStringLiteral("载入教员姓名数据失败！")); // the list keeps its rows; the counts read 0
    }
    QApplication::restoreOverrideCursor();
}

// Besides the page itself, clears the main window's leaving note and resume holder, which
// ShowTeacherDetails writes.
void TeacherViewPage::ClearTeacherDetails()
{
    for (QLabel *label : ValueLabels())
        label->clear();
    教员当前去向->clear();
    查看教员统计标签->clear();
    if (MainFrame *main = TheMainFrame()) {
        main->SetHomeNote({});
        CommentAndResumeHolder(main)->clear();
    }
    教员简历与资料编辑框->clear();
    ShowPhoto({});
}

// The bytes are kept in m_photo so a relayout and the card can use them again.
void TeacherViewPage::ShowPhoto(const QByteArray &bytes)
{
    m_photo = bytes;
    ShowPictureIn(教员照片, m_photo);
    // The photo as stored, for the photo zoom and the card.
    教员照片->setProperty("photoBytes", m_photo);
}

std::optional<qint64> TeacherViewPage::CurrentNumber() const
{
    return 查看教员列表框->CurrentKey();
}

QString TeacherViewPage::CurrentName() const
{
    return 查看教员列表框->CurrentText(NameColumn::姓名);
}

int TeacherViewPage::NameCount() const
{
    return m_names->rowCount();
}

void TeacherViewPage::SetTitleForEmptyList()
{
    查看教员标题标签->setText(SchoolName() + QString::fromUtf16(TextsOf(ShownTable()).emptyTitle));
}

// An empty list shows the empty title and clears everything; no chosen row leaves the page
// unchanged. The row is read from the shown table; when it is missing or the read failed, the
// labels, text box and photo are cleared but the title and the main window's texts stay.
void TeacherViewPage::ShowTeacherDetails()
{
    if (m_names->rowCount() == 0) {
        SetTitleForEmptyList();
        ClearTeacherDetails();
        return;
    }
    const std::optional<qint64> number = CurrentNumber();
    if (!number)
        return;
    const TeacherTable table = ShownTable();
    const std::optional<TeacherRecord> found = LoadTeacher(table, *number);
    MainFrame *main = TheMainFrame();
    if (!found) {
        // The row went away since the list was filled: show nobody's details
        // rather than the teacher shown before.
        for (QLabel *label : ValueLabels())
            label->clear();
        教员简历与资料编辑框->clear();
        ShowPhoto({});
        return;
    }
    const TeacherRecord &t = *found;
    for (const ShownDetail &detail : ShownDetails)
        (this->*detail.value)->setText(t.*detail.field);
    ShowPhoto(t.照片);
    // The resume holder gets 个人简历 as stored, while the text box below gets the joined text run
    // through ShownLineBreaks.
    if (main)
        CommentAndResumeHolder(main)->setText(t.个人简历);
    // The box holds the heading 个人简历, a blank line, the resume, a blank line, the heading 其它资料, a
    // blank line and the other notes, joined with CR LF.
    教员简历与资料编辑框->setPlainText(ShownLineBreaks(QStringLiteral("个人简历\r\n\r\n") + t.个人简历
                                                       + QStringLiteral("\r\n\r\n其它资料\r\n\r\n") + t.其他资料));
    const QString title = SchoolName() + CurrentName() + QStringLiteral("同志的资料");
    // A teacher who has left: the title says so, the link below the
    // details tells where to, and the home page holds the details.
    const auto showLeaving = [&](const QString &mark, const QString &link, const QString &how) {
        查看教员标题标签->setText(title + mark);
        教员当前去向->setText(t.姓名 + link);
        教员当前去向->show();
        if (main)
            main->SetHomeNote(QStringLiteral("    ") + t.姓名 + QStringLiteral("同志已于") + t.离校时间 + how
                              + t.离校原因);
    };
    // On duty the plain title is used and the link is hidden and emptied; the home note is not
    // written in this case.
    switch (table) {
    case TeacherTable::OnDuty:
        查看教员标题标签->setText(title);
        教员当前去向->hide();
        教员当前去向->clear();
        break;
    case TeacherTable::Retired:
        showLeaving(QStringLiteral("(已退休)"), QStringLiteral("同志已经自本校退休(点击查看详细)"),
                    QStringLiteral("自本校退休\r\n\r\n    有关本次退休的说明："));
        break;
    case TeacherTable::Transferred:
        showLeaving(QStringLiteral("(已调离)"), QStringLiteral("同志已经调离本校(点击查看详细)"),
                    QStringLiteral("调离本校\r\n\r\n    调离本校的原因是："));
        break;
    }
}

// The counts line for the shown table, from the rows listed and the gender counts kept in
// m_counts.
void TeacherViewPage::ShowCounts()
{
    查看教员统计标签->setText(
        TeacherViewStatistics(TeacherListMode(ShownTable()), m_names->rowCount(), m_counts.male, m_counts.female));
}

void TeacherViewPage::SetModeTexts()
{
    const ModeTexts texts = TextsOf(ShownTable());
    ShowCounts();
    if (MainFrame *main = TheMainFrame()) {
        main->SetStatusText(2, QString::fromUtf16(texts.status));
        main->SetStatusText(3, QString::fromUtf16(texts.hint));
    }
}

// Without the right nothing changes; otherwise the first teacher of the table is shown.
void TeacherViewPage::ShowMode(TeacherTable table)
{
    if (!HasRight(Right::TeacherRecords)) {
        ShowMessage(NoRightMessage());
        return;
    }
    ShowTeacherOfTable(table, std::nullopt);
}

// ListMode must be set before LoadTeacherNameList, which takes the table from it. When `number` is
// absent or SelectKey does not find it, the first row is chosen instead.
void TeacherViewPage::ShowTeacherOfTable(TeacherTable table, std::optional<qint64> number)
{
    State().ListMode = TeacherListMode(table);
    LoadTeacherNameList();
    SetModeTexts();
    if (!number || !查看教员列表框->SelectKey(*number))
        查看教员列表框->SelectFirstRow();
    ShowTeacherDetails();
    if (MainFrame *main = TheMainFrame()) {
        main->EnablePrintAndUncheckSalaryTables();
        main->ShowPage(MainPage::TeacherView);
    }
}

// As on the roster, a notice that cannot be narrowed to numbers reads the whole name list. The
// counts are recomputed only after a good read and otherwise keep their last values.
void TeacherViewPage::RefreshFromStore(const DataChanges &changes)
{
    if (!m_table)
        return; // nothing shown yet: the first fill reads afresh
    if (!FollowChangedRecords(查看教员列表框, changes, {DataKind::Teachers},
                              [this](const QVector<qint64> &numbers) { return ReadTeacherNames(*m_table, numbers); }))
        查看教员列表框->Follow(ReadTeacherNames(*m_table));
    if (m_names->ReadOk())
        m_counts = CountGenders(*m_names);
    if (!CurrentNumber())
        查看教员列表框->SelectFirstRow(); // the list had no teacher to show before
    ShowCounts();
    // The details write the main window's leaving note too: only the page
    // shown does; a hidden page is shown afresh when it is brought up.
    if (MainFrameShowsPage({MainPage::TeacherView}))
        ShowTeacherDetails();
}

void TeacherViewPage::OnMainMenuViewTeachers()
{
    ShowMode(TeacherTable::OnDuty);
}

void TeacherViewPage::OnMainMenuViewRetiredTeachers()
{
    ShowMode(TeacherTable::Retired);
}

void TeacherViewPage::OnMainMenuViewTransferredTeachers()
{
    ShowMode(TeacherTable::Transferred);
}

void TeacherViewPage::OnMainTeacherNameListSelected()
{
    ShowTeacherDetails();
}

void TeacherViewPage::OnMainTeacherNameListRightClicked(const QPoint &pos)
{
    PopupTeacherMenu(查看教员列表框->viewport()->mapToGlobal(pos));
}

// The link label's click, routed here by eventFilter, opens the leaving note.
void TeacherViewPage::OnMainTeacherLeavingLinkClicked()
{
    ShowLeavingNote();
}

namespace {

// The details in the card's order, two to a row: the card pairs them
// otherwise than the page's grid.
using T = TeacherRecord;
// The card pairs details differently from the grid: 职称 and 职务或岗位 come before the working dates,
// and 户籍所在地 before 籍贯.
QString TeacherRecord::*const CardOrder[] = {
    &T::姓名,     &T::性别,       &T::民族,         &T::出生日期,     &T::学历,     &T::政治面貌,
    &T::职称,     &T::职务或岗位, &T::参加工作时间, &T::调入本校时间, &T::身份证号, &T::手机号码,
    &T::家庭住址, &T::住宅电话,   &T::户籍所在地,   &T::籍贯,
};
// The order list must have exactly as many entries as the card has fields, or the build stops
// here.
static_assert(std::size(CardOrder) == std::tuple_size_v<decltype(TeacherCardData::fields)>);

} // namespace

// The card is read from what the page shows, not from the store, so it matches the screen. Each
// card field is found by matching its member pointer in ShownDetails and gets the card caption of
// that field; a field absent from ShownDetails would stay as constructed.
TeacherCardData ReadTeacherCardData(const TeacherViewPage &page)
{
    TeacherCardData d;
    d.schoolName = SchoolName();
    d.title = page.查看教员标题标签->text();
    for (size_t i = 0; i < d.fields.size(); ++i) {
        for (const ShownDetail &detail : ShownDetails) {
            if (detail.field == CardOrder[i])
                d.fields[i] = {TeacherCardCaption(detail.field), (page.*detail.value)->text()};
        }
    }
    // A teacher without a photo prints an empty photo cell, not the picture
    // that stands for no photo on screen.
    d.photo = IsNoPhotoPicture(page.PhotoBytes()) ? QByteArray() : page.PhotoBytes();
    // Without a main frame the resume and leaving note stay as constructed.
    if (MainFrame *main = TheMainFrame()) {
        d.resume = CommentAndResumeHolder(main)->text();
        d.leavingNote = main->HomeNote();
    }
    return d;
}

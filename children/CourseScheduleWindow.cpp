/*
 * A modal dialog for editing one class's weekly schedule. A 5 x 8 grid of ScheduleShapeBox frames,
 * each holding a caption label, mirrors the m_schedule sheet, which is filled from the template
 * and the class's 班级表 row. A hidden read-only line edit holds the focus, and eventFilter turns
 * arrow keys and Enter on it into moves of the highlighted cell and the start of an edit. One
 * editable subject combo is moved over the cell being edited; its being visible is the editing
 * state. OnCourseScheduleCreated must run after construction and before the dialog is shown, and
 * printing copies m_schedule rows into m_print.
 */
#include "CourseScheduleWindow.h"

#include "ChildPages.h"
#include "CourseSchedule.h"
#include "CourseSchedulePrint.h"
#include "core/AppState.h"
#include "core/DataRefresh.h"
#include "core/MainFrame.h"
#include "platform/Gbk.h"
#include "platform/SheetData.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/SheetView.h"
#include "widgets/ClassCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Grey marks the current cell and white the others; each colour fills both the frame and its
// caption's background.
const QColor CurrentCellColour(236, 236, 236);
const QColor PlainCellColour(255, 255, 255);
const QString FinishEditingFirst = QStringLiteral("请先退出编辑状态！");

QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

// A caption of the grid's heading: centred in a thin box, as the cells are.
QLabel *MakeHeading(QWidget *parent, const QString &name, const QString &text, const QRect &place)
{
    QLabel *label = MakeLabel(parent, name, text, place);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    return label;
}

// Frames step 84 by 23 pixels but are 85 by 24, so neighbours share one border line; day 1, period
// 1 gives (117, 64). From period 5 on, 10 extra pixels open the gap between morning and afternoon:
// period 4 ends at 157 and period 5 starts at 166.
QRect CellFramePlace(int day, int period)
{
    return {84 * day + 33, 23 * period + 41 + (period >= 5 ? 10 : 0), 85, 24};
}

bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The keys the grid consumes, whether they reach the key box or a button.
bool IsScheduleKey(int key)
{
    return IsEnterKey(key) || key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

QString SchoolName()
{
    return State().SchoolName;
}

} // namespace

ScheduleShapeBox::ScheduleShapeBox(QWidget *parent) : QWidget(parent)
{}

// Both setters repaint at once, so a highlight change shows without waiting for another event.
void ScheduleShapeBox::SetFill(const QColor &colour)
{
    m_fill = colour;
    update();
}

void ScheduleShapeBox::SetBorderWidth(int width)
{
    m_border = width;
    update();
}

// Black first, then the fill inset by the border width, leaving a black edge of m_border pixels: 2
// for the current cell and 1 otherwise.
void ScheduleShapeBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(rect().adjusted(m_border, m_border, -m_border, -m_border), m_fill);
}

CourseScheduleWindow::CourseScheduleWindow(QWidget *owner) : QDialog(owner)
{
    KeepEnterFromButtons(this);
    setObjectName(QStringLiteral("CourseScheduleWindow"));
    setWindowTitle(QStringLiteral("编辑课程安排表"));

    外形框A = new QFrame(this);
    外形框A->setObjectName(QStringLiteral("外形框A"));
    外形框A->setFrameShape(QFrame::Box);
    外形框A->setGeometry(1, 0, 539, 35);
    选班标签 = MakeLabel(外形框A, QStringLiteral("选班标签"), QStringLiteral("请选择班级："), {8, 6, 70, 24});
    课程表班级组合框 = new QComboBox(外形框A);
    课程表班级组合框->setObjectName(QStringLiteral("课程表班级组合框"));
    课程表班级组合框->setGeometry(77, 7, 132, 20);
    const auto makeButton = [this](const QString &name, const QString &caption, int left) {
        auto *button = new QPushButton(caption, 外形框A);
        button->setObjectName(name);
        button->setGeometry(left, 6, 71, 23);
        // Buttons are filtered too, so an arrow key or Enter on a focused button moves or opens a
        // cell instead of acting on the button.
        button->installEventFilter(this);
        return button;
    };
    打印预览钮 = makeButton(QStringLiteral("打印预览钮"), QStringLiteral("打印预览"), 232);
    打印钮 = makeButton(QStringLiteral("打印钮"), QStringLiteral("打 印"), 340);
    退出钮 = makeButton(QStringLiteral("退出钮"), QStringLiteral("退 出"), 448);

    图片框1 = new QWidget(this);
    图片框1->setObjectName(QStringLiteral("图片框1"));
    图片框1->setGeometry(1, 35, 538, 260);
    图片框1->setAutoFillBackground(true);
    QPalette paper = 图片框1->palette();
    paper.setColor(QPalette::Window, Qt::white);
    图片框1->setPalette(paper);

    // The key box lies under everything else in the thin gap between the
    // morning and the afternoon; it holds the focus while no cell is edited.
    编辑框1 = new QLineEdit(图片框1);
    编辑框1->setObjectName(QStringLiteral("编辑框1"));
    // Placed past the left edge inside the gap and read-only, it receives keys without ever
    // showing or keeping text.
    编辑框1->setGeometry(-8, 156, 546, 11);
    编辑框1->setFrame(false);
    编辑框1->setReadOnly(true);
    编辑框1->setPalette(paper);
    编辑框1->installEventFilter(this);

    课程表标题标签 = MakeLabel(图片框1, QStringLiteral("课程表标题标签"), QStringLiteral("课程表"), {-1, -1, 538, 43});
    课程表标题标签->setAlignment(Qt::AlignCenter);
    QFont titleFont = 课程表标题标签->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    课程表标题标签->setFont(titleFont);
    班主任标签 = MakeHeading(图片框1, QStringLiteral("班主任标签"), QStringLiteral("班主任："), {-1, 41, 119, 24});

    const int dayLefts[] = {117, 201, 285, 369, 452};
    for (int d = 1; d <= ScheduleDays; ++d)
        MakeHeading(图片框1, QStringLiteral("星期标签%1").arg(d), ScheduleDayName(d), {dayLefts[d - 1], 41, 85, 24});
    // The eighth period's label is the unit named 第七节课标签1.
    const QStringList periodLabels{QStringLiteral("第一节课标签"), QStringLiteral("第二节课标签"),
                                   QStringLiteral("第三节课标签"), QStringLiteral("第四节课标签"),
                                   QStringLiteral("第五节课标签"), QStringLiteral("第六节课标签"),
                                   QStringLiteral("第七节课标签"), QStringLiteral("第七节课标签1")};
    for (int p = 1; p <= SchedulePeriods; ++p)
        MakeHeading(图片框1, periodLabels[p - 1], SchedulePeriodName(p), {33, CellFramePlace(1, p).top(), 85, 24});
    for (QLabel *half :
         {MakeHeading(图片框1, QStringLiteral("上午标签"), QStringLiteral("上   午"), {8, 94, 16, 41}),
          MakeHeading(图片框1, QStringLiteral("下午标签"), QStringLiteral("下   午"), {9, 179, 16, 41})}) {
        half->setFrameShape(QFrame::NoFrame);
        half->setWordWrap(true);
    }

    // Only the first cell is made here; OnCourseScheduleCreated makes the other 39 and reuses this
    // one for day 1, period 1.
    初始外形框 = new ScheduleShapeBox(图片框1);
    初始外形框->setObjectName(QStringLiteral("初始外形框"));
    初始外形框->setGeometry(CellFramePlace(1, 1));
    初始标签 = MakeLabel(初始外形框, QStringLiteral("初始标签"), QString(), {3, 3, 79, 18});

    科目组合框 = new QComboBox(图片框1);
    科目组合框->setObjectName(QStringLiteral("科目组合框"));
    科目组合框->setEditable(true);
    // Typed subjects are not added to the list, and no completer fills in text while typing.
    科目组合框->setInsertPolicy(QComboBox::NoInsert);
    科目组合框->setCompleter(nullptr);
    科目组合框->setGeometry(118, 66, 83, 20);
    // A subject fits its schedule column, so that writing it cannot fail on length.
    科目组合框->lineEdit()->setMaxLength(ScheduleCellMaxLength);
    科目组合框->setValidator(new GbkValidator(0, 科目组合框));
    // Filtering both the combo and its line edit lets Enter or a double click end the edit
    // whichever of the two receives it.
    科目组合框->lineEdit()->installEventFilter(this);
    科目组合框->installEventFilter(this);
    科目组合框->hide();

    外形框1 = new QFrame(this);
    外形框1->setObjectName(QStringLiteral("外形框1"));
    外形框1->setFrameShape(QFrame::Box);
    外形框1->setGeometry(1, 297, 539, 62);
    QFont helpFont = 外形框1->font();
    helpFont.setPixelSize(11);
    外形框1->setFont(helpFont);
    MakeLabel(外形框1, QStringLiteral("标签18"),
              QStringLiteral("1．用鼠标操作：双击要编辑的科目进入编辑状态，编辑完成后双击退出编辑状态。"),
              {8, 2, 525, 15});
    const QString keysFirstLine = QStringLiteral("2．用键盘操作：按键盘上的方向键选择要编辑的科目按回车进入编辑状态，");
    QLabel *keys = MakeLabel(外形框1, QStringLiteral("标签20"),
                             keysFirstLine + QStringLiteral("编辑完成后按回车键退出编辑状态。"), {8, 17, 525, 28});
    // The line breaks after the comma, not before the last two characters.
    keys->setFixedWidth(qMin(525, QFontMetrics(helpFont).horizontalAdvance(keysFirstLine) + 4));
    keys->setWordWrap(true);
    keys->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MakeLabel(外形框1, QStringLiteral("标签28"), QStringLiteral("在编辑状态下按键盘上的上、下方向键可选择科目。"),
              {20, 44, 510, 15});

    // The schedule sheet and the print sheet with their hidden tables.
    课程表格 = new SheetView(this);
    课程表格->setObjectName(QStringLiteral("课程表格"));
    // The two views stay hidden; PrintTable and PreviewTable work on 课程打印表格, which shows m_print.
    课程表格->SetDataSource(&m_schedule);
    课程表格->hide();
    课程打印表格 = new SheetView(this);
    课程打印表格->setObjectName(QStringLiteral("课程打印表格"));
    课程打印表格->SetDataSource(&m_print);
    课程打印表格->hide();

    // The client area is 360 pixels high.
    setFixedSize(541, 360);

    connect(课程表班级组合框, &QComboBox::activated, this, &CourseScheduleWindow::OnCourseScheduleClassSelected);
    // Any change to classes, head teachers, subjects, schedules or school settings reloads the
    // shown class through RefreshFromStore.
    RefreshOnChange(this,
                    {DataKind::Classes, DataKind::HeadTeachers, DataKind::Subjects, DataKind::CourseSchedule,
                     DataKind::SchoolSettings},
                    [this](const DataChanges &) { RefreshFromStore(); });
    // The class list's popup is watched so that its closing gives the focus back to the key box.
    课程表班级组合框->view()->window()->installEventFilter(this);
    connect(科目组合框, &QComboBox::editTextChanged, this, &CourseScheduleWindow::OnCourseScheduleSubjectTextChanged);
    connect(科目组合框, &QComboBox::activated, this, &CourseScheduleWindow::OnCourseScheduleSubjectSelected);
    connect(打印预览钮, &QPushButton::clicked, this, &CourseScheduleWindow::OnCourseSchedulePreviewClicked);
    connect(打印钮, &QPushButton::clicked, this, &CourseScheduleWindow::OnCourseSchedulePrintClicked);
    connect(退出钮, &QPushButton::clicked, this, &CourseScheduleWindow::OnCourseScheduleExitClicked);
}

// Returns false after closing the window itself, either when no class can be shown or when the
// template cannot be loaded; the caller must then not run it. The template must be in m_schedule
// before LoadCourseSchedule, which fills its cells.
bool CourseScheduleWindow::OnCourseScheduleCreated()
{
    for (int d = 1; d <= ScheduleDays; ++d) {
        for (int p = 1; p <= SchedulePeriods; ++p) {
            ScheduleShapeBox *frame = 初始外形框;
            QLabel *caption = 初始标签;
            if (d != 1 || p != 1) {
                frame = new ScheduleShapeBox(图片框1);
                frame->setGeometry(CellFramePlace(d, p));
                // Each new caption copies the first caption's geometry inside its own frame.
                caption = MakeLabel(frame, QString(), QString(), 初始标签->geometry());
                frame->show();
            }
            caption->setAlignment(Qt::AlignCenter);
            caption->setAutoFillBackground(true);
            caption->installEventFilter(this);
            m_cellFrames[size_t(d - 1)][size_t(p - 1)] = frame;
            m_cellCaptions[size_t(d - 1)][size_t(p - 1)] = caption;
            // Every cell starts white; LoadCourseSchedule later highlights (1, 1).
            PaintCell(d, p, false);
        }
    }
    // Frames made after the combo would otherwise stack above it and cover an edit.
    科目组合框->raise();
    m_day = 1;
    m_period = 1;

    if (const LoadedClasses classes = LoadClassCombo(课程表班级组合框); !classes.Any()) {
        if (classes.Failed()) {
            ShowClassReadFailed(this);
            close();
            return false;
        }
        ShowMessage(QStringLiteral("目前没有班级数据，请先进行校务设置！"), QStringLiteral("提示"), MessageIcon::None,
                    MessageButtons::Ok, this);
        close();
        // With no class at all, the school settings window opens after this one closes.
        OpenSchoolSettingsCommand();
        return false;
    }
    LoadScheduleSubjects();
    if (!SetSheetData(m_schedule, CourseSchedulePrintTemplate())) {
        ShowMessage(QStringLiteral("  打开模板文件失败！  "), QStringLiteral("错误"), MessageIcon::Stop,
                    MessageButtons::Ok, this);
        close();
        return false;
    }
    LoadCourseSchedule();
    return true;
}

QString CourseScheduleWindow::ShownClass() const
{
    return 课程表班级组合框->currentText();
}

// The visible subject combo is the only record of the editing state.
bool CourseScheduleWindow::IsEditingCell() const
{
    return !科目组合框->isHidden();
}

// Signals are blocked so that refilling the list neither marks the subject changed nor loses text
// typed into an open edit, which clear() would wipe.
void CourseScheduleWindow::ShowSubjects(const QStringList &subjects)
{
    // A subject being typed stays in the box.
    const QSignalBlocker block(科目组合框);
    const QString typed = 科目组合框->currentText();
    科目组合框->clear();
    科目组合框->addItems(subjects);
    if (IsEditingCell())
        科目组合框->setEditText(typed);
}

// On failure the subject list is emptied but the cells are left as they are.
void CourseScheduleWindow::LoadScheduleSubjects()
{
    ClassScheduleRow row;
    if (!ReadClassScheduleRow(ShownClass(), row)) {
        const QSignalBlocker block(科目组合框);
        科目组合框->clear();
        ShowMessage(QStringLiteral("载入课程科目数据失败！"), {}, MessageIcon::None, MessageButtons::Ok, this);
        return;
    }
    ShowSubjects(row.subjects);
}

void CourseScheduleWindow::ShowScheduleRow(const ClassScheduleRow &row)
{
    // Records whose data the grid shows; RefreshFromStore and OnCourseScheduleClassSelected
    // compare the combo against it.
    m_loadedClass = ShownClass();
    // The sheet's own current title is passed back, so only cells and head teacher change here;
    // callers set the title beforehand.
    FillScheduleSheet(m_schedule, m_schedule.GetCellText(1, 1), row.headTeacher, row.cells);
    for (int d = 1; d <= ScheduleDays; ++d) {
        for (int p = 1; p <= SchedulePeriods; ++p) {
            // The cell being edited shows what its edit will write.
            if (!(IsEditingCell() && d == m_day && p == m_period))
                CellCaption(d, p)->setText(m_schedule.GetCellText(p + 2, d + 2));
        }
    }
    // Reads back the "班主任：" text that FillScheduleSheet wrote.
    班主任标签->setText(m_schedule.GetCellText(2, 1));
}

void CourseScheduleWindow::RefreshFromStore()
{
    // True only when the reload kept the shown class and that class is the one whose data is
    // loaded.
    const bool kept = ReloadClassComboKeepingShown(课程表班级组合框) && ShownClass() == m_loadedClass;
    if (ShownClass().isEmpty())
        return; // no class left: the window keeps what it shows
    ClassScheduleRow row;
    if (!ReadClassScheduleRow(ShownClass(), row))
        return; // a refresh shows no message
    // Hiding before ShowScheduleRow makes it overwrite every caption, including the one that was
    // being edited.
    if (!kept)
        科目组合框->hide(); // the class edited is gone: so is its edit
    m_schedule.SetCellText(1, 1, ScheduleTitle(SchoolName(), ShownClass()));
    课程表标题标签->setText(m_schedule.GetCellText(1, 1));
    ShowSubjects(row.subjects);
    ShowScheduleRow(row);
    if (!kept)
        MoveCurrentCell(1, 1);
}

void CourseScheduleWindow::LoadCourseSchedule()
{
    {
        // The busy cursor covers only the loading, ending before the highlight and focus change.
        BusyCursor busy;
        m_schedule.SetCellText(1, 1, ScheduleTitle(SchoolName(), ShownClass()));
        课程表标题标签->setText(m_schedule.GetCellText(1, 1));
        ClassScheduleRow row;
        if (!ReadClassScheduleRow(ShownClass(), row)) {
            // The cells keep what they showed.
            ShowMessage(QStringLiteral("载入课程表数据失败！"), {}, MessageIcon::None, MessageButtons::Ok, this);
            编辑框1->setFocus();
            return;
        }
        // An edit in progress is dropped without writing anything.
        科目组合框->hide();
        ShowScheduleRow(row);
    }
    // Also reached when the same class is reloaded for printing, so the highlight always returns
    // to (1, 1).
    MoveCurrentCell(1, 1);
    编辑框1->setFocus();
}

void CourseScheduleWindow::OnCourseScheduleClassSelected()
{
    // The class already shown keeps its current cell and an edit in progress.
    if (ShownClass() == m_loadedClass) {
        RefreshFromStore();
        return;
    }
    LoadScheduleSubjects();
    LoadCourseSchedule();
}

void CourseScheduleWindow::OnCourseScheduleClassListClosed()
{
    编辑框1->setFocus();
}

// Calls off the grid, or for a cell without a frame or caption, change nothing.
void CourseScheduleWindow::PaintCell(int day, int period, bool current)
{
    if (day < 1 || day > ScheduleDays || period < 1 || period > SchedulePeriods)
        return;
    ScheduleShapeBox *frame = CellFrame(day, period);
    QLabel *caption = CellCaption(day, period);
    if (!frame || !caption)
        return;
    const QColor fill = current ? CurrentCellColour : PlainCellColour;
    frame->SetFill(fill);
    frame->SetBorderWidth(current ? 2 : 1);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::Window, fill);
    // The caption fills its background, so its palette must carry the same colour as the frame.
    caption->setPalette(palette);
}

void CourseScheduleWindow::MoveCurrentCell(int day, int period)
{
    // The old cell is cleared before the new one is painted, so moving to the same cell leaves it
    // highlighted.
    PaintCell(m_day, m_period, false);
    m_day = day;
    m_period = period;
    PaintCell(day, period, true);
}

void CourseScheduleWindow::HandleScheduleKey(int key)
{
    // While a cell is edited, any key reaching the key box or a button sends the focus back to the
    // subject combo.
    if (IsEditingCell()) {
        科目组合框->setFocus();
        return;
    }
    const int day = m_day;
    const int period = m_period;
    // Arrows stop at the grid's edges and never wrap: at day 5, period 8, Right and Down do
    // nothing.
    if (IsEnterKey(key))
        BeginScheduleCellEdit();
    else if (key == Qt::Key_Up && period > 1)
        MoveCurrentCell(day, period - 1);
    else if (key == Qt::Key_Down && period < SchedulePeriods)
        MoveCurrentCell(day, period + 1);
    else if (key == Qt::Key_Left && day > 1)
        MoveCurrentCell(day - 1, period);
    else if (key == Qt::Key_Right && day < ScheduleDays)
        MoveCurrentCell(day + 1, period);
}

// A linear search over the forty captions; (0, 0) means no cell, since days start at 1.
QPoint CourseScheduleWindow::FindCell(const QObject *caption) const
{
    for (int d = 1; d <= ScheduleDays; ++d)
        for (int p = 1; p <= SchedulePeriods; ++p)
            if (CellCaption(d, p) == caption)
                return {d, p};
    return {0, 0};
}

void CourseScheduleWindow::OnCourseScheduleCellClicked(QObject *caption)
{
    // Clicks are ignored while editing, so the highlight stays on the cell being edited.
    if (IsEditingCell())
        return;
    const QPoint cell = FindCell(caption);
    if (cell.x() == 0)
        return;
    MoveCurrentCell(cell.x(), cell.y());
}

void CourseScheduleWindow::OnCourseScheduleCellDoubleClicked(QObject *caption)
{
    if (IsEditingCell())
        return;
    const QPoint cell = FindCell(caption);
    // The press before the double click has normally moved the highlight
    // already; moving it again changes nothing then.
    if (cell.x() != 0)
        MoveCurrentCell(cell.x(), cell.y());
    BeginScheduleCellEdit();
}

void CourseScheduleWindow::BeginScheduleCellEdit()
{
    const QWidget *frame = CellFrame(m_day, m_period);
    // The combo sits 2 pixels inside the frame, just within the current cell's 2-pixel border.
    科目组合框->move(frame->x() + 2, frame->y() + 2);
    {
        // Showing the cell's subject is no change of it.
        const QSignalBlocker block(科目组合框);
        科目组合框->setEditText(CellCaption(m_day, m_period)->text());
    }
    // Reset after the blocked setEditText, so only the user's own typing or picking marks a
    // change.
    m_subjectChanged = false;
    科目组合框->show();
    科目组合框->raise();
    科目组合框->setFocus();
}

void CourseScheduleWindow::OnCourseScheduleSubjectTextChanged()
{
    m_subjectChanged = true;
}

void CourseScheduleWindow::OnCourseScheduleSubjectSelected()
{
    m_subjectChanged = true;
}

void CourseScheduleWindow::EndScheduleCellEdit()
{
    const int day = m_day;
    const int period = m_period;
    QLabel *caption = CellCaption(day, period);
    // The caption takes the combo's text even when nothing changed, and then the cell is repainted
    // as current.
    caption->setText(科目组合框->currentText());
    PaintCell(day, period, true);
    if (m_subjectChanged) {
        // As the grid shows it; a failed write is logged, not reported.
        (void)WriteScheduleCell(ShownClass(), day, period, caption->text());
        m_schedule.SetCellText(period + 2, day + 2, caption->text());
    }
    科目组合框->hide();
    编辑框1->setFocus();
}

// True means the caller may go on; otherwise the user is told to finish the edit and the focus
// returns to the combo.
bool CourseScheduleWindow::RefuseWhileEditing()
{
    if (!IsEditingCell())
        return true;
    ShowMessage(FinishEditingFirst, QStringLiteral("提示"), MessageIcon::None, MessageButtons::Ok, this);
    科目组合框->setFocus();
    return false;
}

void CourseScheduleWindow::closeEvent(QCloseEvent *event)
{
    // OnCourseScheduleCloseQuery: no close while a cell is edited.
    if (!RefuseWhileEditing()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CourseScheduleWindow::reject()
{
    // Escape reaches reject, so it is held back during an edit just as a close is.
    if (RefuseWhileEditing())
        QDialog::reject();
}

void CourseScheduleWindow::OnCourseScheduleExitClicked()
{
    if (RefuseWhileEditing())
        close();
}

bool CourseScheduleWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == 编辑框1 && (type == QEvent::InputMethodQuery || type == QEvent::InputMethod)) {
        // The key box takes no text: until Enter or a double click opens a
        // cell, an input method is told there is nowhere to type, and text
        // it sends all the same is dropped, never kept in the box.
        if (type == QEvent::InputMethodQuery) {
            auto *query = static_cast<QInputMethodQueryEvent *>(event);
            // Each bit set in the query's flags is answered separately; ImEnabled answers false,
            // and the rest come from the line edit itself.
            for (int bit = 0; bit < 32; ++bit) {
                const auto asked = Qt::InputMethodQuery(int(query->queries()) & (1 << bit));
                if (asked)
                    query->setValue(asked, asked == Qt::ImEnabled ? QVariant(false) : 编辑框1->inputMethodQuery(asked));
            }
            query->accept();
        } else {
            // Ignored and consumed, so the line edit never receives the composed text.
            event->ignore();
        }
        return true;
    }
    if (watched == 编辑框1 || watched == 打印预览钮 || watched == 打印钮 || watched == 退出钮) {
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            HandleScheduleKey(key);
            // Schedule keys are consumed so buttons do not act on Enter and focus does not move on
            // arrows; other keys such as Tab pass on.
            if (IsScheduleKey(key))
                return true;
        }
    } else if (watched == 科目组合框 || watched == 科目组合框->lineEdit()) {
        // Enter and a double click both end the edit and are consumed before the combo sees them.
        if (type == QEvent::KeyPress && IsEnterKey(static_cast<QKeyEvent *>(event)->key())) {
            EndScheduleCellEdit();
            return true;
        }
        if (type == QEvent::MouseButtonDblClick) {
            EndScheduleCellEdit();
            return true;
        }
    } else if (watched == 课程表班级组合框->view()->window()) {
        if (type == QEvent::Hide)
            OnCourseScheduleClassListClosed();
    } else if (type == QEvent::MouseButtonPress) {
        // A left press on a caption selects the cell but is not consumed.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && FindCell(watched).x() != 0)
            OnCourseScheduleCellClicked(watched);
    } else if (type == QEvent::MouseButtonDblClick) {
        if (FindCell(watched).x() != 0) {
            OnCourseScheduleCellDoubleClicked(watched);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Returns false only when the user cancels. For all classes, each class is selected with signals
// blocked so that OnCourseScheduleClassSelected does not run, loaded into m_schedule and appended
// with two spacer rows. The remembered class is then selected and loaded again, and its highlight
// returns to (1, 1).
bool CourseScheduleWindow::PrepareCourseSchedulePrint()
{
    BusyCursor busy;
    const int remembered = 课程表班级组合框->currentIndex();
    StartSchedulePrintSheet(m_print, m_schedule);
    AppState &state = State();
    state.PrintSettings = ReadPrintSettings(m_print);

    const MessageAnswer answer =
        ShowMessage(QStringLiteral("您是否要打印或预览所有班级的课程表？\r\n\r\n按“是”将打印或预览所有班级的课程表\r\n"
                                   "按“否”将只打印或预览当前班级的课程表    \r\n按“取消”将取消本次操作"),
                    QStringLiteral("询问"), MessageIcon::Question, MessageButtons::YesNoCancel, this);
    const bool allClasses = answer == MessageAnswer::Yes;
    if (allClasses) {
        for (int i = 0; i < 课程表班级组合框->count(); ++i) {
            {
                const QSignalBlocker block(课程表班级组合框);
                课程表班级组合框->setCurrentIndex(i);
            }
            LoadCourseSchedule();
            AppendScheduleToPrintSheet(m_print, m_schedule, ScheduleSpacerRows);
        }
        {
            const QSignalBlocker block(课程表班级组合框);
            课程表班级组合框->setCurrentIndex(remembered);
        }
        LoadCourseSchedule();
    } else if (answer == MessageAnswer::No) {
        AppendScheduleToPrintSheet(m_print, m_schedule, 0);
    } else {
        return false;
    }
    // m_schedule keeps the template's ten rows, so an all-classes print gets 36 rows a page.
    SetSchedulePageSettings(*state.PrintSettings, allClasses, m_schedule.SheetRowCount());
    ApplyPrintSettings(m_print, *state.PrintSettings);
    return true;
}

void CourseScheduleWindow::OnCourseSchedulePrintClicked()
{
    // Checked first because printing all classes reloads m_schedule, which would drop an open
    // edit.
    if (!RefuseWhileEditing())
        return;
    if (PrepareCourseSchedulePrint())
        (void)PrintTable(*课程打印表格, QStringLiteral("打印课程表")); // a failure is reported inside
}

void CourseScheduleWindow::OnCourseSchedulePreviewClicked()
{
    if (!RefuseWhileEditing())
        return;
    if (PrepareCourseSchedulePrint())
        PreviewTable(*课程打印表格);
}

void OpenCourseScheduleWindow(QWidget *owner)
{
    // The window lives on the stack for the whole modal run; ExecModal runs only after
    // OnCourseScheduleCreated succeeded.
    CourseScheduleWindow window(owner);
    if (!window.OnCourseScheduleCreated())
        return;
    ExecModal(&window);
}

void CourseScheduleCommand()
{
    OpenCourseScheduleWindow(MainFrameWidget());
}

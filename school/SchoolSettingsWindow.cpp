/*
 * The system-settings dialog lets the user rename the school, add and delete classes with their
 * head teachers, and open the subject-name window and a fee opener registered from elsewhere. The
 * classes sit in a RecordListModel keyed by rowid and shown in a ListView. The head-teacher combo
 * holds one item per model row in the same order, so a list row number also serves as a combo
 * index. Writes go through AddClass, DeleteClassWithChildren and ChangeSchoolName. Their results
 * come back through the change notice hooked up with RefreshOnChange, which calls
 * RefreshFromStore. A file-level pointer tracks the open window, and m_mainNeedsRefresh makes
 * done() send the main window home.
 */
#include "SchoolSettingsWindow.h"

#include "HeadTeacherWindow.h"
#include "SubjectNamesWindow.h"
#include "core/AppState.h"
#include "core/ClassSettings.h"
#include "core/Configuration.h"
#include "core/DataRefresh.h"
#include "core/ListColumns.h"
#include "core/MainFrame.h"
#include "core/Rights.h"
#include "platform/Gbk.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/GbkInput.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "widgets/ClassCombo.h"
#include "widgets/ListView.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Set by the constructor and cleared by the destructor only while it still points at that window;
// OpenWindow returns it, so OpenSchoolSettingsWindow can raise an open window instead of building
// a second one.
SchoolSettingsWindow *g_openWindow = nullptr;

// A function-local static, constructed on first use; it stays empty until
// SetSchoolSettingsFeesHandler stores a handler, and while it is empty the fee button does
// nothing.
std::function<void(QWidget *)> &FeesHandler()
{
    static std::function<void(QWidget *)> handler;
    return handler;
}

// Applied separately to the grade combo's editor and to the class combo's editor by EditableCombo.
constexpr int GradeOrClassMaxBytes = 10; // grade and class together fit a class name

// Wrapped hint text at nine tenths of the label's default point size, drawn in a muted colour.
QLabel *HelpLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #404060;"));
    return label;
}

QPushButton *Button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumHeight(28);
    return button;
}

// The editor's length is capped by LimitGbkInput at maxBytes rather than at a character count.
QComboBox *EditableCombo(const QString &name, int maxBytes, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    // Typed text never becomes an item: the items stay in step with the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    LimitGbkInput(combo->lineEdit(), maxBytes);
    return combo;
}

} // namespace

// The constructor builds and connects everything and ends by calling OnSchoolSettingsCreated, so
// the list is already filled when the caller runs the window.
SchoolSettingsWindow::SchoolSettingsWindow(QWidget *owner) : QDialog(owner)
{
    KeepEnterFromButtons(this);
    g_openWindow = this;
    setObjectName(QStringLiteral("SchoolSettingsWindow"));
    setWindowTitle(QStringLiteral("系统设置"));

    auto *banner = new QLabel(QStringLiteral("财务校务管理系统设置"), this);
    QFont bannerFont = banner->font();
    bannerFont.setPointSizeF(bannerFont.pointSizeF() * 1.5);
    bannerFont.setBold(true);
    banner->setFont(bannerFont);

    // The "rowid" key column is what CurrentKey, SelectKey and Follow compare, so the chosen class
    // is tracked by its row id rather than by its position.
    m_classes = new RecordListModel(SchoolClassColumns(), QStringLiteral("rowid"), this);
    班级名列表框 = new ListView(this, QStringLiteral("班级名列表框"), m_classes, ListHeader::Titles);
    班级名列表框->header()->setStretchLastSection(true);
    班级名列表框->setFixedWidth(210);
    班级名列表框->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hooked so that eventFilter sees the list's FocusIn events.
    班级名列表框->installEventFilter(this);

    // School name.
    auto *nameCaption = new QLabel(QStringLiteral("学校名称："), this);
    学校名标签 = new QLabel(this);
    学校名标签->setObjectName(QStringLiteral("学校名标签"));
    学校名标签->setTextFormat(Qt::PlainText);
    学校名编辑框 = new QLineEdit(this);
    学校名编辑框->setObjectName(QStringLiteral("学校名编辑框"));
    LimitGbkInput(学校名编辑框, SchoolNameMaxBytes);
    添加学校按钮 = Button(QStringLiteral("添加学校按钮"), QStringLiteral("←  修改校名"), this);

    // Class name: general (grade and class) or custom.
    选择夹1 = new QTabWidget(this);
    选择夹1->setObjectName(QStringLiteral("选择夹1"));
    auto *generalPage = new QWidget;
    选择年级组合框 = EditableCombo(QStringLiteral("选择年级组合框"), GradeOrClassMaxBytes, generalPage);
    选择年级组合框->addItems({QStringLiteral("小小班"), QStringLiteral("小班"), QStringLiteral("中班"),
                              QStringLiteral("大班"), QStringLiteral("学前班")});
    // The grade starts blank and may stay blank: the add handler checks only the class combo, so a
    // general name can be just a class such as "3班".
    选择年级组合框->setCurrentIndex(-1);
    选择班组合框 = EditableCombo(QStringLiteral("选择班组合框"), GradeOrClassMaxBytes, generalPage);
    // Items run from "1班" to "15班"; anything else can still be typed.
    for (int i = 1; i <= 15; ++i)
        选择班组合框->addItem(QStringLiteral("%1班").arg(i));
    选择班组合框->setCurrentIndex(-1);
    auto *generalLayout = new QHBoxLayout(generalPage);
    generalLayout->addWidget(选择年级组合框);
    generalLayout->addWidget(选择班组合框);
    auto *customPage = new QWidget;
    自设班名编辑框 = new QLineEdit(customPage);
    自设班名编辑框->setObjectName(QStringLiteral("自设班名编辑框"));
    LimitGbkInput(自设班名编辑框, CustomClassNameMaxBytes);
    auto *customLayout = new QHBoxLayout(customPage);
    customLayout->addWidget(new QLabel(QStringLiteral("班级名称："), customPage));
    customLayout->addWidget(自设班名编辑框, 1);
    选择夹1->addTab(generalPage, QStringLiteral("通用班级名称"));
    选择夹1->addTab(customPage, QStringLiteral("自设班级名称"));

    // The items are rebuilt in FillClassList, one head teacher per model row; the typed text is
    // the head teacher used for a new class.
    班主任组合框 = EditableCombo(QStringLiteral("班主任组合框"), HeadTeacherMaxBytes, this);

    添加班级按钮 = Button(QStringLiteral("添加班级按钮"), QStringLiteral("←  添加班级"), this);
    修改班主任按钮 = Button(QStringLiteral("修改班主任按钮"), QStringLiteral("○修改班主任"), this);
    删除班级按钮 = Button(QStringLiteral("删除班级按钮"), QStringLiteral("×　删除班级"), this);
    课程设置按钮 = Button(QStringLiteral("课程设置按钮"), QStringLiteral("※  教材设置"), this);
    课程设置按钮1 = Button(QStringLiteral("课程设置按钮1"), QStringLiteral("    费用设置"), this);
    退出设置按钮 = Button(QStringLiteral("退出设置按钮"), QStringLiteral("↓  退出设置"), this);

    // Middle column: school name, class name, head teacher, help.
    auto *middle = new QGridLayout;
    middle->addWidget(nameCaption, 0, 0);
    middle->addWidget(学校名标签, 0, 1, 1, 2);
    middle->addWidget(学校名编辑框, 1, 0, 1, 2);
    middle->addWidget(添加学校按钮, 1, 2);
    middle->addWidget(HelpLabel(QStringLiteral("输入学校名称后按“添加学校”按钮。"), this), 2, 0, 1, 3);
    middle->addWidget(选择夹1, 3, 0, 1, 3);
    middle->addWidget(new QLabel(QStringLiteral("本班班主任："), this), 4, 0);
    middle->addWidget(班主任组合框, 4, 1, 1, 2);
    middle->addWidget(HelpLabel(QStringLiteral("选择要添加的班级并输入班主任姓名后按下添加班级按钮即可添加一个班级，"
                                               "如此循环将本校的所有班级资料全部添加到列表中。"),
                                this),
                      5, 0, 1, 3);
    middle->setColumnStretch(1, 1);
    middle->setRowStretch(6, 1);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {添加班级按钮, 修改班主任按钮, 删除班级按钮, 课程设置按钮, 课程设置按钮1})
        buttons->addWidget(b);
    buttons->addWidget(HelpLabel(QStringLiteral("按“教材设置”按钮设置本校教材种类"), this));
    buttons->addStretch();
    buttons->addWidget(退出设置按钮);

    auto *body = new QHBoxLayout;
    body->addWidget(班级名列表框);
    body->addLayout(middle, 1);
    body->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(banner);
    outer->addLayout(body, 1);

    // The client area is 310 pixels high.
    setFixedSize(660, 310);

    connect(添加班级按钮, &QPushButton::clicked, this, &SchoolSettingsWindow::OnSchoolSettingsAddClicked);
    connect(删除班级按钮, &QPushButton::clicked, this, &SchoolSettingsWindow::OnSchoolSettingsDeleteClicked);
    connect(修改班主任按钮, &QPushButton::clicked, this, &SchoolSettingsWindow::OnSchoolSettingsHeadTeacherClicked);
    connect(添加学校按钮, &QPushButton::clicked, this, &SchoolSettingsWindow::OnSchoolSettingsModifySchoolNameClicked);
    connect(课程设置按钮, &QPushButton::clicked, this, &SchoolSettingsWindow::OnSchoolSettingsSubjectsClicked);
    connect(课程设置按钮1, &QPushButton::clicked, this, &SchoolSettingsWindow::OnSchoolSettingsFeesClicked);
    connect(退出设置按钮, &QPushButton::clicked, this, &SchoolSettingsWindow::OnSchoolSettingsExitClicked);
    // Moving in the list moves the head-teacher combo to the same row.
    connect(班级名列表框, &ListView::CurrentChanged, this, &SchoolSettingsWindow::OnSchoolSettingsListRowChanged);
    connect(选择年级组合框, &QComboBox::activated, this, &SchoolSettingsWindow::OnSchoolSettingsGradeChosen);
    // This notice is also how this window's own adds, deletes and head-teacher changes reach its
    // list.
    RefreshOnChange(this, {DataKind::Classes, DataKind::HeadTeachers, DataKind::SchoolSettings},
                    [this](const DataChanges &) { RefreshFromStore(); });

    OnSchoolSettingsCreated();
}

SchoolSettingsWindow::~SchoolSettingsWindow()
{
    if (g_openWindow == this)
        g_openWindow = nullptr;
}

SchoolSettingsWindow *SchoolSettingsWindow::OpenWindow()
{
    return g_openWindow;
}

void SchoolSettingsWindow::OnSchoolSettingsCreated()
{
    // Every opening starts on the general-name page.
    选择夹1->setCurrentIndex(0);
    const QString schoolName = State().SchoolName;
    学校名标签->setText(schoolName);
    学校名编辑框->setText(schoolName);

    // Records what the school-name box was loaded with, so RefreshFromStore can tell an edited box
    // from an untouched one.
    m_loadedSchoolName = schoolName;
    const bool read = FillClassList();
    if (!read)
        ShowClassReadFailed(this);
    // Nothing has touched the main window's pages yet; later add, delete and subject actions may
    // set this flag.
    m_mainNeedsRefresh = false;
}

bool SchoolSettingsWindow::FillClassList()
{
    // A failed read returns before anything is touched, so the list and the combo keep their old
    // contents.
    ListRows rows = ReadClassList();
    if (!rows.ok)
        return false;
    // A head teacher typed for a new class stays in the box.
    const std::optional<qint64> shown = 班级名列表框->CurrentKey();
    const QString typedHead = 班主任组合框->currentText();
    // With a class shown, typed text counts only when it differs from that class's stored head
    // teacher. With no class shown, any non-empty text counts. For example, if the row shows head
    // teacher A and the box says A, the combo simply follows the list after the refresh; if the
    // box says B, B is written back at the end.
    const bool headTyped =
        shown ? typedHead != 班级名列表框->CurrentText(SchoolClassColumn::班主任) : !typedHead.isEmpty();
    // Follow swaps in the new rows while keeping the current row by its rowid.
    班级名列表框->Follow(std::move(rows));
    {
        // The items are rebuilt in model-row order with signals held back, keeping combo index i
        // equal to list row i.
        const QSignalBlocker blockCombo(班主任组合框);
        班主任组合框->clear();
        for (int row = 0; row < m_classes->rowCount(); ++row)
            班主任组合框->addItem(m_classes->Text(row, SchoolClassColumn::班主任));
    }
    // The class chosen stays (when it went, the row that took its place is
    // chosen); at first the first class.
    if (班级名列表框->CurrentKey())
        OnSchoolSettingsListRowChanged();
    else
        ChooseClassRow(0);
    // Restoring the typed text has to come after the index change above, which would otherwise
    // overwrite it.
    if (headTyped) {
        const QSignalBlocker blockCombo(班主任组合框);
        班主任组合框->setEditText(typedHead);
    }
    return true;
}

void SchoolSettingsWindow::ChooseClassRow(int row)
{
    // This returns without a change for an out-of-range row, such as -1 when the list is empty, or
    // when no list row carries that key.
    if (row < 0 || row >= m_classes->rowCount() || !班级名列表框->SelectKey(m_classes->Key(row)))
        return;
    const QSignalBlocker blockCombo(班主任组合框);
    // The combo index can be the list row only because FillClassList builds the items in model-row
    // order.
    班主任组合框->setCurrentIndex(row);
}

void SchoolSettingsWindow::RefreshFromStore()
{
    const QString schoolName = State().SchoolName;
    学校名标签->setText(schoolName);
    // The box follows the store only while it still holds what was loaded. For example, if it was
    // loaded with X, the user typed Y and the store now says Z, the label shows Z while the box
    // keeps Y and the loaded name stays X.
    if (学校名编辑框->text() == m_loadedSchoolName) {
        学校名编辑框->setText(schoolName);
        m_loadedSchoolName = schoolName;
    }
    (void)FillClassList(); // a refresh shows no message
}

bool SchoolSettingsWindow::ClassChosen() const
{
    const QModelIndex current = 班级名列表框->currentIndex();
    // A current index can exist without a selection (keyboard focus alone), so both conditions are
    // required.
    return current.isValid() && 班级名列表框->selectionModel()->isSelected(current);
}

void SchoolSettingsWindow::FlagMainRefreshForClassChange()
{
    // Only when the main window shows page 1, 3, 4 or 8 is the flag set; done() acts on it.
    if (MainFrameShowsPage({1, 3, 4, 8}))
        m_mainNeedsRefresh = true;
}

void SchoolSettingsWindow::OnSchoolSettingsAddClicked()
{
    // Tab index 1 is the custom-name page.
    const bool custom = 选择夹1->currentIndex() == 1;
    // The trimmed text is used only for this check; the name built below uses the untrimmed text.
    if (!custom && 选择班组合框->currentText().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("请选择或输入通用班级名称！"), QStringLiteral("提示"), MessageIcon::None,
                    MessageButtons::Ok, this);
        return;
    }
    if (custom && 自设班名编辑框->text().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("请输入自设的班级名称！"), QStringLiteral("提示"), MessageIcon::None,
                    MessageButtons::Ok, this);
        return;
    }
    const QString headTeacher = 班主任组合框->currentText();
    if (IsBlankText(headTeacher)) {
        ShowMessage(QStringLiteral("请输入班主任的姓名"), QStringLiteral("提示"), MessageIcon::None, MessageButtons::Ok,
                    this);
        return;
    }
    // A general name joins the grade and class texts: "大班" and "2班" give "大班2班".
    const QString name = custom ? 自设班名编辑框->text() : 选择年级组合框->currentText() + 选择班组合框->currentText();
    // Stored with the class as its category: "自设" for a custom name, "通用" for a general one.
    const QString category = custom ? QStringLiteral("自设") : QStringLiteral("通用");

    switch (AddClass(name, headTeacher, category)) {
    case AddClassResult::Duplicate:
        ShowMessage(name + QStringLiteral("已经存在！"), {}, MessageIcon::None, MessageButtons::Ok, this);
        return;
    case AddClassResult::Failed:
        ShowMessage(QStringLiteral("添加班级数据失败！"), QStringLiteral("提示信息"), MessageIcon::Stop,
                    MessageButtons::Ok, this);
        return;
    case AddClassResult::Added: break;
    }
    // The new class is chosen once the change notice has brought it into
    // the list.
    DeliverChanges();
    ChooseClassRow(m_classes->rowCount() - 1);
    // The flag is set only after a successful add; the early returns above leave it unchanged.
    FlagMainRefreshForClassChange();
}

void SchoolSettingsWindow::OnSchoolSettingsDeleteClicked()
{
    // A row reached only by keyboard position, without a selection, is refused.
    if (!ClassChosen()) {
        ShowMessage(QStringLiteral("请在列表中选择要删除的班级"), {}, MessageIcon::None, MessageButtons::Ok, this);
        return;
    }
    const QString name = 班级名列表框->CurrentText(SchoolClassColumn::班级名称);
    // Any answer other than Ok cancels the delete.
    if (ShowMessage(QStringLiteral("您确定要删除") + name + QStringLiteral("的全部学生资料吗？"),
                    QStringLiteral("询问"), MessageIcon::Warning, MessageButtons::OkCancel, this)
        != MessageAnswer::Ok)
        return;
    // The delete is done by class name, not by rowid.
    if (!DeleteClassWithChildren(name)) {
        ShowMessage(QStringLiteral("删除班级数据失败！"), QStringLiteral("错误"), MessageIcon::Stop, MessageButtons::Ok,
                    this);
        return;
    }
    // The change notice refreshes the list: the row that followed the
    // deleted class is chosen. The child-number counter is kept even when no
    // class is left: a number once given out is never given again.
    FlagMainRefreshForClassChange();
}

void SchoolSettingsWindow::OnSchoolSettingsHeadTeacherClicked()
{
    // The name is read before the check, but a current row that is not selected is still refused.
    const QString name = 班级名列表框->CurrentText(SchoolClassColumn::班级名称);
    if (!ClassChosen() || name.isEmpty()) {
        ShowMessage(QStringLiteral("  请选择要修改班主任姓名的班级！  "), {}, MessageIcon::None, MessageButtons::Ok,
                    this);
        return;
    }
    // The dialog is given the class name and its current head teacher; its result is ignored.
    HeadTeacherWindow window(name, 班级名列表框->CurrentText(SchoolClassColumn::班主任), this);
    // The stored head teacher reaches the list through the change notice.
    (void)ExecModal(&window);
}

void SchoolSettingsWindow::OnSchoolSettingsModifySchoolNameClicked()
{
    // The text is passed as typed, without trimming or an empty check; ChangeSchoolName alone
    // decides whether the save fails.
    const QString name = 学校名编辑框->text();
    if (!ChangeSchoolName(name)) {
        ShowMessage(QStringLiteral("保存学校名称失败！"), QStringLiteral("错误"), MessageIcon::Stop, MessageButtons::Ok,
                    this);
        return;
    }
    // config.ini's hidden attribute has no counterpart here: the run
    // directory itself is private to the user.
    学校名标签->setText(name);
    m_loadedSchoolName = name;
}

void SchoolSettingsWindow::OnSchoolSettingsSubjectsClicked()
{
    // Unlike a class change, which checks pages 1, 3, 4 and 8, this checks pages 1, 4 and 8; the
    // flag is set before the subject window opens, whether or not anything is saved there.
    if (MainFrameShowsPage({1, 4, 8}))
        m_mainNeedsRefresh = true;
    班级名列表框->setFocus();
    OpenSubjectNamesWindow(this);
}

void SchoolSettingsWindow::OnSchoolSettingsFeesClicked()
{
    // The handler receives this window as its parent.
    if (FeesHandler())
        FeesHandler()(this);
}

void SchoolSettingsWindow::OnSchoolSettingsExitClicked()
{
    close();
}

void SchoolSettingsWindow::OnSchoolSettingsListRowChanged()
{
    班主任组合框->setCurrentIndex(班级名列表框->CurrentRow());
}

void SchoolSettingsWindow::OnSchoolSettingsGradeChosen()
{
    选择班组合框->setFocus();
}

void SchoolSettingsWindow::done(int result)
{
    if (m_mainNeedsRefresh) {
        // With no main frame there is nothing to reset, and the dialog still closes.
        if (MainFrame *main = TheMainFrame())
            main->ResetToHomePage();
    }
    QDialog::done(result);
}

void SchoolSettingsWindow::changeEvent(QEvent *event)
{
    // Each time the window stops being active, focus is moved to the grade combo, so that is where
    // it sits when the window comes back.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        选择年级组合框->setFocus();
    QDialog::changeEvent(event);
}

bool SchoolSettingsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport is repainted each time the list gains focus; the event still goes on to the
    // default handling.
    if (watched == 班级名列表框 && event->type() == QEvent::FocusIn)
        班级名列表框->viewport()->update();
    return QDialog::eventFilter(watched, event);
}

void OpenSchoolSettingsWindow(QWidget *owner)
{
    // The rights check comes first, so a user without the right cannot even raise an already open
    // window.
    if (!HasRight(Right::Administrator)) {
        ShowMessage(NoRightMessage());
        return;
    }
    if (SchoolSettingsWindow *open = SchoolSettingsWindow::OpenWindow()) {
        open->raise();
        open->activateWindow();
        return;
    }
    if (!owner)
        owner = MainFrameWidget();
    // The window lives on the stack; its destructor clears g_openWindow once ExecModal returns.
    SchoolSettingsWindow window(owner);
    ExecModal(&window);
}

void SetSchoolSettingsFeesHandler(std::function<void(QWidget *)> handler)
{
    // Passing an empty function turns the fee button back into a no-op.
    FeesHandler() = std::move(handler);
}

/*
 * Builds and runs the modal dialog that confirms one status change of a child or a teacher. The
 * constructor lays out a title band, a tab widget with its tab bar hidden whose pages follow the
 * StatusChangePage values in order, and one cancel button shared by every page.
 * OnStatusChangeCreated must run before the dialog is shown: it picks the page, sets the texts,
 * fills the class combos and copies the target child from the main window's shown page into
 * m_targetNumber, m_targetName and m_targetClass. When it returns false the dialog is never
 * executed. Each confirm handler then runs one StatusMoves call, or the teacher page's confirm
 * callback, and closes the dialog with accept or reject according to the result.
 */
#include "StatusChangeWindow.h"

#include "ChildPages.h"
#include "ChildRecords.h"
#include "ChildRosterPage.h"
#include "ChildViewPage.h"
#include "GraduateLeaverRosterPage.h"
#include "GraduatePages.h"
#include "StatusMoves.h"
#include "core/AppState.h"
#include "core/DataEvents.h"
#include "core/MainFrame.h"
#include "platform/DateText.h"
#include "platform/Gbk.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/GbkInput.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "widgets/ClassCombo.h"
#include "widgets/ListView.h"
#include "widgets/WindowPieces.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Both the constructor and OnStatusChangeCreated resize the dialog to these sizes. The tab widget
// fills the ClientHeight minus the 35-pixel title band.
constexpr int WindowWidth = 552;
constexpr int ClientHeight = 190;

// Without a main frame this reports MainPage::Home, so TakeChildAtSchool finds no child.
int ShownPage()
{
    MainFrame *main = TheMainFrame();
    return main ? main->CurrentPage() : MainPage::Home;
}

// Tabs get no text because the tab bar is hidden. The order of the AddPage calls fixes each page's
// index, and OnStatusChangeCreated selects pages by int(StatusChangePage), so the two must stay in
// step.
QWidget *AddPage(QTabWidget *tabs, const QString &name)
{
    auto *page = new QWidget(tabs);
    page->setObjectName(name);
    tabs->addTab(page, QString());
    return page;
}

// The description label that spans the top of a page.
QLabel *AddDescription(QWidget *page, const QString &name)
{
    QLabel *label = MakePlainLabel(page, name);
    label->setGeometry(40, 13, 476, 30);
    label->setWordWrap(true);
    return label;
}

// A caption `captionWidth` wide that ends just left of `field`, which sits
// at `area` on the fields' line.
QLabel *AddField(QWidget *page, const QString &captionName, const QString &caption, QWidget *field, const QRect &area,
                 int captionWidth = 150)
{
    QLabel *label = MakePlainLabel(page, captionName, caption);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The caption ends 3 pixels left of the field. Example: the leave date field at x 112 with a
    // caption width of 100 puts the caption from x 9 to 109.
    label->setGeometry(area.x() - 3 - captionWidth, area.y(), captionWidth, area.height());
    field->setGeometry(area);
    return label;
}

QPushButton *AddConfirmButton(QWidget *page, const QString &name)
{
    auto *button = new QPushButton(QStringLiteral("确 定"), page);
    button->setObjectName(name);
    // Every page's confirm button sits at y 108. showEvent moves the shared cancel button onto
    // that same line.
    button->setGeometry(168, 108, 72, 24);
    return button;
}

QComboBox *MakeCombo(QWidget *page, const QString &name, bool editable)
{
    auto *combo = new QComboBox(page);
    combo->setObjectName(name);
    // Editable combos let the user type a reason that is not in the list.
    combo->setEditable(editable);
    return combo;
}

} // namespace

StatusChangeWindow::StatusChangeWindow(StatusChangePage page, QWidget *parent,
                                       std::optional<TeacherLeavePage> teacherPage)
    : QDialog(parent), m_page(page), m_teacher(std::move(teacherPage))
{
    KeepEnterFromButtons(this);
    setObjectName(QStringLiteral("StatusChangeWindow"));
    resize(WindowWidth, ClientHeight);

    外形框2 = new QFrame(this);
    外形框2->setObjectName(QStringLiteral("外形框2"));
    外形框2->setFrameShape(QFrame::StyledPanel);
    外形框2->setGeometry(2, 0, 547, 35);
    标签1 = MakePlainLabel(外形框2, QStringLiteral("标签1"));
    标签1->setGeometry(0, 0, 547, 35);
    标签1->setAlignment(Qt::AlignCenter);
    QFont bold = 标签1->font();
    bold.setPointSize(bold.pointSize() + 3);
    bold.setBold(true);
    标签1->setFont(bold);

    选择夹1 = new QTabWidget(this);
    选择夹1->setObjectName(QStringLiteral("选择夹1"));
    HideTabBar(选择夹1);
    选择夹1->setGeometry(0, 35, WindowWidth, ClientHeight - 35);

    // Page 0: a child leaves the kindergarten.
    QWidget *leave = AddPage(选择夹1, QStringLiteral("离校页"));
    离校标签 = AddDescription(leave, QStringLiteral("离校标签"));
    离校日期框 = MakeDateBox(leave, QStringLiteral("离校日期框"), DateBox::Emptiness::Refused);
    AddField(leave, QStringLiteral("标签3"), QStringLiteral("离校日期："), 离校日期框, QRect(112, 60, 122, 22), 100);
    离校原因组合框 = MakeCombo(leave, QStringLiteral("离校原因组合框"), true);
    离校原因组合框->addItems({QStringLiteral("转学"), QStringLiteral("休学"), QStringLiteral("退学"),
                              QStringLiteral("辍学"), QStringLiteral("开除"), QStringLiteral("事故"),
                              QStringLiteral("其他原因")});
    // Starting with no item and empty text means the leave confirm's empty-text check forces the
    // user to pick or type a reason.
    离校原因组合框->setCurrentIndex(-1);
    离校原因组合框->setEditText(QString());
    LimitGbkInput(离校原因组合框->lineEdit(), 150);
    AddField(leave, QStringLiteral("标签4"), QStringLiteral("离校原因："), 离校原因组合框, QRect(299, 60, 236, 22), 62);
    离校确定钮 = AddConfirmButton(leave, QStringLiteral("离校确定钮"));

    // Page 1: a child changes class.
    QWidget *change = AddPage(选择夹1, QStringLiteral("调班页"));
    标签5 = AddDescription(change, QStringLiteral("标签5"));
    调整班名组合框 = MakeCombo(change, QStringLiteral("调整班名组合框"), false);
    AddField(change, QStringLiteral("标签6"), QStringLiteral("选择调整到的班级："), 调整班名组合框,
             QRect(299, 60, 160, 22));
    调整确定钮 = AddConfirmButton(change, QStringLiteral("调整确定钮"));

    // Page 2 stays empty: no command opens the window on it.
    AddPage(选择夹1, QStringLiteral("毕业页"));

    // Page 3: a teacher retires or is transferred.
    QWidget *teacher = AddPage(选择夹1, QStringLiteral("退休页"));
    退休标签 = AddDescription(teacher, QStringLiteral("退休标签"));
    退休日期框 = MakeDateBox(teacher, QStringLiteral("退休日期框"), DateBox::Emptiness::Refused);
    // The teacher captions start empty. OnStatusChangeCreated fills 标签11 and 标签2 from the
    // TeacherLeavePage, which is why only these returned labels are kept.
    标签11 = AddField(teacher, QStringLiteral("标签11"), QString(), 退休日期框, QRect(112, 60, 122, 22), 100);
    退休调离组合框 = MakeCombo(teacher, QStringLiteral("退休调离组合框"), true);
    LimitGbkInput(退休调离组合框->lineEdit(), 200);
    标签2 = AddField(teacher, QStringLiteral("标签2"), QString(), 退休调离组合框, QRect(299, 60, 236, 22), 62);
    退休确定钮 = AddConfirmButton(teacher, QStringLiteral("退休确定钮"));

    // Page 4: a graduate or leaver is re-enrolled.
    QWidget *reEnroll = AddPage(选择夹1, QStringLiteral("复学页"));
    复学标签 = AddDescription(reEnroll, QStringLiteral("复学标签"));
    复学班级组合框 = MakeCombo(reEnroll, QStringLiteral("复学班级组合框"), false);
    AddField(reEnroll, QStringLiteral("标签7"), QStringLiteral("选择恢复到的班级："), 复学班级组合框,
             QRect(299, 60, 160, 22));
    复学确定钮 = AddConfirmButton(reEnroll, QStringLiteral("复学确定钮"));

    // The button's parent is the dialog, not a page, so one button serves every page. raise keeps
    // it above the tab widget, whose area it overlaps.
    取消钮 = new QPushButton(QStringLiteral("取 消"), this);
    取消钮->setObjectName(QStringLiteral("取消钮"));
    取消钮->setGeometry(311, 142, 72, 24);
    取消钮->raise();

    // Only the selected page is visible, so each confirm handler can be reached only from its own
    // page.
    connect(离校确定钮, &QPushButton::clicked, this, [this] { OnStatusChangeLeaveConfirmClicked(); });
    connect(调整确定钮, &QPushButton::clicked, this, [this] { OnStatusChangeClassConfirmClicked(); });
    connect(复学确定钮, &QPushButton::clicked, this, [this] { OnStatusChangeReEnrollConfirmClicked(); });
    connect(退休确定钮, &QPushButton::clicked, this, [this] { OnStatusChangeRetireTransferConfirmClicked(); });
    connect(取消钮, &QPushButton::clicked, this, [this] { OnStatusChangeCancelClicked(); });
}

void StatusChangeWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // 取 消 stands on the line of the page's 确 定, wherever the style puts
    // the page inside its frame.
    for (QPushButton *confirm : {离校确定钮, 调整确定钮, 退休确定钮, 复学确定钮}) {
        // The tab widget hides every page but the current one, so only the current page's confirm
        // button passes this check.
        if (confirm->isVisibleTo(this)) {
            // mapTo converts the button's top into dialog coordinates. The cancel button keeps its
            // x of 311.
            取消钮->move(取消钮->x(), confirm->mapTo(this, QPoint(0, 0)).y());
            break;
        }
    }
}

// `title` goes to the window caption and `band` to the large bold text in the title band.
void StatusChangeWindow::SetTitles(const QString &title, const QString &band)
{
    setWindowTitle(title);
    标签1->setText(band);
}

// The child view page is read from its shown widgets. The number comes from toLongLong, which
// gives 0 for text that is not a number. Otherwise the current child of the roster page is used.
// When neither page is shown, or no child is chosen, the method returns false, shows nothing and
// leaves the fields unchanged.
bool StatusChangeWindow::TakeChildAtSchool()
{
    const int page = ShownPage();
    // The view is fetched first, but it is used only when the shown page is ChildView and the view
    // exists.
    if (class ChildViewPage *view = TheChildViewPage(); page == MainPage::ChildView && view) {
        m_targetNumber = view->学生学号->text().toLongLong();
        m_targetName = view->学生姓名->text();
        m_targetClass = view->学生所在班级->text();
        return true;
    }
    class ChildRosterPage *roster = TheChildRosterPage();
    const std::optional<RosterChoice> child =
        page == MainPage::ChildRoster && roster ? roster->CurrentChild() : std::nullopt;
    if (!child)
        return false;
    m_targetNumber = child->学号;
    m_targetName = child->姓名;
    m_targetClass = child->所在班级;
    return true;
}

// Takes only the number and name; m_targetClass is left as it is. Every page other than ChildView,
// including Home, falls through to the graduate or leaver roster's current child.
bool StatusChangeWindow::TakeFormerChild()
{
    if (ShownPage() == MainPage::ChildView) {
        class ChildViewPage *view = TheChildViewPage();
        const std::optional<qint64> number = view ? view->CurrentNumber() : std::nullopt;
        if (number) {
            m_targetNumber = *number;
            m_targetName = view->CurrentName();
        }
        return number.has_value();
    }
    GraduateLeaverRosterPage *roster = TheGraduateLeaverRosterPage();
    const std::optional<RosterChoice> child = roster ? roster->CurrentChild() : std::nullopt;
    if (child) {
        m_targetNumber = child->学号;
        m_targetName = child->姓名;
    }
    return child.has_value();
}

// Returns false without selecting a page when the target child is missing, the teacher data is
// missing, or the classes fail to load. The caller then never shows the window.
bool StatusChangeWindow::OnStatusChangeCreated()
{
    resize(WindowWidth, ClientHeight);
    switch (m_page) {
    case StatusChangePage::LeaveSchool:
        选择夹1->setCurrentIndex(int(StatusChangePage::LeaveSchool));
        SetTitles(QStringLiteral("学生因转学、退学等原因离开本校"), QStringLiteral("学生转学退学离校"));
        if (!TakeChildAtSchool())
            return false;
        离校标签->setText(QStringLiteral("您确定") + m_targetClass + QStringLiteral("的") + m_targetName
                          + QStringLiteral("同学要离开本校吗？"));
        return true;
    case StatusChangePage::ChangeClass:
        选择夹1->setCurrentIndex(int(StatusChangePage::ChangeClass));
        SetTitles(QStringLiteral("调整学生班级"), QStringLiteral("调整学生班级"));
        // Classes are loaded before the child is taken. Missing class data is therefore reported
        // even when no child is selected.
        if (const LoadedClasses classes = LoadClassCombo(调整班名组合框); !classes.Any()) {
            if (classes.Failed()) {
                ShowClassReadFailed();
                return false;
            }
            ShowMessage(QStringLiteral("目前没有班级数据，请先进行校务设置!"), QStringLiteral("提示"));
            // After the message the school settings command is opened so that classes can be
            // entered. This window still returns false.
            OpenSchoolSettingsCommand();
            return false;
        }
        if (!TakeChildAtSchool())
            return false;
        标签5->setText(m_targetName + QStringLiteral("同学目前在本校") + m_targetClass
                       + QStringLiteral("就读。您确定要调整") + m_targetName + QStringLiteral("同学的班级吗？"));
        return true;
    case StatusChangePage::Teacher: {
        if (!m_teacher)
            return false;
        const TeacherLeavePage &page = *m_teacher;
        SetTitles(page.title, page.title);
        退休调离组合框->clear();
        退休调离组合框->addItems(page.reasons);
        退休调离组合框->setCurrentIndex(0);
        标签2->setText(page.reasonCaption);
        标签11->setText(page.dateCaption);
        退休标签->setText(page.question);
        选择夹1->setCurrentIndex(int(StatusChangePage::Teacher));
        return true;
    }
    case StatusChangePage::ReEnroll:
        // Any() is false both on a read failure and on an empty class list, so both cases give the
        // same load-failed message.
        if (!LoadClassCombo(复学班级组合框).Any()) {
            ShowMessage(QStringLiteral("  载入班级数据失败！  "), QStringLiteral("错误"), MessageIcon::Stop);
            return false;
        }
        SetTitles(QStringLiteral("离校学生复学"), QStringLiteral("离开本校的学生复学"));
        if (!TakeFormerChild()) {
            ShowMessage(QStringLiteral("  请选择要复学的学生姓名！  "), QStringLiteral("提示"));
            return false;
        }
        复学标签->setText(QStringLiteral("您确定姓名为") + m_targetName + QStringLiteral("的学生复学吗？"));
        选择夹1->setCurrentIndex(int(StatusChangePage::ReEnroll));
        return true;
    default: return false;
    }
}

// An empty reason keeps the dialog open. After an attempted move the result message is shown, and
// the dialog closes whether the move succeeded or failed.
void StatusChangeWindow::OnStatusChangeLeaveConfirmClicked()
{
    const QString reason = 离校原因组合框->currentText();
    if (reason.isEmpty()) {
        ShowMessage(QStringLiteral("请选择学生离校的原因！"));
        return;
    }
    const bool done = ChangeThenFirstRow(ChildListInFront(),
                                         [&] { return MoveChildOut(m_targetNumber, *离校日期框->value(), reason); });
    ShowMessage(done ? QStringLiteral("完成学生转学退学离校操作！") : QStringLiteral("学生转学退学离校操作失败！"));
    done ? accept() : reject();
}

void StatusChangeWindow::OnStatusChangeClassConfirmClicked()
{
    const QString className = 调整班名组合框->currentText();
    // Example: a child in class A who is given class A again gets the message, and the dialog
    // stays open for another choice.
    if (className == m_targetClass) {
        ShowMessage(QStringLiteral("该生目前已在") + className + QStringLiteral("，无须调整！"));
        return;
    }
    const bool done =
        ChangeThenFirstRow(ChildListInFront(), [&] { return ChangeChildClass(m_targetNumber, className); });
    ShowMessage(done ? QStringLiteral("完成调班操作！") : QStringLiteral("调班操作失败！"));
    done ? accept() : reject();
}

void StatusChangeWindow::OnStatusChangeReEnrollConfirmClicked()
{
    // The source table follows the main window's list mode. The graduate list gives
    // ChildTable::Graduated, and any other mode gives ChildTable::Left, so this never passes
    // AtSchool.
    const ChildTable from =
        State().ListMode == ChildListMode(ChildTable::Graduated) ? ChildTable::Graduated : ChildTable::Left;
    if (!ChangeThenFirstRow(ChildListInFront(),
                            [&] { return ReEnrollChild(from, m_targetNumber, 复学班级组合框->currentText()); })) {
        ShowMessage(QStringLiteral("学生复学操作失败！"));
        reject();
        return;
    }
    ShowMessage(QStringLiteral("学生复学操作完成！"));
    accept();
}

void StatusChangeWindow::OnStatusChangeRetireTransferConfirmClicked()
{
    // Moves the teacher, takes the row out of the page in front and reports.
    const bool done =
        m_teacher && m_teacher->confirm && m_teacher->confirm(*退休日期框->value(), 退休调离组合框->currentText());
    // done is false when there is no teacher page or it has no confirm callback. This handler
    // shows no message of its own.
    done ? accept() : reject();
}

void StatusChangeWindow::OnStatusChangeCancelClicked()
{
    reject();
}

namespace {
// When setup fails, the result is Rejected and the dialog is never shown.
int RunStatusChangeWindow(StatusChangeWindow &window)
{
    return window.OnStatusChangeCreated() ? ExecModal(&window) : int(QDialog::Rejected);
}
} // namespace

// The window lives on the stack without a parent and is destroyed once the modal run returns.
int OpenStatusChangeWindow(StatusChangePage page)
{
    StatusChangeWindow window(page);
    return RunStatusChangeWindow(window);
}

// The page data is copied into the window's optional teacher member.
int OpenTeacherLeaveWindow(const TeacherLeavePage &page)
{
    StatusChangeWindow window(StatusChangePage::Teacher, nullptr, page);
    return RunStatusChangeWindow(window);
}

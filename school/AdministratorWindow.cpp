/*
 * One dialog with four stacked pages serves every administrator task: login, changing one's own
 * account, adding or editing an administrator, and the list of administrators. The constructor
 * builds all four pages, then OnAdministratorCreated opens the administrator database, loads its
 * rows into the two name lists and the list box, and shows the page the caller asked for. Each
 * check that decides a login, a change or a deletion first reads the stored table again, so
 * changes made in another window meanwhile count, and a data-change event reloads the rows too.
 * Both opening functions raise an open login window instead of creating a second one, and closing
 * always passes through closeEvent, which on the login page asks whether to quit unless
 * CloseQuietly was used.
 */
#include "AdministratorWindow.h"

#include "core/Administrators.h"
#include "core/AppState.h"
#include "core/DataEvents.h"
#include "core/DataFileMessages.h"
#include "core/DataStore.h"
#include "core/MainFrame.h"
#include "core/ProgramEnd.h"
#include "core/Rights.h"
#include "core/RunDirectory.h"
#include "core/Settings.h"
#include "platform/Gbk.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/GbkInput.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "widgets/ChangedElsewhere.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {
// Indices into m_pages: they follow the order in which the constructor calls the Build functions,
// each of which adds one page.
enum Page { LoginPage = 0, OwnAccountPage = 1, EditPage = 2, ListPage = 3 };
// Rights are a four-character string, one character per right; "1111" (every right) marks a super
// administrator, anything else an ordinary one.
const QString SuperRights = QStringLiteral("1111");
const QString NameTakenText = QStringLiteral("输入的管理员用户名已经存在！请重新输入用户名！");
const QString EmptyDataText = QStringLiteral("管理员的用户名或密码不能有空数据！");
const QString ModifiedText = QStringLiteral("   当前管理员数据被成功修改！  ");

// An empty text shows nothing, so callers can pass a message without checking it first.
void Say(const QString &text, const QString &title = {}, MessageIcon icon = MessageIcon::None, QWidget *over = nullptr)
{
    if (!text.isEmpty())
        ShowMessage(text, title, icon, MessageButtons::Ok, over);
}

// A hidden-echo password box whose input is limited through LimitGbkInput with maxBytes.
QLineEdit *PasswordBox(const QString &name, int maxBytes, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    LimitGbkInput(edit, maxBytes);
    return edit;
}

QPushButton *Button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// The list tells super administrators from ordinary ones by the theme icon alone.
QIcon RightsIcon(const QString &rights)
{
    return rights == SuperRights ? QIcon::fromTheme(QStringLiteral("emblem-favorite-symbolic"))
                                 : QIcon::fromTheme(QStringLiteral("avatar-default-symbolic"));
}

MainFrame *Main()
{
    return TheMainFrame();
}

// The logged-in name is read back from the main frame's status text 1, where CompleteLogin and the
// account edits write it; without a main frame it is empty.
QString LoggedInName()
{
    return Main() ? Main()->StatusText(1) : QString();
}

// The one login window while it is open: a second request raises it.
QPointer<AdministratorWindow> g_loginWindow;

// True (and the open login window raised) when a login window is open.
bool RaiseOpenLoginWindow()
{
    // The QPointer turns null once the window is deleted, which WA_DeleteOnClose does after it
    // closes, so a closed login window counts as none.
    if (!g_loginWindow)
        return false;
    g_loginWindow->raise();
    g_loginWindow->activateWindow();
    return true;
}
} // namespace

AdministratorWindow::AdministratorWindow(QWidget *owner, AdministratorPage page, bool relogin)
    : QDialog(owner), m_openingPage(page), m_relogin(relogin)
{
    KeepEnterFromButtons(this);
    setObjectName(QStringLiteral("AdministratorWindow"));
    // Deleted once closed; the destructor then drops the login-window pointer and closes the
    // administrator database.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("系统管理员设置"));
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("管理员页面"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_pages);
    // The calls must keep this order: each adds its page at the next index, and the Page values
    // assume login 0, own account 1, edit 2, list 3.
    BuildLoginPage();
    BuildOwnAccountPage();
    BuildEditPage();
    BuildListPage();
    // Only a window opened on the login page becomes the one login window that later requests
    // raise.
    if (page == AdministratorPage::Login)
        g_loginWindow = this;
    OnAdministratorCreated();
    // Administrator data changed elsewhere reloads the rows; ReloadRows keeps the chosen names and
    // the selected administrator by name.
    connect(&Events(), &DataEvents::Changed, this, [this](const DataChanges &changes) {
        if (AnyConcerns(changes, DataKind::Administrators))
            ReloadRows();
    });
}

AdministratorWindow::~AdministratorWindow()
{
    // closeEvent normally clears the pointer already; this covers a window deleted without being
    // closed, as OpenAdministratorWindowModal does with an unreadable table.
    if (g_loginWindow == this)
        g_loginWindow = nullptr;
    // The database is closed whenever an administrator window goes; ReloadRows and the login check
    // open it again when they find it closed.
    AdministratorDatabase().CloseDatabase();
}

void AdministratorWindow::BuildLoginPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    auto *picture = new QLabel(page);
    picture->setObjectName(QStringLiteral("登录图片"));
    picture->setPixmap(QIcon::fromTheme(QStringLiteral("avatar-default")).pixmap(96, 96));
    // The rows stand in the middle of the page, as high as the other pages.
    grid->setRowStretch(0, 1);
    // The picture spans rows 1 to 3 of column 0, beside the name, password and button rows.
    grid->addWidget(picture, 1, 0, 3, 1, Qt::AlignCenter);

    grid->addWidget(new QLabel(QStringLiteral("用户名："), page), 1, 1);
    auto *nameRow = new QWidget(page);
    auto *nameLayout = new QHBoxLayout(nameRow);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->setSpacing(0);
    账号编辑框 = new QLineEdit(nameRow);
    账号编辑框->setObjectName(QStringLiteral("账号编辑框"));
    // Read-only: a name is only chosen from 登陆名组合框, and this box just mirrors the combo's current
    // text.
    账号编辑框->setReadOnly(true);
    LimitGbkInput(账号编辑框, LoginNameDisplayMaxBytes);
    图形按钮6 = new QToolButton(nameRow);
    图形按钮6->setObjectName(QStringLiteral("图形按钮6"));
    图形按钮6->setArrowType(Qt::DownArrow);
    nameLayout->addWidget(账号编辑框, 1);
    nameLayout->addWidget(图形按钮6);
    // The name list cannot be typed into; it lies under the name box and
    // its list drops down from the arrow button.
    登陆名组合框 = new QComboBox(nameRow);
    登陆名组合框->setObjectName(QStringLiteral("登陆名组合框"));
    登陆名组合框->setEditable(false);
    // lower() puts the combo under the name box, which covers it; eventFilter keeps both on the
    // same geometry.
    登陆名组合框->lower();
    // The filter on the combo turns Enter into a move to the password box; the one on the name box
    // keeps the combo on the box's geometry.
    登陆名组合框->installEventFilter(this);
    账号编辑框->installEventFilter(this);
    grid->addWidget(nameRow, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("密  码："), page), 2, 1);
    登陆密码编辑框 = PasswordBox(QStringLiteral("登陆密码编辑框"), LoginPasswordMaxBytes, page);
    grid->addWidget(登陆密码编辑框, 2, 2);

    auto *buttons = new QHBoxLayout;
    登录钮 = Button(QStringLiteral("登录钮"), QStringLiteral("登陆"), page);
    退出登陆钮 = Button(QStringLiteral("退出登陆钮"), QStringLiteral("退出"), page);
    buttons->addStretch();
    buttons->addWidget(登录钮);
    buttons->addWidget(退出登陆钮);
    grid->addLayout(buttons, 3, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    // Together with the stretch on row 0, this keeps the three rows centred vertically.
    grid->setRowStretch(4, 1);
    m_pages->addWidget(page);

    connect(登陆名组合框, &QComboBox::activated, this, &AdministratorWindow::OnAdministratorLoginNameSelected);
    connect(图形按钮6, &QToolButton::clicked, this, &AdministratorWindow::OnAdministratorLoginNameDropClicked);
    // Enter in the password box logs in just as the login button does.
    connect(登陆密码编辑框, &QLineEdit::returnPressed, this, &AdministratorWindow::OnAdministratorLoginClicked);
    connect(登录钮, &QPushButton::clicked, this, &AdministratorWindow::OnAdministratorLoginClicked);
    connect(退出登陆钮, &QPushButton::clicked, this, &AdministratorWindow::OnAdministratorLoginExitClicked);
}

void AdministratorWindow::BuildOwnAccountPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    改用户名组合框 = new QComboBox(page);
    改用户名组合框->setObjectName(QStringLiteral("改用户名组合框"));
    改用户名组合框->setEditable(true);
    // A typed new name is never added to the list: the list keeps showing only stored names.
    改用户名组合框->setInsertPolicy(QComboBox::NoInsert);
    LimitGbkInput(改用户名组合框->lineEdit(), AccountNameMaxBytes);
    原密码编辑框 = PasswordBox(QStringLiteral("原密码编辑框"), AccountPasswordMaxBytes, page);
    新密码编辑框 = PasswordBox(QStringLiteral("新密码编辑框"), AccountPasswordMaxBytes, page);
    确认密码编辑框 = PasswordBox(QStringLiteral("确认密码编辑框"), AccountPasswordMaxBytes, page);
    const QString captions[4] = {QStringLiteral("用户名："), QStringLiteral("原密码："), QStringLiteral("新密码："),
                                 QStringLiteral("确认新密码：")};
    QWidget *boxes[4] = {改用户名组合框, 原密码编辑框, 新密码编辑框, 确认密码编辑框};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(captions[i], page), i, 0);
        grid->addWidget(boxes[i], i, 1);
    }
    auto *buttons = new QHBoxLayout;
    修改确定钮 = Button(QStringLiteral("修改确定钮"), QStringLiteral("确 定"), page);
    修改取消按钮 = Button(QStringLiteral("修改取消按钮"), QStringLiteral("取 消"), page);
    buttons->addStretch();
    buttons->addWidget(修改确定钮);
    buttons->addWidget(修改取消按钮);
    grid->addLayout(buttons, 4, 0, 1, 2);
    m_pages->addWidget(page);

    connect(改用户名组合框, &QComboBox::activated, this, &AdministratorWindow::OnAdministratorOwnNameSelected);
    connect(修改确定钮, &QPushButton::clicked, this, &AdministratorWindow::OnAdministratorOwnAccountOkClicked);
    connect(修改取消按钮, &QPushButton::clicked, this, &AdministratorWindow::OnAdministratorOwnAccountCancelClicked);
}

void AdministratorWindow::BuildEditPage()
{
    auto *page = new QWidget;
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    分组框1 = new QGroupBox(page);
    分组框1->setObjectName(QStringLiteral("分组框1"));
    auto *grid = new QGridLayout(分组框1);
    grid->setVerticalSpacing(3);
    grid->addWidget(new QLabel(QStringLiteral("用户名："), 分组框1), 0, 0);
    添加修改用户名 = new QLineEdit(分组框1);
    添加修改用户名->setObjectName(QStringLiteral("添加修改用户名"));
    LimitGbkInput(添加修改用户名, AccountNameMaxBytes);
    grid->addWidget(添加修改用户名, 0, 1);
    标签3 = new QLabel(QStringLiteral("密码："), 分组框1);
    标签3->setObjectName(QStringLiteral("标签3"));
    添加修改密码框1 = PasswordBox(QStringLiteral("添加修改密码框1"), AccountPasswordMaxBytes, 分组框1);
    grid->addWidget(标签3, 1, 0);
    grid->addWidget(添加修改密码框1, 1, 1);
    标签4 = new QLabel(QStringLiteral("确认新密码："), 分组框1);
    标签4->setObjectName(QStringLiteral("标签4"));
    添加修改密码框2 = PasswordBox(QStringLiteral("添加修改密码框2"), AccountPasswordMaxBytes, 分组框1);
    grid->addWidget(标签4, 2, 0);
    grid->addWidget(添加修改密码框2, 2, 1);
    auto *rights = new QHBoxLayout;
    const QString captions[4] = {QStringLiteral("学生数据"), QStringLiteral("教员档案数据"),
                                 QStringLiteral("教员工资数据"), QStringLiteral("管理员")};
    for (int i = 0; i < 4; ++i) {
        // Box i stands for AllRights[i]: the modify page checks it from the stored rights, and the
        // four boxes go to RightsFromChecks in this order.
        权限选择框[i] = new QCheckBox(captions[i], 分组框1);
        权限选择框[i]->setObjectName(QStringLiteral("权限选择框%1").arg(i + 1));
        rights->addWidget(权限选择框[i]);
    }
    grid->addLayout(rights, 3, 0, 1, 2);
    标签5 = new QLabel(分组框1);
    标签5->setObjectName(QStringLiteral("标签5"));
    标签5->setWordWrap(true);
    grid->addWidget(标签5, 4, 0, 1, 2);
    outer->addWidget(分组框1);
    auto *buttons = new QHBoxLayout;
    添加修改确定钮 = Button(QStringLiteral("添加修改确定钮"), QStringLiteral("确 定"), page);
    添加修改取消钮 = Button(QStringLiteral("添加修改取消钮"), QStringLiteral("取 消"), page);
    buttons->addStretch();
    buttons->addWidget(添加修改确定钮);
    buttons->addWidget(添加修改取消钮);
    outer->addLayout(buttons);
    m_pages->addWidget(page);

    connect(添加修改确定钮, &QPushButton::clicked, this, &AdministratorWindow::OnAdministratorEditOkClicked);
    connect(添加修改取消钮, &QPushButton::clicked, this, &AdministratorWindow::OnAdministratorEditCancelClicked);
}

void AdministratorWindow::BuildListPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    管理员列表框 = new QListWidget(page);
    管理员列表框->setObjectName(QStringLiteral("管理员列表框"));
    // Single selection: SelectedRow and the edit and delete handlers deal with one administrator
    // at a time.
    管理员列表框->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(管理员列表框, 1);
    auto *buttons = new QVBoxLayout;
    添加钮 = Button(QStringLiteral("添加钮"), QStringLiteral("添 加"), page);
    修改钮 = Button(QStringLiteral("修改钮"), QStringLiteral("修 改"), page);
    删除钮 = Button(QStringLiteral("删除钮"), QStringLiteral("删 除"), page);
    退出钮 = Button(QStringLiteral("退出钮"), QStringLiteral("退 出"), page);
    for (QPushButton *b : {添加钮, 修改钮, 删除钮, 退出钮})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    m_pages->addWidget(page);

    connect(添加钮, &QPushButton::clicked, this, &AdministratorWindow::OnAdministratorAddClicked);
    connect(修改钮, &QPushButton::clicked, this, &AdministratorWindow::OnAdministratorModifyClicked);
    connect(删除钮, &QPushButton::clicked, this, &AdministratorWindow::OnAdministratorDeleteClicked);
    connect(退出钮, &QPushButton::clicked, this, &AdministratorWindow::OnAdministratorExitClicked);
}

// ---- creation ------------------------------------------------------------------

void AdministratorWindow::OnAdministratorCreated()
{
    // The window is fixed at 460 by 215 pixels before any page shows; ShowAdministratorPage fixes
    // it again at every page change.
    setFixedSize(460, 215);
    // A missing file gets the empty template; an existing file that cannot
    // be opened is never overwritten, so no administrator is lost.
    if (!OpenAdministratorDatabase() && !QFile::exists(RunPath(AdministratorDatabaseFile()))) {
        // Each failure is logged; the list then stays empty and a save reports it.
        (void)(WriteAdministratorDatabaseTemplate() && OpenAdministratorDatabase());
    }
    LoadAdministratorRows();
    // The unreadable-file message is built only when the table could not be read; it names the
    // file and passes the database to UnreadableFileMessage.
    const QString unreadable = m_tableRead
        ? QString()
        : UnreadableFileMessage(QStringLiteral("不能打开系统数据文件！请尝试重新启动本系统！"),
                                RunPath(AdministratorDatabaseFile()), AdministratorDatabase());

    switch (m_openingPage) {
    case AdministratorPage::OwnAccount:
        setWindowTitle(QStringLiteral("修改管理员资料"));
        // The own-account page starts with the logged-in name as the name to change, and its row
        // selected in the list.
        改用户名组合框->setEditText(LoggedInName());
        SelectRowNamed(LoggedInName());
        ShowAdministratorPage(OwnAccountPage);
        if (!m_tableRead)
            Say(unreadable);
        break;
    case AdministratorPage::List:
        setWindowTitle(QStringLiteral("设置管理员资料"));
        // The list opens with no row selected, so Modify and Delete first ask the user to choose
        // an administrator.
        管理员列表框->setCurrentRow(-1);
        ShowAdministratorPage(ListPage);
        if (!m_tableRead)
            Say(unreadable);
        break;
    default: {
        setWindowTitle(QStringLiteral("欢迎登录"));
        // The window is not shown here: it gets its modality first, and the
        // notice below waits for ShowLoginNotice, once it is visible. The
        // page is chosen now so that the window takes its size from it.
        ShowAdministratorPage(LoginPage);
        // With stored administrators the first name is preselected and the name list takes the
        // focus.
        if (登陆名组合框->count() > 0) {
            登陆名组合框->setCurrentIndex(0);
            登陆名组合框->setFocus();
        } else if (m_tableRead) {
            // No administrator yet: the built-in one is offered; its password
            // is typed, never filled in.
            OfferBuiltInAdministrator();
            m_openingNotice = QStringLiteral("目前尚未建立系统管理员数据！现在将使用系统内置的管理员登录！");
            m_openingNoticeTitle = QStringLiteral("提示");
            登陆密码编辑框->setFocus();
        } else {
            // An unreadable table: the notice becomes the unreadable message, shown by
            // ShowLoginNotice once the window is visible.
            m_openingNotice = unreadable;
        }
        SelectRowNamed(LoggedInName());
        break;
    }
    }
    // The read-only name box shows the combo's current name, the built-in name included; it is
    // empty when the combo has no items.
    账号编辑框->setText(登陆名组合框->currentText());
}

void AdministratorWindow::ShowLoginNotice()
{
    // Nothing is shown before the window is visible; callers run this after show or from the modal
    // loop.
    if (m_openingNotice.isEmpty() || !isVisible())
        return;
    // exchange empties the notice, so it is shown once however often this runs.
    const QString text = std::exchange(m_openingNotice, QString());
    Say(text, m_openingNoticeTitle, MessageIcon::None, this);
}

void AdministratorWindow::OfferBuiltInAdministrator()
{
    // Signals are blocked so adding the built-in name runs none of the combo's handlers.
    QSignalBlocker block(登陆名组合框);
    登陆名组合框->addItem(Settings().BuiltInAdministratorName);
    登陆名组合框->setCurrentIndex(0);
}

void AdministratorWindow::ReloadRows()
{
    // The selected administrator, the login name and the own-account text are kept by name,
    // because reloading clears all three widgets.
    const int selected = SelectedRow();
    const QString selectedName = selected >= 0 ? RecordAt(selected).Name : QString();
    const QString loginName = 登陆名组合框->currentText();
    const QString ownName = 改用户名组合框->currentText();
    if (!AdministratorDatabase().IsOpen())
        (void)OpenAdministratorDatabase();
    LoadAdministratorRows();
    // Only a login window whose readable table is empty gets the built-in name back after a
    // reload.
    if (登陆名组合框->count() == 0 && m_tableRead && m_openingPage == AdministratorPage::Login)
        OfferBuiltInAdministrator();
    {
        const QSignalBlocker b1(登陆名组合框), b2(改用户名组合框), b3(管理员列表框);
        // A login name that no longer exists gives findText -1, and qMax turns that into 0, the
        // first name in the list.
        登陆名组合框->setCurrentIndex(qMax(0, 登陆名组合框->findText(loginName)));
        改用户名组合框->setEditText(ownName);
        // The selection is cleared first and restored below by name, so an administrator deleted
        // elsewhere leaves no row selected.
        管理员列表框->setCurrentRow(-1);
    }
    账号编辑框->setText(登陆名组合框->currentText());
    if (!selectedName.isEmpty())
        SelectRowNamed(selectedName);
}

void AdministratorWindow::LoadAdministratorRows()
{
    m_records.clear();
    // m_tableRead is true only when the database is open and its administrators loaded.
    m_tableRead = AdministratorDatabase().IsOpen() && LoadAdministrators(AdministratorDatabase(), &m_records);
    const QSignalBlocker b1(登陆名组合框), b2(改用户名组合框), b3(管理员列表框);
    登陆名组合框->clear();
    改用户名组合框->clear();
    管理员列表框->clear();
    // All three widgets are filled in the order of m_records, so a list row is also an index into
    // m_records (RecordAt, RowNamed).
    for (const AdministratorRecord &r : std::as_const(m_records)) {
        登陆名组合框->addItem(r.Name);
        改用户名组合框->addItem(r.Name);
        auto *item = new QListWidgetItem(RightsIcon(r.Rights), r.Name, 管理员列表框);
        // UserRole holds 1 for a super administrator and 0 for an ordinary one.
        item->setData(Qt::UserRole, r.Rights == SuperRights ? 1 : 0);
    }
}

void AdministratorWindow::SelectRowNamed(const QString &name)
{
    const int row = RowNamed(name);
    // An unknown name leaves the current selection as it is.
    if (row < 0)
        return;
    const QSignalBlocker block(管理员列表框);
    管理员列表框->setCurrentRow(row);
}

int AdministratorWindow::SelectedRow() const
{
    QListWidgetItem *item = 管理员列表框->currentItem();
    // A current item that is not selected counts as no selection, giving -1.
    return item && item->isSelected() ? 管理员列表框->row(item) : -1;
}

int AdministratorWindow::RowNamed(const QString &name) const
{
    const auto found = std::find_if(m_records.cbegin(), m_records.cend(),
                                    [&name](const AdministratorRecord &r) { return r.Name == name; });
    // The index of the first record with that name, or -1 when there is none.
    return found == m_records.cend() ? -1 : int(found - m_records.cbegin());
}

AdministratorRecord AdministratorWindow::RecordAt(int row) const
{
    // An out-of-range row yields a default record, so callers get an empty Name rather than a
    // failed access.
    return row >= 0 && row < m_records.size() ? m_records.at(row) : AdministratorRecord();
}

int AdministratorWindow::SuperAdministratorCount() const
{
    return int(std::count_if(m_records.cbegin(), m_records.cend(),
                             [](const AdministratorRecord &r) { return r.Rights == SuperRights; }));
}

bool AdministratorWindow::NameTaken(const QString &name) const
{
    // The built-in administrator's name counts as taken, although it is never stored in the table.
    return RowNamed(name) >= 0 || IsBuiltInAdministratorName(name);
}

int AdministratorWindow::CurrentPage() const
{
    return m_pages->currentIndex();
}

void AdministratorWindow::ShowAdministratorPage(int page)
{
    m_pages->setCurrentIndex(page);
    // Every page keeps the window at 460 by 215 pixels, whatever size the page itself asks for.
    setFixedSize(460, 215);
}

// ---- login ---------------------------------------------------------------------

void AdministratorWindow::OnAdministratorLoginNameSelected()
{
    账号编辑框->setText(登陆名组合框->currentText());
    登陆密码编辑框->setFocus();
}

void AdministratorWindow::OnAdministratorLoginNameDropClicked()
{
    // The combo itself is hidden behind the name box; the arrow button opens only its drop-down
    // list.
    登陆名组合框->showPopup();
}

bool AdministratorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The name list stays exactly behind the name box, so only its drop-down
    // list is ever seen.
    if (watched == 账号编辑框 && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        登陆名组合框->setGeometry(账号编辑框->geometry());
    if (watched == 登陆名组合框 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter on the name list moves on to the password; returning true keeps the combo from
        // handling the key itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            登陆密码编辑框->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AdministratorWindow::OnAdministratorLoginClicked()
{
    const QString name = 登陆名组合框->currentText();
    // The read-only combo holds an empty name only when it has no items at all.
    if (name.isEmpty()) {
        Say(QStringLiteral("请输入管理员用户名！  "), QStringLiteral("提示"));
        登陆名组合框->setFocus();
        return;
    }
    if (登陆密码编辑框->text().isEmpty()) {
        Say(QStringLiteral("请输入管理员密码！  "), QStringLiteral("提示"));
        登陆密码编辑框->setFocus();
        return;
    }
    // Name, password and rights are those of 用户表 at this moment: an
    // account deleted or changed since the window opened logs in as it is
    // stored now, or not at all.
    QVector<AdministratorRecord> current;
    if (!AdministratorDatabase().IsOpen())
        (void)OpenAdministratorDatabase();
    // The table is read afresh: read is false when the database cannot be opened or its rows
    // cannot be loaded, and CheckLogin gets both the rows and that flag.
    const bool read = AdministratorDatabase().IsOpen() && LoadAdministrators(AdministratorDatabase(), &current);
    SelectRowNamed(name);
    const LoginResult result = CheckLogin(current, read, name, 登陆密码编辑框->text());
    // A refusal counts as a failed attempt; every other result logs in with the rights CheckLogin
    // returned.
    if (result.Kind == LoginKind::Refused) {
        HandleFailedLogin();
        return;
    }
    CompleteLogin(name, result.Rights);
}

void AdministratorWindow::CompleteLogin(const QString &name, const QString &rights)
{
    AppState &state = State();
    MainFrame *main = Main();
    const bool relogin = m_relogin;
    // The name, rights, menus and operator name are set before the main frame is shown at the end.
    main->SetStatusText(1, name);
    SetRightsString(rights);
    main->ApplyAdministratorMenus(rights);
    state.OperatorName = name;
    // A relogin closes every other visible window except the main frame, then resets the main
    // frame to its home page.
    if (relogin) {
        // The new user starts at home, without the windows of the previous one.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w == main->FrameWidget() || w == this || !w->isVisible())
                continue;
            // Another administrator window goes without asking anything.
            if (auto *other = qobject_cast<AdministratorWindow *>(w))
                other->CloseQuietly();
            else
                w->close();
        }
        main->ResetToHomePage();
    }
    main->FrameWidget()->show();
    CloseQuietly();
}

void AdministratorWindow::HandleFailedLogin()
{
    // m_loginFailures counts earlier failures: the first and second wrong attempts raise it to 1
    // and 2, and the third, finding 2, ends the program.
    if (m_loginFailures == 2) {
        Say(QStringLiteral("抱歉！非本系统管理员无权使用本系统！"), QStringLiteral("错误！"), MessageIcon::Stop);
        // Databases are closed and the main frame hidden before the program ends.
        CloseDatabases();
        if (Main())
            Main()->FrameWidget()->hide();
        // Closed quietly, so the close query does not ask whether to quit.
        CloseQuietly();
        EndProgram();
        return;
    }
    Say(QStringLiteral("用户名或密码错误，请重新登录！  "), QStringLiteral("错误！"), MessageIcon::Stop);
    登陆密码编辑框->clear();
    登陆密码编辑框->setFocus();
    ++m_loginFailures;
}

void AdministratorWindow::OnAdministratorLoginExitClicked()
{
    if (m_relogin) {
        CloseQuietly(); // the previous user stays logged in
        return;
    }
    // A first login that is given up ends the program, after closing the databases.
    CloseDatabases();
    CloseQuietly();
    EndProgram();
}

// ---- closing -------------------------------------------------------------------

void AdministratorWindow::CloseQuietly()
{
    // The flag lets OnAdministratorCloseQuery pass without asking.
    m_closingQuietly = true;
    close();
}

void AdministratorWindow::reject()
{
    // Escape goes through close(), so it meets the same close query as the title bar's close
    // button.
    close();
}

bool AdministratorWindow::OnAdministratorCloseQuery()
{
    // Only the login page asks; every other page, and any quiet close, closes at once.
    if (m_closingQuietly || CurrentPage() != LoginPage)
        return true;
    // Answering Yes ends the whole program; any other answer keeps the window open.
    if (ShowMessage(QStringLiteral("您真的要退出系统吗？"), QStringLiteral("询问"), MessageIcon::None,
                    MessageButtons::YesNo, this)
        != MessageAnswer::Yes)
        return false;
    CloseDatabases();
    if (Main())
        Main()->FrameWidget()->hide();
    EndProgram();
    return true;
}

void AdministratorWindow::closeEvent(QCloseEvent *event)
{
    if (OnAdministratorCloseQuery()) {
        if (g_loginWindow == this)
            g_loginWindow = nullptr; // a new login window may open from here on
        event->accept();
    } else {
        event->ignore();
    }
}

void AdministratorWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Runs each time the window becomes the active one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        OnAdministratorActivated();
}

void AdministratorWindow::OnAdministratorActivated()
{
    // Widening by one pixel and back makes the list repaint its rows.
    管理员列表框->resize(管理员列表框->width() + 1, 管理员列表框->height());
    管理员列表框->repaint();
    管理员列表框->resize(管理员列表框->width() - 1, 管理员列表框->height());
}

// ---- own account ---------------------------------------------------------------

void AdministratorWindow::OnAdministratorOwnNameSelected()
{
    原密码编辑框->setFocus();
}

void AdministratorWindow::OnAdministratorOwnAccountOkClicked()
{
    ReloadRows(); // the password is checked against the stored one
    const QString current = LoggedInName();
    const QString newName = 改用户名组合框->currentText();
    // Keeping one's own name is allowed; any other name already stored, or the built-in one, is
    // refused.
    if (newName != current && NameTaken(newName)) {
        Say(NameTakenText);
        改用户名组合框->setFocus();
        return;
    }
    // A name or password of spaces alone counts as empty.
    for (const QString &text : {newName, 原密码编辑框->text(), 新密码编辑框->text(), 确认密码编辑框->text()}) {
        if (text.trimmed().isEmpty()) {
            Say(EmptyDataText);
            return;
        }
    }
    const int row = RowNamed(current);
    // A logged-in name no longer stored and a wrong original password are both reported as a wrong
    // original password, and the box is cleared.
    if (row < 0 || !VerifyPassword(RecordAt(row).PasswordHash, 原密码编辑框->text())) {
        Say(QStringLiteral("您输入的管理员原密码有错误！"), QStringLiteral("错误"), MessageIcon::Stop);
        原密码编辑框->setFocus();
        原密码编辑框->clear();
        return;
    }
    if (新密码编辑框->text() != 确认密码编辑框->text()) {
        Say(QStringLiteral("输入的新密码与确认新密码不一致！"));
        新密码编辑框->setFocus();
        新密码编辑框->selectAll();
        return;
    }
    QString hash;
    // The confirmation is written as the new password; the check above made it equal to the new
    // one.
    if (!UpdateOwnAccount(AdministratorDatabase(), current, newName, 确认密码编辑框->text(), &hash)) {
        Say(QStringLiteral("修改数据失败！"));
        return;
    }
    // The status text and operator name take the new name, so LoggedInName returns it from now on.
    Main()->SetStatusText(1, newName);
    State().OperatorName = newName;
    ReloadRows();
    Say(ModifiedText);
    CloseQuietly();
}

void AdministratorWindow::OnAdministratorOwnAccountCancelClicked()
{
    CloseQuietly();
}

// ---- administrator list ----------------------------------------------------------

void AdministratorWindow::OnAdministratorExitClicked()
{
    CloseQuietly();
}

void AdministratorWindow::OnAdministratorAddClicked()
{
    // m_addMode makes OnAdministratorEditOkClicked insert a new administrator instead of updating
    // one.
    m_addMode = true;
    分组框1->setTitle(QStringLiteral("添加管理员数据"));
    标签5->setText(QStringLiteral("注册管理员后将打开管理员认证功能，无管理员用户名及密码将不能进入本系统！"));
    标签3->setText(QStringLiteral("密码："));
    添加修改密码框1->setEnabled(true);
    添加修改用户名->clear();
    添加修改密码框1->clear();
    添加修改密码框2->clear();
    // A new administrator starts with every right checked.
    for (QCheckBox *box : 权限选择框)
        box->setChecked(true);
    ShowAdministratorPage(EditPage);
    添加修改用户名->setFocus();
}

void AdministratorWindow::OnAdministratorModifyClicked()
{
    const int row = SelectedRow();
    if (row < 0) {
        Say(QStringLiteral("请选择要修改的管理员用户名！"));
        return;
    }
    m_addMode = false;
    分组框1->setTitle(QStringLiteral("修改管理员数据"));
    // Stored passwords are hashes and never fill a box: both boxes start
    // empty, and empty boxes keep the password.
    标签3->setText(QStringLiteral("新密码："));
    添加修改用户名->setText(RecordAt(row).Name);
    添加修改密码框1->clear();
    添加修改密码框2->clear();
    添加修改密码框1->setEnabled(true);
    const QString rights = RecordAt(row).Rights;
    m_editName = RecordAt(row).Name;
    // m_editFields keeps the name and rights as they stood when editing began, for FieldsToWrite
    // to compare against later.
    m_editFields.Load(TextValues({m_editName, rights}));
    for (int i = 0; i < 4; ++i)
        权限选择框[i]->setChecked(HasRight(rights, AllRights[i]));
    标签5->setText(QStringLiteral("按下确定钮后被修改的管理员用户名、密码及权限将会立即生效！"));
    ShowAdministratorPage(EditPage);
}

void AdministratorWindow::OnAdministratorEditCancelClicked()
{
    ShowAdministratorPage(ListPage);
}

void AdministratorWindow::OnAdministratorEditOkClicked()
{
    // The checks below and the write go by 用户表 as it is stored now.
    ReloadRows();
    const QString name = 添加修改用户名->text();
    const QString oldName = m_addMode ? QString() : m_editName;
    // The edited administrator is found by its old name in the freshly read table; -1 means it was
    // deleted meanwhile.
    const int selected = m_addMode ? -1 : RowNamed(oldName);
    if (!m_addMode && selected < 0) {
        Say(QStringLiteral("  该管理员数据已被删除！修改数据没有保存！  "));
        ShowAdministratorPage(ListPage);
        return;
    }
    // Adding refuses any taken name; modifying refuses one only when the name was changed.
    if (m_addMode ? NameTaken(name) : (name != oldName && NameTaken(name))) {
        Say(NameTakenText);
        添加修改用户名->setFocus();
        添加修改用户名->selectAll();
        return;
    }
    const QString password1 = 添加修改密码框1->text();
    const QString password2 = 添加修改密码框2->text();
    // When modifying, both password boxes left empty keep the stored password; adding always needs
    // a password.
    const bool keepPassword = !m_addMode && password1.isEmpty() && password2.isEmpty();
    if (name.trimmed().isEmpty()
        || (!keepPassword && (password1.trimmed().isEmpty() || password2.trimmed().isEmpty()))) {
        Say(EmptyDataText);
        添加修改用户名->setFocus();
        return;
    }
    QString rights = RightsFromChecks(权限选择框[0]->isChecked(), 权限选择框[1]->isChecked(),
                                      权限选择框[2]->isChecked(), 权限选择框[3]->isChecked());
    // "0000" means no box is checked.
    if (rights == QLatin1String("0000")) {
        Say(QStringLiteral("    管理员最少要有一项操作权限！    "));
        权限选择框[3]->setFocus();
        return;
    }
    // When the password is kept, both boxes are empty and therefore equal, so this check passes.
    if (password1 != password2) {
        Say(QStringLiteral("输入的密码与确认密码不一致！"));
        添加修改密码框1->clear();
        添加修改密码框2->clear();
        添加修改密码框1->setFocus();
        return;
    }

    if (m_addMode) {
        // An empty list after the reload means no administrator is stored yet, so the first one
        // must have every right ("1111").
        if (管理员列表框->count() == 0 && rights != SuperRights) {
            Say(QStringLiteral("第一次创建的管理员必须拥有全部的操作权限！    \r\n（请在4个操作权限上全部打勾）"),
                QStringLiteral("提示"), MessageIcon::Information);
            return;
        }
        QString hash;
        if (!InsertAdministrator(AdministratorDatabase(), name, password2, rights, &hash)) {
            Say(QStringLiteral("添加管理员数据失败！"));
            return;
        }
        ReloadRows();
        Say(rights == SuperRights
                ? QStringLiteral("          添加管理员数据成功！管理员权限为：超级管理员   \r\n\r\n"
                                 "如果您不慎丢失了全部超级管理员的密码或不能进入管理设置时请查阅本系统\r\n"
                                 "运行目录下的readme.txt文件或与作者联系！  ")
                : QStringLiteral("   添加管理员数据成功！管理员权限为：普通管理员   "));
        // After a successful addition the page stays open, cleared and with every right checked,
        // ready for the next administrator.
        添加修改用户名->clear();
        添加修改密码框1->clear();
        添加修改密码框2->clear();
        for (QCheckBox *box : 权限选择框)
            box->setChecked(true);
        添加修改用户名->setFocus();
        return;
    }

    if (ShowMessage(QStringLiteral("您确认要修改当前管理员的数据吗？"), QStringLiteral("询问"), MessageIcon::None,
                    MessageButtons::OkCancel, this)
        != MessageAnswer::Ok)
        return;
    // Only what this user changed is written: rights another window changed
    // meanwhile stay unless this user changed them too and wants the own ones.
    const QString storedRights = RecordAt(selected).Rights;
    const QVector<int> fields =
        FieldsToWrite(m_editFields, TextValues({name, rights}), TextValues({oldName, storedRights}),
                      {QStringLiteral("用户名"), QStringLiteral("权限")}, this);
    // No field to write and no new password: nothing is saved, and the user is told so.
    if (fields.isEmpty() && keepPassword) {
        ReportNothingSaved(this);
        return;
    }
    // Field 1 is the rights: when FieldsToWrite does not choose it, the stored rights are kept.
    if (!fields.contains(1))
        rights = storedRights;
    // For example, with one super administrator whose rights would become "1110", the change is
    // refused and nothing is written.
    if (SuperAdministratorCount() == 1 && RecordAt(selected).Rights == SuperRights && rights != SuperRights) {
        Say(QStringLiteral("  目前") + oldName
            + QStringLiteral(
                "是唯一的超级管理员，不能修改为普通管理员！  \r\n\r\n  如果您一定要修改，请先再添加一个超级管理员！"));
        return;
    }
    // The hash starts as the stored one; an empty password is passed when the password is kept.
    QString hash = RecordAt(selected).PasswordHash;
    if (!UpdateAdministrator(AdministratorDatabase(), oldName, name, keepPassword ? QString() : password2, rights,
                             &hash)) {
        Say(QStringLiteral("  修改管理员数据失败！  "));
        return;
    }
    // Editing the logged-in administrator updates the status text, rights and operator name at
    // once, and returns the main frame to its home page when it shows another.
    if (oldName == LoggedInName()) {
        Main()->SetStatusText(1, name);
        SetRightsString(rights);
        State().OperatorName = name;
        if (Main()->CurrentPage() != MainPage::Home)
            Main()->ResetToHomePage();
    }
    ReloadRows();
    SelectRowNamed(name);
    Say(ModifiedText);
    ShowAdministratorPage(ListPage);
}

void AdministratorWindow::OnAdministratorDeleteClicked()
{
    // The last super administrator is judged by 用户表 as stored now.
    const int chosen = SelectedRow();
    const QString chosenName = chosen >= 0 ? RecordAt(chosen).Name : QString();
    ReloadRows();
    // The chosen administrator was deleted elsewhere meanwhile: the deletion is reported as
    // failed.
    if (!chosenName.isEmpty() && RowNamed(chosenName) < 0) {
        Say(QStringLiteral("删除管理员数据失败！"));
        return;
    }
    const int row = SelectedRow();
    if (row < 0) {
        Say(QStringLiteral("请选择要删除的管理员用户名！"));
        return;
    }
    const QString name = RecordAt(row).Name;
    // The only super administrator may be deleted only when it is the last administrator left;
    // with others present it is refused.
    if (SuperAdministratorCount() == 1 && RecordAt(row).Rights == SuperRights && 管理员列表框->count() > 1) {
        Say(QStringLiteral("       ") + name
            + QStringLiteral("是目前唯一的超级管理员！\r\n\r\n如果您确定要删除，请再创建一个超级管理员或先将\r\n"
                             "其他普通管理员全部删除后再删除当前管理员！"));
        return;
    }
    if (ShowMessage(QStringLiteral("    您确定要删除用户名为") + name + QStringLiteral("的管理员数据吗？    "),
                    QStringLiteral("询问"), MessageIcon::None, MessageButtons::OkCancel, this)
        != MessageAnswer::Ok)
        return;
    if (!DeleteAdministrator(AdministratorDatabase(), name)) {
        Say(QStringLiteral("删除管理员数据失败！"));
        return;
    }
    ReloadRows();
    const QSignalBlocker block(管理员列表框);
    // After a deletion no row stays selected.
    管理员列表框->setCurrentRow(-1);
}

// ---- opening -------------------------------------------------------------------

void OpenLoginWindow(QWidget *main)
{
    if (RaiseOpenLoginWindow())
        return;
    // The main window is its parent, and the window is deleted once closed.
    auto *window = new AdministratorWindow(main, AdministratorPage::Login); // deleted when closed
    // Modal before it is first shown: Qt takes the modality only then.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    // Called after show, since ShowLoginNotice does nothing while the window is hidden.
    window->ShowLoginNotice();
}

void OpenAdministratorWindowModal(AdministratorPage page, bool relogin)
{
    // A login request raises an open login window; other pages always get a new window.
    if (page == AdministratorPage::Login && RaiseOpenLoginWindow())
        return;
    // Shown by exec() itself, never before, so that it is modal from its
    // first appearance; the opening notice follows once it is visible.
    auto *window = new AdministratorWindow(nullptr, page, relogin);
    // The list and the own account need 用户表: when it cannot be read the
    // window has said so and does not open empty.
    if (page != AdministratorPage::Login && !window->TableRead()) {
        // Deleting the window also closes the administrator database through its destructor.
        delete window;
        return;
    }
    if (page == AdministratorPage::Login)
        QTimer::singleShot(0, window, &AdministratorWindow::ShowLoginNotice);
    ExecModal(window);
}

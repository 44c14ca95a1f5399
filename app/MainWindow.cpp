#include "MainWindow.h"

#include "Program.h"
#include "SplashWindow.h"
#include "children/AttendancePage.h"
#include "children/BookIssueWindow.h"
#include "children/ChildPages.h"
#include "children/CommentEntryWindow.h"
#include "children/CourseScheduleWindow.h"
#include "children/GraduatePages.h"
#include "children/ScorePages.h"
#include "children/StatusChangeWindow.h"
#include "core/AppState.h"
#include "core/Configuration.h"
#include "core/DataEvents.h"
#include "core/DataInitialisation.h"
#include "core/DataStore.h"
#include "core/PrintPages.h"
#include "core/Rights.h"
#include "finance/FeeRenewalWindow.h"
#include "finance/FinanceWindow.h"
#include "platform/MessageBox.h"
#include "platform/WindowFit.h"
#include "school/AdministratorWindow.h"
#include "school/DataMaintenanceWindow.h"
#include "school/InterfaceStyleWindow.h"
#include "school/SchoolSettingsWindow.h"
#include "school/Tools.h"
#include "staff/SalaryPage.h"
#include "staff/TeacherPages.h"

#include <climits>

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <future>

namespace {
MainWindow *g_mainWindow = nullptr;
const int StatusPartWidths[] = {110, 90, 200, -1};
const char *const PageNames[12] = {
    "HomePage",          "ChildViewPage", "GraduateLeaverRosterPage", "ChildRosterPage", "ScorePage", "TeacherViewPage",
    "TeacherRosterPage", "SalaryPage",    "AverageScoresPage",        "HolderPage",      "EmptyPage", "AttendancePage"};
const char *const NumeralNames[5] = {"一", "二", "三", "四", "五"};

struct ToolbarEntry
{
    const char *caption;  // null: separator
    const char *icons[3]; // theme names, first found wins
    MainWindow::Handler handler;
};

// The tool bar by button index; buttons 1, 3 and 7 are handled by name in
// OnMainToolbarButtonClicked.
const ToolbarEntry ToolbarEntries[] = {
    {"入园登记", {"contact-new", "contact-new-symbolic", "avatar-default"}, &MainWindow::OnMainMenuAddChild},
    {"幼儿发书", {"accessories-dictionary", "accessories-dictionary-symbolic", "x-office-document"}, nullptr},
    {"幼儿考勤", {"x-office-calendar", "x-office-calendar-symbolic", nullptr}, &MainWindow::OnMainMenuAttendance},
    {"幼儿续费", {"appointment-new", "appointment-new-symbolic", nullptr}, nullptr},
    {nullptr, {}, nullptr},
    {"学生调班", {"system-users", "x-office-address-book", nullptr}, &MainWindow::OnMainMenuChangeClass},
    {nullptr, {}, nullptr},
    {"财务管理", {"x-office-spreadsheet", "x-office-spreadsheet-symbolic", nullptr}, nullptr},
    {nullptr, {}, nullptr},
    {"打印当前页",
     {"document-print-preview", "document-print-preview-symbolic", nullptr},
     &MainWindow::OnMainMenuPrintPreview},
    {"打印报表", {"document-print", "document-print-symbolic", nullptr}, &MainWindow::OnMainMenuPrint},
    {nullptr, {}, nullptr},
    {"教师资料", {"avatar-default", "avatar-default-symbolic", nullptr}, &MainWindow::OnMainMenuViewTeachers},
    {"教师列表", {"x-office-address-book", "folder-documents", nullptr}, &MainWindow::OnMainMenuTeacherRoster},
    {"回主界面", {"user-home", "go-home", "go-home-symbolic"}, &MainWindow::ResetToHomePage},
};
constexpr int ToolbarCount = int(sizeof(ToolbarEntries) / sizeof(ToolbarEntries[0]));
constexpr QSize ToolbarIconSize(32, 32);

QIcon ThemeIcon(const char *const names[3])
{
    for (int i = 0; i < 3 && names[i]; ++i) {
        if (QIcon::hasThemeIcon(QString::fromUtf8(names[i])))
            return QIcon::fromTheme(QString::fromUtf8(names[i]));
    }
    return {};
}

// A theme icon drawn at exactly `size`: a theme that has the picture only
// in a smaller size gets it scaled up, and a missing one leaves an empty
// square, so that every tool-bar caption stands at one height.
QIcon SizedThemeIcon(const char *const names[3], QSize size)
{
    QPixmap picture = ThemeIcon(names).pixmap(size);
    if (picture.isNull()) {
        picture = QPixmap(size);
        picture.fill(Qt::transparent);
    } else if (picture.size() != size) {
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return QIcon(picture);
}

// The freedesktop theme is used when the platform names none of its own.
void UseInstalledIconTheme()
{
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor"))
        return;
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList dataDirs = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                           QStandardPaths::LocateDirectory);
    for (const QString &dir : dataDirs) {
        if (!paths.contains(dir))
            paths.append(dir);
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("Adwaita"));
}

QAction *AddItem(QMenu *menu, const QString &caption, MainWindow *window, MainWindow::Handler handler)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(caption.trimmed());
    QObject::connect(action, &QAction::triggered, window, handler);
    return action;
}

QMenu *AddMenu(QMenuBar *bar, const QString &caption, const QString &name)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

// Sets a geometry piece by piece, leaving the parts passed as Keep.
constexpr int Keep = INT_MIN;
void Place(QWidget *w, int left, int top, int width, int height)
{
    if (!w)
        return;
    QRect r = w->geometry();
    if (left != Keep)
        r.moveLeft(left);
    if (top != Keep)
        r.moveTop(top);
    if (width != Keep)
        r.setWidth(qMax(0, width));
    if (height != Keep)
        r.setHeight(qMax(0, height));
    w->setGeometry(r);
}

QHeaderView *ColumnHeader(QWidget *list)
{
    if (auto *tree = qobject_cast<QTreeView *>(list))
        return tree->header();
    if (auto *table = qobject_cast<QTableView *>(list))
        return table->horizontalHeader();
    return nullptr;
}

// Calls an invokable `name(int...)` of a grid when the grid offers one.
template <typename... Args>
void CallIfOffered(QObject *object, const char *signature, const char *name, Args... args)
{
    if (object && object->metaObject()->indexOfMethod(signature) >= 0)
        QMetaObject::invokeMethod(object, name, Q_ARG(int, args)...);
}
} // namespace

int SheetGridDisplayScale(SheetGridKind kind, int screenWidth)
{
    static const int score[] = {125, 99, 88, 80, 63};
    static const int salary[] = {125, 100, 87, 80, 64};
    const int *values = kind == SheetGridKind::Score ? score : salary;
    switch (screenWidth) {
    case 800: return values[0];
    case 1024: return values[1];
    case 1152: return values[2];
    case 1280: return values[3];
    default: return values[4];
    }
}

int SheetGridColumnWidth(SheetGridKind kind, int w)
{
    return kind == SheetGridKind::Score ? int(w / 4.0) : int(w / 3.33);
}

int SheetGridColumnCount(SheetGridKind kind)
{
    return kind == SheetGridKind::Score ? 12 : 10;
}

QVector<int> RosterColumnWidths(const QString &listName, int w)
{
    QVector<double> divisors;
    if (listName == QLatin1String("在校生列表框") || listName == QLatin1String("毕业离校列表框"))
        divisors = {11.1, 12, 15, 12.9, 8.8, 9.41, 7.27, 7.27, 7.27};
    else if (listName == QLatin1String("教员列表框"))
        divisors = {12, 15, 12.9, 11.1, 9, 9, 7.27, 7.27, 7.27};
    else if (listName == QLatin1String("平均成绩统计列表框"))
        divisors = {9, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13};
    QVector<int> widths;
    for (double d : divisors)
        widths.append(int(w / d));
    return widths;
}

MainWindow *TheMainWindow()
{
    return g_mainWindow;
}

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    g_mainWindow = this;
    SetTheMainFrame(this);
    setObjectName(QStringLiteral("MainWindow"));
    UseInstalledIconTheme();

    选择夹1 = new QTabWidget(this);
    选择夹1->setObjectName(QStringLiteral("选择夹1"));
    选择夹1->setDocumentMode(true);
    选择夹1->tabBar()->hide();
    for (int i = 0; i < 12; ++i) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(PageNames[i]));
        选择夹1->addTab(page, QString::number(i));
    }
    setCentralWidget(选择夹1);
    // The bars may change height without the window changing size; the
    // pages follow the container either way.
    选择夹1->installEventFilter(this);
    connect(选择夹1, &QTabWidget::currentChanged, this, [this] { LayoutRosterColumns(true); });

    BuildHomePage();

    BuildMenus();
    BuildPopupMenus();
    BuildToolBar();
    BuildStatusBar();

    进度条1 = new QProgressBar(this);
    进度条1->setObjectName(QStringLiteral("进度条1"));
    进度条1->setTextVisible(false);
    进度条1->setFixedSize(200, 16);
    进度条1->hide();

    InstallChildPages(this);
    InstallTeacherPages(this);
    InstallGraduateLeaverPage(this);
    InstallAttendancePage(this);
    InstallScorePages(this);
    InstallSalaryPage(this);
    InstallPrintTable(this);
    InstallToolCommands(this);
}

MainWindow::~MainWindow()
{
    if (g_mainWindow == this) {
        g_mainWindow = nullptr;
        SetTheMainFrame(nullptr);
    }
    DestroySplashWindow();
    CloseDatabases();
}

void MainWindow::BuildHomePage()
{
    QWidget *home = Page(MainPage::Home);
    首页底色标签 = new QLabel(home);
    首页底色标签->setObjectName(QStringLiteral("首页底色标签"));
    首页底色标签->setTextFormat(Qt::PlainText);
    首页底色标签->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    首页底色标签->setStyleSheet(QStringLiteral("QLabel#首页底色标签 { background: #eef3f8; color: #eef3f8; }"));

    图片框5 = new QFrame(home);
    图片框5->setObjectName(QStringLiteral("图片框5"));
    图片框5->setStyleSheet(QStringLiteral("QFrame#图片框5 { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                                          " stop:0 #2f6fa8, stop:0.55 #58a0d6, stop:1 #a9d3f0); }"));
    首页校名标签 = new QLabel(图片框5);
    首页校名标签->setObjectName(QStringLiteral("首页校名标签"));
    首页校名标签->setTextFormat(Qt::PlainText);
    首页校名标签->setAttribute(Qt::WA_TranslucentBackground);
    首页校名标签->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont titleFont = 首页校名标签->font();
    titleFont.setPointSize(28);
    titleFont.setBold(true);
    首页校名标签->setFont(titleFont);

    图片框4 = new QFrame(home);
    图片框4->setObjectName(QStringLiteral("图片框4"));
    图片框4->resize(80, 72);
    退出图形按钮 = new QToolButton(图片框4);
    退出图形按钮->setObjectName(QStringLiteral("退出图形按钮"));
    退出图形按钮->setAutoRaise(true);
    退出图形按钮->setIconSize(QSize(36, 36));
    const char *const exitIcons[3] = {"application-exit", "system-log-out", "application-exit-symbolic"};
    退出图形按钮->setIcon(ThemeIcon(exitIcons));
    退出图形按钮->setGeometry(18, 2, 44, 42);
    connect(退出图形按钮, &QToolButton::clicked, this, &MainWindow::OnMainExitButtonClicked);
    退出标签 = new QLabel(QStringLiteral("EXIT"), 图片框4);
    退出标签->setObjectName(QStringLiteral("退出标签"));
    退出标签->setAlignment(Qt::AlignCenter);
    QFont exitFont = 退出标签->font();
    exitFont.setBold(true);
    exitFont.setPointSize(12);
    退出标签->setFont(exitFont);
    退出标签->setGeometry(0, 46, 80, 24);
}

void MainWindow::BuildMenus()
{
    QMenuBar *bar = menuBar();
    QMenu *m = AddMenu(bar, QStringLiteral("&S.校务管理"), QStringLiteral("校务管理菜单"));
    AddItem(m, QStringLiteral("校务设置"), this, &MainWindow::OnMainMenuSchoolSettings);
    管理员设置 = AddItem(m, QStringLiteral("管理员设置"), this, &MainWindow::OnMainMenuAdministrators);
    修改管理员资料 = AddItem(m, QStringLiteral("修改管理员资料"), this, &MainWindow::OnMainMenuModifyOwnAccount);
    AddItem(m, QStringLiteral("重新登录"), this, &MainWindow::OnMainMenuReLogin);
    m->addSeparator();
    AddItem(m, QStringLiteral("系统数据维护"), this, &MainWindow::OnMainMenuDataMaintenance);
    AddItem(m, QStringLiteral("系统数据初始化"), this, &MainWindow::OnMainMenuInitializeData);
    m->addSeparator();
    打印预览 = AddItem(m, QStringLiteral("打印预览"), this, &MainWindow::OnMainMenuPrintPreview);
    打印 = AddItem(m, QStringLiteral("打印"), this, &MainWindow::OnMainMenuPrint);
    打印预览->setEnabled(false);
    打印->setEnabled(false);
    m->addSeparator();
    AddItem(m, QStringLiteral("退出系统"), this, &MainWindow::OnMainMenuExit);

    m = 班务管理菜单 = AddMenu(bar, QStringLiteral("&P.班务管理"), QStringLiteral("班务管理菜单"));
    AddItem(m, QStringLiteral("查看幼儿资料"), this, &MainWindow::OnMainMenuViewChildren);
    AddItem(m, QStringLiteral("查看到期幼儿"), this, &MainWindow::OnMainMenuViewExpiringChildren);
    m->addSeparator();
    AddItem(m, QStringLiteral("添加幼儿资料"), this, &MainWindow::OnMainMenuAddChild);
    AddItem(m, QStringLiteral("修改幼儿资料"), this, &MainWindow::OnMainMenuModifyChild);
    AddItem(m, QStringLiteral("删除幼儿资料"), this, &MainWindow::OnMainMenuDeleteChild);
    m->addSeparator();
    AddItem(m, QStringLiteral("调整幼儿班级"), this, &MainWindow::OnMainMenuChangeClass);
    AddItem(m, QStringLiteral("幼儿转学退学"), this, &MainWindow::OnMainMenuChildLeave);
    AddItem(m, QStringLiteral("幼儿考勤管理"), this, &MainWindow::OnMainMenuAttendance);

    m = 教员管理菜单 = AddMenu(bar, QStringLiteral("&T.教员管理"), QStringLiteral("教员管理菜单"));
    AddItem(m, QStringLiteral("查看教员档案"), this, &MainWindow::OnMainMenuViewTeachers);
    m->addSeparator();
    AddItem(m, QStringLiteral("添加教员档案"), this, &MainWindow::OnMainMenuAddTeacher);
    AddItem(m, QStringLiteral("修改教员档案"), this, &MainWindow::OnMainMenuModifyTeacher);
    AddItem(m, QStringLiteral("删除教员档案"), this, &MainWindow::OnMainMenuDeleteTeacher);
    m->addSeparator();
    AddItem(m, QStringLiteral("教员退休操作"), this, &MainWindow::OnMainMenuRetireTeacher);
    AddItem(m, QStringLiteral("教员调离操作"), this, &MainWindow::OnMainMenuTransferTeacher);

    m = AddMenu(bar, QStringLiteral("&E评测成绩"), QStringLiteral("评测成绩菜单"));
    AddItem(m, QStringLiteral("智能评语录入"), this, &MainWindow::OnMainMenuCommentEntry);
    m->addSeparator();
    AddItem(m, QStringLiteral("成绩录入查询"), this, &MainWindow::OnMainMenuScores);

    m = AddMenu(bar, QStringLiteral("&W.工资管理"), QStringLiteral("工资管理菜单"));
    const Handler openTable[5] = {&MainWindow::OnMainMenuOpenSalaryTable1, &MainWindow::OnMainMenuOpenSalaryTable2,
                                  &MainWindow::OnMainMenuOpenSalaryTable3, &MainWindow::OnMainMenuOpenSalaryTable4,
                                  &MainWindow::OnMainMenuOpenSalaryTable5};
    for (int i = 0; i < 5; ++i) {
        打开工资表[i] =
            AddItem(m, QStringLiteral("打开工资表") + QString::fromUtf8(NumeralNames[i]), this, openTable[i]);
        打开工资表[i]->setCheckable(true);
        打开工资表[i]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_F1 + i)));
    }

    m = AddMenu(bar, QStringLiteral("&L.资料列表"), QStringLiteral("资料列表菜单"));
    AddItem(m, QStringLiteral("在校幼儿列表"), this, &MainWindow::OnMainMenuChildRoster);
    AddItem(m, QStringLiteral("毕业幼儿列表"), this, &MainWindow::OnMainMenuGraduateRoster);
    AddItem(m, QStringLiteral("转退幼儿列表"), this, &MainWindow::OnMainMenuLeaverRoster);
    m->addSeparator();
    AddItem(m, QStringLiteral("在职教员列表"), this, &MainWindow::OnMainMenuTeacherRoster);
    AddItem(m, QStringLiteral("退休教员列表"), this, &MainWindow::OnMainMenuRetiredTeacherRoster);
    AddItem(m, QStringLiteral("调离教员列表"), this, &MainWindow::OnMainMenuTransferredTeacherRoster);

    m = AddMenu(bar, QStringLiteral("&V.历史资料"), QStringLiteral("历史资料菜单"));
    AddItem(m, QStringLiteral("毕业幼儿资料"), this, &MainWindow::OnMainMenuViewGraduates);
    AddItem(m, QStringLiteral("转退幼儿资料"), this, &MainWindow::OnMainMenuViewLeavers);
    m->addSeparator();
    AddItem(m, QStringLiteral("退休教员档案"), this, &MainWindow::OnMainMenuViewRetiredTeachers);
    AddItem(m, QStringLiteral("调离教员档案"), this, &MainWindow::OnMainMenuViewTransferredTeachers);

    m = AddMenu(bar, QStringLiteral("&C.常用工具"), QStringLiteral("常用工具菜单"));
    AddItem(m, QStringLiteral("编辑课程表"), this, &MainWindow::OnMainMenuCourseSchedule);
    AddItem(m, QStringLiteral("设置界面风格"), this, &MainWindow::OnMainMenuInterfaceStyle);
    AddItem(m, QStringLiteral("记事本"), this, &MainWindow::OnMainMenuNotepad);
    AddItem(m, QStringLiteral("计算器"), this, &MainWindow::OnMainMenuCalculator);
    QMenu *music = m->addMenu(QStringLiteral("背景音乐"));
    music->setObjectName(QStringLiteral("背景音乐"));
    AddItem(music, QStringLiteral("背景音乐一"), this, &MainWindow::OnMainMenuMusicOne);
    AddItem(music, QStringLiteral("背景音乐二"), this, &MainWindow::OnMainMenuMusicTwo);
    AddItem(music, QStringLiteral("其它音乐"), this, &MainWindow::OnMainMenuOtherMusic);
    AddItem(music, QStringLiteral("关闭音乐"), this, &MainWindow::OnMainMenuStopMusic);

    m = AddMenu(bar, QStringLiteral("&H.帮助"), QStringLiteral("帮助菜单"));
    AddItem(m, QStringLiteral("关于"), this, &MainWindow::OnMainMenuAbout);
}

void MainWindow::BuildPopupMenus()
{
    学离菜单 = new QMenu(QStringLiteral("学离"), this);
    学离菜单->setObjectName(QStringLiteral("学离"));
    AddItem(学离菜单, QStringLiteral("删除幼儿"), this, &MainWindow::OnMainPopupDeleteGraduateLeaver);
    AddItem(学离菜单, QStringLiteral("离校幼儿复学"), this, &MainWindow::OnMainPopupReEnrollChild);

    教离菜单 = new QMenu(QStringLiteral("教离"), this);
    教离菜单->setObjectName(QStringLiteral("教离"));
    AddItem(教离菜单, QStringLiteral("删除教员"), this, &MainWindow::OnMainPopupDeleteFormerTeacher);
    AddItem(教离菜单, QStringLiteral("恢复教员资料"), this, &MainWindow::OnMainPopupReinstateTeacher);

    工资菜单 = new QMenu(QStringLiteral("工资"), this);
    工资菜单->setObjectName(QStringLiteral("工资"));
    QAction *a = AddItem(工资菜单, QStringLiteral("添加一行"), this, &MainWindow::OnMainPopupAddSalaryRow);
    a->setShortcut(QKeySequence(Qt::Key_Insert));
    a = AddItem(工资菜单, QStringLiteral("删除一行"), this, &MainWindow::OnMainPopupDeleteSalaryRow);
    a->setShortcut(QKeySequence(Qt::Key_Delete));
    a = AddItem(工资菜单, QStringLiteral("标题设置  "), this, &MainWindow::OnMainPopupSalarySettings);
    a->setShortcut(QKeySequence(Qt::Key_F12));
    const QString captions[5] = {QStringLiteral("工资表一  "), QStringLiteral("工资表二  "), QStringLiteral("工资表三"),
                                 QStringLiteral("工资表四"), QStringLiteral("工资表五")};
    const Handler handlers[5] = {&MainWindow::OnMainPopupSalaryTable1, &MainWindow::OnMainPopupSalaryTable2,
                                 &MainWindow::OnMainPopupSalaryTable3, &MainWindow::OnMainPopupSalaryTable4,
                                 &MainWindow::OnMainPopupSalaryTable5};
    for (int i = 0; i < 5; ++i) {
        工资表项[i] = AddItem(工资菜单, captions[i], this, handlers[i]);
        工资表项[i]->setCheckable(true);
        工资表项[i]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_F1 + i)));
    }
}

void MainWindow::BuildToolBar()
{
    工具条1 = new QToolBar(this);
    工具条1->setObjectName(QStringLiteral("工具条1"));
    工具条1->setMovable(false);
    工具条1->setFloatable(false);
    工具条1->setIconSize(ToolbarIconSize);
    工具条1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    工具条1->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, 工具条1);
    for (int i = 0; i < ToolbarCount; ++i) {
        const ToolbarEntry &entry = ToolbarEntries[i];
        if (!entry.caption) {
            工具条1->addSeparator();
            continue;
        }
        QAction *action =
            工具条1->addAction(SizedThemeIcon(entry.icons, ToolbarIconSize), QString::fromUtf8(entry.caption));
        action->setObjectName(QString::fromUtf8(entry.caption));
        connect(action, &QAction::triggered, this, [this, i] { OnMainToolbarButtonClicked(i); });
    }
}

void MainWindow::BuildStatusBar()
{
    状态条1 = new QStatusBar(this);
    状态条1->setObjectName(QStringLiteral("状态条1"));
    状态条1->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        m_statusParts[i] = new QLabel(状态条1);
        m_statusParts[i]->setTextFormat(Qt::PlainText);
        m_statusParts[i]->setFrameShape(QFrame::Panel);
        m_statusParts[i]->setFrameShadow(QFrame::Sunken);
        if (StatusPartWidths[i] > 0)
            m_statusParts[i]->setFixedWidth(StatusPartWidths[i]);
        else // a long hint is cut at the window's edge; it does not widen the window
            m_statusParts[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        状态条1->addWidget(m_statusParts[i], StatusPartWidths[i] > 0 ? 0 : 1);
    }
    m_statusParts[0]->setText(QStringLiteral("  当前系统管理员："));
    setStatusBar(状态条1);
}

QWidget *MainWindow::Page(int index) const
{
    return 选择夹1->widget(index);
}

int MainWindow::CurrentPage() const
{
    return 选择夹1->currentIndex();
}

void MainWindow::SetPageLayout(int page, std::function<void(int)> layout)
{
    if (page >= 0 && page < 12)
        m_pageLayouts[page] = std::move(layout);
}

void MainWindow::SetStatusText(int part, const QString &text)
{
    if (part >= 0 && part < 4)
        m_statusParts[part]->setText(text);
}

QString MainWindow::StatusText(int part) const
{
    return part >= 0 && part < 4 ? m_statusParts[part]->text() : QString();
}

void MainWindow::ShowSchoolName(const QString &name)
{
    ShowHomeTitle(name + QStringLiteral("校务管理系统"));
}

QString MainWindow::HomeNote() const
{
    return 首页底色标签->text();
}

void MainWindow::SetHomeNote(const QString &note)
{
    首页底色标签->setText(note);
}

void MainWindow::PopupMenu(FrameMenu menu, const QPoint &global)
{
    QMenu *const menus[] = {班务管理菜单, 教员管理菜单, 学离菜单, 教离菜单, 工资菜单};
    menus[int(menu)]->popup(global);
}

void MainWindow::CheckSalaryTable(int table)
{
    for (int i = 0; i < 5; ++i) {
        打开工资表[i]->setChecked(i == table - 1);
        工资表项[i]->setChecked(i == table - 1);
    }
}

void MainWindow::StartProgress(int maximum)
{
    进度条1->setRange(0, maximum);
    进度条1->setValue(0);
    进度条1->raise();
    进度条1->show();
}

void MainWindow::SetProgress(int value)
{
    进度条1->setValue(value);
}

void MainWindow::EndProgress()
{
    进度条1->hide();
}

void MainWindow::ApplyAdministratorMenus(const QString &rights)
{
    const bool administrator = HasRight(rights, Right::Administrator);
    管理员设置->setVisible(administrator);
    修改管理员资料->setVisible(!administrator);
}

void MainWindow::ResetToHomePage()
{
    打印->setEnabled(false);
    打印预览->setEnabled(false);
    首页底色标签->clear();
    emit Events().ReturnedHome();
    CheckSalaryTable(0);
    SetStatusText(2, QStringLiteral("    当前状态：请选择操作"));
    SetStatusText(3, GreetingText(QDate::currentDate()));
    选择夹1->setCurrentIndex(MainPage::Home);
}

void MainWindow::EnablePrintAndUncheckSalaryTables()
{
    if (!打印->isEnabled() && !打印预览->isEnabled()) {
        打印->setEnabled(true);
        打印预览->setEnabled(true);
    }
    CheckSalaryTable(0);
}

void MainWindow::ShowPage(int page)
{
    选择夹1->setCurrentIndex(page);
}

void MainWindow::OnMainCreated()
{
    AppState &state = State();
    StartSplashWindow();
    // The skin library and the file attributes of the data files have no
    // counterpart on this platform.
    // The window's frame, title bar included, takes the available area.
    FillAvailableArea(this);
    WriteDefaultConfigIfMissing();
    (void)ReadInterfaceStyle(); // read, not applied: a style takes effect only when chosen
    // Most of an open is the derivation of the file's key, which does not
    // depend on the other files: the three files derive their keys side by
    // side, each on a connection of its own.
    auto bookIssueStore = std::async(std::launch::async, [] { return OpenBookIssueStore(); });
    auto teacherDatabase = std::async(std::launch::async, [] { return OpenTeacherDatabase(); });
    const bool schoolOpen = OpenSchoolDatabase();
    (void)bookIssueStore.get(); // a failure is logged; users then find no records
    const bool teacherOpen = teacherDatabase.get();
    if (!schoolOpen) {
        ShowMessage(QStringLiteral("载入系统数据A失败！"), QStringLiteral("错误"), MessageIcon::Stop);
        EndProgram();
        return;
    }
    if (!teacherOpen) {
        ShowMessage(QStringLiteral("载入系统数据B失败！"), QStringLiteral("错误"), MessageIcon::Stop);
        SchoolDatabase().CloseDatabase();
        EndProgram();
        return;
    }
    state.SchoolName = ReadSchoolName();
    ShowHomeTitle(state.SchoolName + QStringLiteral("财务校务管理系统"));
    SetStatusText(2, QStringLiteral("    当前状态：请选择操作"));
    SetStatusText(3, GreetingText(QDate::currentDate()));
    // The start-up timer waits for this title: it must stay the last step.
    setWindowTitle(QStringLiteral("财务校务管理系统"));
}

// ---- tool bar ------------------------------------------------------------

int MainWindow::ToolbarButtonCount()
{
    return ToolbarCount;
}

MainWindow::Handler MainWindow::ToolbarHandler(int index)
{
    return index >= 0 && index < ToolbarCount ? ToolbarEntries[index].handler : nullptr;
}

void MainWindow::OnMainToolbarButtonClicked(int index)
{
    switch (index) {
    case 1: OpenBookIssueWindow(); return;
    case 3: OpenFeeRenewalWindow(); return;
    case 7: OpenFinanceWindow(); return;
    default:
        if (Handler handler = ToolbarHandler(index))
            (this->*handler)();
    }
}

// ---- commands whose windows belong to other parts of the program ----------

void MainWindow::OnMainMenuSchoolSettings()
{
    OpenSchoolSettingsWindow(this);
}

void MainWindow::OnMainMenuDataMaintenance()
{
    DataMaintenanceCommand();
}
void MainWindow::OnMainMenuInitializeData()
{
    InitializeDataCommand();
}
void MainWindow::OnMainMenuPrintPreview()
{
    PrintPreviewCommand();
}
void MainWindow::OnMainMenuPrint()
{
    PrintCommand();
}
void MainWindow::OnMainMenuViewChildren()
{
    ViewChildrenCommand();
}

void MainWindow::OnMainMenuViewExpiringChildren()
{
    ViewExpiringChildrenCommand();
}

void MainWindow::OnMainMenuAddChild()
{
    AddChildCommand();
}

void MainWindow::OnMainMenuModifyChild()
{
    ModifyChildCommand();
}

void MainWindow::OnMainMenuDeleteChild()
{
    DeleteChildCommand();
}

void MainWindow::OnMainMenuChangeClass()
{
    ChangeClassCommand();
}
void MainWindow::OnMainMenuChildLeave()
{
    ChildLeaveCommand();
}
void MainWindow::OnMainMenuAttendance()
{
    AttendanceCommand();
}
void MainWindow::OnMainMenuViewTeachers()
{
    ViewTeachersCommand();
}
void MainWindow::OnMainMenuAddTeacher()
{
    AddTeacherCommand();
}
void MainWindow::OnMainMenuModifyTeacher()
{
    ModifyTeacherCommand();
}
void MainWindow::OnMainMenuDeleteTeacher()
{
    DeleteTeacherCommand();
}
void MainWindow::OnMainMenuRetireTeacher()
{
    if (const auto target = StartTeacherLeave(QStringLiteral("退休")))
        OpenTeacherLeaveWindow(TeacherLeavePageFor(*target));
}
void MainWindow::OnMainMenuTransferTeacher()
{
    if (const auto target = StartTeacherLeave(QStringLiteral("调离")))
        OpenTeacherLeaveWindow(TeacherLeavePageFor(*target));
}
void MainWindow::OnMainMenuCommentEntry()
{
    OpenCommentEntryWindow();
}
void MainWindow::OnMainMenuScores()
{
    ScoresCommand();
}
void MainWindow::OnMainMenuOpenSalaryTable1()
{
    OpenSalaryTableCommand(1);
}
void MainWindow::OnMainMenuOpenSalaryTable2()
{
    OpenSalaryTableCommand(2);
}
void MainWindow::OnMainMenuOpenSalaryTable3()
{
    OpenSalaryTableCommand(3);
}
void MainWindow::OnMainMenuOpenSalaryTable4()
{
    OpenSalaryTableCommand(4);
}
void MainWindow::OnMainMenuOpenSalaryTable5()
{
    OpenSalaryTableCommand(5);
}
void MainWindow::OnMainMenuChildRoster()
{
    ChildRosterCommand();
}

void MainWindow::OnMainMenuGraduateRoster()
{
    GraduateRosterCommand();
}
void MainWindow::OnMainMenuLeaverRoster()
{
    LeaverRosterCommand();
}
void MainWindow::OnMainMenuTeacherRoster()
{
    TeacherRosterCommand();
}
void MainWindow::OnMainMenuRetiredTeacherRoster()
{
    RetiredTeacherRosterCommand();
}
void MainWindow::OnMainMenuTransferredTeacherRoster()
{
    TransferredTeacherRosterCommand();
}
void MainWindow::OnMainMenuViewGraduates()
{
    ViewGraduatesCommand();
}
void MainWindow::OnMainMenuViewLeavers()
{
    ViewLeaversCommand();
}
void MainWindow::OnMainMenuViewRetiredTeachers()
{
    ViewRetiredTeachersCommand();
}
void MainWindow::OnMainMenuViewTransferredTeachers()
{
    ViewTransferredTeachersCommand();
}
void MainWindow::OnMainMenuCourseSchedule()
{
    CourseScheduleCommand();
}
void MainWindow::OnMainMenuInterfaceStyle()
{
    OpenInterfaceStyleWindow(this);
}

void MainWindow::OnMainMenuNotepad()
{
    NotepadCommand();
}
void MainWindow::OnMainMenuCalculator()
{
    CalculatorCommand();
}
void MainWindow::OnMainMenuMusicOne()
{
    MusicOneCommand();
}
void MainWindow::OnMainMenuMusicTwo()
{
    MusicTwoCommand();
}
void MainWindow::OnMainMenuOtherMusic()
{
    OtherMusicCommand();
}
void MainWindow::OnMainMenuStopMusic()
{
    StopMusicCommand();
}
void MainWindow::OnMainMenuAbout()
{
    AboutCommand();
}
void MainWindow::OnMainPopupDeleteGraduateLeaver()
{
    DeleteGraduateLeaverCommand();
}
void MainWindow::OnMainPopupReEnrollChild()
{
    ReEnrollChildCommand();
}
void MainWindow::OnMainPopupDeleteFormerTeacher()
{
    DeleteFormerTeacherCommand();
}
void MainWindow::OnMainPopupReinstateTeacher()
{
    ReinstateTeacherCommand();
}
void MainWindow::OnMainPopupAddSalaryRow()
{
    AddSalaryRowCommand();
}
void MainWindow::OnMainPopupDeleteSalaryRow()
{
    DeleteSalaryRowCommand();
}
void MainWindow::OnMainPopupSalarySettings()
{
    SalarySettingsCommand();
}
void MainWindow::OnMainPopupSalaryTable1()
{
    OpenSalaryTableCommand(1);
}
void MainWindow::OnMainPopupSalaryTable2()
{
    OpenSalaryTableCommand(2);
}
void MainWindow::OnMainPopupSalaryTable3()
{
    OpenSalaryTableCommand(3);
}
void MainWindow::OnMainPopupSalaryTable4()
{
    OpenSalaryTableCommand(4);
}
void MainWindow::OnMainPopupSalaryTable5()
{
    OpenSalaryTableCommand(5);
}
void MainWindow::OpenBookIssueWindow()
{
    OpenBookIssueWindowCommand();
}
void MainWindow::OpenFeeRenewalWindow()
{
    ::OpenFeeRenewalWindow();
}

void MainWindow::OpenFinanceWindow()
{
    ::OpenFinanceWindow(); // tests the administrator right itself
}

// ---- administrators and login --------------------------------------------

void MainWindow::OnMainMenuAdministrators()
{
    if (!HasRight(Right::Administrator)) {
        ShowMessage(NoRightMessage());
        return;
    }
    OpenAdministratorWindowModal(AdministratorPage::List);
}

void MainWindow::OnMainMenuModifyOwnAccount()
{
    AdministratorDatabase().CloseDatabase();
    if (!OpenAdministratorDatabase()) {
        ShowMessage(QStringLiteral("不能打开系统数据文件！请尝试重新启动本系统！"));
        return;
    }
    OpenAdministratorWindowModal(AdministratorPage::OwnAccount);
}

void MainWindow::OnMainMenuReLogin()
{
    OpenAdministratorWindowModal(AdministratorPage::Login, true);
}

// ---- ending ----------------------------------------------------------------

void MainWindow::OnMainExitButtonClicked()
{
    OnMainMenuExit();
}

void MainWindow::OnMainMenuExit()
{
    if (AskYesNo(QStringLiteral("确定要退出校务管理系统吗？"), QStringLiteral("询问"), this))
        EndProgram();
}

bool MainWindow::OnMainCloseQuery()
{
    if (!AskYesNo(QStringLiteral("确定要退出校务管理系统吗？"), QStringLiteral("询问"), this))
        return false;
    EndProgram();
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (ProgramHasEnded() || OnMainCloseQuery())
        event->accept();
    else
        event->ignore();
}

// ---- layout ----------------------------------------------------------------

template <typename T>
T *MainWindow::Unit(const QString &name) const
{
    return 选择夹1->findChild<T *>(name);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    OnMainResized();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == 选择夹1 && event->type() == QEvent::Resize)
        OnMainResized();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            OnMainActivated();
        else
            OnMainDeactivated();
    }
}

void MainWindow::OnMainResized()
{
    // The frame is laid out as a whole without painting the steps between.
    setUpdatesEnabled(false);
    // The window is kept at least 800 x 600, or as large as the available
    // area allows once the frame is counted: on an 800 x 600 screen the
    // frame and title bar take part of those pixels.
    const QRect room = InsideForFrame(this, AvailableArea(this));
    const int leastWidth = room.isEmpty() ? 800 : qMin(800, room.width());
    const int leastHeight = room.isEmpty() ? 600 : qMin(600, room.height());
    const int w = width();
    if (w < leastWidth)
        resize(leastWidth, height());
    else if (height() < leastHeight)
        resize(w, leastHeight);

    // The client area runs from below the menu bar to above the status bar;
    // the tool bar takes its top, the pages the rest.
    const int cw = w;
    // The main window's layout has placed the bars and the page container
    // before this runs; T is the tool-bar band above the pages.
    const int menuHeight = menuBar()->height();
    const int t = 选择夹1->y() - menuHeight;
    const int pageHeight = 选择夹1->height();
    const int ch = t + pageHeight;

    LayoutHomePage(cw, pageHeight, ch);
    LayoutPageFrames(cw);
    Place(进度条1, 110 + 90 + 200 + 8, height() - 进度条1->height() - 2, Keep, Keep);
    进度条1->raise();

    // View page bases, and the grid bases below them.
    const int headerHeight = [this] {
        QWidget *header = Unit<QWidget>(QStringLiteral("查看页外形框"));
        return header ? header->height() : 0;
    }();
    const int baseHeight = pageHeight - headerHeight - 2;
    for (const char *name : {"查看页底座", "查看教员底座"})
        Place(Unit<QWidget>(QString::fromUtf8(name)), Keep, Keep, cw - 4, baseHeight);
    const int gridBaseHeight = baseHeight - 37;
    const struct
    {
        const char *base;
        const char *grid;
    } grids[] = {{"工资表底座", "工资表格"}, {"成绩表底座", "成绩表格"}};
    for (const auto &g : grids) {
        QWidget *base = Unit<QWidget>(QString::fromUtf8(g.base));
        Place(base, Keep, Keep, cw - 12, gridBaseHeight);
        if (base)
            Place(Unit<QWidget>(QString::fromUtf8(g.grid)), 1, Keep, base->width() - 5, base->height() - 3);
    }

    LayoutScoreSheet();
    LayoutSalarySheet();
    LayoutRosterColumns();

    // Search bars at the right of the list pages.
    if (QWidget *viewHeader = Unit<QWidget>(QStringLiteral("查看页外形框"))) {
        QWidget *leaverSearch = Unit<QWidget>(QStringLiteral("搜索离校底座"));
        for (QWidget *bar : {leaverSearch, Unit<QWidget>(QStringLiteral("搜索在校生底座"))}) {
            if (bar)
                Place(bar, viewHeader->width() - bar->width() - 15, Keep, Keep, Keep);
        }
        if (leaverSearch)
            Place(Unit<QWidget>(QStringLiteral("搜索教员底座")), viewHeader->width() - leaverSearch->width() - 20, Keep,
                  Keep, Keep);
    }

    LayoutTeacherDetailsPanel();
    LayoutChildDetailsPanel();
    for (int page = 0; page < 12; ++page) {
        if (m_pageLayouts[page] && page != MainPage::ChildView && page != MainPage::TeacherView)
            m_pageLayouts[page](w);
    }
    setUpdatesEnabled(true);
}

void MainWindow::LayoutHomePage(int cw, int pageHeight, int ch)
{
    首页底色标签->setGeometry(0, 0, cw, pageHeight);
    const int bannerHeight = int(0.6 * ch);
    图片框5->setGeometry(0, ch / 2 - bannerHeight / 2 - 30, cw, bannerHeight);
    ShowHomeTitle(首页校名标签->text());
    const int bannerBottom = 图片框5->y() + 图片框5->height();
    图片框4->move(图片框5->width() - 图片框4->width() - 50,
                  (首页底色标签->height() - bannerBottom) / 2 - 图片框4->height() / 2 + bannerBottom);
    图片框5->raise();
    图片框4->raise();
}

void MainWindow::ShowHomeTitle(const QString &title)
{
    首页校名标签->setText(title);
    // 28 points where the title fits right of the margin; a smaller size
    // where it would be cut at the banner's left edge.
    QFont font = 首页校名标签->font();
    const int room = 图片框5->width() - 80 - 10;
    for (int points = 28; points >= 10; --points) {
        font.setPointSize(points);
        if (QFontMetrics(font).horizontalAdvance(title) + 4 <= room)
            break;
    }
    首页校名标签->setFont(font);
    首页校名标签->adjustSize();
    首页校名标签->move(图片框5->width() - 首页校名标签->width() - 80, 图片框5->height() - 首页校名标签->height());
}

void MainWindow::LayoutPageFrames(int cw)
{
    // View pages: header frames CW - 4 wide, their titles 4 narrower.
    const struct
    {
        const char *frame;
        const char *title;
        int width;
    } frames[] = {
        {"查看页外形框", "查看页标题标签", cw - 4},          {"查看教员外形框", "查看教员标题标签", cw - 4},
        {"离校生列表外形框", "离校生列表标题标签", cw - 12}, {"在校生列表外形框", "在校生列表标题标签", cw - 12},
        {"教员列表外形框", "教员表标题标签", cw - 12},       {"工资表外形框", "工资表标题标签", cw - 12},
        {"成绩表外形框", "成绩表标题标签", cw - 12},         {"平均成绩外形框", "平均成绩标题标签", cw - 12},
    };
    for (const auto &f : frames) {
        QWidget *frame = Unit<QWidget>(QString::fromUtf8(f.frame));
        if (!frame)
            continue;
        Place(frame, Keep, Keep, f.width, Keep);
        Place(Unit<QWidget>(QString::fromUtf8(f.title)), Keep, Keep, f.width - 4, Keep);
    }
    if (QWidget *frame = Unit<QWidget>(QStringLiteral("工资表外形框"))) {
        if (QWidget *date = Unit<QWidget>(QStringLiteral("工资日期标签")))
            Place(date, frame->width() - date->width() - 5, Keep, Keep, Keep);
    }
    if (QWidget *frame = Unit<QWidget>(QStringLiteral("成绩表外形框"))) {
        if (QWidget *shape = Unit<QWidget>(QStringLiteral("外形框1")))
            Place(shape, frame->width() - shape->width() - 5, Keep, Keep, Keep);
        if (QWidget *back = Unit<QWidget>(QStringLiteral("统计表返回钮")))
            Place(back, frame->width() - back->width() - 20, Keep, Keep, Keep);
    }
}

void MainWindow::LayoutSheetGrid(SheetGridKind kind, const QString &gridName)
{
    QWidget *grid = Unit<QWidget>(gridName);
    if (!grid)
        return;
    int screenWidth = 0;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        screenWidth = screen->size().width();
    // The grid offers these when it shows a sheet of 0.1 mm units.
    CallIfOffered(grid, "SetDisplayScale(int)", "SetDisplayScale", SheetGridDisplayScale(kind, screenWidth));
    const int columnWidth = SheetGridColumnWidth(kind, width());
    for (int col = 1; col <= SheetGridColumnCount(kind); ++col)
        CallIfOffered(grid, "SetColumnWidth(int,int)", "SetColumnWidth", col, columnWidth);
    if (isVisible() && grid->isVisible())
        grid->setFocus();
}

void MainWindow::LayoutScoreSheet()
{
    LayoutSheetGrid(SheetGridKind::Score, QStringLiteral("成绩表格"));
}

void MainWindow::LayoutSalarySheet()
{
    LayoutSheetGrid(SheetGridKind::Salary, QStringLiteral("工资表格"));
}

void MainWindow::LayoutRosterColumns(bool onlyUnsized)
{
    QWidget *base = Unit<QWidget>(QStringLiteral("查看页底座"));
    const int listWidth = width() - 12;
    const int listHeight = (base ? base->height() : 0) - 37;
    for (const char *name : {"在校生列表框", "毕业离校列表框", "教员列表框", "平均成绩统计列表框"}) {
        const QString listName = QString::fromUtf8(name);
        QWidget *list = Unit<QWidget>(listName);
        // The width the columns were last laid out for: a list built after
        // the last resize gets its columns when its page is first shown.
        const char *const sizedFor = "columnsSizedFor";
        if (!list || (onlyUnsized && list->property(sizedFor).toInt() == width()))
            continue;
        list->setProperty(sizedFor, width());
        const bool wasVisible = list->isVisibleTo(list->parentWidget());
        const bool hideWhileSizing = listName != QLatin1String("平均成绩统计列表框");
        if (hideWhileSizing)
            list->hide();
        Place(list, Keep, Keep, listWidth, base ? listHeight : Keep);
        if (QHeaderView *header = ColumnHeader(list)) {
            const QVector<int> widths = RosterColumnWidths(listName, width());
            for (int i = 0; i < widths.size() && i + 1 < header->count(); ++i)
                header->resizeSection(i + 1, widths[i]);
        }
        if (hideWhileSizing && wasVisible)
            list->show();
    }
}

void MainWindow::LayoutTeacherDetailsPanel()
{
    if (m_pageLayouts[MainPage::TeacherView])
        m_pageLayouts[MainPage::TeacherView](width());
}

void MainWindow::LayoutChildDetailsPanel()
{
    if (m_pageLayouts[MainPage::ChildView])
        m_pageLayouts[MainPage::ChildView](width());
}

void MainWindow::OnMainActivated()
{
    static const char *const lists[12] = {
        nullptr,      "查看学生列表框", "毕业离校列表框",     "在校生列表框", nullptr, "查看教员列表框",
        "教员列表框", nullptr,          "平均成绩统计列表框", nullptr,        nullptr, nullptr};
    const int page = 选择夹1->currentIndex();
    if (page == MainPage::Score) {
        LayoutScoreSheet();
    } else if (page == MainPage::Salary) {
        LayoutSalarySheet();
    } else if (page >= 0 && page < 12 && lists[page]) {
        // Widening by one pixel and back makes the list repaint its rows.
        if (QWidget *list = Unit<QWidget>(QString::fromUtf8(lists[page]))) {
            list->resize(list->width() + 1, list->height());
            list->repaint();
            list->resize(list->width() - 1, list->height());
        }
    }
}

void MainWindow::OnMainDeactivated()
{
    if (QWidget *combo = Unit<QWidget>(QStringLiteral("查看班级名组合框")))
        combo->setFocus();
}

// The main window's menus, pop-up menus, tool bar and status bar.
#include "MainWindow.h"
#include "ThemeIcons.h"

#include "SplashWindow.h"
#include "children/BookIssueWindow.h"
#include "children/ChildPages.h"
#include "children/CommentEntryWindow.h"
#include "children/CourseScheduleWindow.h"
#include "children/StatusChangeWindow.h"
#include "core/Rights.h"
#include "finance/FeeRenewalWindow.h"
#include "finance/FinanceWindow.h"
#include "school/AdministratorWindow.h"
#include "school/SchoolSettingsWindow.h"
#include "staff/SalaryPage.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Chinese numerals one to five as UTF-8, appended to the salary-table menu captions.
const char *const NumeralNames[5] = {"一", "二", "三", "四", "五"};

// Widths of the four status parts: the first three are fixed, and -1 marks the last as the one
// that stretches.
const int StatusPartWidths[] = {110, 90, 200, -1};

// One tool-bar button: its caption, up to three icon theme names, and the member handler it calls,
// which is null for buttons handled by index.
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
// Fifteen entries, counting the separators at 4, 6, 8 and 11; button indices count separators too,
// so 幼儿发书 is 1, 幼儿续费 is 3 and 财务管理 is 7.
constexpr int ToolbarCount = int(sizeof(ToolbarEntries) / sizeof(ToolbarEntries[0]));
constexpr QSize ToolbarIconSize(32, 32);

// The object name is the caption trimmed, so "标题设置  " gets the name "标题设置"; triggering the action
// calls handler on window.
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

} // namespace

// The items whose pointers are kept (管理员设置, 修改管理员资料, 打印预览, 打印 and 打开工资表) are switched later by
// ApplyAdministratorMenus, ResetToHomePage, EnablePrintAndUncheckSalaryTables and
// CheckSalaryTable.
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
    // Both print items start off, as they are whenever the home page shows.
    打印预览->setEnabled(false);
    打印->setEnabled(false);
    m->addSeparator();
    AddItem(m, QStringLiteral("退出系统"), this, &MainWindow::OnMainMenuExit);

    // The two management menus are kept so PopupMenu can also show them as context menus of the
    // lists.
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
    // Entry i opens salary table i + 1.
    const Handler openTable[5] = {&MainWindow::OnMainMenuOpenSalaryTable1, &MainWindow::OnMainMenuOpenSalaryTable2,
                                  &MainWindow::OnMainMenuOpenSalaryTable3, &MainWindow::OnMainMenuOpenSalaryTable4,
                                  &MainWindow::OnMainMenuOpenSalaryTable5};
    for (int i = 0; i < 5; ++i) {
        打开工资表[i] =
            AddItem(m, QStringLiteral("打开工资表") + QString::fromUtf8(NumeralNames[i]), this, openTable[i]);
        打开工资表[i]->setCheckable(true);
        // Key_F1 + i walks the function keys, so table one gets Ctrl+F1 and table five Ctrl+F5;
        // the pop-up's table items get the same keys.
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
    // The background-music items sit in a submenu of their own.
    QMenu *music = m->addMenu(QStringLiteral("背景音乐"));
    music->setObjectName(QStringLiteral("背景音乐"));
    AddItem(music, QStringLiteral("背景音乐一"), this, &MainWindow::OnMainMenuMusicOne);
    AddItem(music, QStringLiteral("背景音乐二"), this, &MainWindow::OnMainMenuMusicTwo);
    AddItem(music, QStringLiteral("其它音乐"), this, &MainWindow::OnMainMenuOtherMusic);
    AddItem(music, QStringLiteral("关闭音乐"), this, &MainWindow::OnMainMenuStopMusic);

    m = AddMenu(bar, QStringLiteral("&H.帮助"), QStringLiteral("帮助菜单"));
    AddItem(m, QStringLiteral("关于"), this, &MainWindow::OnMainMenuAbout);
}

// These menus are parented to the window but never added to the menu bar; they appear only through
// PopupMenu.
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
    // Insert, Delete and F12 are the shortcuts for adding a row, deleting a row and the title
    // settings.
    a->setShortcut(QKeySequence(Qt::Key_Insert));
    a = AddItem(工资菜单, QStringLiteral("删除一行"), this, &MainWindow::OnMainPopupDeleteSalaryRow);
    a->setShortcut(QKeySequence(Qt::Key_Delete));
    a = AddItem(工资菜单, QStringLiteral("标题设置  "), this, &MainWindow::OnMainPopupSalarySettings);
    a->setShortcut(QKeySequence(Qt::Key_F12));
    // Trailing spaces in the first two captions, as in the title-settings item, stay in the shown
    // text but are dropped from the object names by AddItem.
    const QString captions[5] = {QStringLiteral("工资表一  "), QStringLiteral("工资表二  "), QStringLiteral("工资表三"),
                                 QStringLiteral("工资表四"), QStringLiteral("工资表五")};
    const Handler handlers[5] = {&MainWindow::OnMainPopupSalaryTable1, &MainWindow::OnMainPopupSalaryTable2,
                                 &MainWindow::OnMainPopupSalaryTable3, &MainWindow::OnMainPopupSalaryTable4,
                                 &MainWindow::OnMainPopupSalaryTable5};
    // Checked together with the matching 打开工资表 item by CheckSalaryTable.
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
    // Fixed in the top area: it cannot be moved or floated, and its toggle action is off so the
    // bar cannot be hidden from the context menu.
    工具条1->setMovable(false);
    工具条1->setFloatable(false);
    工具条1->setIconSize(ToolbarIconSize);
    工具条1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    工具条1->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, 工具条1);
    for (int i = 0; i < ToolbarCount; ++i) {
        const ToolbarEntry &entry = ToolbarEntries[i];
        // A separator gets no action but still uses up its index.
        if (!entry.caption) {
            工具条1->addSeparator();
            continue;
        }
        // SizedThemeIcon gets the candidate names and the 32 by 32 size; unused third names are
        // null.
        QAction *action =
            工具条1->addAction(SizedThemeIcon(entry.icons, ToolbarIconSize), QString::fromUtf8(entry.caption));
        action->setObjectName(QString::fromUtf8(entry.caption));
        // Each button reports only its index, so ToolbarEntries and the switch in
        // OnMainToolbarButtonClicked decide what runs.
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
        // Parts 0 to 2 get the fixed widths 110, 90 and 200.
        if (StatusPartWidths[i] > 0)
            m_statusParts[i]->setFixedWidth(StatusPartWidths[i]);
        else // a long hint is cut at the window's edge; it does not widen the window
            m_statusParts[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Stretch 1 goes only to the last part, so it takes whatever width of the bar is left.
        状态条1->addWidget(m_statusParts[i], StatusPartWidths[i] > 0 ? 0 : 1);
    }
    // Part 0 starts out holding only its caption.
    m_statusParts[0]->setText(QStringLiteral("  当前系统管理员："));
    setStatusBar(状态条1);
}

void MainWindow::SetStatusText(int part, const QString &text)
{
    // Parts outside 0..3 are ignored here, and StatusText returns an empty string for them.
    if (part >= 0 && part < 4)
        m_statusParts[part]->setText(text);
}

QString MainWindow::StatusText(int part) const
{
    return part >= 0 && part < 4 ? m_statusParts[part]->text() : QString();
}

void MainWindow::PopupMenu(FrameMenu menu, const QPoint &global)
{
    // The FrameMenu value indexes this array in this order.
    QMenu *const menus[] = {班务管理菜单, 教员管理菜单, 学离菜单, 教离菜单, 工资菜单};
    menus[int(menu)]->popup(global);
}

void MainWindow::CheckSalaryTable(int table)
{
    // A table of 1..5 checks index table - 1 in both menus and unchecks the rest, so table 3
    // checks index 2; table 0, or any value outside 1..5, unchecks every item.
    for (int i = 0; i < 5; ++i) {
        打开工资表[i]->setChecked(i == table - 1);
        工资表项[i]->setChecked(i == table - 1);
    }
}

void MainWindow::StartProgress(int maximum)
{
    // Range 0..maximum starting at 0; raise puts the bar above the pages, since no layout places
    // it.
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
    // Exactly one of the two items shows: administrators get 管理员设置, everyone else gets 修改管理员资料.
    const bool administrator = HasRight(rights, Right::Administrator);
    管理员设置->setVisible(administrator);
    修改管理员资料->setVisible(!administrator);
}

void MainWindow::EnablePrintAndUncheckSalaryTables()
{
    // The print items are switched on only when both are off; the salary-table items are unchecked
    // in every case.
    if (!打印->isEnabled() && !打印预览->isEnabled()) {
        打印->setEnabled(true);
        打印预览->setEnabled(true);
    }
    CheckSalaryTable(0);
}

// ---- tool bar ------------------------------------------------------------

int MainWindow::ToolbarButtonCount()
{
    return ToolbarCount;
}

MainWindow::Handler MainWindow::ToolbarHandler(int index)
{
    // Null for indices outside 0..ToolbarCount-1, for separators, and for buttons 1, 3 and 7.
    return index >= 0 && index < ToolbarCount ? ToolbarEntries[index].handler : nullptr;
}

void MainWindow::OnMainToolbarButtonClicked(int index)
{
    // Buttons 1, 3 and 7 open their windows directly; every other index calls its table handler
    // when it has one, and separators do nothing.
    switch (index) {
    case 1: OpenBookIssueWindow(); return;
    case 3: OpenFeeRenewalWindow(); return;
    case 7: OpenFinanceWindow(); return;
    default:
        if (Handler handler = ToolbarHandler(index))
            (this->*handler)();
    }
}

#pragma once
#include "core/MainFrame.h"

#include <QMainWindow>

#include <array>
#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;

// Grids whose display scale and column widths follow the window width.
enum class SheetGridKind { Score, Salary };
// Display scale of a grid for a screen width (800, 1024, 1152, 1280, other).
int SheetGridDisplayScale(SheetGridKind kind, int screenWidth);
// Width of each data column of a grid for the window width `w`.
int SheetGridColumnWidth(SheetGridKind kind, int w);
// Columns of a grid that take that width (1 .. n).
int SheetGridColumnCount(SheetGridKind kind);

class MainWindow : public QMainWindow, public MainFrame
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override; // OnMainDestroying: closes the databases

    // The start-up sequence, run once right after the window is created.
    void OnMainCreated();

    // MainFrame
    QWidget *FrameWidget() override { return this; }
    QWidget *Page(int index) const override;
    int CurrentPage() const override;
    void ShowPage(int page) override;
    void ResetToHomePage() override;
    void EnablePrintAndUncheckSalaryTables() override;
    void CheckSalaryTable(int table) override;
    void SetStatusText(int part, const QString &text) override;
    QString StatusText(int part) const override;
    void ShowSchoolName(const QString &name) override;
    QString HomeNote() const override;
    void SetHomeNote(const QString &note) override;
    void ApplyAdministratorMenus(const QString &rights) override;
    void PopupMenu(FrameMenu menu, const QPoint &global) override;
    // Called at every resize after the frame is laid out (page 1 and 5
    // details panels and any page content that depends on the width).
    void SetPageLayout(int page, std::function<void(int windowWidth)> layout) override;
    void StartProgress(int maximum) override;
    void SetProgress(int value) override;
    void EndProgress() override;

    // Tool bar: runs the command of button `index` (separators do nothing).
    void OnMainToolbarButtonClicked(int index);
    // The handler behind tool-bar button `index`, or null for separators and
    // buttons that do more than call one handler (1, 3, 7).
    using Handler = void (MainWindow::*)();
    static Handler ToolbarHandler(int index);
    static int ToolbarButtonCount();

    QLabel *首页校名标签 = nullptr;
    QLabel *首页底色标签 = nullptr;
    QFrame *图片框5 = nullptr; // home banner
    QFrame *图片框4 = nullptr; // exit panel
    QToolButton *退出图形按钮 = nullptr;
    QLabel *退出标签 = nullptr;
    QTabWidget *选择夹1 = nullptr;   // tab bar hidden; the twelve pages, indexed by MainPage
    QProgressBar *进度条1 = nullptr; // shown while name lists and rosters fill
    QToolBar *工具条1 = nullptr;     // the tool bar of the frequent commands

    // Menu items that other windows switch.
    QAction *管理员设置 = nullptr;
    QAction *修改管理员资料 = nullptr;
    QAction *打印预览 = nullptr;
    QAction *打印 = nullptr;
    std::array<QAction *, 5> 打开工资表{}; // "打开工资表一" .. "打开工资表五"
    std::array<QAction *, 5> 工资表项{};   // pop-up "工资表一  " .. "工资表五"
    // Menus also used as context menus of the lists.
    QMenu *班务管理菜单 = nullptr;
    QMenu *教员管理菜单 = nullptr;
    // Hidden pop-up menus.
    QMenu *学离菜单 = nullptr;
    QMenu *教离菜单 = nullptr;
    QMenu *工资菜单 = nullptr;

public slots:
    // "&S.校务管理"
    void OnMainMenuSchoolSettings();
    void OnMainMenuAdministrators();
    void OnMainMenuModifyOwnAccount();
    void OnMainMenuReLogin();
    void OnMainMenuDataMaintenance();
    void OnMainMenuInitializeData();
    void OnMainMenuPrintPreview();
    void OnMainMenuPrint();
    void OnMainMenuExit();
    // "&P.班务管理"
    void OnMainMenuViewChildren();
    void OnMainMenuViewExpiringChildren();
    void OnMainMenuAddChild();
    void OnMainMenuModifyChild();
    void OnMainMenuDeleteChild();
    void OnMainMenuChangeClass();
    void OnMainMenuChildLeave();
    void OnMainMenuAttendance();
    // "&T.教员管理"
    void OnMainMenuViewTeachers();
    void OnMainMenuAddTeacher();
    void OnMainMenuModifyTeacher();
    void OnMainMenuDeleteTeacher();
    void OnMainMenuRetireTeacher();
    void OnMainMenuTransferTeacher();
    // "&E评测成绩"
    void OnMainMenuCommentEntry();
    void OnMainMenuScores();
    // "&W.工资管理"
    void OnMainMenuOpenSalaryTable1();
    void OnMainMenuOpenSalaryTable2();
    void OnMainMenuOpenSalaryTable3();
    void OnMainMenuOpenSalaryTable4();
    void OnMainMenuOpenSalaryTable5();
    // "&L.资料列表"
    void OnMainMenuChildRoster();
    void OnMainMenuGraduateRoster();
    void OnMainMenuLeaverRoster();
    void OnMainMenuTeacherRoster();
    void OnMainMenuRetiredTeacherRoster();
    void OnMainMenuTransferredTeacherRoster();
    // "&V.历史资料"
    void OnMainMenuViewGraduates();
    void OnMainMenuViewLeavers();
    void OnMainMenuViewRetiredTeachers();
    void OnMainMenuViewTransferredTeachers();
    // "&C.常用工具"
    void OnMainMenuCourseSchedule();
    void OnMainMenuInterfaceStyle();
    void OnMainMenuNotepad();
    void OnMainMenuCalculator();
    void OnMainMenuMusicOne();
    void OnMainMenuMusicTwo();
    void OnMainMenuOtherMusic();
    void OnMainMenuStopMusic();
    // "&H.帮助"
    void OnMainMenuAbout();
    // Pop-up "学离"
    void OnMainPopupDeleteGraduateLeaver();
    void OnMainPopupReEnrollChild();
    // Pop-up "教离"
    void OnMainPopupDeleteFormerTeacher();
    void OnMainPopupReinstateTeacher();
    // Pop-up "工资"
    void OnMainPopupAddSalaryRow();
    void OnMainPopupDeleteSalaryRow();
    void OnMainPopupSalarySettings();
    void OnMainPopupSalaryTable1();
    void OnMainPopupSalaryTable2();
    void OnMainPopupSalaryTable3();
    void OnMainPopupSalaryTable4();
    void OnMainPopupSalaryTable5();
    // Tool-bar buttons that open a window of their own.
    void OpenBookIssueWindow();
    void OpenFeeRenewalWindow();
    void OpenFinanceWindow();
    // Home page exit button.
    void OnMainExitButtonClicked();

    // Window events.
    void OnMainResized();
    void OnMainActivated();
    void OnMainDeactivated();
    void LayoutScoreSheet() override;
    void LayoutSalarySheet() override;
    // Only lists not yet laid out for the present width when `onlyUnsized`.
    void LayoutTeacherDetailsPanel();
    void LayoutChildDetailsPanel();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool OnMainCloseQuery();
    void BuildMenus();
    void BuildPopupMenus();
    void BuildToolBar();
    void BuildHomePage();
    void BuildStatusBar();
    void LayoutHomePage(int cw, int pageHeight, int ch);
    // The home page's title 首页校名标签 reads `title`, sized to it and kept
    // at the banner's lower right corner.
    void ShowHomeTitle(const QString &title);
    void LayoutPageFrames(int cw);
    void LayoutSheetGrid(SheetGridKind kind, const QString &gridName);
    template <typename T>
    T *Unit(const QString &name) const;

    QStatusBar *状态条1 = nullptr; // four parts (m_statusParts), the first naming the user
    QLabel *m_statusParts[4] = {};
    std::function<void(int)> m_pageLayouts[12];
};

// The one main window, or null before it exists and after it is destroyed.
MainWindow *TheMainWindow();

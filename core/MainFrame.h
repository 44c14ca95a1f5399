#pragma once
// The small interface through which windows and pages ask the main window
// for things: its pages, the page shown, the status bar, the progress bar of
// list fills, its pop-up menus and the home page. The main window implements
// it; nothing below the main window needs to know the main window's units.
#include <QString>
#include <functional>
#include <initializer_list>

class QObject;
class QPoint;
class QWidget;

// The pages of the main window's page container.
namespace MainPage {
enum Index : int {
    Home = 0,
    ChildView = 1,
    GraduateLeaverRoster = 2,
    ChildRoster = 3,
    Score = 4,
    TeacherView = 5,
    TeacherRoster = 6,
    Salary = 7,
    AverageScores = 8,
    Holder = 9,
    Empty = 10,
    Attendance = 11,
};
} // namespace MainPage

// The main window's menus that lists pop up as their context menus.
enum class FrameMenu { ClassAffairs, TeacherAffairs, GraduateLeaver, FormerTeacher, Salary };

class MainFrame
{
public:
    virtual ~MainFrame() = default;

    // The main window itself: the owner of the windows it opens and the
    // geometry those windows take.
    virtual QWidget *FrameWidget() = 0;

    // The page widget `index` (0 .. 11); page owners build into it.
    virtual QWidget *Page(int index) const = 0;
    // The page shown.
    virtual int CurrentPage() const = 0;
    // Switches to `page`.
    virtual void ShowPage(int page) = 0;
    // Back to the home page: print commands off, home note and status reset.
    virtual void ResetToHomePage() = 0;
    // Called before a switch to pages 1 .. 7: print commands on, salary
    // table items unchecked.
    virtual void EnablePrintAndUncheckSalaryTables() = 0;
    // Checks the menu and pop-up items of salary table `table` (1 .. 5).
    virtual void CheckSalaryTable(int table) = 0;

    // Status bar: part 0 caption, 1 user, 2 activity, 3 hint or greeting.
    virtual void SetStatusText(int part, const QString &text) = 0;
    virtual QString StatusText(int part) const = 0;

    // The school name in the home page's banner.
    virtual void ShowSchoolName(const QString &name) = 0;
    // The note kept on the home page (why the person shown has left).
    virtual QString HomeNote() const = 0;
    virtual void SetHomeNote(const QString &note) = 0;

    // Shows the administrator menu items for a login with these rights.
    virtual void ApplyAdministratorMenus(const QString &rights) = 0;
    // Pops up one of the main window's menus at a global position.
    virtual void PopupMenu(FrameMenu menu, const QPoint &global) = 0;

    // A page owner registers how its panel follows the window width.
    virtual void SetPageLayout(int page, std::function<void(int windowWidth)> layout) = 0;
    // Lays the score grid or the salary grid out for the window width again.
    virtual void LayoutScoreSheet() = 0;
    virtual void LayoutSalarySheet() = 0;

    // The progress bar that shows while a list fills: shown at 0 of
    // `maximum`, advanced, hidden.
    virtual void StartProgress(int maximum) = 0;
    virtual void SetProgress(int value) = 0;
    virtual void EndProgress() = 0;
};

// The one main window, or null before it exists and after it is gone.
MainFrame *TheMainFrame();
// The main window as a widget (the owner of the windows it opens), or null.
QWidget *MainFrameWidget();
// Called by the main window when it is made and when it goes.
void SetTheMainFrame(MainFrame *frame);
// True when the main window exists and shows one of `pages`.
bool MainFrameShowsPage(std::initializer_list<int> pages);

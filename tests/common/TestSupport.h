#pragma once
// Test support for the core and the registers above it: a temporary run
// directory, a stand-in for the main window, and a fixture that joins them.
// The real main window belongs to the app's tests.
#include "PlatformSupport.h"
#include "core/DataEvents.h" // DeliverChanges(): the notices of what a test wrote reach the windows
#include "core/ListModel.h"
#include "core/MainFrame.h"

#include <QTemporaryDir>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QStackedWidget;

// Runs `write` and delivers its notices: the changes delivered.
DataChanges DeliveredChanges(const std::function<void()> &write);
// Each row of `model` in its order: its number, then the text of each
// column.
QList<QVariantList> ModelRows(const RecordListModel &model);

// Points the run directory at a fresh temporary folder for its lifetime.
class TempRunDirectory
{
public:
    TempRunDirectory();
    ~TempRunDirectory();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const;
    // The complete fresh set of data files.
    bool writeFreshData() const;

private:
    QTemporaryDir m_dir;
};

// A stand-in for the main window, for the tests of the pages and windows
// below the app: the twelve pages in a stack, the status texts and the home
// note, and a record of what the pages ask of the frame (print commands on
// or off, the salary table checked, the menus popped up, the school name).
// It is the main frame while it exists.
class FakeMainFrame : public QWidget, public MainFrame
{
public:
    FakeMainFrame();
    ~FakeMainFrame() override;

    QWidget *FrameWidget() override { return this; }
    QWidget *Page(int index) const override;
    int CurrentPage() const override;
    void ShowPage(int page) override;
    void ResetToHomePage() override;
    void EnablePrintAndUncheckSalaryTables() override;
    void CheckSalaryTable(int table) override { checkedSalaryTable = table; }
    void SetStatusText(int part, const QString &text) override;
    QString StatusText(int part) const override;
    void ShowSchoolName(const QString &name) override { schoolName = name; }
    QString HomeNote() const override { return m_homeNote; }
    void SetHomeNote(const QString &note) override { m_homeNote = note; }
    void ApplyAdministratorMenus(const QString &rights) override { administratorRights = rights; }
    void PopupMenu(FrameMenu menu, const QPoint &) override { poppedUp.append(menu); }
    void SetPageLayout(int page, std::function<void(int windowWidth)> layout) override;
    void LayoutScoreSheet() override {}
    void LayoutSalarySheet() override {}
    void StartProgress(int) override {}
    void SetProgress(int) override {}
    void EndProgress() override {}

    bool printEnabled = false;
    int checkedSalaryTable = 0; // 0: none
    QString schoolName;
    QString administratorRights;
    QList<FrameMenu> poppedUp;

private:
    QStackedWidget *m_pages = nullptr;
    std::array<QString, 4> m_status;
    QString m_homeNote;
    std::array<std::function<void(int)>, 12> m_layouts;
};

// A school with a main frame: fresh data files, all rights (1111), the
// school name 阳光幼儿园 and a recorder that answers every message box.
// `prepare` runs after the data files are written and before the frame is
// made (a false result stops the test run, naming `what`); `install` builds
// the pages under test into the frame.
struct FrameFixture
{
    TempRunDirectory run;
    MessageRecorder messages;
    std::unique_ptr<FakeMainFrame> main;

    FrameFixture(const char *what, const std::function<bool()> &prepare,
                 const std::function<void(MainFrame *)> &install);
    ~FrameFixture();
};

#pragma once
#include <QMainWindow>

class QComboBox;
class QLabel;
class QProgressBar;
class QStatusBar;
class QTabWidget;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override; // OnMainDestroying: closes the databases

    // The start-up sequence, run once right after the window is created.
    void OnMainCreated();
    // Makes the window visible once start-up is complete.
    void ShowAfterStartup();

    void OnMainMenuExit();

    // Back to the home page: print commands off, remark and status reset.
    void ResetToHomePage();
    // Called before a switch to pages 1 .. 7: print commands on.
    void EnablePrintAndUncheckSalaryTables();
    // Switches 选择夹1 to `page`.
    void ShowPage(int page);

    // Status bar 状态条1: part 0 caption, 1 user, 2 activity, 3 hint or greeting.
    void SetStatusText(int part, const QString &text);
    QString StatusText(int part) const;

    QLabel *学校名称标签 = nullptr;
    QLabel *权限标签 = nullptr;
    QComboBox *班主任组合框 = nullptr;
    QLabel *首页校名标签 = nullptr;
    QLabel *首页底色标签 = nullptr;
    QTabWidget *选择夹1 = nullptr;
    QProgressBar *进度条1 = nullptr; // shown while name lists and rosters fill

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool OnMainCloseQuery();

    QStatusBar *状态条1 = nullptr;
    QLabel *m_statusParts[4] = {};
};

// The one main window, or null before it exists and after it is destroyed.
MainWindow *TheMainWindow();

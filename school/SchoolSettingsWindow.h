#pragma once
// 系统设置: the school's name, its classes with their head teachers, and the
// way to the subject names and the fee settings.
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class ListView;
class RecordListModel;

class SchoolSettingsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SchoolSettingsWindow(QWidget *owner = nullptr);
    ~SchoolSettingsWindow() override;

    // The window open right now, or null.
    static SchoolSettingsWindow *OpenWindow();

    void OnSchoolSettingsCreated();
    void OnSchoolSettingsAddClicked();
    void OnSchoolSettingsDeleteClicked();
    void OnSchoolSettingsHeadTeacherClicked();
    void OnSchoolSettingsModifySchoolNameClicked();
    void OnSchoolSettingsSubjectsClicked();
    void OnSchoolSettingsFeesClicked();
    void OnSchoolSettingsExitClicked();
    void OnSchoolSettingsListRowChanged();
    void OnSchoolSettingsGradeChosen();
    // After a change elsewhere: the class list and the school name follow the
    // data; the class chosen stays while it exists, and what was typed in
    // the name and head-teacher boxes stays.
    void RefreshFromStore();

    QLabel *学校名标签 = nullptr;
    QLineEdit *学校名编辑框 = nullptr;
    QPushButton *添加学校按钮 = nullptr;
    ListView *班级名列表框 = nullptr; // the classes with their head teachers, keyed by rowid
    QComboBox *班主任组合框 = nullptr;
    QTabWidget *选择夹1 = nullptr; // page 0 "通用班级名称" (grade and class combos), page 1 "自设班级名称" (own name)
    QComboBox *选择年级组合框 = nullptr;
    QComboBox *选择班组合框 = nullptr;
    QLineEdit *自设班名编辑框 = nullptr;
    QPushButton *添加班级按钮 = nullptr;
    QPushButton *修改班主任按钮 = nullptr;
    QPushButton *删除班级按钮 = nullptr;
    QPushButton *课程设置按钮 = nullptr;
    QPushButton *课程设置按钮1 = nullptr; // "费用设置": opens the fee settings
    QPushButton *退出设置按钮 = nullptr;

    // Closing, however it happens: sends the main window home when a change
    // touched what it shows.
    void done(int result) override;
    // A change touched what the main window shows; it goes home on closing.
    bool MainNeedsRefresh() const { return m_mainNeedsRefresh; }

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Reads the class list from 班级表; it follows the data by rowid, so the
    // class chosen stays, and when it is gone the row that took its place
    // is chosen. The head-teacher combo offers the list's head teachers,
    // the chosen class's shown, or what the user typed for a new class.
    // False when the query failed (the list stays as it was).
    bool FillClassList();
    // Makes the class at list row `row` current and shows its head teacher.
    void ChooseClassRow(int row);
    // A class row is current and selected (a click on it, not only the
    // keyboard's place).
    bool ClassChosen() const;
    void FlagMainRefreshForClassChange();

    RecordListModel *m_classes = nullptr;
    bool m_mainNeedsRefresh = false;
    QString m_loadedSchoolName; // what the school-name box was loaded with
};

// The school-settings command (menu "校务设置", and every operation that finds
// no class): needs the administrator right; opens the window modally, owned
// by `owner` (the main window when null). While the window is already open
// it is brought to the front instead of opening a second one.
void OpenSchoolSettingsWindow(QWidget *owner = nullptr);

// The fee-settings button opens a window of the finance part, which registers
// its opener here.
void SetSchoolSettingsFeesHandler(std::function<void(QWidget *settingsWindow)> handler);

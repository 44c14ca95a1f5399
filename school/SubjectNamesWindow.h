#pragma once
// 设置修改科目名称: the ten subject names of one class or of every class.
#include "core/FieldBaseline.h"
#include "platform/Database.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class SubjectNamesWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SubjectNamesWindow(QWidget *owner = nullptr);
    ~SubjectNamesWindow() override;

    // Fills the class combo and loads the first class; false when there is
    // no class (the window must not be shown then).
    ReadResult OnSubjectNamesCreated();
    void OnSubjectNamesClassChosen();
    void OnSubjectNamesAllClassesClicked();
    void OnSubjectNamesSaveClicked();
    void OnSubjectNamesExitClicked();
    // Reads the ten names of the class in the combo into the ten boxes.
    void LoadSubjectNames();
    // After a change elsewhere: the class list follows the data; the class
    // shown stays while it exists, and its boxes the user has not touched
    // take the stored names (typed ones stay).
    void RefreshFromStore();

    QComboBox *科目班级名组合框 = nullptr;
    QCheckBox *选择框1 = nullptr; // "所有班级使用统一的科目": saving writes the names to every class
    QLabel *标签1 = nullptr;      // banner "设置修改<class>的课程科目"
    std::array<QLineEdit *, 10> 科目编辑框{}; // 科目编辑框1 .. 科目编辑框10
    QPushButton *保存按钮 = nullptr;
    QPushButton *退出按钮 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowClassBanner();
    QStringList ShownNames() const;
    void ShowNames(const QStringList &names);

    QString m_loadedClass;  // the class whose names the boxes were loaded with
    FieldBaseline m_loaded; // the names as loaded
};

// Opens the subject names modally, owned by `owner` (the settings window).
// With no class it says so and brings the school settings to the front.
void OpenSubjectNamesWindow(QWidget *owner);

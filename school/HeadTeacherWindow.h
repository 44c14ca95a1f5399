#pragma once
// 修改班主任姓名: changes the head teacher of one class.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class HeadTeacherWindow : public QDialog
{
    Q_OBJECT
public:
    HeadTeacherWindow(const QString &className, const QString &headTeacher, QWidget *owner = nullptr);

    // The saved name, once 按钮1 has succeeded.
    QString NewHeadTeacher() const { return m_saved; }

    void OnHeadTeacherOkClicked();
    void OnHeadTeacherCancelClicked();

    QLabel *标签1 = nullptr;      // "修改<class>的班主任姓名"
    QLineEdit *编辑框1 = nullptr; // the head teacher's name
    QPushButton *按钮1 = nullptr; // "确 定": saves the name and closes
    QPushButton *按钮2 = nullptr; // "取 消": closes without saving

private:
    QString m_className;
    QString m_saved;
};

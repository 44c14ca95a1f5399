#pragma once
// 学费设置: the four fee amounts of each class and the names of the fee items.
#include "core/FieldBaseline.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TuitionSettingsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TuitionSettingsWindow(QWidget *parent = nullptr);

    void OnTuitionSettingsCreated();
    void OnTuitionSettingsClassSelected();
    void OnTuitionSettingsSaveClicked();
    void LoadTuitionSettingsFees();
    void LoadFeeNames();
    // After a change elsewhere: the class list follows the data (the class
    // shown stays while it exists); amounts and names the user has not
    // touched take the stored values, typed ones stay.
    void RefreshFromStore();

    QLabel *标题标签 = nullptr;
    QComboBox *查看班级名组合框 = nullptr;
    QGroupBox *分组框1 = nullptr; // the four rows of name, amount and "元"
    // Amount boxes 编辑框1 .. 编辑框4 and name boxes 编辑框5 .. 编辑框8, one
    // pair per fee item (学费, 管理费, 伙食费, 保教费).
    QLineEdit *编辑框1 = nullptr; // amount of fee item 1, 学费
    QLineEdit *编辑框2 = nullptr; // amount of fee item 2, 管理费
    QLineEdit *编辑框3 = nullptr; // amount of fee item 3, 伙食费
    QLineEdit *编辑框4 = nullptr; // amount of fee item 4, 保教费
    QLineEdit *编辑框5 = nullptr; // shown name of fee item 1
    QLineEdit *编辑框6 = nullptr; // shown name of fee item 2
    QLineEdit *编辑框7 = nullptr; // shown name of fee item 3
    QLineEdit *编辑框8 = nullptr; // shown name of fee item 4
    QPushButton *按钮1 = nullptr; // "保存": saves the amounts of the class and the four names

private:
    QString ChosenClass() const;
    QLineEdit *AmountBox(int item) const;
    QLineEdit *NameBox(int item) const;
    // The four amounts, then the four names, as the writers store them.
    SqlValues ShownValues() const;
    // The same as stored now; false when the amounts cannot be read.
    bool ReadStoredValues(const QString &className, SqlValues *values) const;
    // The captions of the eight fields: each amount by its fee's name.
    QStringList FieldCaptions() const;
    void ShowValues(const SqlValues &values);

    QString m_loadedClass;  // the class whose amounts the boxes were loaded with
    FieldBaseline m_fields; // its amounts (empty without a row) and the names as loaded
};

// 费用设置 of the school settings: needs the administrator right, then opens
// the window modally without owner.
void OpenTuitionSettingsWindow();

// Makes the school settings' 费用设置 button open this window (called once at
// start-up).
void RegisterTuitionSettingsOpener();

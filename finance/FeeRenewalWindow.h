#pragma once
// 幼儿续费: shows a child's paid-up date (到期日期) and stores a new one.
#include "FeeRenewal.h"

#include <QDialog>

class QComboBox;
class DateBox;
class QLabel;
class QPushButton;

class FeeRenewalWindow : public QDialog
{
    Q_OBJECT
public:
    explicit FeeRenewalWindow(QWidget *parent = nullptr);

    void OnFeeRenewalCreated();
    void OnFeeRenewalClassSelected();
    void OnFeeRenewalChildSelected();
    void OnFeeRenewalConfirmClicked();
    // After a change elsewhere: the classes, the class's children and the
    // stored date follow the data; the class and child shown stay while they
    // exist, and the date chosen in 入学日期框2 stays.
    void RefreshFromStore();

    QComboBox *组合框1 = nullptr;   // class
    QComboBox *组合框2 = nullptr;   // child; item data holds 学号
    DateBox *入学日期框1 = nullptr; // paid up to
    DateBox *入学日期框2 = nullptr; // renew to
    QLabel *标签6 = nullptr;        // between "缴费：" and "元"; shows the fixed text "22"
    QPushButton *按钮1 = nullptr;   // "确认": stores 入学日期框2 as the child's new paid-up date

private:
    // Lists the children of the class shown; `keepNumber` stays chosen while
    // it is among them, otherwise the first child is.
    void FillChildCombo(qint64 keepNumber);
};

// The tool bar's 幼儿续费: opens a new window modeless, without owner; it
// deletes itself when closed.
FeeRenewalWindow *OpenFeeRenewalWindow();

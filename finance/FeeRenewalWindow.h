#pragma once
// 幼儿续费: shows a child's paid-up date (到期日期) and stores a new one.
#include <QDate>
#include <QDialog>
#include <QList>
#include <QPair>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// The children of a class as (学号, 姓名), in Chinese order of the names.
// False when the query failed.
[[nodiscard]] bool QueryClassChildren(const QString &className, QList<QPair<qint64, QString>> *children);

// The stored 到期日期 of child `number`; an invalid date when it is empty or
// not a date. False when the query failed or the child does not exist.
[[nodiscard]] bool ReadChildPaidUpDate(qint64 number, QDate *date);

// Stores `date` as child `number`'s 到期日期. True only when exactly that
// child's row changed.
[[nodiscard]] bool StoreChildPaidUpDate(qint64 number, const QDate &date);

class FeeRenewalWindow : public QDialog
{
    Q_OBJECT
public:
    explicit FeeRenewalWindow(QWidget *parent = nullptr);

    void OnFeeRenewalCreated();
    void OnFeeRenewalClassSelected();
    void OnFeeRenewalChildSelected();
    void OnFeeRenewalConfirmClicked();

    QComboBox *组合框1 = nullptr;     // class
    QComboBox *组合框2 = nullptr;     // child; item data holds 学号
    QDateEdit *入学日期框1 = nullptr; // paid up to
    QDateEdit *入学日期框2 = nullptr; // renew to
    QLabel *标签6 = nullptr;          // between "缴费：" and "元"; shows the fixed text "22"
    QPushButton *按钮1 = nullptr;     // "确认": stores 入学日期框2 as the child's new paid-up date
};

// The tool bar's 幼儿续费: opens a new window modeless, without owner; it
// deletes itself when closed.
FeeRenewalWindow *OpenFeeRenewalWindow();

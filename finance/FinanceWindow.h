#pragma once
// 财务管理: the income (财务表) and refund (退费表) records of a class.
#include "core/ListModel.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class ListView;

enum class LedgerKind { Income, Refund };

// The rows of 财务表 or 退费表 for one class in database order, with the
// columns of LedgerColumns(), keyed by rowid.
ListRows ReadLedgerRows(LedgerKind kind, const QString &className);

class FinanceWindow : public QDialog
{
    Q_OBJECT
public:
    explicit FinanceWindow(QWidget *parent = nullptr);

    void OnFinanceCreated();
    // A class chosen or a page turned to: the page shown lists the class's records.
    void OnFinanceClassSelected();
    void LoadIncomeRecords();
    void LoadRefundRecords();
    // After a change elsewhere: the class list and the records of both
    // pages follow the data; the class shown, the row chosen and the scroll
    // stay.
    void RefreshFromStore();

    QLabel *横幅标签 = nullptr;
    QComboBox *查看班级名组合框 = nullptr;
    QTabWidget *选择夹1 = nullptr;   // page 0 "入账" (超级列表框1), page 1 "退费" (超级列表框2)
    ListView *超级列表框1 = nullptr; // 入账: the income rows of the class
    ListView *超级列表框2 = nullptr; // 退费: the refund rows of the class
    QPushButton *系统设置按钮 = nullptr;
    QPushButton *退出系统按钮 = nullptr;

private:
    // Shows the records of the class chosen afresh in `list`.
    void LoadLedger(LedgerKind kind, ListView *list);

    RecordListModel *m_income = nullptr;
    RecordListModel *m_refunds = nullptr;
    QString m_incomeClass, m_refundClass; // the class each page lists; empty before its first fill
};

// The tool bar's 财务管理: needs the administrator right ("您没有操作权限！"
// otherwise), then opens the window modally without owner.
void OpenFinanceWindow();

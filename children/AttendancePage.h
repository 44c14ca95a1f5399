#pragma once
// Page 11 of the main window: the absences of the children of one class
// (考勤表) and the refunds paid to their parents (退费表).
#include "core/ListModel.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <optional>

class MainFrame;
class QComboBox;
class DateBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class ListView;

// The absences of a class in database order, with the columns of
// AttendanceColumns(), keyed by 编号.
ListRows ReadAttendanceRecords(const QString &className);
// Appends one absence; `childNumber` must be a whole number. False when it is
// not or when the row was not written.
[[nodiscard]] bool InsertAttendanceRecord(const QString &childNumber, const QString &name, const QString &className,
                                          const QDate &date, const QString &amount, const QString &reason);
// Deletes the absence `编号`; false unless exactly that row went.
[[nodiscard]] bool DeleteAttendanceRecord(qint64 id);

class AttendancePage : public QObject
{
    Q_OBJECT
public:
    explicit AttendancePage(QWidget *page);

    void OnMainMenuAttendance();
    void OnMainAttendanceClassSelected();
    void OnMainAttendanceChildSelected();
    void OnMainAttendanceAddClicked();
    void OnMainAttendanceDeleteClicked();
    void OnMainAttendanceRefundClicked();
    void OnMainAttendanceFindClicked();

    void LoadAttendanceRecords();
    void LoadAttendanceChildNames();
    void FillAttendanceChildFields();
    // After a change elsewhere: the classes, the class's children and its
    // records follow the data; the class shown, the child and the record
    // chosen and the scroll stay while they exist, and the entry boxes keep
    // what was typed. Nothing happens before the page was first shown, and
    // nothing outside the page (focus, status bar, messages) ever.
    void RefreshFromStore();

    QGroupBox *分组框2 = nullptr; // the page's frame: the operating area above the record list
    QGroupBox *分组框3 = nullptr; // "操作区": the entry fields, the class list and the name search
    QLineEdit *编辑框1 = nullptr; // "幼儿学号": the number of the child
    QLineEdit *编辑框2 = nullptr; // "幼儿姓名": the name of the child
    QComboBox *组合框1 = nullptr; // "幼儿考勤": the reason of the absence (缺席, 事假, 病假 or typed)
    QComboBox *查看班级名组合框1 = nullptr; // the class whose records and children are listed
    ListView *查看学生列表框1 = nullptr;    // the class's children; choosing one fills 编辑框1 and 编辑框2
    QLineEdit *编辑框3 = nullptr;           // "应退费用": the amount a refund pays back, in yuan
    DateBox *日期框1 = nullptr;             // "记录日期": the date of the record or the refund
    QLineEdit *编辑框4 = nullptr;           // the name to search for in 查看学生列表框1
    QPushButton *按钮2 = nullptr;           // "查找": selects the child named in 编辑框4
    QPushButton *按钮1 = nullptr;           // "添加": appends an attendance record
    QPushButton *按钮4 = nullptr;           // "删除": deletes the selected record
    QPushButton *按钮5 = nullptr;           // "退费": books the refund of 编辑框3
    ListView *超级列表框2 = nullptr;        // the class's attendance records

private:
    // The hints for a missing number or name; false when one was shown.
    bool CheckChildBoxes();

    RecordListModel *m_children = nullptr;
    RecordListModel *m_records = nullptr;
    std::optional<QString> m_class; // the class both lists show; none before the first fill
};

// Builds page 11 into the main window; a second call for the same window
// does nothing.
void InstallAttendancePage(MainFrame *window);
AttendancePage *TheAttendancePage();

// Menu item "幼儿考勤管理" and the tool-bar attendance button.
void AttendanceCommand();

#pragma once
// The small modal window that confirms a status change: a child leaves the
// kindergarten, changes class or is re-enrolled, or a teacher retires or is
// transferred. The page is chosen once, when the window is made; the user
// never switches pages.
#include "widgets/TeacherLeavePage.h"

#include <QDialog>
#include <optional>

class QComboBox;
class DateBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;

// Pages of 选择夹1.
enum class StatusChangePage : int { LeaveSchool = 0, ChangeClass = 1, Graduate = 2, Teacher = 3, ReEnroll = 4 };

class StatusChangeWindow : public QDialog
{
    Q_OBJECT
public:
    // `teacher`: what the teacher page shows and does.
    explicit StatusChangeWindow(StatusChangePage page, QWidget *parent = nullptr,
                                std::optional<TeacherLeavePage> teacher = std::nullopt);

    // Sets the window up for its page; false when it found nothing to act
    // on and closed itself (its message has been shown).
    bool OnStatusChangeCreated();
    void OnStatusChangeLeaveConfirmClicked();
    void OnStatusChangeClassConfirmClicked();
    void OnStatusChangeReEnrollConfirmClicked();
    void OnStatusChangeRetireTransferConfirmClicked();
    void OnStatusChangeCancelClicked();

    QFrame *外形框2 = nullptr;     // title band across the top, holds 标签1
    QLabel *标签1 = nullptr;       // the band text naming the change
    QTabWidget *选择夹1 = nullptr; // tab bar hidden; one page per change, indexed by StatusChangePage
    // Page 0: leave.
    QLabel *离校标签 = nullptr;
    DateBox *离校日期框 = nullptr;
    QComboBox *离校原因组合框 = nullptr;
    QPushButton *离校确定钮 = nullptr;
    // Page 1: change class.
    QLabel *标签5 = nullptr; // the question naming the child and its present class
    QComboBox *调整班名组合框 = nullptr;
    QPushButton *调整确定钮 = nullptr;
    // Page 3: teacher retires or is transferred.
    QLabel *退休标签 = nullptr;
    QLabel *标签11 = nullptr; // "教员退休日期：" or "教员调离日期："
    DateBox *退休日期框 = nullptr;
    QLabel *标签2 = nullptr; // "退休说明：" or "调离原因："
    QComboBox *退休调离组合框 = nullptr;
    QPushButton *退休确定钮 = nullptr;
    // Page 4: re-enrol.
    QLabel *复学标签 = nullptr;
    QComboBox *复学班级组合框 = nullptr;
    QPushButton *复学确定钮 = nullptr;

    QPushButton *取消钮 = nullptr;

private:
    bool TakeChildAtSchool();
    bool TakeFormerChild();
    void SetTitles(const QString &title, const QString &band);

    StatusChangePage m_page;
    std::optional<TeacherLeavePage> m_teacher;
    // The child acted on: 学号, name and class.
    qint64 m_targetNumber = 0;
    QString m_targetName;
    QString m_targetClass;
};

// Opens the window on `page` modally without owner; Accepted when a change
// was made.
int OpenStatusChangeWindow(StatusChangePage page);
// Opens the teacher page showing `page` the same way.
int OpenTeacherLeaveWindow(const TeacherLeavePage &page);

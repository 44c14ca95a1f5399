#pragma once
// Pages 5 and 6 of the main window and the commands of the teacher register
// that the main window's menus, tool bar and pop-ups call: viewing, rosters,
// adding and modifying, deleting, retirement, transfer and reinstatement.
#include <QDate>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

#include "widgets/TeacherLeavePage.h"

class MainFrame;
class TeacherRosterPage;
class TeacherViewPage;

// Builds page 5 (TeacherViewPage) and page 6 (TeacherRosterPage) into the
// main window's page container; a second call for the same window does
// nothing.
void InstallTeacherPages(MainFrame *window);
TeacherViewPage *TheTeacherViewPage();
TeacherRosterPage *TheTeacherRosterPage();

// The pop-up of both teacher pages at a global position: the main menu
// "&T.教员管理" for the teachers on duty, the hidden menu "教离" otherwise.
void PopupTeacherMenu(const QPoint &global);

// Menu, tool-bar and pop-up commands (the main window's handlers call these).
void ViewTeachersCommand();             // "查看教员档案", tool bar "教师资料"
void ViewRetiredTeachersCommand();      // "退休教员档案"
void ViewTransferredTeachersCommand();  // "调离教员档案"
void TeacherRosterCommand();            // "在职教员列表", tool bar "教师列表"
void RetiredTeacherRosterCommand();     // "退休教员列表"
void TransferredTeacherRosterCommand(); // "调离教员列表"
void AddTeacherCommand();               // "添加教员档案"
void ModifyTeacherCommand();            // "修改教员档案"
void DeleteTeacherCommand();            // "删除教员档案"
void DeleteFormerTeacherCommand();      // pop-up "教离": "删除教员"
void ReinstateTeacherCommand();         // pop-up "教离": "恢复教员资料"

// Retirement and transfer go through the teacher page (page 3) of the
// status-change window.
//
// The teacher a retirement or a transfer acts on.
struct TeacherLeaveTarget
{
    QString kind;   // "退休" or "调离"
    qint64 key = 0; // 编号
    QString name;
};

// "教员退休操作" / "教员调离操作": StartTeacherLeave(u"退休") or (u"调离") checks
// the right, the page in front and the selection (with their messages); the
// teacher to act on when the status-change window is to open now.
std::optional<TeacherLeaveTarget> StartTeacherLeave(const QString &kind);

// What the teacher page of the status-change window shows for `target`; its
// OK button runs ConfirmTeacherLeave.
TeacherLeavePage TeacherLeavePageFor(const TeacherLeaveTarget &target);

// The button 退休确定钮: moves the teacher StatusTargetKey into 退休表 or
// 调离表 (by TeacherLeaveKind) with the date and reason, removes the
// teacher from the page in front, and reports success or failure. The
// window closes itself afterwards in both cases.
[[nodiscard]] bool ConfirmTeacherLeave(const TeacherLeaveTarget &target, const QDate &date, const QString &reason);

#pragma once
// What the teacher page of the status-change window shows and what its OK
// button does. The teachers' register fills it in and the status-change
// window (with the children's pages) shows it, so neither needs the other.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

struct TeacherLeavePage
{
    QString title;         // window title and 标签1
    QStringList reasons;   // items of 退休调离组合框, item 0 selected
    QString reasonCaption; // 标签2
    QString dateCaption;   // 标签11
    QString question;      // 退休标签, names the teacher
    // The button 退休确定钮 with the date and reason chosen; true when the
    // teacher was moved.
    std::function<bool(const QDate &date, const QString &reason)> confirm;
};

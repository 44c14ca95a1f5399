#pragma once
// A school with classes for the course schedule tests, and helpers that
// open the schedule window and read or write schedule cells.
#include "ChildFixture.h"

#include "children/CourseSchedule.h"
#include "children/CourseScheduleWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

struct CourseScheduleFixture : ChildFixture
{
    // Sets one schedule cell of a class behind the window's back.
    static void SetCell(const QString &className, int day, int period, const QString &subject)
    {
        QVERIFY_THROW_FREE(WriteScheduleCell(className, day, period, subject));
    }
    static QString StoredCell(const QString &className, int day, int period)
    {
        ClassScheduleRow row;
        QVERIFY_THROW_FREE(ReadClassScheduleRow(className, row));
        return row.cells[size_t(day - 1)][size_t(period - 1)];
    }

    // The window, created and shown over the main window.
    std::unique_ptr<CourseScheduleWindow> Open()
    {
        auto window = std::make_unique<CourseScheduleWindow>(main.get());
        if (!window->OnCourseScheduleCreated())
            return nullptr;
        window->show();
        return window;
    }

    // The schedule window open now; the tests open one at a time.
    static CourseScheduleWindow *Shown()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *schedule = qobject_cast<CourseScheduleWindow *>(window))
                return schedule;
        qWarning("no course schedule window");
        return nullptr;
    }
    static QLabel *Caption(int day, int period) { return Shown()->CellCaption(day, period); }
    // Types `text` key by key (Chinese characters included), as a person would.
    static void Type(QLineEdit *edit, const QString &text)
    {
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    static QPoint Current() { return Shown()->CurrentCell(); }
};

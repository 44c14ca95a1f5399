#pragma once
// A school for the teacher tests: fresh data files, the teacher database
// open, a main window with the teacher pages, all rights, and a recorder
// that answers every message box.
#include "common/TestSupport.h"
#include "core/AppState.h"
#include "core/DataStore.h"
#include "core/Rights.h"
#include "staff/TeacherPages.h"
#include "staff/TeacherRecords.h"
#include "widgets/NoPhotoPicture.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <memory>

// The last teacher number given out (教员编号 of row ID 1 of 记号表).
inline qint64 ReadTeacherCounter()
{
    return QueryNumber(TeacherDatabase(), QStringLiteral("SELECT coalesce(max(教员编号), 0) FROM 记号表 WHERE ID=1"));
}

struct TeacherFixture : FrameFixture
{
    TeacherFixture()
        : FrameFixture(
            "teacher fixture", [] { return OpenSchoolDatabase() && OpenTeacherDatabase(); }, InstallTeacherPages)
    {}

    static TeacherRecord Teacher(qint64 number, const QString &name, const QString &gender = QStringLiteral("男"))
    {
        TeacherRecord t;
        t.编号 = number;
        t.姓名 = name;
        t.性别 = gender;
        t.民族 = QStringLiteral("汉族");
        t.出生日期 = QStringLiteral("1980年3月5日");
        t.学历 = QStringLiteral("大学");
        t.政治面貌 = QStringLiteral("群众");
        t.参加工作时间 = QStringLiteral("2001年9月1日");
        t.调入本校时间 = QStringLiteral("2010年9月1日");
        t.职称 = QStringLiteral("讲师");
        t.职务或岗位 = QStringLiteral("班主任");
        t.身份证号 = QStringLiteral("1101%1").arg(number);
        t.手机号码 = QStringLiteral("139%1").arg(number);
        t.家庭住址 = QStringLiteral("和平路%1号").arg(number);
        t.住宅电话 = QStringLiteral("5550%1").arg(number);
        t.籍贯 = QStringLiteral("山东");
        t.户籍所在地 = QStringLiteral("本市");
        t.照片 = NoPhotoPicture();
        t.个人简历 = QStringLiteral("简历%1").arg(number);
        t.其他资料 = QStringLiteral("资料%1").arg(number);
        return t;
    }

    // Adds a teacher on duty and raises the counter to its number.
    static void Add(const TeacherRecord &t)
    {
        if (!InsertTeacher(t) || !WriteTeacherCounter(t.编号))
            qWarning("could not insert teacher %lld", t.编号);
    }

    static qint64 Count(const QString &sql, const SqlValues &values = {})
    {
        return QueryNumber(TeacherDatabase(), sql, values);
    }

    // The table (教员表, 退休表, 调离表) that holds `number`, or empty.
    static QString TableOf(qint64 number)
    {
        QStringList found;
        for (const char16_t *table : {u"教员表", u"退休表", u"调离表"}) {
            if (Count(QStringLiteral("SELECT count(*) FROM %1 WHERE 编号=?").arg(QString::fromUtf16(table)), {number})
                > 0)
                found.append(QString::fromUtf16(table));
        }
        return found.join(u',');
    }

    int Page() const { return main->CurrentPage(); }
};

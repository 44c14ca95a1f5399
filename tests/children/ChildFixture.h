/*
 * Builds the setting for each children's test by handing FrameFixture a function that opens the
 * school database along with InstallChildPages. Its static helpers then act on the shared
 * SchoolDatabase(). Classes go into 班级表 and children are stored through InsertChild, using records
 * that Child fills from a single number. Exec and Count run raw SQL against that same database.
 * ReadChildCounter reads back the last child number so that a test can check that an action left
 * it unchanged.
 */
#pragma once
// A school for the children's tests: fresh data files, the school database
// open, a main window with the children's pages, all rights, and a recorder
// that answers every message box.
#include "children/ChildPages.h"
#include "children/ChildRecords.h"
#include "common/TestSupport.h"
#include "core/AppState.h"
#include "core/DataStore.h"
#include "core/Rights.h"
#include "platform/DateText.h"
#include "widgets/ListViewDriver.h"
#include "widgets/NoPhotoPicture.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <memory>

// The last child number given out (学号 of row ID 1 of 记号表).
inline qint64 ReadChildCounter()
{
    // coalesce turns a missing row or a NULL 学号 into 0, so the result is 0 until a number has been
    // given out.
    return QueryNumber(SchoolDatabase(), QStringLiteral("SELECT coalesce(max(学号), 0) FROM 记号表 WHERE ID=1"));
}

struct ChildFixture : FrameFixture
{
    ChildFixture()
        : FrameFixture(
            "child fixture", [] { return OpenSchoolDatabase(); }, InstallChildPages)
    {}

    // Aborts the whole run with qFatal when set-up fails, instead of recording one failed check
    // and going on.
    static void QVERIFY_THROW_FREE(bool ok)
    {
        if (!ok)
            qFatal("child fixture could not be set up");
    }

    static bool Exec(const QString &sql, const SqlValues &values = {})
    {
        return SchoolDatabase().ExecuteSql(sql, values);
    }

    // Subjects become columns 科目1, 科目2 and so on in the order given, so {"语言", "计算"} stores 科目1=语言
    // and 科目2=计算; the result of Exec is ignored.
    static void AddClass(const QString &name, const QString &teacher = QStringLiteral("李老师"),
                         const QStringList &subjects = {})
    {
        QStringList columns{QStringLiteral("所在班级"), QStringLiteral("班主任")};
        SqlValues values{name, teacher};
        for (int i = 0; i < subjects.size(); ++i) {
            columns.append(QStringLiteral("科目%1").arg(i + 1));
            values.append(subjects.at(i));
        }
        Exec(InsertRowSql(QStringLiteral("班级表"), columns), values);
    }

    // Fields built from number keep rows apart: number 3 gives 幸福路3号, phone 55503 and parents 父3
    // and 母3, while the dates, nation and places are the same for every child.
    static ChildRecord Child(qint64 number, const QString &name, const QString &className,
                             const QString &gender = QStringLiteral("男"))
    {
        ChildRecord c;
        c.学号 = number;
        c.姓名 = name;
        c.性别 = gender;
        c.民族 = QStringLiteral("汉族");
        c.出生日期 = QStringLiteral("2019年3月5日");
        c.入学日期 = QStringLiteral("2022年9月1日");
        c.到期日期 = QStringLiteral("2030年1月1日");
        c.所在班级 = className;
        c.家庭住址 = QStringLiteral("幸福路%1号").arg(number);
        c.联系电话 = QStringLiteral("5550%1").arg(number);
        c.户籍所在地 = QStringLiteral("本市");
        c.籍贯 = QStringLiteral("山东");
        c.家长A = QStringLiteral("父亲");
        c.家长A姓名 = QStringLiteral("父%1").arg(number);
        c.家长B = QStringLiteral("母亲");
        c.家长B姓名 = QStringLiteral("母%1").arg(number);
        c.照片 = NoPhotoPicture();
        return c;
    }

    // A failed insert only warns, so the test goes on and fails later at its own checks.
    static void AddChild(const ChildRecord &c)
    {
        if (!InsertChild(c))
            qWarning("could not insert child %lld", c.学号);
    }

    static qint64 Count(const QString &sql, const SqlValues &values = {})
    {
        return QueryNumber(SchoolDatabase(), sql, values);
    }
};

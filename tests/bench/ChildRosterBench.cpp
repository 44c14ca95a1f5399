// Times the children's roster against the raw queries it is built on.
//
// A school of 3,000 children in 60 classes: the raw query of one class's
// roster rows through the database service, and the whole roster fill of
// that class (query, rows, list). Then the school grows to 10,000 children:
// the raw query of a school-wide name search, and the whole search (query,
// rows, list, result message). Each figure is the median of several runs.
#include "children/ChildFixture.h"
#include "children/ChildRosterPage.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Classes = 60;
constexpr int Runs = 15;

const QString RosterSql =
    QStringLiteral("SELECT 学号, 姓名, 性别, 民族, 所在班级, 班内职务, 出生日期, 入学日期, 联系电话 FROM 学籍表 ");

double MedianMs(const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QString ClassName(int i)
{
    return QStringLiteral("班级%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

void AddChildren(int from, int to)
{
    static const QStringList surnames = QStringLiteral("王 李 张 刘 陈 杨 赵 黄 周 吴").split(u' ');
    static const QStringList given = QStringLiteral("明 芳 乐 天 悦 思 雨 晨 宇 涵 欣 浩").split(u' ');
    const bool added = SchoolDatabase().RunInTransaction([&] {
        for (int n = from; n < to; ++n) {
            ChildRecord c = ChildFixture::Child(
                n + 1,
                surnames.at(n % surnames.size()) + given.at(n / 7 % given.size()) + given.at(n / 3 % given.size()),
                ClassName(n % Classes), n % 2 ? QStringLiteral("女") : QStringLiteral("男"));
            if (!InsertChild(c))
                return false;
        }
        return true;
    });
    if (!added)
        qFatal("could not add children %d to %d", from + 1, to);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ChildFixture f;
    for (int i = 0; i < Classes; ++i)
        ChildFixture::AddClass(ClassName(i));
    AddChildren(0, 3000);

    ChildRosterCommand();
    class ChildRosterPage *roster = TheChildRosterPage();
    const QString className = ClassName(7);
    ChooseComboItem(roster->在校生列表班级组合框, 7);
    const int classRows = roster->在校生列表框->topLevelItemCount();
    const double rawClass = MedianMs([&] {
        SchoolDatabase().QueryRecordSet(RosterSql + QStringLiteral("WHERE 所在班级=? ORDER BY 姓名 COLLATE ZH, 学号"),
                                        {className});
    });
    const double fillClass = MedianMs([&] { roster->OnMainChildRosterClassSelected(); });

    AddChildren(3000, 10000);
    ChooseComboItem(roster->搜索在校生组合框, 0);
    roster->搜索在校生编辑框->setText(QStringLiteral("王"));
    const double rawSearch = MedianMs([&] {
        SchoolDatabase().QueryRecordSet(
            RosterSql + QStringLiteral("WHERE 姓名 LIKE ? ESCAPE '\\' ORDER BY 姓名 COLLATE ZH, 学号"),
            {QStringLiteral("王%")});
    });
    const double search = MedianMs([&] { roster->全校搜索->click(); });
    const int searchRows = roster->在校生列表框->topLevelItemCount();

    std::printf("children: 3000 in %d classes, then 10000; median of %d runs\n", Classes, Runs);
    std::printf("%-34s %10s %10s %8s %8s\n", "", "raw query", "whole", "ratio", "target");
    std::printf("%-34s %8.2fms %8.2fms %8.2f %8s\n",
                qPrintable(QStringLiteral("class roster (%1 rows)").arg(classRows)), rawClass, fillClass,
                fillClass / rawClass, "<= 3");
    std::printf("%-34s %8.2fms %8.2fms %8.2f %8s\n",
                qPrintable(QStringLiteral("school-wide search (%1 rows)").arg(searchRows)), rawSearch, search,
                search / rawSearch, "<= 2");
    const bool met = fillClass <= 3 * rawClass && search <= 2 * rawSearch;
    std::printf("targets %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}

// The rosters inside the real main window: their columns take the widths
// their column tables give for the list's width, at every window width and
// after a resize.
#include "MainWindowFixture.h"
#include "common/TestRegistry.h"
#include "core/DataStore.h"
#include "core/MainFrame.h"
#include "widgets/ListView.h"

#include <QHeaderView>
#include <QTest>
#include <numeric>

namespace {

// Each column with a divisor takes the list's width / divisor, and all
// columns fit the list.
void CheckWidths(ListView *list)
{
    const int width = list->viewport()->width();
    const ListColumns columns = list->Model()->Columns();
    int sum = 0;
    for (int c = 0; c < int(columns.size()); ++c) {
        const ListColumn &column = columns[std::size_t(c)];
        const int expected = column.widthDivisor > 0 ? int(width / column.widthDivisor) : column.pixels;
        QCOMPARE(list->header()->sectionSize(c), expected);
        sum += expected;
    }
    QVERIFY2(sum <= width, qPrintable(QStringLiteral("%1 > %2").arg(sum).arg(width)));
}

} // namespace

class ListWidthsTest : public QObject
{
    Q_OBJECT
private slots:
    void rosterColumnsFollowTheWindow_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("width");
        const std::pair<int, const char *> lists[] = {{MainPage::GraduateLeaverRoster, "毕业离校列表框"},
                                                      {MainPage::ChildRoster, "在校生列表框"},
                                                      {MainPage::TeacherRoster, "教员列表框"},
                                                      {MainPage::AverageScores, "平均成绩统计列表框"}};
        for (const auto &[page, list] : lists) {
            for (const int width : {800, 1024, 1366})
                QTest::addRow("%s at %d", list, width) << page << QString::fromUtf8(list) << width;
        }
    }
    void rosterColumnsFollowTheWindow()
    {
        QFETCH(int, page);
        QFETCH(QString, list);
        QFETCH(int, width);
        MainWindowFixture f(
            "list widths fixture", [] { return OpenSchoolDatabase() && OpenTeacherDatabase(); }, [](MainWindow *) {});
        f.main->resize(width, 700);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.main->ShowPage(page);
        QCoreApplication::processEvents();
        auto *view = f.main->findChild<ListView *>(list);
        QVERIFY(view);
        QVERIFY(view->isVisible());
        // The list takes the window's width less its margins.
        QVERIFY2(view->viewport()->width() > width - 60, qPrintable(QString::number(view->viewport()->width())));
        CheckWidths(view);

        // A window made narrower or wider lays the columns out again.
        const int other = width == 800 ? 1366 : 800;
        const int before = view->header()->sectionSize(0);
        f.main->resize(other, 700);
        QCoreApplication::processEvents();
        CheckWidths(view);
        QVERIFY(view->header()->sectionSize(0) != before);
    }
};

KG_TEST(ListWidthsTest)
#include "ListWidthsTest.moc"

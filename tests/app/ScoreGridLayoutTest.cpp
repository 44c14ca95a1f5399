// The score page inside the real main window: the window's layout sizes the
// score sheet's columns for its width.
#include "MainWindowFixture.h"
#include "children/ScorePage.h"
#include "children/ScorePages.h"
#include "children/ScoreSheetGrid.h"
#include "common/TestRegistry.h"
#include "core/DataStore.h"

#include <QTest>

namespace {

// The main window on a school with one class, and one child in it if asked.
MainWindowFixture ScoreSchool(bool withChild)
{
    return MainWindowFixture(
        "score fixture",
        [withChild] {
            const auto exec = [](const QString &sql) { return SchoolDatabase().ExecuteSql(sql); };
            return OpenSchoolDatabase()
                && exec(QStringLiteral("INSERT INTO 班级表 (所在班级, 班主任) VALUES ('大一班', '王老师')"))
                && (!withChild
                    || exec(QStringLiteral(
                        "INSERT INTO 学籍表 (学号, 姓名, 性别, 所在班级) VALUES (1, '张三', '男', '大一班')")));
        },
        [](MainWindow *) {});
}

} // namespace

class ScoreGridLayoutTest : public QObject
{
    Q_OBJECT
private slots:
    void columnsFollowTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("800") << 800;
        QTest::newRow("1024") << 1024;
        QTest::newRow("1280") << 1280;
    }
    void columnsFollowTheWindowWidth()
    {
        QFETCH(int, width);
        MainWindowFixture f = ScoreSchool(false);
        f.main->resize(width, 768);
        ScoresCommand();
        ScorePage *page = TheScorePage();
        QVERIFY(page);
        QCOMPARE(f.main->CurrentPage(), int(MainPage::Score));
        QCOMPARE(page->成绩源.SheetColumnWidth(12), SheetGridColumnWidth(SheetGridKind::Score, f.main->width()));
    }

    // The first open of the page, in a shown window, shows the grid from its
    // first column: 学号 and 姓名 lie whole inside the grid's view.
    void firstOpenShowsTheFirstColumns_data()
    {
        QTest::addColumn<QSize>("size");
        // clang-format off
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1024x768") << QSize(1024, 768);
        // clang-format on
    }
    void firstOpenShowsTheFirstColumns()
    {
        QFETCH(QSize, size);
        MainWindowFixture f = ScoreSchool(true);
        f.main->resize(size);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        ScoresCommand();
        QCoreApplication::processEvents();
        ScorePage *page = TheScorePage();
        QVERIFY(page);
        SheetView *grid = page->成绩表格;
        QCOMPARE(page->成绩源.GetCellText(1, 1), QStringLiteral("学号"));
        QCOMPARE(page->成绩源.GetCellText(1, 2), QStringLiteral("姓名"));
        const QRect view = grid->viewport()->rect();
        for (int column : {1, 2}) {
            const QRect cell = grid->CellRect(1, column);
            QVERIFY2(view.contains(cell),
                     qPrintable(QStringLiteral("column %1 lies at %2 .. %3 of %4")
                                    .arg(column)
                                    .arg(cell.left())
                                    .arg(cell.right())
                                    .arg(view.width())));
        }
    }
};

KG_TEST(ScoreGridLayoutTest)
#include "ScoreGridLayoutTest.moc"

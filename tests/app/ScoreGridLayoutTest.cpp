// The score page inside the real main window: the window's layout sizes the
// score sheet's columns for its width.
#include "MainWindowFixture.h"
#include "children/ScorePage.h"
#include "children/ScorePages.h"
#include "common/TestRegistry.h"
#include "core/DataStore.h"

#include <QTest>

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
        MainWindowFixture f(
            "score layout fixture",
            [] {
                return OpenSchoolDatabase()
                    && SchoolDatabase().ExecuteSql(
                        QStringLiteral("INSERT INTO 班级表 (所在班级, 班主任) VALUES ('大一班', '王老师')"));
            },
            [](MainWindow *) {});
        f.main->resize(width, 768);
        ScoresCommand();
        ScorePage *page = TheScorePage();
        QVERIFY(page);
        QCOMPARE(f.main->CurrentPage(), int(MainPage::Score));
        QCOMPARE(page->成绩源.SheetColumnWidth(12), SheetGridColumnWidth(SheetGridKind::Score, f.main->width()));
    }
};

KG_TEST(ScoreGridLayoutTest)
#include "ScoreGridLayoutTest.moc"

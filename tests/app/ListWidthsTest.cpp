// The rosters inside the real main window: their columns take the widths
// their column tables give for the list's width, at every window width and
// after a resize; a width the user dragged stays until the list's width
// changes.
#include "MainWindowFixture.h"
#include "common/TestRegistry.h"
#include "common/TryWait.h"
#include "core/DataStore.h"
#include "core/MainFrame.h"
#include "widgets/ListView.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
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

    // The user drags the border of a column; a dialog opened and closed
    // (the main window is activated again when it closes) and a turn to
    // another window and back leave that width, and a resize of the window
    // lays every column out by its rule again.
    void draggedWidthStays_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("list");
        QTest::newRow("children") << int(MainPage::ChildRoster) << "在校生列表框";
        QTest::newRow("teachers") << int(MainPage::TeacherRoster) << "教员列表框";
    }
    void draggedWidthStays()
    {
        QFETCH(int, page);
        QFETCH(QString, list);
        MainWindowFixture f(
            "list widths fixture", [] { return OpenSchoolDatabase() && OpenTeacherDatabase(); }, [](MainWindow *) {});
        f.main->resize(1024, 700);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.main->ShowPage(page);
        f.main->activateWindow();
        KG_TRY_VERIFY(f.main->isActiveWindow());
        auto *view = f.main->findChild<ListView *>(list);
        QVERIFY(view && view->isVisible());
        CheckWidths(view);

        // Drag the right border of the second column 40 pixels to the right.
        QHeaderView *header = view->header();
        const int dragged = header->sectionSize(1) + 40;
        const QPoint border(header->sectionViewportPosition(1) + header->sectionSize(1) - 1, header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, border);
        QTest::mouseMove(header->viewport(), border + QPoint(20, 0));
        QTest::mouseMove(header->viewport(), border + QPoint(40, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, border + QPoint(40, 0));
        QCOMPARE(header->sectionSize(1), dragged);

        // 关于 through its real modal run, closed once it is up.
        bool shown = false;
        QTimer close;
        close.setInterval(0);
        connect(&close, &QTimer::timeout, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                shown = dialog->windowTitle() == QStringLiteral("关于");
                dialog->reject();
            }
        });
        close.start();
        f.main->OnMainMenuAbout();
        close.stop();
        QVERIFY(shown);
        // The window manager gives the main window back its activation.
        f.main->activateWindow();
        KG_TRY_VERIFY(f.main->isActiveWindow());
        QCoreApplication::processEvents();
        QCOMPARE(header->sectionSize(1), dragged);

        // Another window taken up and left.
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        KG_TRY_VERIFY(other.isActiveWindow());
        other.hide();
        f.main->activateWindow();
        KG_TRY_VERIFY(f.main->isActiveWindow());
        QCoreApplication::processEvents();
        QCOMPARE(header->sectionSize(1), dragged);

        // A resize of the window lays the columns out again.
        f.main->resize(1280, 700);
        QCoreApplication::processEvents();
        CheckWidths(view);
    }
};

KG_TEST(ListWidthsTest)
#include "ListWidthsTest.moc"

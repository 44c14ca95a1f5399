/*
 * Checks that each edit window opened through its add command lies wholly inside the main window,
 * and that every visible unit of the window lies inside the window's own rectangle, for four main
 * window sizes. Each data row pairs an index into FollowingWindows with a size. The test builds a
 * main window with the school and teacher pages installed, stores one class, and then sizes and
 * shows the window. A modal handler stands in for the dialog's modal run: it shows the dialog,
 * checks its geometry, and returns. UnitsOutside names the units that stick out, by object name or
 * else by class name.
 */
#include "MainWindowFixture.h"
#include "common/TestRegistry.h"

#include "app/MainWindow.h"
#include "children/ChildEditWindow.h"
#include "children/ChildPages.h"
#include "core/DataStore.h"
#include "platform/ui/ModalRunner.h"
#include "staff/TeacherEditWindow.h"
#include "staff/TeacherPages.h"

#include <QDialog>
#include <QTest>
#include <functional>

namespace {

// The windows that take the main window's place and lay their units out from
// its width, each opened through its add command.
struct FollowingWindow
{
    // Used only to label the data rows.
    const char *name;
    // Runs the add command; the dialog it opens reaches the modal handler installed by the test.
    std::function<void()> open;
};

// Each entry's index is the "window" column, so one more entry adds four rows, one per size.
const FollowingWindow FollowingWindows[] = {
    {"ChildEditWindow", AddChildCommand},
    {"TeacherEditWindow", AddTeacherCommand},
};

// Every visible unit of `window` whose rectangle reaches past the window's
// own rectangle, by object name.
QStringList UnitsOutside(QWidget *window)
{
    QStringList outside;
    const QRect area = window->rect();
    // findChildren searches recursively, so units nested in layouts and frames are checked as
    // well; separate windows are skipped because their geometry is not placed inside this window.
    for (QWidget *unit : window->findChildren<QWidget *>()) {
        if (!unit->isVisibleTo(window) || unit->isWindow())
            continue;
        // mapTo gives the unit's corner in the window's coordinates, the same frame as rect(),
        // which starts at 0,0.
        const QRect place(unit->mapTo(window, QPoint(0, 0)), unit->size());
        if (!area.contains(place))
            outside.append(unit->objectName().isEmpty() ? QString::fromUtf8(unit->metaObject()->className())
                                                        : unit->objectName());
    }
    return outside;
}

} // namespace

class EditWindowFitTest : public QObject
{
    Q_OBJECT

private slots:
    void windowLiesInsideMainWindow_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QSize>("size");
        // Two windows times four sizes make eight rows, named for example "ChildEditWindow
        // 800x600".
        const QSize sizes[] = {{800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}};
        for (int w = 0; w < int(std::size(FollowingWindows)); ++w) {
            for (const QSize &size : sizes)
                QTest::addRow("%s %dx%d", FollowingWindows[w].name, size.width(), size.height()) << w << size;
        }
    }
    void windowLiesInsideMainWindow()
    {
        QFETCH(int, window);
        QFETCH(QSize, size);
        MainWindowFixture f(
            "edit window fixture", [] { return OpenSchoolDatabase() && OpenTeacherDatabase(); },
            [](MainWindow *main) {
                InstallChildPages(main);
                InstallTeacherPages(main);
            });
        // Gives the add commands a class to offer, so they open their window instead of stopping
        // at a no-class hint.
        QVERIFY(SchoolDatabase().ExecuteSql(QStringLiteral("INSERT INTO 班级表 (所在班级) VALUES ('大一班')")));
        f.main->resize(size);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        // Makes sure the window system granted the requested size; otherwise the row would check a
        // different width than it names.
        QCOMPARE(f.main->size(), size);
        bool opened = false;
        // Replaces the modal run. processEvents lets the dialog lay itself out before its geometry
        // is read, and 0 is handed back as the dialog's result.
        SetModalHandler([&](QDialog *dialog) {
            dialog->show();
            QCoreApplication::processEvents();
            opened = true;
            const QRect main = f.main->geometry();
            const QRect edit = dialog->geometry();
            // QVERIFY2 returns from the function it sits in when it fails. Inside this immediately
            // called lambda it leaves only the lambda, so the handler still reaches its return
            // value.
            [&] {
                QVERIFY2(main.contains(edit),
                         qPrintable(QStringLiteral("%1 lies at %2,%3 %4x%5")
                                        .arg(dialog->objectName())
                                        .arg(edit.x())
                                        .arg(edit.y())
                                        .arg(edit.width())
                                        .arg(edit.height())));
                const QStringList outside = UnitsOutside(dialog);
                QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u' ')));
            }();
            return 0;
        });
        FollowingWindows[window].open();
        // Cleared so that later tests run dialogs normally.
        SetModalHandler({});
        // Fails the row when the command opened no dialog at all, which would otherwise pass
        // without any check.
        QVERIFY(opened);
    }
};

KG_TEST(EditWindowFitTest)
#include "EditWindowFitTest.moc"

/*
 * Checks the main window's menus, popup menus, tool bar, rights checks, home button, banner,
 * layout and status bar. Each test gets a new window from init() and loses it in cleanup(), so no
 * state carries between tests. The rows of each data function drive the test of the same name, one
 * run per row. Some tests only call window methods and read the resulting state. The layout tests
 * show the window and wait for it to be exposed before they measure geometry.
 */
#include "common/TestRegistry.h"
#include "common/TestSupport.h"
#include "common/TryWait.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "core/AppState.h"
#include "core/DataEvents.h"
#include "core/Rights.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/WindowFit.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// Registers the handler pointer type with Qt's meta-type system, so toolbarDispatch_data can use
// it as a column type.
Q_DECLARE_METATYPE(MainWindow::Handler)

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test; the globals are set up before the window is made, since the window
    // is built on them.
    void init()
    {
        InitializeGlobals();
        m_window = new MainWindow;
    }
    // Runs after every test; the window is deleted before FreeGlobals so it never outlives the
    // globals.
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
        FreeGlobals();
    }

    // An empty string in a row stands for a separator, which menusCarryTheirCaptions records as an
    // empty caption.
    void menusCarryTheirCaptions_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        // Captions include the ampersand mnemonic, because menu titles are matched against the raw
        // action text.
        QTest::newRow("school") << "&S.校务管理" << QStringList{"校务设置",       "管理员设置", "修改管理员资料",
                                                                "重新登录",       "",           "系统数据维护",
                                                                "系统数据初始化", "",           "打印预览",
                                                                "打印",           "",           "退出系统"};
        QTest::newRow("class") << "&P.班务管理" << QStringList{"查看幼儿资料", "查看到期幼儿", "", "添加幼儿资料",
                                                               "修改幼儿资料", "删除幼儿资料", "", "调整幼儿班级",
                                                               "幼儿转学退学", "幼儿考勤管理"};
        QTest::newRow("teacher") << "&T.教员管理" << QStringList{"查看教员档案", "", "添加教员档案", "修改教员档案",
                                                                 "删除教员档案", "", "教员退休操作", "教员调离操作"};
        QTest::newRow("scores") << "&E评测成绩" << QStringList{"智能评语录入", "", "成绩录入查询"};
        QTest::newRow("salary") << "&W.工资管理"
                                << QStringList{"打开工资表一", "打开工资表二", "打开工资表三", "打开工资表四",
                                               "打开工资表五"};
        QTest::newRow("lists") << "&L.资料列表" << QStringList{"在校幼儿列表", "毕业幼儿列表", "转退幼儿列表", "",
                                                               "在职教员列表", "退休教员列表", "调离教员列表"};
        QTest::newRow("history") << "&V.历史资料"
                                 << QStringList{"毕业幼儿资料", "转退幼儿资料", "", "退休教员档案", "调离教员档案"};
        QTest::newRow("tools") << "&C.常用工具"
                               << QStringList{"编辑课程表", "设置界面风格", "记事本", "计算器", "背景音乐"};
        QTest::newRow("help") << "&H.帮助" << QStringList{"关于"};
    }
    void menusCarryTheirCaptions()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        QMenu *found = nullptr;
        // The menu is found by its exact title text; if two titles were equal, the later one would
        // win.
        for (QAction *a : m_window->menuBar()->actions()) {
            if (a->text() == menu)
                found = a->menu();
        }
        QVERIFY2(found, qPrintable(menu));
        QStringList captions;
        // Separators become empty strings, so the comparison also checks where each separator
        // sits.
        for (QAction *a : found->actions())
            captions << (a->isSeparator() ? QString() : a->text());
        QCOMPARE(captions, items);
    }

    void popupMenusAndMusicItems()
    {
        auto captions = [](QMenu *m) {
            QStringList list;
            for (QAction *a : m->actions())
                list << a->text();
            return list;
        };
        // Text is compared exactly, so the trailing spaces in some salary captions must also
        // match.
        QCOMPARE(captions(m_window->学离菜单), (QStringList{"删除幼儿", "离校幼儿复学"}));
        QCOMPARE(captions(m_window->教离菜单), (QStringList{"删除教员", "恢复教员资料"}));
        QCOMPARE(captions(m_window->工资菜单),
                 (QStringList{"添加一行", "删除一行", "标题设置  ", "工资表一  ", "工资表二  ", "工资表三", "工资表四",
                              "工资表五"}));
        auto *music = m_window->findChild<QMenu *>("背景音乐");
        QVERIFY(music);
        QCOMPARE(captions(music), (QStringList{"背景音乐一", "背景音乐二", "其它音乐", "关闭音乐"}));
    }

    void twelvePagesAndHolders()
    {
        QCOMPARE(m_window->选择夹1->count(), 12);
        QCOMPARE(m_window->Page(MainPage::Salary)->objectName(), QString("SalaryPage"));
        QCOMPARE(m_window->Page(MainPage::Attendance)->objectName(), QString("AttendancePage"));
        QVERIFY(!m_window->打印->isEnabled());
        QVERIFY(!m_window->打印预览->isEnabled());
        // No administrator has logged in, so the first status part holds the label with no name
        // after it.
        QCOMPARE(m_window->StatusText(0), QString("  当前系统管理员："));
        QCOMPARE(m_window->退出标签->text(), QString("EXIT"));
    }

    void toolbarButtonsHaveCaptionsAndIcons()
    {
        QStringList captions;
        for (QAction *a : m_window->工具条1->actions()) {
            captions << (a->isSeparator() ? QString() : a->text());
            if (!a->isSeparator())
                QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
        }
        QCOMPARE(captions,
                 (QStringList{"入园登记", "幼儿发书", "幼儿考勤", "幼儿续费", "", "学生调班", "", "财务管理", "",
                              "打印当前页", "打印报表", "", "教师资料", "教师列表", "回主界面"}));
        QCOMPARE(m_window->工具条1->iconSize(), QSize(32, 32));
        QCOMPARE(m_window->工具条1->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }

    // Indexes count separators as actions, so they follow the tool bar's list of 15: index 4 is
    // the first separator and 5 is 学生调班.
    void toolbarDispatch_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<MainWindow::Handler>("handler");
        QTest::newRow("入园登记") << 0 << MainWindow::Handler(&MainWindow::OnMainMenuAddChild);
        QTest::newRow("幼儿考勤") << 2 << MainWindow::Handler(&MainWindow::OnMainMenuAttendance);
        // A separator maps to a null handler, so triggering it does nothing.
        QTest::newRow("separator") << 4 << MainWindow::Handler(nullptr);
        QTest::newRow("学生调班") << 5 << MainWindow::Handler(&MainWindow::OnMainMenuChangeClass);
        QTest::newRow("打印当前页") << 9 << MainWindow::Handler(&MainWindow::OnMainMenuPrintPreview);
        QTest::newRow("打印报表") << 10 << MainWindow::Handler(&MainWindow::OnMainMenuPrint);
        QTest::newRow("教师资料") << 12 << MainWindow::Handler(&MainWindow::OnMainMenuViewTeachers);
        QTest::newRow("教师列表") << 13 << MainWindow::Handler(&MainWindow::OnMainMenuTeacherRoster);
        QTest::newRow("回主界面") << 14 << MainWindow::Handler(&MainWindow::ResetToHomePage);
    }
    void toolbarDispatch()
    {
        QFETCH(int, index);
        QFETCH(MainWindow::Handler, handler);
        // Compares member function pointers, so each index must map to exactly the expected
        // method.
        QVERIFY(MainWindow::ToolbarHandler(index) == handler);
    }

    void financeButtonNeedsRightFour_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("refused");
        // Only the fourth character grants finance: "0001" is granted, while "1110", the
        // three-character "111" and the non-digit "111x" are refused.
        QTest::newRow("administrator") << "0001" << false;
        QTest::newRow("no right 4") << "1110" << true;
        QTest::newRow("malformed") << "111" << true;
        QTest::newRow("not digits") << "111x" << true;
    }
    void financeButtonNeedsRightFour()
    {
        QFETCH(QString, rights);
        QFETCH(bool, refused);
        MessageRecorder messages;
        SetRightsString(rights);
        QStringList opened;
        // Dialogs are not run. The handler records each dialog's class name and returns 0 at once.
        SetModalHandler([&](QDialog *dialog) {
            opened.append(QString::fromLatin1(dialog->metaObject()->className()));
            return 0;
        });
        // Action 7 is the 财务管理 button.
        m_window->工具条1->actions().at(7)->trigger();
        // The handler is cleared before any comparison, because a failing QCOMPARE would return
        // early and leave it in place for later tests.
        SetModalHandler({});
        QCOMPARE(opened, refused ? QStringList() : QStringList{"FinanceWindow"});
        if (refused) {
            // A refusal shows exactly one box, with no title and no icon.
            QCOMPARE(messages.texts(), QStringList{"您没有操作权限！"});
            QCOMPARE(messages.shown().first().title, QString());
            QCOMPARE(messages.shown().first().icon, MessageIcon::None);
        } else {
            // When access is granted, only the refusal text must be missing; other messages may
            // appear.
            QVERIFY(!messages.texts().contains("您没有操作权限！"));
        }
    }

    void homeButtonReturnsFromSalaryPage()
    {
        // Sets up the salary-page state (print enabled, tables checked, banner text, status) that
        // the home button must clear.
        m_window->EnablePrintAndUncheckSalaryTables();
        m_window->ShowPage(MainPage::Salary);
        m_window->打开工资表[2]->setChecked(true);
        m_window->工资表项[2]->setChecked(true);
        m_window->首页底色标签->setText("离校原因：转学");
        m_window->SetStatusText(2, "    当前状态：工资管理");
        // The spy is created before the trigger, so it counts exactly the one emission the home
        // button causes.
        QSignalSpy home(&Events(), &DataEvents::ReturnedHome);
        m_window->工具条1->actions().at(14)->trigger();
        QCOMPARE(m_window->选择夹1->currentIndex(), int(MainPage::Home));
        QVERIFY(!m_window->打印->isEnabled());
        QVERIFY(!m_window->打印预览->isEnabled());
        QVERIFY(!m_window->打开工资表[2]->isChecked());
        QVERIFY(!m_window->工资表项[2]->isChecked());
        QVERIFY(m_window->首页底色标签->text().isEmpty());
        QCOMPARE(m_window->StatusText(2), QString("    当前状态：请选择操作"));
        // The greeting depends on today's date, so the expected text is computed with the same
        // function.
        QCOMPARE(m_window->StatusText(3), GreetingText(QDate::currentDate()));
        QCOMPARE(home.count(), 1);
    }

    // The banner's title takes the school name's size at once, at the
    // banner's lower right corner.
    void schoolNameInTheBanner()
    {
        const QString name = QStringLiteral("阳光实验幼儿园第一分园");
        m_window->ShowSchoolName(name);
        const QLabel *title = m_window->首页校名标签;
        QCOMPARE(title->text(), name + QStringLiteral("校务管理系统"));
        QVERIFY(title->width() >= title->sizeHint().width());
        // QRect::right() is inclusive, so +1 gives the edge just past the label; with a 1024-wide
        // banner the title ends with right() == 943.
        QCOMPARE(title->geometry().right() + 1, m_window->图片框5->width() - 80);
        QCOMPARE(title->geometry().bottom() + 1, m_window->图片框5->height());
    }

    void enablePrintOnlyWhenBothDisabled()
    {
        // With only print enabled, the call must not enable preview, but it still unchecks the
        // salary table.
        m_window->打印->setEnabled(true);
        m_window->打印预览->setEnabled(false);
        m_window->打开工资表[0]->setChecked(true);
        m_window->EnablePrintAndUncheckSalaryTables();
        QVERIFY(!m_window->打印预览->isEnabled());
        QVERIFY(!m_window->打开工资表[0]->isChecked());
        m_window->打印->setEnabled(false);
        // Only when both actions are disabled does the call enable both of them.
        m_window->EnablePrintAndUncheckSalaryTables();
        QVERIFY(m_window->打印->isEnabled());
        QVERIFY(m_window->打印预览->isEnabled());
    }

    void administratorMenusFollowRights_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("administrator");
        // The administrator menu shows for any four-character string whose fourth character is
        // '1'. Five characters or an empty string hide it and show the profile-edit item instead.
        QTest::newRow("super") << "1111" << true;
        QTest::newRow("administrator only") << "0001" << true;
        QTest::newRow("no right 4") << "1110" << false;
        QTest::newRow("too long") << "11111" << false;
        QTest::newRow("empty") << "" << false;
    }
    void administratorMenusFollowRights()
    {
        QFETCH(QString, rights);
        QFETCH(bool, administrator);
        m_window->ApplyAdministratorMenus(rights);
        QCOMPARE(m_window->管理员设置->isVisible(), administrator);
        // The two menu items are always visible opposite to each other.
        QCOMPARE(m_window->修改管理员资料->isVisible(), !administrator);
    }

    void layoutFollowsWindowSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1280x1024") << QSize(1280, 1024);
    }
    void layoutFollowsWindowSize()
    {
        QFETCH(QSize, size);
        // A long title is set so that the banner title's placement is checked with a wide label.
        m_window->首页校名标签->setText("阳光幼儿园财务校务管理系统");
        m_window->resize(size);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        KG_TRY_COMPARE(m_window->size(), size);
        const int w = size.width();
        // ch is the height from the menu bar's bottom down to the tab widget's bottom. For
        // example, ch = 500 gives a banner 300 high whose top is 250 - 150 - 30 = 70.
        const int ch = m_window->选择夹1->geometry().bottom() + 1 - m_window->menuBar()->height();
        const int pageHeight = m_window->选择夹1->height();
        QWidget *home = m_window->Page(MainPage::Home);
        // The home page and its background label fill the whole tab page, width and height.
        QCOMPARE(home->size(), QSize(w, pageHeight));
        QCOMPARE(m_window->首页底色标签->geometry(), QRect(0, 0, w, pageHeight));
        QRect banner = m_window->图片框5->geometry();
        QCOMPARE(banner.width(), w);
        QCOMPARE(banner.height(), int(0.6 * ch));
        QCOMPARE(banner.top(), ch / 2 - banner.height() / 2 - 30);
        QRect title = m_window->首页校名标签->geometry();
        QCOMPARE(title.right() + 1, w - 80);
        QCOMPARE(title.bottom() + 1, banner.height());
        QRect exit = m_window->图片框4->geometry();
        // The exit panel's right edge sits 50 pixels in from the window's width, and the panel
        // lies below the banner.
        QCOMPARE(exit.right() + 1, w - 50);
        QVERIFY(exit.top() >= banner.bottom());
        QVERIFY2(exit.bottom() < pageHeight, "exit panel fits on the page");
        QRect progress = m_window->进度条1->geometry();
        // The progress bar ends 2 pixels above the window's bottom.
        QCOMPARE(progress.bottom() + 1, m_window->height() - 2);
    }

    // Every tool-bar button carries an icon of the bar's icon size, so that
    // the captions below the icons stand on one line.
    void toolbarIconsOfOneSize()
    {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        const QSize iconSize = m_window->工具条1->iconSize();
        QList<int> buttonHeights;
        for (QAction *action : m_window->工具条1->actions()) {
            if (action->isSeparator())
                continue;
            // widgetForAction gives the tool button Qt made for each action, whose size hint
            // decides the row height.
            auto *button = qobject_cast<QToolButton *>(m_window->工具条1->widgetForAction(action));
            QVERIFY(button);
            QCOMPARE(action->icon().actualSize(iconSize), iconSize);
            buttonHeights.append(button->sizeHint().height());
        }
        // 15 actions less 4 separators (at 4, 6, 8 and 11) leave 11 buttons.
        QCOMPARE(buttonHeights.size(), 11);
        // Every height equals the first, so all buttons share one height.
        QCOMPARE(buttonHeights.count(buttonHeights.first()), buttonHeights.size());
    }

    // An 800 x 600 screen with a 27-pixel top and a 33-pixel bottom panel
    // leaves the main window's inside 790 x 506 once a window manager's
    // frame is counted. On every page the window can be that small, and no
    // page needs more width than it then gets: a page that needs more height
    // scrolls up and down.
    void everyPageFitsTheSmallestScreen_data()
    {
        QTest::addColumn<int>("page");
        // clang-format off
        QTest::newRow("home") << int(MainPage::Home);
        QTest::newRow("child view") << int(MainPage::ChildView);
        QTest::newRow("graduates and leavers") << int(MainPage::GraduateLeaverRoster);
        QTest::newRow("child roster") << int(MainPage::ChildRoster);
        QTest::newRow("scores") << int(MainPage::Score);
        QTest::newRow("teacher view") << int(MainPage::TeacherView);
        QTest::newRow("teacher roster") << int(MainPage::TeacherRoster);
        QTest::newRow("salary") << int(MainPage::Salary);
        QTest::newRow("average scores") << int(MainPage::AverageScores);
        QTest::newRow("attendance") << int(MainPage::Attendance);
        // clang-format on
    }
    void everyPageFitsTheSmallestScreen()
    {
        QFETCH(int, page);
        // The usable inside size described above.
        const QSize inside(790, 506);
        m_window->ShowPage(page);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The window can shrink to neither less than its minimum size hint nor its set minimum;
        // each dimension takes the larger of the two.
        const QSize least = m_window->minimumSizeHint().expandedTo(m_window->minimumSize());
        QVERIFY2(least.width() <= inside.width() && least.height() <= inside.height(),
                 qPrintable(QStringLiteral("smallest %1 x %2").arg(least.width()).arg(least.height())));
        // The width the page's scroll area leaves beside the window's own.
        const auto *scroller = qobject_cast<QScrollArea *>(m_window->选择夹1->currentWidget());
        QVERIFY(scroller);
        QCOMPARE(scroller->widget(), m_window->Page(page));
        // The room is 790 less what the window spends beside the scroll viewport. For example, a
        // 1024-wide window with a 1000-wide viewport spends 24, which leaves 766 for the page.
        const int room = inside.width() - (m_window->width() - scroller->viewport()->width());
        // Only width is checked against the room, since a taller page scrolls instead.
        const int pageWidth = m_window->Page(page)->minimumSizeHint().width();
        QVERIFY2(pageWidth <= room, qPrintable(QStringLiteral("page %1 wide, room %2").arg(pageWidth).arg(room)));
    }

    // The photo of a view page takes its share of the window's width, and
    // no more height than the details beside it: a wide screen does not
    // push the comment box and the name list below it down.
    void viewPagePhotoKeepsToTheDetails_data()
    {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QString>("lastDetail");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("width");
        QTest::newRow("child 800") << "学生照片框"
                                   << "母亲电话" << int(MainPage::ChildView) << 800;
        QTest::newRow("child 1366") << "学生照片框"
                                    << "母亲电话" << int(MainPage::ChildView) << 1366;
        QTest::newRow("teacher 800") << "教员照片"
                                     << "教员户籍" << int(MainPage::TeacherView) << 800;
        QTest::newRow("teacher 1366") << "教员照片"
                                      << "教员户籍" << int(MainPage::TeacherView) << 1366;
    }
    void viewPagePhotoKeepsToTheDetails()
    {
        QFETCH(QString, photo);
        QFETCH(QString, lastDetail);
        QFETCH(int, page);
        QFETCH(int, width);
        m_window->ShowPage(page);
        m_window->resize(width, 735);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        KG_TRY_COMPARE(m_window->width(), width);
        auto *box = m_window->findChild<QLabel *>(photo);
        auto *last = m_window->findChild<QLabel *>(lastDetail);
        QVERIFY(box && last);
        // The photo is at most a 5.71th of the window's width: 140 at 800 wide and 239 at 1366.
        QVERIFY2(box->width() <= int(width / 5.71), qPrintable(QString::number(box->width())));
        // Height keeps the 140 : 188 shape with integer division, so a 140-wide photo is 188 high.
        QCOMPARE(box->height(), box->width() * 188 / 140);
        // Both bottoms are mapped into window coordinates, because the photo and the last detail
        // may have different parents.
        const int photoBottom = box->mapTo(m_window, QPoint(0, box->height())).y();
        const int detailsBottom = last->mapTo(m_window, QPoint(0, last->height())).y();
        QVERIFY2(photoBottom <= detailsBottom,
                 qPrintable(QStringLiteral("photo ends at %1, details at %2").arg(photoBottom).arg(detailsBottom)));
    }

    void smallWindowSnapsToMinimum()
    {
        m_window->resize(1000, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // Asking for a size below the minimum should make the window settle at the minimum
        // instead.
        m_window->resize(700, 500);
        // 800 x 600, or less where the frame would not fit the screen then.
        const QSize room = InsideForFrame(m_window, AvailableArea(m_window)).size();
        KG_TRY_COMPARE(m_window->size(), QSize(qMin(800, room.width()), qMin(600, room.height())));
    }

    void statusBarPartWidths()
    {
        auto *bar = m_window->findChild<QStatusBar *>("状态条1");
        QVERIFY(bar);
        // Only direct children are counted, so labels nested inside a part do not add to the four.
        const QList<QLabel *> parts = bar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[0]->width(), 110);
        QCOMPARE(parts[1]->width(), 90);
        // Only the first three parts have fixed widths checked; the fourth's width is not tested.
        QCOMPARE(parts[2]->width(), 200);
    }

private:
    // Owned by the test: created in init() and deleted in cleanup().
    MainWindow *m_window = nullptr;
};

#include "MainWindowTest.moc"
KG_TEST(MainWindowTest)

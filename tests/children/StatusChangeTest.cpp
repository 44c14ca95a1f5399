/*
 * Tests the window that moves a child or teacher out of school, into another class, or back into
 * school. The pages it starts from are the roster (page 3), the view page (page 1) and the
 * graduate/leaver roster (page 2). Each test builds a StatusFixture, fills the school, opens a
 * page with its command and sets a WindowDriver. It then runs the command that opens the window
 * and checks the messages shown, the rows in 学籍表, 转退表 or 毕业表, and what the page's list shows
 * afterwards. The driver must exist before the opening command runs, since it takes over the modal
 * run of the next dialog. Pages only follow a stored change after DeliverChanges, so list checks
 * come after that call or after a waiting compare.
 */
#include "StatusFixture.h"
#include "children/ChildEditWindow.h"
#include "children/ChildPages.h"
#include "children/ChildRosterPage.h"
#include "children/ChildViewPage.h"
#include "children/GraduateLeaverRosterPage.h"
#include "children/StatusChangeWindow.h"
#include "children/StatusMoves.h"
#include "common/TestRegistry.h"
#include "common/TryWait.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/ModalRunner.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace {

// Two classes; three children in 小班, one in 大班.
void FillSchool()
{
    StatusFixture::AddClass(QStringLiteral("小班"));
    StatusFixture::AddClass(QStringLiteral("大班"));
    // 学号 1 to 4 are fixed here; later tests rely on 2 being 李四 in 小班 and 4 being the only child of
    // 大班.
    StatusFixture::AddChild(StatusFixture::Child(1, QStringLiteral("张三"), QStringLiteral("小班")));
    StatusFixture::AddChild(StatusFixture::Child(2, QStringLiteral("李四"), QStringLiteral("小班")));
    StatusFixture::AddChild(StatusFixture::Child(3, QStringLiteral("王五"), QStringLiteral("小班")));
    StatusFixture::AddChild(StatusFixture::Child(4, QStringLiteral("赵六"), QStringLiteral("大班")));
}

// The user turns to `window` (it is activated).
bool TurnTo(QWidget *window)
{
    // Activation is only a request to the window system, so the wait decides; it returns false if
    // the window does not become active in time, and callers QVERIFY it.
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Drives the next status window with `drive`; records whether one opened.
struct WindowDriver
{
    // Counts every dialog handed to the handler, status window or not, so tests compare it with 0
    // to prove a command was refused before opening anything.
    int opened = 0;
    explicit WindowDriver(std::function<void(StatusChangeWindow *)> drive)
    {
        // The handler runs in place of the dialog's own modal loop; the int it returns is what the
        // opening call gets back, as teacherPage checks through OpenTeacherLeaveWindow.
        SetModalHandler([this, drive](QDialog *dialog) {
            ++opened;
            auto *window = qobject_cast<StatusChangeWindow *>(dialog);
            // A dialog of another type is counted but not driven and is answered as Rejected.
            if (!window)
                return int(QDialog::Rejected);
            drive(window);
            // The window's own box ran an event loop: the move's notices
            // have reached the pages.
            DeliverChanges();
            // The result is whatever the drive left: Accepted after a confirm the window accepted,
            // or Rejected after 取消钮 or reject().
            return dialog->result();
        });
    }
    // Clearing the handler matters because the lambda holds references to the test's locals; a
    // dialog opened after the test would otherwise call into freed captures.
    ~WindowDriver() { SetModalHandler({}); }
};

// Selects the roster row of child `number` on page 3.
void SelectRosterChild(qint64 number)
{
    // qFatal stops the whole run, not just the current test, when no roster row has this number.
    if (!TheChildRosterPage()->在校生列表框->SelectKey(number))
        qFatal("no roster row of child %lld", number);
}

// The control that holds the keyboard as a person sees it: the box round
// the line edit inside an editable combo or a date box; a control that is
// hidden or disabled is marked so.
QString FocusedControl(const QWidget *window)
{
    // The focus widget is application-wide, so focus that has left `window` is reported as a fixed
    // text and shows up as a break in the walk.
    QWidget *w = QApplication::focusWidget();
    if (!w || w->window() != window)
        return QStringLiteral("(outside the window)");
    // A hidden or disabled widget is named by its class rather than its object name, so it can
    // never pass for one of the expected controls.
    if (!w->isVisible() || !w->isEnabled())
        return QStringLiteral("(hidden) ") + QString::fromLatin1(w->metaObject()->className());
    // The line edit inside an editable QComboBox or a date box (a QAbstractSpinBox) has the box as
    // its parent; naming the parent lets 离校原因组合框 appear as one stop rather than two.
    if (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
        w = w->parentWidget();
    // Object names are what tabRunsThroughTheForm_data lists and what findChild looks up there.
    return w->objectName();
}

// Presses `key` in `window` from `first` on and names the controls the
// keyboard goes to, each once however many presses it keeps (a date box
// steps through its parts first), until `count` controls have been named.
QStringList TabWalk(QWidget *window, QWidget *first, Qt::Key key, Qt::KeyboardModifiers modifiers, int count)
{
    // Tab focus reason makes the start behave as if tabbed into; the starting control is the
    // walk's first entry.
    first->setFocus(Qt::TabFocusReason);
    QStringList walk{FocusedControl(window)};
    // The press limit of 8 per expected control stops a walk where focus stays put; with count 5
    // it ends after at most 40 presses, leaving the list short so the comparison fails.
    for (int press = 0; press < 8 * count && walk.size() < count; ++press) {
        // Each press goes to the current focus widget, so it lands wherever the previous press
        // left the keyboard.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        const QString now = FocusedControl(window);
        // Presses that stay in one control, such as stepping through a date box's parts, add
        // nothing; a control reached again after another is added again, which is how the wrap
        // back to the first shows.
        if (now != walk.last())
            walk.append(now);
    }
    return walk;
}
} // namespace

// Each slot builds its own StatusFixture, so no data or pages carry over from one test to the
// next.
class StatusChangeTest : public QObject
{
    Q_OBJECT

    // The modify window open on 李四 (学号 2) with an address typed, and the
    // main window turned to, as the clerk leaves it before a change elsewhere.
    static bool AddressTypedFor李四(StatusFixture &f, ChildEditWindow **edit)
    {
        FillSchool();
        f.main->show();
        // The modify window opens as a child of the main window and is found there, not returned
        // by the command.
        ModifyChildCommand();
        *edit = f.main->findChild<ChildEditWindow *>();
        if (!*edit)
            return false;
        (*edit)->show();
        // Chooses 李四 by 学号 in the window's name list before the address is typed.
        if (!ChooseKey((*edit)->学生姓名列表框, 2))
            return false;
        (*edit)->住址编辑框->setText(QStringLiteral("新址"));
        // False also when the main window cannot be made active, so the caller's QVERIFY covers
        // every setup step.
        return TurnTo(f.main.get());
    }

private slots:
    void leaveFromTheRoster_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("typed");
        // "chosen" picks 退学 from the reason list, while "typed" enters text that is not an item;
        // either way the text is stored unchanged as the reason.
        QTest::newRow("chosen") << "退学" << false;
        QTest::newRow("typed") << "随父母去外地" << true;
    }
    void leaveFromTheRoster()
    {
        QFETCH(QString, reason);
        QFETCH(bool, typed);
        StatusFixture f;
        FillSchool();
        ChildRosterCommand();
        // Page 3 lists children at school whatever page 1 showed last.
        State().ListMode = QStringLiteral("毕业学生");
        SelectRosterChild(2);
        QString description;
        WindowDriver driver([&](StatusChangeWindow *w) {
            description = w->离校标签->text();
            QCOMPARE(w->windowTitle(), QStringLiteral("学生因转学、退学等原因离开本校"));
            QCOMPARE(w->选择夹1->currentIndex(), 0);
            // The reason box starts empty, so confirming without touching it is refused, as
            // leaveWithoutReasonKeepsTheWindowOpen checks.
            QVERIFY(w->离校原因组合框->currentText().isEmpty());
            if (typed)
                w->离校原因组合框->setEditText(reason);
            else
                w->离校原因组合框->setCurrentIndex(w->离校原因组合框->findText(reason));
            w->离校日期框->setValue(QDate(2024, 3, 4));
            QTest::mouseClick(w->离校确定钮, Qt::LeftButton);
        });
        ChildLeaveCommand();
        QCOMPARE(driver.opened, 1);
        // The class in the question comes from child 2's record: 小班.
        QCOMPARE(description, QStringLiteral("您确定小班的李四同学要离开本校吗？"));
        QCOMPARE(f.messages.lastText(), QStringLiteral("完成学生转学退学离校操作！"));
        // Zero rows for 学号 2 in 学籍表 means the child was moved out, not copied.
        QCOMPARE(StatusFixture::Rows(QStringLiteral("学籍表"), 2), 0);
        QCOMPARE(StatusFixture::Field(QStringLiteral("转退表"), QStringLiteral("离校原因"), 2), reason);
        // The leave date is stored as text in 年月日 form, so 2024-03-04 becomes 2024年3月4日.
        QCOMPARE(StatusFixture::Field(QStringLiteral("转退表"), QStringLiteral("离校时间"), 2),
                 QStringLiteral("2024年3月4日"));
        // The row goes; the first row is chosen.
        DeliverChanges();
        ListView *list = TheChildRosterPage()->在校生列表框;
        // 小班's three children drop to two after the move.
        QCOMPARE(list->Model()->rowCount(), 2);
        // The first row is current, not the row that followed 李四.
        QCOMPARE(list->CurrentRow(), list->RowAt(0));
    }

    void leaveWithoutReasonKeepsTheWindowOpen()
    {
        StatusFixture f;
        FillSchool();
        ChildRosterCommand();
        SelectRosterChild(1);
        int finishedAfterConfirm = -1;
        WindowDriver driver([&](StatusChangeWindow *w) {
            // The spy is made inside the drive, before the click, so a count of zero proves the
            // refusal left the window open.
            QSignalSpy finished(w, &QDialog::finished);
            QTest::mouseClick(w->离校确定钮, Qt::LeftButton);
            finishedAfterConfirm = int(finished.count());
            // 取消钮 then closes it so the modal call returns.
            QTest::mouseClick(w->取消钮, Qt::LeftButton);
        });
        ChildLeaveCommand();
        QCOMPARE(finishedAfterConfirm, 0);
        // Only the refusal is shown; no completion message follows.
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("请选择学生离校的原因！")});
        QCOMPARE(StatusFixture::Rows(QStringLiteral("学籍表"), 1), 1);
        // A refused leave writes nothing to 转退表.
        QCOMPARE(StatusFixture::Count(QStringLiteral("SELECT count(*) FROM 转退表")), 0);
    }

    // The opening command's refusals: nothing opens and nothing changes.
    void openingRefusals_data()
    {
        QTest::addColumn<bool>("changeClass");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("situation"); // 0 home page, 1 page 1 with leavers, 2 page 3 without selection
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("pageAfter");
        // Each case is added once for the leave command and once for the class change, named with
        // the command as prefix.
        for (bool change : {false, true}) {
            const char *command = change ? "class change: " : "leave: ";
            // With "0111" the rights message comes first wherever the user is; with "1000" the
            // rights check passes and the page check refuses instead.
            QTest::addRow("%sno right 1", command) << change << "0111" << 0 << "  抱歉！您没有当前的操作权限！  " << 0;
            QTest::addRow("%shome page", command)
                << change << "1000" << 0 << "  请先选择需要调整班级的学生所在班级和姓名！  " << 1;
            QTest::addRow("%spage 1 shows leavers", command)
                << change << "1111" << 1 << "  本操作只能对在校学生操作！您现在操作的是：离校学生资料。  " << 1;
            QTest::addRow("%snothing selected", command)
                << change << "1111" << 2 << "  请先选择需要调整班级的学生所在班级和姓名！  " << 3;
        }
    }
    void openingRefusals()
    {
        QFETCH(bool, changeClass);
        QFETCH(QString, rights);
        QFETCH(int, situation);
        QFETCH(QString, message);
        QFETCH(int, pageAfter);
        StatusFixture f;
        FillSchool();
        // A leaver in 转退表 gives page 1 something to list in situation 1; it is not in 学籍表, so that
        // table's count stays 4.
        StatusFixture::AddFormerChild(QStringLiteral("转退表"),
                                      StatusFixture::Child(9, QStringLiteral("孙七"), QStringLiteral("小班")),
                                      QStringLiteral("2020年1月1日"));
        if (situation == 1) {
            ViewLeaversCommand();
        } else if (situation == 2) {
            ChildRosterCommand();
            // An invalid index clears the roster's selection.
            TheChildRosterPage()->在校生列表框->setCurrentIndex({});
        }
        // Rights are set only after the pages are opened, so the status command is the one checked
        // against them.
        SetRightsString(rights);
        // Clearing first makes the first message shown the command's own.
        f.messages.clear();
        WindowDriver driver([](StatusChangeWindow *) {});
        changeClass ? ChangeClassCommand() : ChildLeaveCommand();
        QCOMPARE(driver.opened, 0);
        QVERIFY(!f.messages.shown().isEmpty());
        QCOMPARE(f.messages.shown().first().text, message);
        QCOMPARE(f.main->CurrentPage(), pageAfter);
        // All four children still stand in 学籍表: nothing moved.
        QCOMPARE(StatusFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表")), 4);
    }

    // The modify window holds 李四 with an address typed while the clerk
    // moves her in the status window: the move's own message comes first;
    // the modify window's heading follows at once, and its message waits
    // until the clerk turns to it, and comes once.
    void boundWindowTellsWhenTheUserTurnsToIt()
    {
        StatusFixture f;
        ChildEditWindow *edit = nullptr;
        QVERIFY(AddressTypedFor李四(f, &edit));
        ViewChildrenCommand();
        ChildViewPage *view = TheChildViewPage();
        // 李四 is chosen on the view page too, so the class change acts on the child the modify
        // window holds.
        QVERIFY(ChooseKey(view->查看学生列表框, 2));
        f.messages.clear();
        QStringList shownDuringTheMove;
        WindowDriver driver([&](StatusChangeWindow *w) {
            w->调整班名组合框->setCurrentIndex(w->调整班名组合框->findText(QStringLiteral("大班")));
            QTest::mouseClick(w->调整确定钮, Qt::LeftButton);
            // Read right after the confirm, inside the drive, so it holds only what was shown
            // during the move.
            shownDuringTheMove = f.messages.texts();
        });
        ChangeClassCommand();
        QCOMPARE(shownDuringTheMove, QStringList{QStringLiteral("完成调班操作！")});
        const QString moved = QStringLiteral("李四同学已在其他窗口中调到大班！未保存的修改仍然保留！");
        // The heading must change while the main window is active, yet the message list below must
        // still hold only the move's message.
        KG_TRY_COMPARE(edit->窗口标题标签->text(), QStringLiteral("您现在修改的是大班李四同学的资料"));
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("完成调班操作！")});
        // Turning to the modify window is what brings its waiting message.
        QVERIFY(TurnTo(edit));
        KG_TRY_COMPARE(f.messages.texts(), (QStringList{QStringLiteral("完成调班操作！"), moved}));
        // Turning away and back, then processing events, must not bring the message a second time.
        QVERIFY(TurnTo(f.main.get()));
        QVERIFY(TurnTo(edit));
        QCoreApplication::processEvents();
        QCOMPARE(f.messages.texts(), (QStringList{QStringLiteral("完成调班操作！"), moved}));
        // The unsaved address typed before the move is kept.
        QCOMPARE(edit->住址编辑框->text(), QStringLiteral("新址"));
        delete edit;
    }

    // The clerk turns back to the modify window by clicking into the box
    // they were typing in. The waiting message takes the activation while it
    // is open, which puts the window's focus on the name box; once it is
    // read, the focus is back in the box the clerk chose, so that what they
    // type next does not land in the child's name.
    void focusReturnsWhereTheUserTurnedBack()
    {
        StatusFixture f;
        ChildEditWindow *edit = nullptr;
        QVERIFY(AddressTypedFor李四(f, &edit));
        // The move is stored directly, not through the status window, and delivered while the main
        // window is active, so the modify window's message waits.
        QVERIFY(ChangeChildClass(2, QStringLiteral("大班")));
        DeliverChanges();
        // A box that is activated while it is open, as a real one is.
        QWidget box;
        QStringList told;
        // The handler records each message and answers Ok, as a clerk reading it would.
        SetMessageHandler([&](const ShownMessage &message) {
            told << message.text;
            box.show();
            box.activateWindow();
            // The wait's result does not matter; only the box's activation taking the focus away
            // does.
            [[maybe_unused]] const bool shown = QTest::qWaitForWindowActive(&box);
            box.hide();
            return MessageAnswer::Ok;
        });
        // Setting focus on the address box of a window that is not active makes it the window's
        // focus widget, as the clicking would.
        edit->住址编辑框->setFocus(); // the click that turns to the window
        QVERIFY(TurnTo(edit));
        KG_TRY_COMPARE(told, QStringList{QStringLiteral("李四同学已在其他窗口中调到大班！未保存的修改仍然保留！")});
        // The window's focus widget, not the application's, is checked, since the message box may
        // still hold activation.
        QCOMPARE(edit->focusWidget(), edit->住址编辑框);
        delete edit;
    }

    void classChangeOnTheViewPage()
    {
        StatusFixture f;
        FillSchool();
        ViewChildrenCommand();
        class ChildViewPage *view = TheChildViewPage();
        // Row 1 of 小班; its number, name and head teacher are read back from the panel.
        ChooseShownRow(view->查看学生列表框, 1);
        const qint64 number = view->学生学号->text().toLongLong();
        const QString name = view->学生姓名->text();
        const QString headTeacher = view->班主任->text();
        // A non-empty head teacher lets the last check show the panel still shows 小班's teacher.
        QVERIFY(!headTeacher.isEmpty());
        QStringList seen;
        WindowDriver driver([&](StatusChangeWindow *w) {
            seen << w->windowTitle() << w->标签5->text();
            // The class the child attends already: refused, the window stays.
            w->调整班名组合框->setCurrentIndex(w->调整班名组合框->findText(QStringLiteral("小班")));
            QTest::mouseClick(w->调整确定钮, Qt::LeftButton);
            seen << f.messages.lastText();
            w->调整班名组合框->setCurrentIndex(w->调整班名组合框->findText(QStringLiteral("大班")));
            QTest::mouseClick(w->调整确定钮, Qt::LeftButton);
        });
        ChangeClassCommand();
        DeliverChanges();
        // Seen holds, in order, the title, the question with the child's name twice, and the
        // refusal.
        QCOMPARE(seen,
                 (QStringList{QStringLiteral("调整学生班级"),
                              name + QStringLiteral("同学目前在本校小班就读。您确定要调整") + name
                                  + QStringLiteral("同学的班级吗？"),
                              QStringLiteral("该生目前已在小班，无须调整！")}));
        QCOMPARE(f.messages.lastText(), QStringLiteral("完成调班操作！"));
        QCOMPARE(StatusFixture::Field(QStringLiteral("学籍表"), QStringLiteral("所在班级"), number),
                 QStringLiteral("大班"));
        // 小班's list drops from three to two after the move.
        QCOMPARE(view->NameCount(), 2);
        // The panel shows a child still in the list, with its class's head teacher.
        QVERIFY(view->学生学号->text().toLongLong() != number);
        QCOMPARE(view->班主任->text(), headTeacher);
    }

    void leavingTheLastChildOfTheViewPageClearsIt()
    {
        StatusFixture f;
        FillSchool();
        ViewChildrenCommand();
        class ChildViewPage *view = TheChildViewPage();
        // Index 1 is 大班, which holds only 赵六 (学号 4).
        ChooseComboItem(view->查看班级名组合框, 1); // 大班: one child
        WindowDriver driver([](StatusChangeWindow *w) {
            // Only the reason is typed; the date is left as the window sets it.
            w->离校原因组合框->setEditText(QStringLiteral("转学"));
            QTest::mouseClick(w->离校确定钮, Qt::LeftButton);
        });
        ChildLeaveCommand();
        // One row for 学号 4 in 转退表 shows the leave was stored.
        QCOMPARE(StatusFixture::Rows(QStringLiteral("转退表"), 4), 1);
        // With the last child gone, both the list and the panel are empty.
        QCOMPARE(view->NameCount(), 0);
        QVERIFY(view->学生学号->text().isEmpty());
    }

    void reEnrolFromPageTwo_data()
    {
        QTest::addColumn<bool>("graduates");
        QTest::addColumn<bool>("alreadyAtSchool");
        QTest::newRow("graduate") << true << false;
        QTest::newRow("leaver") << false << false;
        QTest::newRow("number in use at school") << false << true;
    }
    void reEnrolFromPageTwo()
    {
        QFETCH(bool, graduates);
        QFETCH(bool, alreadyAtSchool);
        StatusFixture f;
        FillSchool();
        // Graduates re-enrol from 毕业表, leavers from 转退表; the rest of the test is the same.
        const QString table = graduates ? QStringLiteral("毕业表") : QStringLiteral("转退表");
        const ChildRecord c = StatusFixture::Child(20, QStringLiteral("周八"), QStringLiteral("小班"));
        StatusFixture::AddFormerChild(table, c, QStringLiteral("2023年7月1日"), QStringLiteral("转学"));
        // 学号 20 also at school makes the re-enrolment fail, as checked below.
        if (alreadyAtSchool)
            StatusFixture::AddChild(c);
        StatusFixture::AddGraduationDate(QStringLiteral("2023年7月1日"));
        graduates ? GraduateRosterCommand() : LeaverRosterCommand();
        ListView *list = TheGraduateLeaverRosterPage()->毕业离校列表框;
        QCOMPARE(list->Model()->rowCount(), 1);
        QString description;
        WindowDriver driver([&](StatusChangeWindow *w) {
            description = w->复学标签->text();
            w->复学班级组合框->setCurrentIndex(w->复学班级组合框->findText(QStringLiteral("大班")));
            QTest::mouseClick(w->复学确定钮, Qt::LeftButton);
        });
        ReEnrollChildCommand();
        QCOMPARE(description, QStringLiteral("您确定姓名为周八的学生复学吗？"));
        // A failed re-enrolment leaves the former row and the page's list as they were.
        if (alreadyAtSchool) {
            QCOMPARE(f.messages.lastText(), QStringLiteral("学生复学操作失败！"));
            QCOMPARE(StatusFixture::Rows(table, 20), 1);
            QCOMPARE(list->Model()->rowCount(), 1);
            return;
        }
        QCOMPARE(f.messages.lastText(), QStringLiteral("学生复学操作完成！"));
        QCOMPARE(StatusFixture::Rows(table, 20), 0);
        // The three fields are read as one joined value, so class, leave time and reason are
        // checked in one compare.
        QCOMPARE(StatusFixture::Field(QStringLiteral("学籍表"), QStringLiteral("所在班级||离校时间||离校原因"), 20),
                 QStringLiteral("大班-转学"));
        QCOMPARE(list->Model()->rowCount(), 0);
    }

    void reEnrolFromTheViewPage()
    {
        StatusFixture f;
        FillSchool();
        // Two leavers share the name 吴九 (21 and 22); checking by number proves the chosen one
        // moves, not the other.
        for (qint64 n : {21, 22})
            StatusFixture::AddFormerChild(QStringLiteral("转退表"),
                                          StatusFixture::Child(n, QStringLiteral("吴九"), QStringLiteral("小班")),
                                          QStringLiteral("2023年7月1日"));
        ViewLeaversCommand();
        class ChildViewPage *view = TheChildViewPage();
        ChooseShownRow(view->查看学生列表框, 1);
        const qint64 chosen = view->学生学号->text().toLongLong();
        // Confirming without choosing a class uses the class the window offers first.
        WindowDriver driver([](StatusChangeWindow *w) { QTest::mouseClick(w->复学确定钮, Qt::LeftButton); });
        ReEnrollChildCommand();
        QCOMPARE(f.messages.lastText(), QStringLiteral("学生复学操作完成！"));
        QCOMPARE(StatusFixture::Rows(QStringLiteral("学籍表"), chosen), 1);
        // One of the two leavers remains in 转退表.
        QCOMPARE(StatusFixture::Count(QStringLiteral("SELECT count(*) FROM 转退表")), 1);
        QCOMPARE(view->NameCount(), 1);
        // The panel moves on to the remaining 吴九.
        QVERIFY(view->学生学号->text().toLongLong() != chosen);
    }

    void reEnrolNeedsAllRights()
    {
        StatusFixture f;
        FillSchool();
        StatusFixture::AddFormerChild(QStringLiteral("转退表"),
                                      StatusFixture::Child(20, QStringLiteral("周八"), QStringLiteral("小班")),
                                      QStringLiteral("2023年7月1日"));
        LeaverRosterCommand();
        // "1110" lacks the last right, and both re-enrolling and deleting a leaver are refused,
        // each with the same message, hence two.
        SetRightsString(QStringLiteral("1110"));
        WindowDriver driver([](StatusChangeWindow *) {});
        ReEnrollChildCommand();
        // The delete opens no status window either; opened stays 0.
        DeleteGraduateLeaverCommand();
        QCOMPARE(driver.opened, 0);
        QCOMPARE(f.messages.texts(), QStringList(2, QStringLiteral("  抱歉！您没有当前的操作权限！  ")));
        QCOMPARE(StatusFixture::Rows(QStringLiteral("转退表"), 20), 1);
    }

    void reEnrolWithoutClassesOrSelection_data()
    {
        QTest::addColumn<bool>("classes");
        QTest::addColumn<QString>("message");
        // With no class at all the class list fails to load first; with a class, the missing
        // selection is what is refused.
        QTest::newRow("no class") << false << "  载入班级数据失败！  ";
        QTest::newRow("no selection") << true << "  请选择要复学的学生姓名！  ";
    }
    void reEnrolWithoutClassesOrSelection()
    {
        QFETCH(bool, classes);
        QFETCH(QString, message);
        StatusFixture f;
        if (classes)
            StatusFixture::AddClass(QStringLiteral("小班"));
        // No page is opened, so nothing can be selected.
        WindowDriver driver([](StatusChangeWindow *) {});
        ReEnrollChildCommand();
        QCOMPARE(driver.opened, 0);
        QCOMPARE(f.messages.lastText(), message);
    }

    // The pages that list the children a delete or a status change acts on
    // show their first row once the list has followed the change, not the
    // row that came next; a change that was refused leaves the row chosen,
    // also when a later change elsewhere comes.
    void firstRowAfterTheChange_data()
    {
        QTest::addColumn<int>("page");       // 1, 2 or 3
        QTest::addColumn<bool>("leavers");   // the page lists leavers (pages 1 and 2)
        QTest::addColumn<QString>("change"); // delete, leave, class, re-enrol
        QTest::addColumn<bool>("refused");
        QTest::newRow("page 1, delete") << 1 << false << "delete" << false;
        QTest::newRow("page 1, leave") << 1 << false << "leave" << false;
        QTest::newRow("page 1, class change") << 1 << false << "class" << false;
        QTest::newRow("page 1 leavers, delete") << 1 << true << "delete" << false;
        QTest::newRow("page 1 leavers, re-enrol") << 1 << true << "re-enrol" << false;
        QTest::newRow("page 2 leavers, delete") << 2 << true << "delete" << false;
        QTest::newRow("page 2 leavers, re-enrol") << 2 << true << "re-enrol" << false;
        QTest::newRow("page 2 leavers, re-enrol refused") << 2 << true << "re-enrol" << true;
        QTest::newRow("page 3, delete") << 3 << false << "delete" << false;
        QTest::newRow("page 3, leave") << 3 << false << "leave" << false;
        QTest::newRow("page 3, class change") << 3 << false << "class" << false;
    }
    void firstRowAfterTheChange()
    {
        QFETCH(int, page);
        QFETCH(bool, leavers);
        QFETCH(QString, change);
        QFETCH(bool, refused);
        StatusFixture f;
        FillSchool(); // 小班 lists 李四 (2), 王五 (3), 张三 (1)
        // Leavers list as 陈静 (11), 王芳 (12), 张强 (13).
        for (const auto &[number, name] : {std::pair{11, "陈静"}, {12, "王芳"}, {13, "张强"}})
            StatusFixture::AddFormerChild(QStringLiteral("转退表"),
                                          StatusFixture::Child(number, QString::fromUtf8(name), QStringLiteral("小班")),
                                          QStringLiteral("2023年7月1日"));
        // 王芳 at school under 学号 12 makes her re-enrolment fail.
        if (refused)
            StatusFixture::AddChild(StatusFixture::Child(12, QStringLiteral("王芳"), QStringLiteral("大班")));
        class ChildViewPage *view = TheChildViewPage();
        if (page == 1)
            leavers ? ViewLeaversCommand() : ViewChildrenCommand();
        else
            page == 2 ? LeaverRosterCommand() : ChildRosterCommand();
        ListView *list = ChildListInFront();
        QVERIFY(list);
        // Row 1 is 王五 (3) or 王芳 (12); 张三 or 张强 follows, so a list that takes the next row would
        // fail the checks below.
        ChooseShownRow(list, 1); // 王五 or 王芳: another row follows it
        const qint64 chosen = *list->CurrentKey();
        // The first row's key is 11 on a leaver list and 2 on a list of children at school.
        const qint64 first = leavers ? 11 : 2;
        QCOMPARE(list->Model()->Key(list->RowAt(0)), first);
        // The drive fills both the reason and the class whatever the change, then clicks the
        // button for it; re-enrol uses 复学确定钮.
        WindowDriver driver([&](StatusChangeWindow *w) {
            w->离校原因组合框->setEditText(QStringLiteral("转学"));
            w->调整班名组合框->setCurrentIndex(w->调整班名组合框->findText(QStringLiteral("大班")));
            QTest::mouseClick(change == QStringLiteral("leave")       ? w->离校确定钮
                                  : change == QStringLiteral("class") ? w->调整确定钮
                                                                      : w->复学确定钮,
                              Qt::LeftButton);
        });
        if (change == QStringLiteral("delete"))
            DeleteChildCommand();
        else if (change == QStringLiteral("leave"))
            ChildLeaveCommand();
        else if (change == QStringLiteral("class"))
            ChangeClassCommand();
        else
            ReEnrollChildCommand();
        // A delete opens no status window, so only the other changes must open exactly one.
        if (change != QStringLiteral("delete"))
            QCOMPARE(driver.opened, 1);

        if (refused) {
            QCOMPARE(f.messages.lastText(), QStringLiteral("学生复学操作失败！"));
            // A leaver added elsewhere: the list follows and keeps its row.
            QVERIFY(MoveChildOut(1, QDate(2024, 6, 1), QStringLiteral("转学")));
            KG_TRY_COMPARE(list->Model()->rowCount(), 4);
            QCOMPARE(list->CurrentKey(), std::optional<qint64>(chosen));
            return;
        }
        // Waits until the chosen row has gone, then the first row must be current.
        KG_TRY_COMPARE(list->Model()->RowOf(chosen), -1);
        QCOMPARE(list->CurrentKey(), std::optional<qint64>(first));
        QCOMPARE(list->CurrentRow(), list->RowAt(0));
        // Only page 1 has a details panel to check.
        if (page == 1) // the details show the child chosen
            QCOMPARE(view->学生学号->text(), QString::number(first));
    }

    // Tab runs through every box and button of the form shown, in reading
    // order, and from the last back to the first; Shift+Tab the other way.
    void tabRunsThroughTheForm_data()
    {
        // The StatusChangePage value, stored as an int for the data table.
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("order");
        // clang-format off
        QTest::newRow("leave") << int(StatusChangePage::LeaveSchool)
            << QStringList{"离校日期框", "离校原因组合框", "离校确定钮", "取消钮"};
        QTest::newRow("change class") << int(StatusChangePage::ChangeClass)
            << QStringList{"调整班名组合框", "调整确定钮", "取消钮"};
        QTest::newRow("re-enrol") << int(StatusChangePage::ReEnroll)
            << QStringList{"复学班级组合框", "复学确定钮", "取消钮"};
        QTest::newRow("teacher leaves") << int(StatusChangePage::Teacher)
            << QStringList{"退休日期框", "退休调离组合框", "退休确定钮", "取消钮"};
        // clang-format on
    }
    void tabRunsThroughTheForm()
    {
        QFETCH(int, page);
        QFETCH(QStringList, order);
        StatusFixture f;
        FillSchool();
        StatusFixture::AddFormerChild(QStringLiteral("转退表"),
                                      StatusFixture::Child(20, QStringLiteral("周八"), QStringLiteral("小班")),
                                      QStringLiteral("2023年7月1日"), QStringLiteral("转学"));
        // Each walk names one more control than the form has, so the wrap back to the start is
        // seen.
        QStringList forward, backward;
        WindowDriver driver([&](StatusChangeWindow *w) {
            w->show();
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            auto *first = w->findChild<QWidget *>(order.first());
            auto *last = w->findChild<QWidget *>(order.last());
            QVERIFY(first && last);
            forward = TabWalk(w, first, Qt::Key_Tab, Qt::NoModifier, int(order.size()) + 1);
            // Shift+Tab starts from the last control and should run back to the first, then wrap
            // to the last.
            backward = TabWalk(w, last, Qt::Key_Tab, Qt::ShiftModifier, int(order.size()) + 1);
            // Closing the window lets the modal call return.
            w->reject();
        });
        switch (StatusChangePage(page)) {
        case StatusChangePage::LeaveSchool:
        case StatusChangePage::ChangeClass:
            ChildRosterCommand();
            SelectRosterChild(1);
            page == int(StatusChangePage::LeaveSchool) ? ChildLeaveCommand() : ChangeClassCommand();
            break;
        case StatusChangePage::ReEnroll:
            LeaverRosterCommand();
            ReEnrollChildCommand();
            break;
        default:
            // The teacher page opens directly; its confirm callback returns false and is never
            // reached because the walk rejects.
            OpenTeacherLeaveWindow({QStringLiteral("本校教员退休"),
                                    {QStringLiteral("正常退休")},
                                    QStringLiteral("退休说明："),
                                    QStringLiteral("教员退休日期："),
                                    QStringLiteral("您确定姓名为钱老师的教员离开本校吗？"),
                                    [](const QDate &, const QString &) { return false; }});
            break;
        }
        QCOMPARE(driver.opened, 1);
        // Expected forward walk, e.g. 离校日期框 → 离校原因组合框 → 离校确定钮 → 取消钮 → 离校日期框.
        QStringList around = order;
        around.append(order.first());
        // Joined with arrows so a failure prints the whole walk.
        QCOMPARE(forward.join(QStringLiteral(" → ")), around.join(QStringLiteral(" → ")));
        // Expected backward walk: the reverse order with the last control again at its end.
        QStringList reversed(order.rbegin(), order.rend());
        reversed.append(order.last());
        QCOMPARE(backward.join(QStringLiteral(" → ")), reversed.join(QStringLiteral(" → ")));
    }

    void teacherPage_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::addColumn<int>("result");
        QTest::newRow("moved") << true << int(QDialog::Accepted);
        QTest::newRow("refused") << false << int(QDialog::Rejected);
    }
    void teacherPage()
    {
        // The teachers' register fills the page in; the window shows it and
        // hands the date and reason chosen to its OK button.
        QFETCH(bool, moved);
        QFETCH(int, result);
        StatusFixture f;
        QDate confirmedDate;
        QString confirmedReason;
        // Title, reasons, reason caption, date caption, question and a confirm callback that
        // records what it gets and returns `moved`.
        TeacherLeavePage page{QStringLiteral("本校教员退休"),
                              {QStringLiteral("正常退休"), QStringLiteral("内退")},
                              QStringLiteral("退休说明："),
                              QStringLiteral("教员退休日期："),
                              QStringLiteral("您确定姓名为钱老师的教员离开本校吗？"),
                              [&](const QDate &date, const QString &reason) {
                                  confirmedDate = date;
                                  confirmedReason = reason;
                                  return moved;
                              }};
        QStringList items;
        QString question, reasonCaption, dateCaption, band;
        WindowDriver driver([&](StatusChangeWindow *w) {
            QCOMPARE(w->windowTitle(), page.title);
            // Tab 3 is the teacher page.
            QCOMPARE(w->选择夹1->currentIndex(), 3);
            band = w->标签1->text();
            question = w->退休标签->text();
            reasonCaption = w->标签2->text();
            dateCaption = w->标签11->text();
            for (int i = 0; i < w->退休调离组合框->count(); ++i)
                items << w->退休调离组合框->itemText(i);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            // The two buttons stand on one line.
            QCOMPARE(w->退休确定钮->mapTo(w, QPoint(0, 0)).y(), w->取消钮->y());
            w->退休日期框->setValue(QDate(2024, 8, 31));
            w->退休调离组合框->setEditText(QStringLiteral("回老家"));
            QTest::mouseClick(w->退休确定钮, Qt::LeftButton);
        });
        // The result follows the callback: Accepted when it returns true, Rejected when false.
        QCOMPARE(OpenTeacherLeaveWindow(page), result);
        QCOMPARE(items, page.reasons);
        QCOMPARE(band, page.title);
        QCOMPARE(question, page.question);
        QCOMPARE(reasonCaption, page.reasonCaption);
        QCOMPARE(dateCaption, page.dateCaption);
        // The date and reason reach the callback in both cases, refused or not.
        QCOMPARE(confirmedDate, QDate(2024, 8, 31));
        QCOMPARE(confirmedReason, QStringLiteral("回老家"));
    }
};

// Registers the class with the test runner; the moc include follows because the class is declared
// in this file.
KG_TEST(StatusChangeTest)
#include "StatusChangeTest.moc"

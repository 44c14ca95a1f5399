/*
 * Drives the attendance page through its widgets against a seeded school database and checks what
 * it shows, which messages it raises and what it stores. AttendanceFixture seeds two classes and
 * three children, installs the page in the main window and runs the attendance command, so each
 * test starts on the page showing 小班. Tests type into 编辑框1, 编辑框2 and 组合框1 through Fill, then click
 * 按钮1 to add, 按钮4 to delete, 按钮5 to refund or 按钮2 to find. They read back the lists, the messages
 * the fixture records and the tables through SQL. Changes posted as notices reach the lists only
 * after DeliverChanges runs.
 */
#include "children/AttendancePage.h"
#include "ChildFixture.h"
#include "common/TestRegistry.h"
#include "core/DataEvents.h"
#include "finance/FeeBooking.h"
#include "platform/ui/DateBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>

namespace {

// Extends ChildFixture with the three children used here: 张三 (7) and 李四 (3, 女) in 小班, and 王五 (9)
// in 大班. Classes and children are stored before the page is installed and the command run, because
// the first test expects them to be listed as soon as the page opens.
struct AttendanceFixture : ChildFixture
{
    // Raw pointer to the page returned by TheAttendancePage after installation; the fixture
    // deletes nothing through it.
    AttendancePage *page = nullptr;

    AttendanceFixture()
    {
        AddClass(QStringLiteral("小班"));
        AddClass(QStringLiteral("大班"));
        AddChild(Child(7, QStringLiteral("张三"), QStringLiteral("小班")));
        AddChild(Child(3, QStringLiteral("李四"), QStringLiteral("小班"), QStringLiteral("女")));
        AddChild(Child(9, QStringLiteral("王五"), QStringLiteral("大班")));
        InstallAttendancePage(main.get());
        page = TheAttendancePage();
        AttendanceCommand();
    }

    // Sets the number, name and reason inputs directly, without key events. The reason goes in as
    // the combo's edit text, so a reason outside its list, such as 出去旅游, can still be entered.
    void Fill(const QString &number, const QString &name, const QString &reason)
    {
        page->编辑框1->setText(number);
        page->编辑框2->setText(name);
        page->组合框1->setEditText(reason);
    }

    // Clicks the centre of the row's cell in column 0 on the viewport, so the selection goes
    // through the view's own mouse handling, as a user's click would. The row needs a valid visual
    // rect, which is why some callers show and expose the main window first.
    void ClickRow(ListView *list, int row)
    {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

} // namespace

class AttendancePageTest : public QObject
{
    Q_OBJECT
private slots:
    // After opening, the class box shows 小班 and its children are listed as 李四 (number 3), then 张三
    // (number 7), the reverse of the order they were added. The record list starts empty and no
    // message is raised.
    void openingShowsTheFirstClass()
    {
        AttendanceFixture f;
        QCOMPARE(f.main->CurrentPage(), int(MainPage::Attendance));
        QCOMPARE(f.page->查看班级名组合框1->currentText(), QStringLiteral("小班"));
        QCOMPARE(Column(f.page->查看学生列表框1, NameColumn::姓名),
                 (QStringList{QStringLiteral("李四"), QStringLiteral("张三")}));
        QCOMPARE(f.page->超级列表框2->Model()->rowCount(), 0);
        QVERIFY(f.messages.shown().isEmpty());
    }

    // The classes are removed after the fixture has opened the page, and the command is then run
    // again. It must raise its no-class message under the 提示 title and still leave the attendance
    // page current.
    void openingWithoutClasses()
    {
        AttendanceFixture f;
        ChildFixture::Exec(QStringLiteral("DELETE FROM 班级表"));
        AttendanceCommand();
        QCOMPARE(f.messages.lastText(), QStringLiteral("目前没有班级数据，请先进行系统设置!"));
        QCOMPARE(f.messages.shown().last().title, QStringLiteral("提示"));
        QCOMPARE(f.main->CurrentPage(), int(MainPage::Attendance));
    }

    // Clicking row 1 copies 张三's number and name into the boxes. Switching to 大班 reloads the child
    // list with 王五 alone and no current key, but the boxes keep 7 and 张三.
    void choosingAChildFillsTheBoxesAndAClassKeepsThem()
    {
        AttendanceFixture f;
        f.ClickRow(f.page->查看学生列表框1, 1);
        QCOMPARE(f.page->编辑框1->text(), QStringLiteral("7"));
        QCOMPARE(f.page->编辑框2->text(), QStringLiteral("张三"));
        ChooseComboItem(f.page->查看班级名组合框1, 1);
        QCOMPARE(Column(f.page->查看学生列表框1, NameColumn::姓名), QStringList{QStringLiteral("王五")});
        QVERIFY(!f.page->查看学生列表框1->CurrentKey());
        QCOMPARE(f.page->编辑框1->text(), QStringLiteral("7"));
        QCOMPARE(f.page->编辑框2->text(), QStringLiteral("张三"));
    }

    // Each row leaves one input blank or whitespace-only and names the box expected to take focus
    // after the hint. The expected hints keep their padding spaces.
    void addHints_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // clang-format off
        QTest::newRow("no number") << "  " << "张三" << "病假" << "    请输入学生的学号！    " << "编辑框1";
        QTest::newRow("no name") << "7" << " " << "病假" << "    请输入学生的姓名！    " << "编辑框2";
        QTest::newRow("no reason") << "7" << "张三" << "" << "    请输入缺勤的原因！    " << "组合框1";
        // clang-format on
    }

    // The window is shown and exposed so that focus can move. The focused widget may be the named
    // box or a child of it, as with the edit line inside 组合框1, hence the check on the parent's
    // name. No attendance row may be stored.
    void addHints()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        AttendanceFixture f;
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.Fill(number, name, reason);
        QTest::mouseClick(f.page->按钮1, Qt::LeftButton);
        QCOMPARE(f.messages.lastText(), message);
        QCOMPARE(f.messages.shown().last().title, QStringLiteral("提示"));
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QVERIFY(focused->objectName() == focus || focused->parentWidget()->objectName() == focus);
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT COUNT(*) FROM 考勤表")), 0);
    }

    // The number is typed with spaces around it but is stored as an SQLite integer. 编辑框3 holds 35,
    // yet the stored and shown amount is 100, so an add does not take the typed amount. The date
    // is shown as 2024年3月8日.
    void addStoresTheRecordWithTheFixedAmount()
    {
        AttendanceFixture f;
        f.Fill(QStringLiteral(" 7 "), QStringLiteral("张三"), QStringLiteral("病假"));
        f.page->编辑框3->setText(QStringLiteral("35"));
        f.page->日期框1->setValue(QDate(2024, 3, 8));
        QTest::mouseClick(f.page->按钮1, Qt::LeftButton);
        f.Fill(QStringLiteral("3"), QStringLiteral("李四"), QStringLiteral("出去旅游"));
        QTest::mouseClick(f.page->按钮1, Qt::LeftButton);
        // The notices from both adds are delivered before the list is read, so the rows reflect
        // them.
        DeliverChanges();
        QVERIFY(f.messages.shown().isEmpty());
        ListView *list = f.page->超级列表框2;
        QCOMPARE(list->Model()->rowCount(), 2);
        const QStringList first{"7", "张三", "小班", "2024年3月8日", "100", "病假"};
        QCOMPARE(list->Shown().rows.value(0), first);
        QCOMPARE(Column(list, AttendanceColumn::缺席原因).value(1), QStringLiteral("出去旅游"));
        // typeof(学号) shows that the trimmed text was stored as a number, not as text. Column 2 is
        // the first row's 应退费用, ordered by 编号.
        const RecordSet rs = SchoolDatabase().QueryRecordSet(
            QStringLiteral("SELECT typeof(学号), 应退费用, 考勤日期 FROM 考勤表 ORDER BY 编号"));
        QCOMPARE(rs.ReadText(1), QStringLiteral("integer"));
        QCOMPARE(rs.ReadText(2), QStringLiteral("100"));
        // The boxes keep their text after an add.
        QCOMPARE(f.page->编辑框2->text(), QStringLiteral("李四"));
        // The record shows only in its own class.
        ChooseComboItem(f.page->查看班级名组合框1, 1);
        QCOMPARE(f.page->超级列表框2->Model()->rowCount(), 0);
    }

    // 7a is not an integer, so the insert fails with a Stop message and 考勤表 stays empty.
    void addWithANumberThatIsNoNumberFails()
    {
        AttendanceFixture f;
        f.Fill(QStringLiteral("7a"), QStringLiteral("张三"), QStringLiteral("病假"));
        QTest::mouseClick(f.page->按钮1, Qt::LeftButton);
        QCOMPARE(f.messages.lastText(), QStringLiteral("添加考勤数据失败！"));
        QCOMPARE(f.messages.shown().last().icon, MessageIcon::Stop);
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT COUNT(*) FROM 考勤表")), 0);
    }

    // Yes removes one of the three records and leaves 2; No keeps all 3.
    void deleteRemovesExactlyTheChosenRecord_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<int>("remaining");
        QTest::newRow("yes") << MessageAnswer::Yes << 2;
        QTest::newRow("no") << MessageAnswer::No << 3;
    }

    // Three records for 张三 are added with the reasons 缺席, 事假 and 病假, and a delete with nothing
    // chosen gives its hint first. Row 1 is then clicked and expected to be 事假. With Yes, exactly
    // that reason is gone and the list keeps 缺席 and 病假; with No, all three remain. The
    // confirmation uses YesNo buttons.
    void deleteRemovesExactlyTheChosenRecord()
    {
        QFETCH(MessageAnswer, answer);
        QFETCH(int, remaining);
        AttendanceFixture f;
        for (const char *reason : {"缺席", "事假", "病假"}) {
            f.Fill(QStringLiteral("7"), QStringLiteral("张三"), QString::fromUtf8(reason));
            QTest::mouseClick(f.page->按钮1, Qt::LeftButton);
        }
        QTest::mouseClick(f.page->按钮4, Qt::LeftButton);
        QCOMPARE(f.messages.lastText(), QStringLiteral("请选中需要删除的记录！"));
        // Clears the recorded hint so that the confirmation becomes the first recorded message.
        f.messages.clear();
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.ClickRow(f.page->超级列表框2, 1);
        f.messages.queueAnswer(answer);
        QTest::mouseClick(f.page->按钮4, Qt::LeftButton);
        DeliverChanges();
        QCOMPARE(f.messages.shown().first().text, QStringLiteral("确定要删除该记录吗？"));
        QCOMPARE(f.messages.shown().first().buttons, MessageButtons::YesNo);
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT COUNT(*) FROM 考勤表")), remaining);
        QCOMPARE(f.page->超级列表框2->Model()->rowCount(), remaining);
        const qint64 gone = ChildFixture::Count(QStringLiteral("SELECT COUNT(*) FROM 考勤表 WHERE 缺席原因='事假'"));
        QCOMPARE(gone, remaining == 2 ? 0 : 1);
        if (remaining == 2) {
            QCOMPARE(f.messages.lastText(), QStringLiteral("已成功删除记录！"));
            QCOMPARE(Column(f.page->超级列表框2, AttendanceColumn::缺席原因),
                     (QStringList{QStringLiteral("缺席"), QStringLiteral("病假")}));
        }
    }

    // The chosen row's record is removed straight from the table behind the page's back. The
    // page's delete then finds nothing, reports 删除记录失败！ and leaves its list row in place.
    void deleteOfARecordAlreadyGoneFails()
    {
        AttendanceFixture f;
        f.Fill(QStringLiteral("7"), QStringLiteral("张三"), QStringLiteral("缺席"));
        QTest::mouseClick(f.page->按钮1, Qt::LeftButton);
        DeliverChanges();
        ChooseShownRow(f.page->超级列表框2, 0);
        ChildFixture::Exec(QStringLiteral("DELETE FROM 考勤表"));
        QTest::mouseClick(f.page->按钮4, Qt::LeftButton);
        QCOMPARE(f.messages.lastText(), QStringLiteral("删除记录失败！"));
        QCOMPARE(f.page->超级列表框2->Model()->rowCount(), 1);
    }

    // stored is the amount text expected in 退费表 and in the confirmation; empty means the amount is
    // refused and no row is written. Spaces are trimmed and 12.50 is stored as 12.5. Empty, zero,
    // negative and more than two decimals all get the same hint.
    void refund_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("whole") << "35" << "35" << "已记录退费数据！";
        QTest::newRow("cents") << " 12.50 " << "12.5" << "已记录退费数据！";
        QTest::newRow("empty") << "" << "" << "    请输入正确的退费金额！    ";
        QTest::newRow("zero") << "0.00" << "" << "    请输入正确的退费金额！    ";
        QTest::newRow("negative") << "-5" << "" << "    请输入正确的退费金额！    ";
        QTest::newRow("three decimals") << "1.005" << "" << "    请输入正确的退费金额！    ";
        // clang-format on
    }

    // The operator name set in State is expected in the 操作员 column. An accepted amount raises a
    // confirmation naming 张三 and the stored amount, then writes one row of six columns: class,
    // number, name, amount, the date as 2024年5月1日, and operator.
    void refund()
    {
        QFETCH(QString, amount);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        AttendanceFixture f;
        State().OperatorName = QStringLiteral("管理员甲");
        f.Fill(QStringLiteral("7"), QStringLiteral("张三"), QString());
        f.page->编辑框3->setText(amount);
        f.page->日期框1->setValue(QDate(2024, 5, 1));
        QTest::mouseClick(f.page->按钮5, Qt::LeftButton);
        QCOMPARE(f.messages.lastText(), message);
        const RecordSet rs = SchoolDatabase().QueryRecordSet(
            QStringLiteral("SELECT 所在班级, 学号, 姓名, 退费金额, 退费日期, 操作员 FROM 退费表"));
        if (stored.isEmpty()) {
            QVERIFY(rs.IsPastLastRecord());
            return;
        }
        QCOMPARE(f.messages.shown().first().text, QStringLiteral("确定给张三退费%1元吗？").arg(stored));
        QCOMPARE(rs.RecordCount(), 1);
        const QStringList expected{"小班", "7", "张三", stored, "2024年5月1日", "管理员甲"};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(rs.ReadText(c + 1), expected.at(c));
    }

    // With No queued for the confirmation, the valid amount 20 writes nothing to 退费表.
    void refundAnsweredNoWritesNothing()
    {
        AttendanceFixture f;
        f.Fill(QStringLiteral("7"), QStringLiteral("张三"), QString());
        f.page->编辑框3->setText(QStringLiteral("20"));
        f.messages.queueAnswer(MessageAnswer::No);
        QTest::mouseClick(f.page->按钮5, Qt::LeftButton);
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT COUNT(*) FROM 退费表")), 0);
    }

    // The search text in 编辑框4, 张, matches 张三 in the shown class 小班. 王五 exists only in 大班, so
    // searching for it while 小班 is shown reports no match.
    void findSelectsTheChildOfTheClass()
    {
        AttendanceFixture f;
        f.page->编辑框4->setText(QStringLiteral("张"));
        QTest::mouseClick(f.page->按钮2, Qt::LeftButton);
        QCOMPARE(f.page->编辑框2->text(), QStringLiteral("张三"));
        f.page->编辑框4->setText(QStringLiteral("王五"));
        QTest::mouseClick(f.page->按钮2, Qt::LeftButton);
        QCOMPARE(f.messages.lastText(), QStringLiteral("未找到符合条件的资料！"));
    }

    // A fee booking reloads the page: a record stored behind its back (no
    // notice) shows after the next booking.
    void reloadAfterABookingShowsNewRecords()
    {
        AttendanceFixture f;
        {
            // Blocks Events() while the record is inserted, so no notice reaches the page and it
            // still shows no rows afterwards.
            const QSignalBlocker quiet(&Events());
            QVERIFY(InsertAttendanceRecord(QStringLiteral("3"), QStringLiteral("李四"), QStringLiteral("小班"),
                                           QDate(2024, 1, 2), QStringLiteral("100"), QStringLiteral("缺席")));
        }
        QCOMPARE(f.page->超级列表框2->Model()->rowCount(), 0);
        // Booking a fee for 李四 must report Booked. Once its notice is delivered, the page reloads
        // and picks up the record stored earlier.
        QCOMPARE(BookChildFee(QStringLiteral("小班"), QStringLiteral("3"), QStringLiteral("李四"), QDate(2024, 1, 2),
                              QStringLiteral("650"), QStringLiteral("张会计")),
                 FeeBooking::Booked);
        DeliverChanges();
        QCOMPARE(f.page->超级列表框2->Model()->rowCount(), 1);
    }
};

KG_TEST(AttendancePageTest)
#include "AttendancePageTest.moc"

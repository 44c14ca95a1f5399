/*
 * Tests the child edit window in both of its modes: add, which AddChildCommand opens modal, and
 * modify, which ModifyChildCommand opens modeless. WithEditWindow hides that difference. For an
 * add it swaps the modal runner for a handler that shows and drives the dialog; for a modify it
 * finds the open window under the main frame. Either way it resets the handler afterwards. Tests
 * type into the boxes, press 保存数据钮 to save, 保存数据钮2 to book the fee and 保存数据钮1 to lay out a
 * receipt. They then check the messages, the proposed number, the child counter and the stored 学籍表
 * and 财务表 rows, which ReadText and StoredText read back by number.
 */
#include "children/ChildEditWindow.h"
#include "ChildFixture.h"
#include "children/ChildRosterPage.h"
#include "common/PictureBytes.h"
#include "common/TestRegistry.h"
#include "finance/FinanceWindow.h"
#include "finance/ReceiptWindow.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/ModalRunner.h"
#include "widgets/EditBoxDriver.h"
#include "widgets/NoPhotoPicture.h"
#include "widgets/WindowPieces.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// Opens the edit window in `mode` through its command and runs `drive` on it
// while it is open (the add window is modal, the modify window modeless).
void WithEditWindow(int mode, const std::function<void(ChildEditWindow *)> &drive)
{
    // Set by either path once drive has run; it stays false if no window appeared, for example
    // when a command refuses to open.
    bool driven = false;
    // The handler takes the place of the modal run: it shows the dialog, runs drive while the
    // dialog is open and returns 0 as the dialog's result, so the add command goes on without a
    // blocking event loop. Dialogs of other types are answered 0 without being driven.
    SetModalHandler([&](QDialog *dialog) {
        auto *window = qobject_cast<ChildEditWindow *>(dialog);
        if (window) {
            window->show();
            drive(window);
            driven = true;
        }
        return 0;
    });
    if (mode == 0) {
        AddChildCommand();
    } else {
        ModifyChildCommand();
        // The modify window is modeless, so the command returns with it still open. It is found
        // under the main frame, driven and then deleted, so later lookups do not find it.
        auto *window = MainFrameWidget()->findChild<ChildEditWindow *>();
        if (window) {
            drive(window);
            driven = true;
            delete window;
        }
    }
    // Clears the handler so that later commands in the same test are no longer intercepted.
    SetModalHandler({});
    // Fails the running test if neither path reached a window; because this is a helper, QVERIFY
    // returns only from this function.
    QVERIFY(driven);
}

// A click, and its operation back in the event loop: its notices delivered.
void Click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    DeliverChanges();
}

// Reads one column of the child with this number from 学籍表. The number is bound as a parameter, but
// the column name is pasted into the SQL, so it must be a real column.
QString ReadText(const QString &column, qint64 number)
{
    const RecordSet rs =
        SchoolDatabase().QueryRecordSet(QStringLiteral("SELECT %1 FROM 学籍表 WHERE 学号=?").arg(column), {number});
    return rs.ReadText(1);
}

// The stored text of `column` of child `number` in 学籍表.
QString StoredText(const QString &column, qint64 number)
{
    return StoredColumnText(SchoolDatabase(), QStringLiteral("学籍表"), QStringLiteral("学号"), column, number);
}

// Each entry names a box by object name, the 学籍表 column it fills and the text typed into it. Where
// storage changes the form, a fourth text gives what the column must hold: 2020-02-03 is stored as
// 2020年2月3日, and the comment's newline as \r\n. Entries follow the register's column order, which
// everyStoredFieldHasATypedBox compares.
const TypedBox EveryChildBox[] = {
    {u"姓名编辑框", u"姓名", u"周小文"},
    {u"性别组合框", u"性别", u"女"},
    {u"民族组合框", u"民族", u"回族"},
    {u"出生日期框", u"出生日期", u"2020-02-03", u"2020年2月3日"},
    {u"入学日期框1", u"入学日期", u"2023-04-05", u"2023年4月5日"},
    {u"入学日期框2", u"到期日期", u"2026-06-07", u"2026年6月7日"},
    {u"住址编辑框", u"家庭住址", u"解放路7号"},
    {u"住宅电话编辑框", u"联系电话", u"6661234"},
    {u"户籍编辑框", u"户籍所在地", u"天津河西"},
    {u"籍贯编辑框", u"籍贯", u"河北保定"},
    {u"家长组合框1", u"家长A", u"爷爷"},
    {u"父亲编辑框", u"家长A姓名", u"周大山"},
    {u"父亲单位编辑框", u"家长A单位", u"钢铁厂"},
    {u"父电话编辑框", u"家长A电话", u"13511112222"},
    {u"家长组合框2", u"家长B", u"奶奶"},
    {u"母亲编辑框", u"家长B姓名", u"吴小兰"},
    {u"母亲单位编辑框", u"家长B单位", u"纺织厂"},
    {u"母电话编辑框", u"家长B电话", u"13633334444"},
    {u"本学期评语编辑框", u"本学期评语", u"爱唱歌\n爱画画", u"爱唱歌\r\n爱画画"},
    {u"综合评价编辑框", u"综合评语", u"团结同学"},
};

// Looks the box up by its object name; a missing name yields null, and the QVERIFY2 around
// TypeInto then names that box in its failure.
QWidget *BoxOf(ChildEditWindow *w, const TypedBox &b)
{
    return w->findChild<QWidget *>(QString::fromUtf16(b.box));
}

} // namespace

class ChildEditWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // On a fresh database, the first add explains that any number may be typed, proposes 1 in an
    // editable box and keeps the child list disabled. Saving 101 stores the child under 101, sets
    // the counter to 101 and proposes 102 in a box that is now read-only with a (236, 236, 236)
    // base. The name box clears while sex and ethnicity carry over. The count label shows one
    // girl, and DataChanged reports the save.
    void firstChildOfFreshDatabaseTakesTypedNumber()
    {
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        WithEditWindow(0, [&](ChildEditWindow *w) {
            QVERIFY(f.messages.texts().join(u'|').contains(QStringLiteral("第一次添加学生资料可以任意输入学号")));
            QCOMPARE(w->学号编辑框->text(), QStringLiteral("1"));
            QVERIFY(!w->学号编辑框->isReadOnly());
            QCOMPARE(w->保存数据钮->text(), QStringLiteral("保存数据"));
            QVERIFY(!w->学生姓名列表框->isEnabled());
            w->学号编辑框->clear();
            QTest::keyClicks(w->学号编辑框, QStringLiteral("101"));
            w->姓名编辑框->setText(QStringLiteral("张小明"));
            w->性别组合框->setCurrentText(QStringLiteral("女"));
            w->民族组合框->setCurrentText(QStringLiteral("回族"));
            w->入学日期框2->setValue(QDate(2025, 7, 1));
            w->籍贯编辑框->setText(QStringLiteral("山东"));
            w->户籍编辑框->setText(QStringLiteral("北京"));
            f.messages.clear();
            Click(w->保存数据钮);
            QVERIFY(f.messages.texts().isEmpty());
            QCOMPARE(w->学号编辑框->text(), QStringLiteral("102"));
            QVERIFY(w->学号编辑框->isReadOnly());
            QCOMPARE(w->学号编辑框->palette().color(QPalette::Base), QColor(236, 236, 236));
            QVERIFY(w->姓名编辑框->text().isEmpty());
            QCOMPARE(w->性别组合框->currentText(), QStringLiteral("女"));
            QCOMPARE(w->民族组合框->currentText(), QStringLiteral("回族"));
            QCOMPARE(w->学生姓名列表框->Model()->rowCount(), 1);
            QCOMPARE(w->学生统计标签->text(), QStringLiteral("目前大一班共有1名学生  其中男生0人  女生1人"));
            QVERIFY(w->DataChanged());
        });
        QCOMPARE(ReadChildCounter(), 101);
        QCOMPARE(ReadText(QStringLiteral("姓名"), 101), QStringLiteral("张小明"));
        QCOMPARE(ReadText(QStringLiteral("到期日期"), 101), QStringLiteral("2025年7月1日"));
        QCOMPARE(ReadText(QStringLiteral("籍贯"), 101), QStringLiteral("山东"));
        QCOMPARE(ReadText(QStringLiteral("户籍所在地"), 101), QStringLiteral("北京"));
        QCOMPARE(ReadText(QStringLiteral("所在班级"), 101), QStringLiteral("大一班"));
        QCOMPARE(LoadChild(ChildTable::AtSchool, 101)->照片, NoPhotoPicture());
    }

    // Every column of the register but the photo and the class (chosen in
    // the class list, not typed) has its box in the table above, so a field
    // added later is typed in the round trip too.
    void everyStoredFieldHasATypedBox()
    {
        // QCOMPARE on two lists also compares their order, so EveryChildBox must list its boxes in
        // the register's column order.
        QStringList columns = ChildRegisterFields().Columns();
        columns.removeOne(QStringLiteral("照片"));
        columns.removeOne(QStringLiteral("所在班级"));
        QCOMPARE(TypedColumns(EveryChildBox), columns);
    }

    // A distinct value typed into every box, in a new child or over a stored
    // one, is stored in its own column and shown again in its own box when
    // the child is opened again.
    void everyBoxRoundTrips_data()
    {
        // An add takes number 2, one past the counter of 1; a modify rewrites child 1 in place.
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("number");
        QTest::newRow("added") << 0 << qint64(2);
        QTest::newRow("modified") << 1 << qint64(1);
    }
    // The row count tells the modes apart: an add leaves 2 rows, a modify still 1. Each column
    // must hold the stored form of its box's text, and reopening the child in modify mode must
    // show the typed form again, so dates and line breaks convert both ways. The class column
    // keeps 大一班, which no box sets.
    void everyBoxRoundTrips()
    {
        QFETCH(int, mode);
        QFETCH(qint64, number);
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        ChildFixture::AddChild(ChildFixture::Child(1, QStringLiteral("甲"), QStringLiteral("大一班")));
        QVERIFY(WriteChildCounter(1));
        WithEditWindow(mode, [&](ChildEditWindow *w) {
            for (const TypedBox &b : EveryChildBox)
                QVERIFY2(TypeInto(BoxOf(w, b), QString::fromUtf16(b.typed)), qPrintable(QString::fromUtf16(b.box)));
            Click(w->保存数据钮);
        });
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表")), 2 - mode);
        for (const TypedBox &b : EveryChildBox)
            QCOMPARE(StoredText(QString::fromUtf16(b.column), number),
                     QString::fromUtf16(b.stored ? b.stored : b.typed));
        QCOMPARE(StoredText(QStringLiteral("所在班级"), number), QStringLiteral("大一班"));
        WithEditWindow(1, [&](ChildEditWindow *w) {
            QVERIFY(ChooseKey(w->学生姓名列表框, number));
            for (const TypedBox &b : EveryChildBox)
                QCOMPARE(ShownIn(BoxOf(w, b)), QString::fromUtf16(b.typed));
        });
    }

    // With the counter at 25, the window proposes 26 read-only and puts focus on the name. The two
    // saves use 26 and 27 and then propose 28, leaving the counter at 27 with 乙 stored under 27.
    void laterChildrenTakeTheProposedNumber()
    {
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        QVERIFY(WriteChildCounter(25));
        WithEditWindow(0, [&](ChildEditWindow *w) {
            QVERIFY(f.messages.texts().isEmpty());
            QCOMPARE(w->学号编辑框->text(), QStringLiteral("26"));
            QVERIFY(w->学号编辑框->isReadOnly());
            QCOMPARE(w->focusWidget(), w->姓名编辑框);
            for (const QString &name : {QStringLiteral("甲"), QStringLiteral("乙")}) {
                w->姓名编辑框->setText(name);
                Click(w->保存数据钮);
            }
            QCOMPARE(w->学号编辑框->text(), QStringLiteral("28"));
        });
        QCOMPARE(ReadChildCounter(), 27);
        QCOMPARE(ReadText(QStringLiteral("姓名"), 27), QStringLiteral("乙"));
    }

    // After an add the boxes wait empty for the next child, while the fee is
    // booked and the receipt printed for the child just stored, until the
    // clerk begins the next one.
    void feeAndReceiptOfTheChildJustAdded_data()
    {
        // after names what is done between the save and the fee button. booked says whether 财务表
        // gets the fee. receiptName is the name expected on the receipt, empty where the form no
        // longer shows any stored child.
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("booked");
        QTest::addColumn<QString>("receiptName");
        QTest::newRow("straight after the save") << "" << true << "甲";
        QTest::newRow("next name typed") << "name" << false << "乙";
        QTest::newRow("entry date changed") << "date" << false << "";
        QTest::newRow("other class chosen") << "class" << false << "";
        QTest::newRow("child deleted meanwhile") << "delete" << false << "甲";
    }
    // Child 6 is saved (counter 5 plus one) and the form clears. Pressed straight away, the fee
    // button books 300 + 50 + 200 + 100 = 650 for 甲 in 大一班, and the receipt names 甲. Typing a
    // name, changing the entry date or choosing another class stops the booking, and the clerk is
    // told to save first; the receipt then takes the typed name or none. A child deleted in the
    // meantime is not booked, yet the receipt still names 甲.
    void feeAndReceiptOfTheChildJustAdded()
    {
        QFETCH(QString, after);
        QFETCH(bool, booked);
        QFETCH(QString, receiptName);
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        ChildFixture::AddClass(QStringLiteral("小班"));
        ChildFixture::Exec(QStringLiteral("INSERT INTO 收费表 VALUES ('大一班', 300, 50, 200, 100)"));
        QVERIFY(WriteChildCounter(5));
        WithEditWindow(0, [&](ChildEditWindow *w) {
            w->姓名编辑框->setText(QStringLiteral("甲"));
            Click(w->保存数据钮);
            QCOMPARE(ReadText(QStringLiteral("姓名"), 6), QStringLiteral("甲"));
            QCOMPARE(w->姓名编辑框->text(), QString());
            if (after == QStringLiteral("name"))
                QTest::sendKeyEvent(QTest::Click, w->姓名编辑框, Qt::Key_unknown, QStringLiteral("乙"), {});
            else if (after == QStringLiteral("date"))
                w->入学日期框1->setValue(w->入学日期框1->value()->addDays(1));
            else if (after == QStringLiteral("class"))
                ChooseComboItem(w->学生班级组合框, 1);
            else if (after == QStringLiteral("delete"))
                QVERIFY(ChildFixture::Exec(QStringLiteral("DELETE FROM 学籍表 WHERE 学号 = 6")));
            f.messages.clear();

            Click(w->保存数据钮2);
            QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT COUNT(*) FROM 财务表")), booked ? 1 : 0);
            QCOMPARE(ChildFixture::Count(
                         QStringLiteral("SELECT COUNT(*) FROM 财务表 WHERE 学号 = ? AND 姓名 = ? "
                                        "AND 所在班级 = ? AND 收费金额 = ?"),
                         {QStringLiteral("6"), QStringLiteral("甲"), QStringLiteral("大一班"), QStringLiteral("650")}),
                     booked ? 1 : 0);
            QCOMPARE(f.messages.texts(),
                     QStringList{booked ? QStringLiteral("已记录收费数据！")
                                        : QStringLiteral("  请先保存该幼儿的资料，再确认收费！  ")});

            Click(w->保存数据钮1);
            auto *receipt = w->findChild<ReceiptWindow *>();
            QVERIFY(receipt);
            // Row 3, column 1 of the receipt sheet holds the sentence naming the payer, with the
            // name between the fixed prefix and the padded suffix.
            QCOMPARE(receipt->ReceiptSheetData().GetCellText(3, 1),
                     QStringLiteral("兹收到 ") + receiptName
                         + QStringLiteral("                      交来下列款项此据"));
        });
    }

    // A counter left behind a graduate's number once made every save fail;
    // the proposal now passes over the numbers the three tables hold.
    void proposalPassesOverNumbersInUse()
    {
        // The counter is 25, a graduate holds 26 and a leaver holds 28. The proposal is 29, one
        // past the highest number held, not the free 27. Saving uses 29, sets the counter to 29
        // and proposes 30.
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        QVERIFY(WriteChildCounter(25));
        QVERIFY(ChildFixture::Exec(QStringLiteral("INSERT INTO 毕业表 (学号, 姓名) VALUES (26, '毕业生')")));
        QVERIFY(ChildFixture::Exec(QStringLiteral("INSERT INTO 转退表 (学号, 姓名) VALUES (28, '离校生')")));
        WithEditWindow(0, [&](ChildEditWindow *w) {
            QCOMPARE(w->学号编辑框->text(), QStringLiteral("29"));
            QVERIFY(w->学号编辑框->isReadOnly());
            w->姓名编辑框->setText(QStringLiteral("甲"));
            Click(w->保存数据钮);
            QVERIFY(f.messages.texts().isEmpty());
            QCOMPARE(w->学号编辑框->text(), QStringLiteral("30"));
        });
        QCOMPARE(ReadChildCounter(), 29);
        QCOMPARE(ReadText(QStringLiteral("姓名"), 29), QStringLiteral("甲"));
    }

    // A failed save changes nothing and leaves the same number proposed.
    void failedSaveKeepsNumberAndCounter()
    {
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        QVERIFY(WriteChildCounter(25));
        // The trigger aborts every update of 记号表, so the counter cannot move and the whole save
        // fails: no 学籍表 row, 26 still proposed, the list empty. Once the trigger is dropped, the
        // same save stores child 26 and proposes 27. That leaves the counter at 26 and one row in
        // 学籍表.
        QVERIFY(ChildFixture::Exec(QStringLiteral(
            "CREATE TRIGGER 拒绝计数 BEFORE UPDATE ON 记号表 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        WithEditWindow(0, [&](ChildEditWindow *w) {
            w->姓名编辑框->setText(QStringLiteral("甲"));
            Click(w->保存数据钮);
            QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("保存数据失败！")});
            QCOMPARE(w->学号编辑框->text(), QStringLiteral("26"));
            QCOMPARE(w->学生姓名列表框->Model()->rowCount(), 0);
            QVERIFY(ChildFixture::Exec(QStringLiteral("DROP TRIGGER 拒绝计数")));
            Click(w->保存数据钮);
            QCOMPARE(w->学号编辑框->text(), QStringLiteral("27"));
        });
        QCOMPARE(ReadChildCounter(), 26);
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表")), 1);
    }

    void refusedAdds_data()
    {
        // 9999999999 is above 2147483647, the largest number accepted. 张三李四王五 is six Chinese
        // characters, 12 bytes at two bytes each, over the 8-byte limit. 7 is already held by a
        // graduate.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("no number") << "" << "张三" << "    请输入学生的学号！    ";
        QTest::newRow("not a number") << "12a" << "张三" << "学号必须是1到2147483647之间的整数！";
        QTest::newRow("out of range") << "9999999999" << "张三" << "学号必须是1到2147483647之间的整数！";
        QTest::newRow("blank name") << "5" << "   " << "    请输入学生的姓名！    ";
        QTest::newRow("name too long") << "5" << "张三李四王五" << "姓名最多只能输入8个字节（4个汉字）！";
        QTest::newRow("number in use") << "7" << "张三" << "学号7已被使用！请输入其他学号！";
        // clang-format on
    }
    // Each refusal raises exactly its own message, stores no child and leaves the counter at 0.
    void refusedAdds()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, message);
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        // Number 7 belongs to a graduate; it must not be given again.
        ChildFixture::Exec(QStringLiteral("INSERT INTO 毕业表 (学号, 姓名) VALUES (7, '老生')"));
        WithEditWindow(0, [&](ChildEditWindow *w) {
            w->学号编辑框->setText(number);
            w->姓名编辑框->setText(name);
            f.messages.clear();
            Click(w->保存数据钮);
            QCOMPARE(f.messages.texts(), QStringList{message});
        });
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表")), 0);
        QCOMPARE(ReadChildCounter(), 0);
    }

    // An over-long parent's box is named by the relation its row shows.
    void overLongParentBoxNamesTheRelation_data()
    {
        // relation is the combo whose row is set to 爷爷, and box is the over-long edit in that row.
        // The eight characters take 16 bytes, over both the 8-byte name limit and the 14-byte
        // telephone limit.
        QTest::addColumn<QString>("relation");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("first parent's name") << "家长组合框1"
                                             << "父亲编辑框"
                                             << "爷爷姓名最多只能输入8个字节（4个汉字）！";
        QTest::newRow("second parent's telephone") << "家长组合框2"
                                                   << "母电话编辑框"
                                                   << "爷爷电话最多只能输入14个字节（7个汉字）！";
    }
    // The message must name 爷爷 as chosen in that row's combo, focus must land on the offending
    // edit, and nothing is stored.
    void overLongParentBoxNamesTheRelation()
    {
        QFETCH(QString, relation);
        QFETCH(QString, box);
        QFETCH(QString, message);
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        QVERIFY(WriteChildCounter(4));
        WithEditWindow(0, [&](ChildEditWindow *w) {
            w->姓名编辑框->setText(QStringLiteral("甲"));
            w->findChild<QComboBox *>(relation)->setCurrentText(QStringLiteral("爷爷"));
            auto *edit = w->findChild<QLineEdit *>(box);
            edit->setText(QStringLiteral("一二三四五六七八"));
            f.messages.clear();
            Click(w->保存数据钮);
            QCOMPARE(f.messages.texts(), QStringList{message});
            QCOMPARE(w->focusWidget(), edit);
        });
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表")), 0);
    }

    // Typing 10 raises nothing. Typing 01 raises the leading-zero message as the keys arrive, yet
    // the text stays 01. A minus key is then refused and leaves the text unchanged.
    void leadingZeroIsReported()
    {
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        WithEditWindow(0, [&](ChildEditWindow *w) {
            w->学号编辑框->clear();
            f.messages.clear();
            QTest::keyClicks(w->学号编辑框, QStringLiteral("10"));
            QVERIFY(f.messages.texts().isEmpty());
            w->学号编辑框->clear();
            QTest::keyClicks(w->学号编辑框, QStringLiteral("01"));
            QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("学号的第一位数字不能为 0 ！  ")});
            QTest::keyClick(w->学号编辑框, Qt::Key_Minus);
            QCOMPARE(w->学号编辑框->text(), QStringLiteral("01"));
        });
    }

    // Two children share the name 王芳, so the second row must load number 2 with its own address.
    // Setting child 2 to 女 gives one boy and one girl; saving again unchanged keeps that count,
    // and setting 男 back gives two boys. Child 1 keeps its address. 期中3 and 班内职务, which no box
    // shows, survive child 2's save.
    void modifyFindsChildByNumberAmongSameNames()
    {
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        ChildFixture::AddChild(ChildFixture::Child(1, QStringLiteral("王芳"), QStringLiteral("大一班")));
        ChildFixture::AddChild(ChildFixture::Child(2, QStringLiteral("王芳"), QStringLiteral("大一班")));
        ChildFixture::Exec(QStringLiteral("UPDATE 学籍表 SET 期中3=88, 班内职务='组长', 离校时间='-' WHERE 学号=2"));
        WithEditWindow(1, [&](ChildEditWindow *w) {
            QCOMPARE(w->保存数据钮->text(), QStringLiteral("保存修改"));
            QCOMPARE(w->学生姓名列表框->Model()->rowCount(), 2);
            ChooseShownRow(w->学生姓名列表框, 1);
            QCOMPARE(w->学号编辑框->text(), QStringLiteral("2"));
            QCOMPARE(w->住址编辑框->text(), QStringLiteral("幸福路2号"));
            w->住址编辑框->setText(QStringLiteral("新家"));
            w->性别组合框->setCurrentText(QStringLiteral("女"));
            f.messages.clear();
            Click(w->保存数据钮);
            QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("修改数据已保存！")});
            QCOMPARE(w->学生统计标签->text(), QStringLiteral("目前大一班共有2名学生  其中男生1人  女生1人"));
            // Saving again unchanged moves no count.
            Click(w->保存数据钮);
            QCOMPARE(w->学生统计标签->text(), QStringLiteral("目前大一班共有2名学生  其中男生1人  女生1人"));
            w->性别组合框->setCurrentText(QStringLiteral("男"));
            Click(w->保存数据钮);
            QCOMPARE(w->学生统计标签->text(), QStringLiteral("目前大一班共有2名学生  其中男生2人  女生0人"));
        });
        QCOMPARE(ReadText(QStringLiteral("家庭住址"), 1), QStringLiteral("幸福路1号"));
        QCOMPARE(ReadText(QStringLiteral("家庭住址"), 2), QStringLiteral("新家"));
        QCOMPARE(ReadText(QStringLiteral("期中3"), 2), QStringLiteral("88"));
        QCOMPARE(ReadText(QStringLiteral("班内职务"), 2), QStringLiteral("组长"));
    }

    // A stored date that is no date is shown as it stands and saved back
    // unchanged; it never takes the date of the child shown before.
    void unreadableStoredDateIsKept()
    {
        // Row 0 puts 2019-03-05 into the birth box before row 1 is chosen, so a box that kept that
        // value would show the date instead of the stored text 2019.3.5. Child 2's empty 到期日期 also
        // stays empty through the save.
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        ChildFixture::AddChild(ChildFixture::Child(1, QStringLiteral("甲"), QStringLiteral("大一班")));
        ChildFixture::AddChild(ChildFixture::Child(2, QStringLiteral("乙"), QStringLiteral("大一班")));
        ChildFixture::Exec(QStringLiteral("UPDATE 学籍表 SET 出生日期='2019.3.5', 到期日期='' WHERE 学号=2"));
        WithEditWindow(1, [&](ChildEditWindow *w) {
            ChooseShownRow(w->学生姓名列表框, 0);
            QCOMPARE(w->出生日期框->value(), std::optional<QDate>(QDate(2019, 3, 5)));
            ChooseShownRow(w->学生姓名列表框, 1);
            QCOMPARE(w->学号编辑框->text(), QStringLiteral("2"));
            QCOMPARE(w->出生日期框->text(), QStringLiteral("2019.3.5"));
            QCOMPARE(w->入学日期框1->value(), std::optional<QDate>(QDate(2022, 9, 1)));
            w->住址编辑框->setText(QStringLiteral("新家"));
            Click(w->保存数据钮);
            QCOMPARE(ReadText(QStringLiteral("出生日期"), 2), QStringLiteral("2019.3.5"));
            QCOMPARE(ReadText(QStringLiteral("到期日期"), 2), QString());
            // A date picked by the user replaces the unreadable text.
            w->出生日期框->setValue(QDate(2019, 4, 6));
            Click(w->保存数据钮);
            QCOMPARE(ReadText(QStringLiteral("出生日期"), 2), QStringLiteral("2019年4月6日"));
            // The next child shows its own date again.
            ChooseShownRow(w->学生姓名列表框, 0);
            QCOMPARE(w->入学日期框2->value(), std::optional<QDate>(QDate(2030, 1, 1)));
            QCOMPARE(w->入学日期框2->text(), QStringLiteral("2030年1月1日"));
        });
        QCOMPARE(ReadText(QStringLiteral("家庭住址"), 2), QStringLiteral("新家"));
    }

    // An empty stored date stays empty wherever the window passes it on: the
    // box, the booking and the finance list, the receipt and a save. Another
    // child's date, or the box's placeholder, never stands in for it.
    void emptyStoredDatesStayEmpty_data()
    {
        // column names the date emptied for child 2. bookedDate comes from 入学日期, so it is empty
        // only in that row. receiptPeriod is 入学日期 至 到期日期, with the empty side left blank. Child
        // 1's dates fall in 2018, 2021 and 2029, so any leak from it would show.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("bookedDate");
        QTest::addColumn<QString>("receiptPeriod");
        QTest::newRow("出生日期") << "出生日期"
                                  << "2022年9月1日"
                                  << "2022年9月1日 至 2030年1月1日";
        QTest::newRow("入学日期") << "入学日期"
                                  << ""
                                  << " 至 2030年1月1日";
        QTest::newRow("到期日期") << "到期日期"
                                  << "2022年9月1日"
                                  << "2022年9月1日 至 ";
    }
    void emptyStoredDatesStayEmpty()
    {
        QFETCH(QString, column);
        QFETCH(QString, bookedDate);
        QFETCH(QString, receiptPeriod);
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        ChildFixture::Exec(QStringLiteral("INSERT INTO 收费表 VALUES ('大一班', 300, 50, 200, 100)"));
        ChildRecord full = ChildFixture::Child(1, QStringLiteral("甲"), QStringLiteral("大一班"));
        full.出生日期 = QStringLiteral("2018年1月2日");
        full.入学日期 = QStringLiteral("2021年3月4日");
        full.到期日期 = QStringLiteral("2029年5月6日");
        ChildFixture::AddChild(full);
        ChildFixture::AddChild(ChildFixture::Child(2, QStringLiteral("乙"), QStringLiteral("大一班")));
        // Only child 2 loses the chosen date; its other two dates stay 2022年9月1日 and 2030年1月1日.
        QVERIFY(ChildFixture::Exec(QStringLiteral("UPDATE 学籍表 SET %1='' WHERE 学号=2").arg(column)));
        WithEditWindow(1, [&](ChildEditWindow *w) {
            const QHash<QString, DateBox *> boxes{{QStringLiteral("出生日期"), w->出生日期框},
                                                  {QStringLiteral("入学日期"), w->入学日期框1},
                                                  {QStringLiteral("到期日期"), w->入学日期框2}};
            // The child with every date first, then the one without.
            ChooseShownRow(w->学生姓名列表框, 0);
            QCOMPARE(w->学号编辑框->text(), QStringLiteral("1"));
            ChooseShownRow(w->学生姓名列表框, 1);
            QCOMPARE(w->学号编辑框->text(), QStringLiteral("2"));
            // The box of the emptied column must hold no value, and no text once spaces are
            // trimmed.
            DateBox *box = boxes.value(column);
            QCOMPARE(box->value(), std::nullopt);
            QCOMPARE(box->text().trimmed(), QString());

            Click(w->保存数据钮2);
            QCOMPARE(f.messages.lastText(), QStringLiteral("已记录收费数据！"));
            const RecordSet booked = SchoolDatabase().QueryRecordSet(QStringLiteral("SELECT 收费日期 FROM 财务表"));
            QCOMPARE(booked.ReadText(1), bookedDate);

            Click(w->保存数据钮1);
            auto *receipt = w->findChild<ReceiptWindow *>();
            QVERIFY(receipt);
            QCOMPARE(receipt->ReceiptSheetData().GetCellText(2, 1), receiptPeriod);

            w->住址编辑框->setText(QStringLiteral("新家"));
            Click(w->保存数据钮);
            QCOMPARE(f.messages.lastText(), QStringLiteral("修改数据已保存！"));
            QCOMPARE(ReadText(column, 2), QString());
            QCOMPARE(ReadText(QStringLiteral("家庭住址"), 2), QStringLiteral("新家"));
        });
        // The finance list shows the booking's date as stored.
        FinanceWindow finance;
        const QAbstractItemModel *income =
            finance.findChild<QAbstractItemView *>(QStringLiteral("超级列表框1"))->model();
        QCOMPARE(income->rowCount(), 1);
        QCOMPARE(income->index(0, LedgerColumn::日期).data().toString(), bookedDate);
    }

    // The roster shows 大二班 with 丙 before 乙, so row 1 is 乙 (number 2). The modify window must open
    // on that class and child, and its title must name both.
    void modifyOpensOnTheRosterChild()
    {
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        ChildFixture::AddClass(QStringLiteral("大二班"));
        ChildFixture::AddChild(ChildFixture::Child(1, QStringLiteral("甲"), QStringLiteral("大一班")));
        ChildFixture::AddChild(ChildFixture::Child(2, QStringLiteral("乙"), QStringLiteral("大二班")));
        ChildFixture::AddChild(ChildFixture::Child(3, QStringLiteral("丙"), QStringLiteral("大二班")));
        ChildRosterCommand();
        class ChildRosterPage *roster = TheChildRosterPage();
        ChooseComboItem(roster->在校生列表班级组合框, 1);
        ChooseShownRow(roster->在校生列表框, 1); // 乙 after 丙
        WithEditWindow(1, [&](ChildEditWindow *w) {
            QCOMPARE(w->学生班级组合框->currentText(), QStringLiteral("大二班"));
            QCOMPARE(w->学号编辑框->text(), QStringLiteral("2"));
            QCOMPARE(w->窗口标题标签->text(), QStringLiteral("您现在修改的是大二班乙同学的资料"));
        });
    }

    // A class with no children opens the modify window with the notice in its title label, and the
    // same text is raised as a message.
    void modifyOfClassWithoutChildren()
    {
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("小班"));
        WithEditWindow(1, [&](ChildEditWindow *w) {
            const QString text = QStringLiteral("目前小班没有学生资料！请选择其他班级修改资料！");
            QCOMPARE(w->窗口标题标签->text(), text);
            QVERIFY(f.messages.texts().contains(text));
        });
    }

    // Rights are read by position: 1000 grants adding but not modifying, and 0001 grants modifying
    // but not adding.
    void rightsGuardTheCommands_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("opens");
        QTest::newRow("add with right 1") << "1000" << 0 << true;
        QTest::newRow("modify without right 4") << "1000" << 1 << false;
        QTest::newRow("modify with right 4") << "0001" << 1 << true;
        QTest::newRow("add without right 1") << "0001" << 0 << false;
    }
    // The handler notes a modal add; a modeless modify is found under the main window afterwards
    // and deleted. A refusal must raise the no-right message and open nothing.
    void rightsGuardTheCommands()
    {
        QFETCH(QString, rights);
        QFETCH(int, mode);
        QFETCH(bool, opens);
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        SetRightsString(rights);
        bool opened = false;
        SetModalHandler([&](QDialog *) {
            opened = true;
            return 0;
        });
        OpenChildEditWindow(mode == 0 ? EditMode::Add : EditMode::Modify);
        SetModalHandler({});
        if (auto *w = f.main->findChild<ChildEditWindow *>()) {
            opened = true;
            delete w;
        }
        QCOMPARE(opened, opens);
        QCOMPARE(f.messages.texts().contains(QStringLiteral("  抱歉！您没有当前的操作权限！  ")), !opens);
    }

    // With no class stored, the add command opens no edit window. After its message, the only
    // dialog run is SchoolSettingsWindow, identified by class name through the modal handler.
    void noClassSendsToSchoolSettings()
    {
        ChildFixture f;
        QStringList opened;
        SetModalHandler([&](QDialog *dialog) {
            opened.append(QString::fromLatin1(dialog->metaObject()->className()));
            return 0;
        });
        OpenChildEditWindow(EditMode::Add);
        SetModalHandler({});
        QVERIFY(!f.main->findChild<ChildEditWindow *>());
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("目前没有班级数据！请先进行校务设置！")});
        QCOMPARE(opened, QStringList{QStringLiteral("SchoolSettingsWindow")});
    }

    // The fee label shows the chosen class's fees in whole yuan (a stored
    // fraction dropped); a class without a fee row shows 0.
    void feesOfTheChosenClass()
    {
        // Here 300 + 50 + 200.9 + 100 makes 650.9, shown as 650. Choosing 小班 gives 0 in both the
        // label and Fees().Total() and updates the class label and the title. Both the fee button
        // and the receipt button remain.
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        ChildFixture::AddClass(QStringLiteral("小班"));
        ChildFixture::Exec(QStringLiteral("INSERT INTO 收费表 VALUES ('大一班', 300, 50, 200.9, 100)"));
        WithEditWindow(0, [&](ChildEditWindow *w) {
            QCOMPARE(w->学费统计标签->text(), QStringLiteral("该生共缴纳学费：650元"));
            QCOMPARE((*State().ReceiptDigitTable)[999].Hundreds, quint8(9));
            ChooseComboItem(w->学生班级组合框, 1);
            QCOMPARE(w->学费统计标签->text(), QStringLiteral("该生共缴纳学费：0元"));
            QCOMPARE(w->Fees().Total(), 0);
            QCOMPARE(w->所在班级->text(), QStringLiteral("小班"));
            QCOMPARE(w->窗口标题标签->text(), QStringLiteral("您现在要添加的是小班的学生资料"));
            QVERIFY(w->findChild<QPushButton *>(QStringLiteral("保存数据钮2")));
            QVERIFY(w->findChild<QPushButton *>(QStringLiteral("保存数据钮1")));
        });
    }

    // Choosing a class in the add window puts the caret into the name box,
    // also when the class chosen is the one already shown.
    void addWindowGoesOnAtTheName_data()
    {
        QTest::addColumn<int>("classIndex");
        QTest::newRow("class already shown") << 0;
        QTest::newRow("another class") << 1;
    }
    // Focus is first put on the address box, so a jump to the name box can only come from the
    // class choice.
    void addWindowGoesOnAtTheName()
    {
        QFETCH(int, classIndex);
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        ChildFixture::AddClass(QStringLiteral("小班"));
        WithEditWindow(0, [&](ChildEditWindow *w) {
            w->住址编辑框->setFocus();
            QCOMPARE(w->focusWidget(), w->住址编辑框);
            ChooseComboItem(w->学生班级组合框, classIndex);
            QCOMPARE(w->focusWidget(), w->姓名编辑框);
        });
    }

    // A fee read that fails leaves no earlier class's amounts behind: the
    // window shows 0 and books nothing nor lays a receipt out until a read
    // succeeds, and then books the class's own fee.
    void failedFeeReadBooksNothing()
    {
        // 大一班 costs 650 and 小班 100 + 20 + 10 + 0 = 130, and the modify window opens on 甲 at 650.
        // Renaming 收费表 makes the read fail when 小班 is chosen: 乙 (number 2) is shown, the failure
        // is raised once, and the total and label drop to 0. The fee and receipt buttons then each
        // raise the failure, book nothing and open no receipt. With the table back, the fee button
        // books 130 for child 2.
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        ChildFixture::AddClass(QStringLiteral("小班"));
        ChildFixture::Exec(QStringLiteral("INSERT INTO 收费表 VALUES ('大一班', 300, 50, 200, 100)"));
        ChildFixture::Exec(QStringLiteral("INSERT INTO 收费表 VALUES ('小班', 100, 20, 10, 0)"));
        ChildFixture::AddChild(ChildFixture::Child(1, QStringLiteral("甲"), QStringLiteral("大一班")));
        ChildFixture::AddChild(ChildFixture::Child(2, QStringLiteral("乙"), QStringLiteral("小班")));
        const QString failed = QStringLiteral("    读取费用金额失败！   ");
        WithEditWindow(1, [&](ChildEditWindow *w) {
            QCOMPARE(w->Fees().Total(), 650);
            QVERIFY(ChildFixture::Exec(QStringLiteral("ALTER TABLE 收费表 RENAME TO 收费表暂存")));
            f.messages.clear();
            ChooseComboItem(w->学生班级组合框, 1);
            QCOMPARE(w->学号编辑框->text(), QStringLiteral("2"));
            QCOMPARE(f.messages.texts(), QStringList{failed});
            QCOMPARE(w->Fees().Total(), 0);
            QCOMPARE(w->学费统计标签->text(), QStringLiteral("该生共缴纳学费：0元"));
            f.messages.clear();
            Click(w->保存数据钮2);
            Click(w->保存数据钮1);
            QCOMPARE(f.messages.texts(), (QStringList{failed, failed}));
            QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT COUNT(*) FROM 财务表")), 0);
            QVERIFY(!w->findChild<ReceiptWindow *>());
            QVERIFY(ChildFixture::Exec(QStringLiteral("ALTER TABLE 收费表暂存 RENAME TO 收费表")));
            Click(w->保存数据钮2);
            QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT COUNT(*) FROM 财务表 WHERE 学号 = '2' "
                                                        "AND 收费金额 = '130'")),
                     1);
            QCOMPARE(w->学费统计标签->text(), QStringLiteral("该生共缴纳学费：130元"));
        });
    }

    // RunInsideModal runs the callback while the add window's modal loop is running, so this
    // checks that a receipt opened from the modal window still takes clicks. The receipt is looked
    // for among the visible top-level windows, and its 按钮2 must close it. Deleting through the
    // QPointer does nothing if the click already destroyed it.
    void receiptTakesInputWhileTheAddWindowRunsModal()
    {
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        bool opened = false;
        bool closedByClick = false;
        QVERIFY(RunInsideModal(AddChildCommand, [&](QWidget *modal) {
            auto *w = qobject_cast<ChildEditWindow *>(modal);
            if (!w)
                return;
            ClickThroughWindow(w->保存数据钮1);
            QPointer<ReceiptWindow> receipt;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *r = qobject_cast<ReceiptWindow *>(top); r && r->isVisible())
                    receipt = r;
            }
            opened = receipt;
            if (!receipt)
                return;
            ClickThroughWindow(receipt->按钮2);
            closedByClick = !receipt || !receipt->isVisible();
            delete receipt;
        }));
        QVERIFY(opened);
        QVERIFY(closedByClick);
    }

    // Three files are prepared: a 40 by 50 red bitmap, a text file named .jpg and a 30 MiB file
    // named .jpg. The file chooser is swapped for a lambda returning chosen, so each 选择照片钮 click
    // takes whatever path chosen holds at that moment. The two bad files are refused with one
    // message each and leave the no-photo picture. The bitmap is stored byte for byte, and after
    // the save the form returns to the no-photo picture.
    void photoRoundTripAndRefusals()
    {
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("photo.bmp"));
        QVERIFY(WritePictureFile(photo, 40, 50, Qt::red));
        const QString text = dir.filePath(QStringLiteral("notes.jpg"));
        {
            QFile file(text);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        const QString huge = dir.filePath(QStringLiteral("huge.jpg"));
        {
            QFile file(huge);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(30 * 1024 * 1024));
        }
        QString chosen;
        ChildEditWindow::SetPhotoFileChooser([&](QWidget *) { return chosen; });
        WithEditWindow(0, [&](ChildEditWindow *w) {
            w->学号编辑框->setText(QStringLiteral("9"));
            w->姓名编辑框->setText(QStringLiteral("小红"));
            // Deleting the no-photo picture asks nothing.
            f.messages.clear();
            Click(w->删除照片钮);
            QVERIFY(f.messages.texts().isEmpty());
            for (const QString &bad : {text, huge}) {
                chosen = bad;
                Click(w->选择照片钮);
                QCOMPARE(w->PhotoBytes(), NoPhotoPicture());
            }
            QCOMPARE(f.messages.texts().size(), 2);
            chosen = photo;
            Click(w->选择照片钮);
            QVERIFY(w->PhotoBytes() != NoPhotoPicture());
            Click(w->保存数据钮);
            QCOMPARE(w->PhotoBytes(), NoPhotoPicture());
        });
        // Clears the swapped chooser so that later tests use the window's own.
        ChildEditWindow::SetPhotoFileChooser({});
        QFile file(photo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(LoadChild(ChildTable::AtSchool, 9)->照片, file.readAll());
        // The modify window shows it and can put the no-photo picture back.
        WithEditWindow(1, [&](ChildEditWindow *w) {
            QVERIFY(w->PhotoBytes() != NoPhotoPicture());
            QVERIFY(!w->学生照片->pixmap().isNull());
            f.messages.clear();
            // Ok is queued to answer the question that deleting a real photo asks, which names the
            // child.
            f.messages.queueAnswer(MessageAnswer::Ok);
            Click(w->删除照片钮);
            QCOMPARE(f.messages.lastText(), QStringLiteral("您确定要删除小红同学的照片吗？"));
            Click(w->保存数据钮);
        });
        QCOMPARE(LoadChild(ChildTable::AtSchool, 9)->照片, NoPhotoPicture());
    }

    void termCommentLineLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("refused");
        QStringList fourteen;
        QStringList twenty;
        for (int i = 1; i <= 20; ++i) {
            (i <= 14 ? fourteen : twenty).append(QStringLiteral("第%1行").arg(i));
            if (i <= 14)
                twenty.append(QStringLiteral("第%1行").arg(i));
        }
        QTest::newRow("at the limit") << fourteen.join(u'\n') << 14 << false;
        QTest::newRow("one over") << (fourteen.join(u'\n') + QStringLiteral("\n多")) << 14 << true;
        QTest::newRow("twenty pasted") << twenty.join(u'\n') << 14 << true;
        QTest::newRow("wrapped lines count")
            << (fourteen.mid(0, 13).join(u'\n') + u'\n' + QString(200, u'评')) << 14 << true;
    }
    // lines is the wrapped line count expected after the insert. Refused text is cut to at most 14
    // wrapped lines, and what remains is a prefix of what was inserted. The width given to
    // WrappedLineCount is the viewport width less the document margin on both sides. The overall
    // comment takes the text twice over without a refusal.
    void termCommentLineLimit()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(bool, refused);
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        WithEditWindow(0, [&](ChildEditWindow *w) {
            QPlainTextEdit *box = w->本学期评语编辑框;
            f.messages.clear();
            box->setFocus();
            box->insertPlainText(text);
            const QStringList shown = f.messages.texts();
            QCOMPARE(shown, refused ? QStringList{QStringLiteral("本学期评价最多输入14行内容！")} : QStringList{});
            const qreal width = box->viewport()->width() - 2 * box->document()->documentMargin();
            QCOMPARE(WrappedLineCount(box->toPlainText(), box->font(), width), lines);
            QVERIFY(text.startsWith(box->toPlainText()));
            QVERIFY(!box->isReadOnly());
            // The overall comment has no limit.
            w->综合评价钮->click();
            w->综合评价编辑框->insertPlainText(text + u'\n' + text);
            QCOMPARE(w->综合评价编辑框->toPlainText(), text + u'\n' + text);
        });
    }

    // Clearing an empty term comment asks nothing, so the one message is the first-number notice
    // raised on opening. Pressing and releasing 综合评价钮 retitles the comment area and hides the term
    // box and its hint. Cancel keeps the overall text; the next click, with no answer queued,
    // clears it and leaves the term comment as it was.
    void commentSwitchAndClear()
    {
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        WithEditWindow(0, [&](ChildEditWindow *w) {
            QTest::mouseClick(w->清除评语钮, Qt::LeftButton);
            QVERIFY(f.messages.texts().size() == 1); // only the first-number message
            // Characters outside GBK cannot be stored; the box refuses them.
            w->本学期评语编辑框->setPlainText(QStringLiteral("学期") + QString::fromUtf8("\xf0\x9f\x98\x80"));
            QCOMPARE(w->本学期评语编辑框->toPlainText(), QStringLiteral("学期"));
            QTest::mousePress(w->综合评价钮, Qt::LeftButton);
            QTest::mouseRelease(w->综合评价钮, Qt::LeftButton);
            QCOMPARE(w->评语标题标签->text(), QStringLiteral(" 综合评价："));
            QVERIFY(w->本学期评语编辑框->isHidden());
            QVERIFY(w->输入提示标签->isHidden());
            w->综合评价编辑框->setPlainText(QStringLiteral("总体"));
            f.messages.queueAnswer(MessageAnswer::Cancel);
            QTest::mouseClick(w->清除评语钮, Qt::LeftButton);
            QCOMPARE(f.messages.lastText(), QStringLiteral("您确定要清除综合评价的内容吗？"));
            QCOMPARE(w->综合评价编辑框->toPlainText(), QStringLiteral("总体"));
            QTest::mouseClick(w->清除评语钮, Qt::LeftButton);
            QVERIFY(w->综合评价编辑框->toPlainText().isEmpty());
            QCOMPARE(w->本学期评语编辑框->toPlainText(), QStringLiteral("学期"));
        });
    }

    // from and to are object names. Return moves on through the form like Tab, skips 出生日期框 after
    // 民族组合框, and stays in the term comment box, which Tab leaves for 保存数据钮. In add mode, Return on
    // the class combo goes to 学号编辑框.
    void keyboardNavigation_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("name to gender") << "姓名编辑框" << int(Qt::Key_Return) << "性别组合框";
        QTest::newRow("ethnicity skips birth date") << "民族组合框" << int(Qt::Key_Return) << "入学日期框1";
        QTest::newRow("address to relation") << "户籍编辑框" << int(Qt::Key_Return) << "家长组合框1";
        QTest::newRow("number to name") << "学号编辑框" << int(Qt::Key_Tab) << "姓名编辑框";
        QTest::newRow("last phone to comment") << "母电话编辑框" << int(Qt::Key_Return) << "本学期评语编辑框";
        QTest::newRow("comment tab to save") << "本学期评语编辑框" << int(Qt::Key_Tab) << "保存数据钮";
        QTest::newRow("comment enter stays") << "本学期评语编辑框" << int(Qt::Key_Return) << "本学期评语编辑框";
        QTest::newRow("exit to class") << "退出钮" << int(Qt::Key_Tab) << "学生班级组合框";
        QTest::newRow("class to number in add mode") << "学生班级组合框" << int(Qt::Key_Return) << "学号编辑框";
    }
    // activateWindow gives the window focus, so setFocus and the key clicks take effect in it.
    void keyboardNavigation()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        WithEditWindow(0, [&](ChildEditWindow *w) {
            w->activateWindow();
            auto *source = w->findChild<QWidget *>(from);
            source->setFocus();
            QTest::keyClick(source, Qt::Key(key));
            QCOMPARE(w->focusWidget()->objectName(), to);
            if (to != from) {
                // The unit reached is drawn with its keyboard focus frame,
                // whichever of the two keys moved there.
                QStyleOption option;
                option.initFrom(w->focusWidget());
                QVERIFY(option.state.testFlag(QStyle::State_KeyboardFocusChange));
            }
        });
    }

    // The roster command makes page 3 current. A save in the class the window opened with leaves
    // page 0 current once the window has gone.
    void closingAfterSaveLeavesPageOfSameClass()
    {
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        ChildFixture::AddClass(QStringLiteral("大二班"));
        ChildRosterCommand();
        QCOMPARE(f.main->CurrentPage(), 3);
        WithEditWindow(0, [&](ChildEditWindow *w) {
            w->学号编辑框->setText(QStringLiteral("1"));
            w->姓名编辑框->setText(QStringLiteral("甲"));
            Click(w->保存数据钮);
        });
        QCOMPARE(f.main->CurrentPage(), 0);
        // A save in another class leaves the roster in front.
        ChildRosterCommand();
        WithEditWindow(0, [&](ChildEditWindow *w) {
            ChooseComboItem(w->学生班级组合框, 1);
            w->姓名编辑框->setText(QStringLiteral("乙"));
            Click(w->保存数据钮);
        });
        QCOMPARE(f.main->CurrentPage(), 3);
    }

    // With the main window at 1024 by 768, four widths in the edit window are pinned to exact
    // pixels, so a layout that scales differently fails here.
    void layoutFollowsMainWindowWidth()
    {
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("大一班"));
        f.main->resize(1024, 768);
        WithEditWindow(0, [&](ChildEditWindow *w) {
            QCOMPARE(w->findChild<QLabel *>(QStringLiteral("学生学号标签"))->width(), 102);
            QCOMPARE(w->学号编辑框->width(), 305);
            QCOMPARE(w->学生照片->width(), 179);
            QCOMPARE(w->findChild<QLabel *>(QStringLiteral("父亲姓名标签"))->width(), 85);
        });
    }
};

KG_TEST(ChildEditWindowTest)
#include "ChildEditWindowTest.moc"

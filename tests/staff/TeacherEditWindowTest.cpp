/*
 * Tests the teacher edit window in add mode (0) and modify mode (1), each time opened through its
 * command with a modal handler that drives the dialog while it is open. Each test builds its own
 * TeacherFixture, adds teachers, drives the boxes and buttons, and checks three things: the rows
 * stored in the teacher database, the texts the message recorder saw, and what the window shows
 * afterwards. Writes made "elsewhere" either go through the program's writer functions, whose
 * notices reach the window once DeliverChanges runs, or through raw SQL. EveryTeacherBox ties each
 * box to its column for the full round trip, and one test keeps that table in step with the stored
 * field list.
 */
#include "staff/TeacherEditWindow.h"
#include "TeacherFixture.h"
#include "common/PictureBytes.h"
#include "common/TestRegistry.h"
#include "common/TryWait.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/WindowFit.h"
#include "staff/TeacherRosterPage.h"
#include "staff/TeacherViewPage.h"
#include "widgets/EditBoxDriver.h"
#include "widgets/ListViewDriver.h"
#include "widgets/WindowPieces.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// Opens the window in `mode` through its command and runs `drive` on it
// while it is open; false when the window did not open.
bool WithEditWindow(int mode, const std::function<void(TeacherEditWindow *)> &drive)
{
    // Stays false when the command shows a message and returns without opening the edit window, or
    // when it opens some other dialog; the caller turns that into a failed QVERIFY.
    bool driven = false;
    // While the handler is set, the dialog is shown instead of run, so `drive` runs synchronously
    // inside the command call. The handler returns 0 for every dialog it is given, driven or not.
    SetModalHandler([&](QDialog *dialog) {
        if (auto *window = qobject_cast<TeacherEditWindow *>(dialog)) {
            window->show();
            drive(window);
            driven = true;
        }
        return 0;
    });
    // Any mode other than 0 opens the modify window.
    if (mode == 0)
        AddTeacherCommand();
    else
        ModifyTeacherCommand();
    // Cleared before returning, because the handler captures `drive` and `driven` by reference and
    // they are dead once this function ends.
    SetModalHandler({});
    return driven;
}

// A click, and its operation back in the event loop: its notices delivered.
void Click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    // Without this, the notices that the save queued would not yet have reached the window's list
    // and labels when the test checks them.
    DeliverChanges();
}

// Reads `column` of on-duty teacher `number` with a parameterized query, and returns the one
// selected column. The column name is spliced in with arg, so it must be a real column of 教员表.
QString ReadText(const QString &column, qint64 number)
{
    const RecordSet rs =
        TeacherDatabase().QueryRecordSet(QStringLiteral("SELECT %1 FROM 教员表 WHERE 编号=?").arg(column), {number});
    return rs.ReadText(1);
}

// The stored text of `column` of teacher `number` in 教员表.
QString StoredText(const QString &column, qint64 number)
{
    // Used by the round trip so that it compares the stored form (for example "1983年2月3日" for a
    // date typed as 1983-02-03) against the register, rather than the typed text.
    return StoredColumnText(TeacherDatabase(), QStringLiteral("教员表"), QStringLiteral("编号"), column, number);
}

// Each entry gives the box's object name, its column, the text typed, and a stored form where
// storage differs from the typed text: dates become year/month/day text, and the resume's newline
// becomes \r\n. The values differ from one box to the next, so a box written into the wrong column
// shows up in the round trip.
const TypedBox EveryTeacherBox[] = {
    {u"教员姓名编辑框", u"姓名", u"周文"},
    {u"教员性别组合框", u"性别", u"女"},
    {u"教员民族组合框", u"民族", u"回族"},
    {u"教员出生日期框", u"出生日期", u"1983-02-03", u"1983年2月3日"},
    {u"教员学历组合框", u"学历", u"硕士"},
    {u"教员政治组合框", u"政治面貌", u"共青团员"},
    {u"教员参加工作日期框", u"参加工作时间", u"2004-05-06", u"2004年5月6日"},
    {u"教员调入日期框", u"调入本校时间", u"2012-07-08", u"2012年7月8日"},
    {u"教员职称组合框", u"职称", u"副教授"},
    {u"教员职务组合框", u"职务或岗位", u"校长"},
    {u"教员身份证编辑框", u"身份证号", u"370101198302030011"},
    {u"教员手机编辑框", u"手机号码", u"13512345678"},
    {u"教员家庭住址编辑框", u"家庭住址", u"解放路7号"},
    {u"教员住宅电话编辑框", u"住宅电话", u"6661234"},
    {u"教员籍贯编辑框", u"籍贯", u"河北保定"},
    {u"教员户籍编辑框", u"户籍所在地", u"天津河西"},
    {u"简历编辑框", u"个人简历", u"师范毕业\n任教十年", u"师范毕业\r\n任教十年"},
    {u"其它资料编辑框", u"其他资料", u"爱好书法"},
};

QWidget *BoxOf(TeacherEditWindow *w, const TypedBox &b)
{
    // Null when the window has no child of that object name; the QVERIFY2 in the round trip then
    // names the box that failed.
    return w->findChild<QWidget *>(QString::fromUtf16(b.box));
}

} // namespace

class TeacherEditWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // Covers the add window: its opening state, refusal of a blank name, filling of defaults,
    // numbering after each save, and an insert that fails.
    void addTeachers()
    {
        TeacherFixture f;
        // Add raises the counter to 5, so the window proposes 6.
        TeacherFixture::Add(TeacherFixture::Teacher(5, QStringLiteral("李明")));
        QVERIFY(WithEditWindow(0, [&](TeacherEditWindow *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("添加教员资料"));
            QCOMPARE(w->窗口标题标签->text(), QStringLiteral("添加阳光幼儿园的教员资料"));
            QVERIFY(!w->教员姓名列表框->isEnabled());
            // Counts the one on-duty teacher, who is male because that is the fixture's default
            // gender.
            QCOMPARE(w->教员统计标签->text(), QStringLiteral("目前本校在职教员有1人，其中男1人，女0人。"));
            QCOMPARE(w->NextTeacherNumber(), 6);
            QCOMPARE(w->PhotoBytes(), NoPhotoPicture());
            // A name of blanks only is refused.
            QTest::keyClicks(w->教员姓名编辑框, QStringLiteral("  "));
            Click(w->保存数据钮);
            QCOMPARE(f.messages.shown().last().text, QStringLiteral("请输入教员姓名！"));
            QCOMPARE(f.messages.shown().last().title, QStringLiteral("错误"));
            // The refused save inserted nothing: only teacher 5 is in 教员表.
            QCOMPARE(TeacherFixture::Count(QStringLiteral("SELECT count(*) FROM 教员表")), 1);
            // Blanks around a name are kept; empty optional fields get "-".
            w->教员姓名编辑框->setText(QStringLiteral(" 王芳 "));
            w->教员性别组合框->setCurrentText(QStringLiteral("女"));
            // The date is stored as year/month/day text, checked just below.
            w->教员出生日期框->setValue(QDate(1985, 4, 6));
            Click(w->保存数据钮);
            QCOMPARE(ReadText(QStringLiteral("姓名"), 6), QStringLiteral(" 王芳 "));
            QCOMPARE(ReadText(QStringLiteral("性别"), 6), QStringLiteral("女"));
            QCOMPARE(ReadText(QStringLiteral("出生日期"), 6), QStringLiteral("1985年4月6日"));
            // The untouched education combo stores an empty value, not "-" as the optional text
            // fields below do.
            QCOMPARE(ReadText(QStringLiteral("学历"), 6), QString());
            // Political status keeps its first item, as gender and ethnicity do.
            QCOMPARE(ReadText(QStringLiteral("政治面貌"), 6), QStringLiteral("群众"));
            // Every optional text column, the leaving time and reason included, gets "-" when left
            // empty.
            for (const char16_t *column : {u"职称", u"职务或岗位", u"身份证号", u"手机号码", u"家庭住址", u"住宅电话",
                                           u"籍贯", u"户籍所在地", u"离校时间", u"离校原因"})
                QCOMPARE(ReadText(QString::fromUtf16(column), 6), QStringLiteral("-"));
            // Loads the whole record for the resume and photo, which are not read through
            // ReadText. The dereference assumes teacher 6 was found.
            const std::optional<TeacherRecord> added = LoadTeacher(TeacherTable::OnDuty, 6);
            QCOMPARE(added->个人简历, QStringLiteral("-"));
            QCOMPARE(added->照片, NoPhotoPicture());
            // The stored counter is now 6 and the next proposal is 7. The list gains the new
            // teacher and selects it, and the statistics label switches to its wording for a
            // school that has teachers.
            QCOMPARE(ReadTeacherCounter(), 6);
            QCOMPARE(w->NextTeacherNumber(), 7);
            QCOMPARE(w->教员姓名列表框->Model()->rowCount(), 2);
            QCOMPARE(w->教员姓名列表框->CurrentKey(), std::optional<qint64>(6));
            QCOMPARE(w->教员统计标签->text(), QStringLiteral("目前本校共有教员2人，其中男1人，女1人。"));
            QCOMPARE(w->教员姓名编辑框->text(), QString());
            // Gender keeps its value for the next teacher.
            QCOMPARE(w->教员性别组合框->currentText(), QStringLiteral("女"));
            // A second teacher takes the next number.
            w->教员姓名编辑框->setText(QStringLiteral("张三"));
            w->教员学历组合框->setCurrentText(QStringLiteral("硕士"));
            // The title combo is editable, so free text typed into its edit line is stored as it
            // is.
            w->教员职称组合框->setEditText(QStringLiteral("高级教师"));
            Click(w->保存数据钮);
            QCOMPARE(ReadText(QStringLiteral("学历"), 7), QStringLiteral("硕士"));
            QCOMPARE(ReadText(QStringLiteral("职称"), 7), QStringLiteral("高级教师"));
            // An insert that fails leaves the number, list and counts alone.
            // (Someone else stores number 8 meanwhile.)
            QVERIFY(
                TeacherDatabase().ExecuteSql(QStringLiteral("INSERT INTO 调离表 SELECT * FROM 教员表 WHERE 编号=7")));
            QVERIFY(TeacherDatabase().ExecuteSql(QStringLiteral("UPDATE 调离表 SET 编号=8")));
            QVERIFY(TeacherDatabase().ExecuteSql(QStringLiteral("INSERT INTO 教员表 SELECT * FROM 调离表")));
            w->教员姓名编辑框->setText(QStringLiteral("赵四"));
            QCOMPARE(w->NextTeacherNumber(), 8);
            Click(w->保存数据钮);
            // After the failure the proposal stays 8 and the list still has its 3 rows.
            QCOMPARE(f.messages.lastText(), QStringLiteral("保存数据失败！"));
            QCOMPARE(w->NextTeacherNumber(), 8);
            QCOMPARE(w->教员姓名列表框->Model()->rowCount(), 3);
            // The ID box shows "-" although nothing was typed into it during this attempt.
            QCOMPARE(w->教员身份证编辑框->text(), QStringLiteral("-"));
        }));
        // The next opening never proposes a number in use.
        QVERIFY(WithEditWindow(0, [&](TeacherEditWindow *w) { QCOMPARE(w->NextTeacherNumber(), 9); }));
    }

    // Every column of the register but the photo has its box in the table
    // above, so a field added later is typed in the round trip too.
    void everyStoredFieldHasATypedBox()
    {
        // The comparison is order-sensitive, so EveryTeacherBox must list the boxes in the order
        // of the stored columns.
        QStringList columns = TeacherDetailFields().Columns();
        columns.removeOne(QStringLiteral("照片"));
        QCOMPARE(TypedColumns(EveryTeacherBox), columns);
    }

    // A distinct value typed into every box, in a new teacher or over a
    // stored one, is stored in its own column and shown again in its own box
    // when the teacher is opened again.
    void everyBoxRoundTrips_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("number");
        // Adding takes number 2, since the counter is at 1. Modifying works on teacher 1, the one
        // the window opens with.
        QTest::newRow("added") << 0 << qint64(2);
        QTest::newRow("modified") << 1 << qint64(1);
    }
    void everyBoxRoundTrips()
    {
        QFETCH(int, mode);
        QFETCH(qint64, number);
        TeacherFixture f;
        TeacherFixture::Add(TeacherFixture::Teacher(1, QStringLiteral("李明")));
        QVERIFY(WithEditWindow(mode, [&](TeacherEditWindow *w) {
            for (const TypedBox &b : EveryTeacherBox)
                QVERIFY2(TypeInto(BoxOf(w, b), QString::fromUtf16(b.typed)), qPrintable(QString::fromUtf16(b.box)));
            Click(w->保存数据钮);
        }));
        // Adding leaves 2 rows and modifying leaves 1.
        QCOMPARE(TeacherFixture::Count(QStringLiteral("SELECT count(*) FROM 教员表")), 2 - mode);
        for (const TypedBox &b : EveryTeacherBox)
            QCOMPARE(StoredText(QString::fromUtf16(b.column), number),
                     QString::fromUtf16(b.stored ? b.stored : b.typed));
        // Reopens in modify mode, chooses the same number, and expects every box to show the typed
        // form again: dates as yyyy-mm-dd and the resume with \n.
        QVERIFY(WithEditWindow(1, [&](TeacherEditWindow *w) {
            QVERIFY(ChooseKey(w->教员姓名列表框, number));
            for (const TypedBox &b : EveryTeacherBox)
                QCOMPARE(ShownIn(BoxOf(w, b)), QString::fromUtf16(b.typed));
        }));
    }

    void counterUnreadable()
    {
        TeacherFixture f;
        // Without 记号表 no number can be proposed, so the add window must not open.
        QVERIFY(TeacherDatabase().ExecuteSql(QStringLiteral("DROP TABLE 记号表")));
        QVERIFY(!WithEditWindow(0, [](TeacherEditWindow *) {}));
        // The expected text includes its surrounding blanks, because the comparison is exact.
        QCOMPARE(f.messages.lastText(), QStringLiteral("  错误：找不到系统数据序列号！  "));
        QCOMPARE(f.messages.shown().last().icon, MessageIcon::Stop);
    }

    // A save writes only the boxes changed in the window: a column stored
    // meanwhile by another writer keeps its value.
    void modifyKeepsWhatWasStoredMeanwhile()
    {
        TeacherFixture f;
        TeacherFixture::Add(TeacherFixture::Teacher(1, QStringLiteral("王芳"), QStringLiteral("女")));
        QVERIFY(WithEditWindow(1, [&](TeacherEditWindow *w) {
            // Raw SQL changes the mobile number behind the window's back, while the window changes
            // only the name.
            QVERIFY(
                TeacherDatabase().ExecuteSql(QStringLiteral("UPDATE 教员表 SET 手机号码='13900000000' WHERE 编号=1")));
            w->教员姓名编辑框->setText(QStringLiteral("王芳芳"));
            Click(w->保存数据钮);
            QCOMPARE(f.messages.lastText(), QStringLiteral("修改数据已保存！"));
            // After the save the box shows the mobile number from the database, not the one loaded
            // when the window opened.
            QCOMPARE(w->教员手机编辑框->text(), QStringLiteral("13900000000"));
        }));
        QCOMPARE(ReadText(QStringLiteral("手机号码"), 1), QStringLiteral("13900000000"));
        QCOMPARE(ReadText(QStringLiteral("姓名"), 1), QStringLiteral("王芳芳"));
    }

    // The question before a field changed elsewhere is overwritten names the
    // box by the caption the window shows beside it, blanks included.
    void questionNamesTheCaptionShown_data()
    {
        // The caption is written with the inner blanks the window shows beside the box.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("caption");
        QTest::newRow("name") << "教员姓名编辑框"
                              << "姓名"
                              << "姓    名";
        QTest::newRow("native place") << "教员籍贯编辑框"
                                      << "籍贯"
                                      << "籍    贯";
        QTest::newRow("mobile") << "教员手机编辑框"
                                << "手机号码"
                                << "手机号码";
    }
    void questionNamesTheCaptionShown()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, caption);
        TeacherFixture f;
        TeacherFixture::Add(TeacherFixture::Teacher(1, QStringLiteral("王芳"), QStringLiteral("女")));
        QVERIFY(WithEditWindow(1, [&](TeacherEditWindow *w) {
            w->findChild<QLineEdit *>(box)->setText(QStringLiteral("本窗口"));
            // Goes through the program's writer, so the window learns that this column was changed
            // elsewhere.
            QCOMPARE(UpdateTeacherColumns(TeacherTable::OnDuty, 1, {column}, {QStringLiteral("别处")}),
                     RowWrite::Written);
            // Clears the recorder so the question is the first text, and answers No to it.
            f.messages.clear();
            f.messages.queueAnswer(MessageAnswer::No);
            Click(w->保存数据钮);
            QVERIFY(!f.messages.texts().isEmpty());
            // The question is the caption followed by a fixed text that contains \r\n.
            QCOMPARE(f.messages.texts().first(),
                     caption + QStringLiteral("已在其他窗口中被修改！\r\n您要用本窗口中的内容覆盖吗？"));
        }));
        // Declining the overwrite keeps the value stored elsewhere.
        QCOMPARE(ReadText(column, 1), QStringLiteral("别处"));
    }

    void modifyTeacher()
    {
        TeacherFixture f;
        TeacherFixture::Add(TeacherFixture::Teacher(1, QStringLiteral("王芳"), QStringLiteral("女")));
        // Teachers 1 and 2 share a name, so the test can tell whether the window picks its teacher
        // by name or by number.
        TeacherFixture::Add(TeacherFixture::Teacher(2, QStringLiteral("王芳"), QStringLiteral("女")));
        TeacherFixture::Add(TeacherFixture::Teacher(3, QStringLiteral("李明")));
        // The teacher that the roster selects, by number (a namesake first).
        TeacherRosterCommand();
        ListView *roster = TheTeacherRosterPage()->教员列表框;
        // The roster's selection (key 2) is what the modify window must start with.
        ChooseShownRow(roster, 2);
        QCOMPARE(roster->CurrentKey(), std::optional<qint64>(2));
        QVERIFY(WithEditWindow(1, [&](TeacherEditWindow *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("修改教员资料"));
            QCOMPARE(w->保存数据钮->text(), QStringLiteral("保存修改"));
            QCOMPARE(w->教员姓名列表框->CurrentKey(), std::optional<qint64>(2));
            QCOMPARE(w->窗口标题标签->text(), QStringLiteral("您现在修改的是阳光幼儿园王芳同志的资料"));
            // The fixture builds the ID as "1101" plus the number, so teacher 2 shows "11012", and
            // its resume is "简历2".
            QCOMPARE(w->教员身份证编辑框->text(), QStringLiteral("11012"));
            QCOMPARE(w->简历编辑框->toPlainText(), QStringLiteral("简历2"));
            // Rename and change the gender: only this teacher's row changes.
            w->教员姓名编辑框->setText(QStringLiteral("王芳芳"));
            w->教员性别组合框->setCurrentText(QStringLiteral("男"));
            // A cleared mobile box is stored as "-".
            w->教员手机编辑框->clear();
            Click(w->保存数据钮);
            QCOMPARE(f.messages.lastText(), QStringLiteral("修改数据已保存！"));
            QCOMPARE(ReadText(QStringLiteral("姓名"), 2), QStringLiteral("王芳芳"));
            QCOMPARE(ReadText(QStringLiteral("手机号码"), 2), QStringLiteral("-"));
            QCOMPARE(ReadText(QStringLiteral("姓名"), 1), QStringLiteral("王芳"));
            // The leaving time stays "-", and namesake 1 keeps its name.
            QCOMPARE(ReadText(QStringLiteral("离校时间"), 2), QStringLiteral("-"));
            QCOMPARE(w->教员姓名列表框->CurrentText(NameColumn::姓名), QStringLiteral("王芳芳"));
            // The counts move to male 2 (王芳芳 and 李明) and female 1.
            QCOMPARE(w->教员统计标签->text(), QStringLiteral("目前本校共有教员3人，其中男2人，女1人。"));
            // Saving again without a change of gender keeps the counts.
            Click(w->保存数据钮);
            QCOMPARE(w->教员统计标签->text(), QStringLiteral("目前本校共有教员3人，其中男2人，女1人。"));
            // A teacher deleted meanwhile, with nothing typed for it, gives
            // way to the first teacher without a word.
            f.messages.clear();
            // Deletes the teacher being edited through the program's writer. Nothing was typed
            // since the last save, so no message appears, and the window moves to 李明.
            QVERIFY(DeleteTeacher(TeacherTable::OnDuty, 2));
            DeliverChanges();
            QVERIFY(f.messages.texts().isEmpty());
            QCOMPARE(w->教员姓名编辑框->text(), QStringLiteral("李明"));
            QCOMPARE(w->教员姓名列表框->CurrentText(NameColumn::姓名), QStringLiteral("李明"));
            // A blank name is refused here too, with the modify window's own message.
            w->教员姓名编辑框->setText(QStringLiteral("  "));
            Click(w->保存数据钮);
            QCOMPARE(f.messages.lastText(), QStringLiteral("请输入要修改资料的教员姓名！"));
        }));
        // Closing after a save while the roster is in front: the home page.
        QCOMPARE(f.Page(), 0);
    }

    // The modify window holds 李明 with an address typed and not saved while
    // his record retires, is transferred, is deleted or gets another field
    // stored, each through the program's writer: the window keeps him and the
    // typed text, says once where he went, and its saves go to his record
    // where it now is, never to another teacher.
    void typedEditStaysWithItsTeacher_data()
    {
        // `change` selects what happens to teacher 2. `told` is the one message expected, or none;
        // `saved` is the message each save gives.
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("table"); // where his record is; empty: deleted
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("heading"); // where the window says he is
        // The message for a save that reached his record.
        const QString kept = QStringLiteral("修改数据已保存！");
        // clang-format off
        QTest::newRow("retired") << 0 << QStringLiteral("李明同志已在其他窗口中办理退休！未保存的修改仍然保留，可以保存到其退休资料中！")
            << QStringLiteral("退休表") << kept << QStringLiteral("您现在修改的是已退休的李明同志的资料");
        QTest::newRow("transferred") << 1 << QStringLiteral("李明同志已在其他窗口中办理调离！未保存的修改仍然保留，可以保存到其调离资料中！")
            << QStringLiteral("调离表") << kept << QStringLiteral("您现在修改的是已调离的李明同志的资料");
        // For a deletion, every save reports that nothing was stored.
        QTest::newRow("deleted") << 2 << QStringLiteral("李明同志的资料已在其他窗口中被删除！未保存的修改无法保存！")
            << QString() << QStringLiteral("李明同志的资料已被删除！修改数据没有保存！") << QStringLiteral("李明同志的资料已被删除");
        // When only another field is stored, no message appears and the heading is unchanged.
        QTest::newRow("another field stored") << 3 << QString() << QStringLiteral("教员表") << kept
            << QStringLiteral("您现在修改的是阳光幼儿园李明同志的资料");
        // A former teacher deleted from his table.
        for (const auto &[change, name] : {std::pair{4, "retired, then deleted from 退休表"},
                                           std::pair{5, "transferred, then deleted from 调离表"}})
            QTest::newRow(name) << change << QStringLiteral("李明同志的资料已在其他窗口中被删除！未保存的修改无法保存！")
                << QString() << QStringLiteral("李明同志的资料已被删除！修改数据没有保存！") << QStringLiteral("李明同志的资料已被删除");
        // clang-format on
    }
    void typedEditStaysWithItsTeacher()
    {
        QFETCH(int, change);
        QFETCH(QString, told);
        QFETCH(QString, table);
        QFETCH(QString, saved);
        QFETCH(QString, heading);
        TeacherFixture f;
        TeacherFixture::Add(TeacherFixture::Teacher(1, QStringLiteral("王芳"), QStringLiteral("女")));
        TeacherFixture::Add(TeacherFixture::Teacher(2, QStringLiteral("李明")));
        // The main window is shown so that focus can be moved away from the edit window and back.
        f.main->show();
        // Activates the window and waits; the result is false if it never becomes active.
        const auto turnTo = [](QWidget *window) {
            window->activateWindow();
            return QTest::qWaitForWindowActive(window);
        };
        QVERIFY(WithEditWindow(1, [&](TeacherEditWindow *w) {
            QVERIFY(ChooseKey(w->教员姓名列表框, 2));
            QCOMPARE(w->教员姓名编辑框->text(), QStringLiteral("李明"));
            // Typed and not saved before the change.
            w->教员家庭住址编辑框->setText(QStringLiteral("新址"));
            // The user works in another window.
            QVERIFY(turnTo(f.main.get()));
            f.messages.clear();
            switch (change) {
            case 0: QVERIFY(RetireTeacher(2, QDate(2024, 6, 1), QStringLiteral("正常退休"))); break;
            case 1: QVERIFY(TransferTeacher(2, QDate(2024, 6, 1), QStringLiteral("调往他校"))); break;
            case 2: QVERIFY(DeleteTeacher(TeacherTable::OnDuty, 2)); break;
            case 3:
                // This overload names no table; it stores the home phone for teacher 2.
                QCOMPARE(UpdateTeacherColumns(2, {"住宅电话"}, {QStringLiteral("5550000")}), RowWrite::Written);
                break;
            case 4:
            case 5:
                QVERIFY(change == 4 ? RetireTeacher(2, QDate(2024, 6, 1), QStringLiteral("正常退休"))
                                    : TransferTeacher(2, QDate(2024, 6, 1), QStringLiteral("调往他校")));
                // Delivers the retire or transfer notice before the delete, so the window has
                // followed him to the new table first.
                DeliverChanges();
                QVERIFY(DeleteTeacher(change == 4 ? TeacherTable::Retired : TeacherTable::Transferred, 2));
                break;
            }
            // A later change elsewhere does not tell again.
            TeacherFixture::Add(TeacherFixture::Teacher(3, QStringLiteral("赵三")));
            DeliverChanges();
            // The heading says it at once; the message waits for the user.
            QCOMPARE(f.messages.texts(), QStringList());
            QCOMPARE(w->窗口标题标签->text(), heading);
            QVERIFY(turnTo(w));
            // Retries until activating the window has shown the message, or no message for row 3.
            KG_TRY_COMPARE(f.messages.texts(), told.isEmpty() ? QStringList() : QStringList{told});
            // Told once.
            QVERIFY(turnTo(f.main.get()));
            QVERIFY(turnTo(w));
            QCoreApplication::processEvents();
            QCOMPARE(f.messages.texts(), told.isEmpty() ? QStringList() : QStringList{told});
            QCOMPARE(w->教员姓名编辑框->text(), QStringLiteral("李明"));
            QCOMPARE(w->教员家庭住址编辑框->text(), QStringLiteral("新址"));
            // The phone stored elsewhere appears in its box, while the typed address stays.
            if (change == 3)
                QCOMPARE(w->教员住宅电话编辑框->text(), QStringLiteral("5550000"));
            // Two saves, the second after more typing: both go to his record.
            f.messages.clear();
            Click(w->保存数据钮);
            w->教员手机编辑框->setText(QStringLiteral("13900000000"));
            Click(w->保存数据钮);
            // Each of the two saves gives the same message.
            QCOMPARE(f.messages.texts(), (QStringList{saved, saved}));
            // Expected true exactly where his record still exists in some table.
            QCOMPARE(w->DataChanged(), !table.isEmpty());
        }));
        // Only the table that now holds teacher 2 has his row with both typed values, and no other
        // teacher's row has either value in any of the three tables.
        for (const QString &t : {QStringLiteral("教员表"), QStringLiteral("退休表"), QStringLiteral("调离表")}) {
            QCOMPARE(TeacherFixture::Count(QStringLiteral("SELECT count(*) FROM %1 WHERE 编号=2 AND 家庭住址='新址' "
                                                          "AND 手机号码='13900000000'")
                                               .arg(t)),
                     t == table ? 1 : 0);
            QCOMPARE(TeacherFixture::Count(QStringLiteral("SELECT count(*) FROM %1 WHERE 编号<>2 AND (家庭住址='新址' "
                                                          "OR 手机号码='13900000000')")
                                               .arg(t)),
                     0);
        }
        // The window's saves did not overwrite the phone stored elsewhere.
        if (change == 3)
            QCOMPARE(ReadText(QStringLiteral("住宅电话"), 2), QStringLiteral("5550000"));
    }

    // A teacher whose dates are empty shows empty boxes, not the dates of the
    // teacher chosen before, and a save keeps them empty.
    void emptyStoredDatesStayEmpty()
    {
        TeacherFixture f;
        TeacherFixture::Add(TeacherFixture::Teacher(1, QStringLiteral("李明")));
        TeacherRecord empty = TeacherFixture::Teacher(2, QStringLiteral("王芳"), QStringLiteral("女"));
        empty.出生日期.clear();
        empty.参加工作时间.clear();
        empty.调入本校时间.clear();
        TeacherFixture::Add(empty);
        QVERIFY(WithEditWindow(1, [&](TeacherEditWindow *w) {
            // Which row holds which teacher is not assumed; `first` is decided by the name shown.
            for (int row : {0, 1}) {
                ChooseShownRow(w->教员姓名列表框, row);
                const bool first = w->教员姓名编辑框->text() == QStringLiteral("李明");
                for (DateBox *box : {w->教员出生日期框, w->教员参加工作日期框, w->教员调入日期框}) {
                    // Only 李明 has dates; 王芳 shows empty boxes even when chosen after him.
                    QCOMPARE(box->value().has_value(), first);
                    QCOMPARE(box->text().trimmed().isEmpty(), !first);
                }
                if (first)
                    continue;
                // Saves 王芳 with an unrelated change; her dates must stay empty.
                w->教员手机编辑框->setText(QStringLiteral("13811112222"));
                Click(w->保存数据钮);
                QCOMPARE(f.messages.lastText(), QStringLiteral("修改数据已保存！"));
            }
        }));
        // Her three dates are stored empty, while 李明's are not.
        for (const char16_t *column : {u"出生日期", u"参加工作时间", u"调入本校时间"}) {
            QCOMPARE(ReadText(QString::fromUtf16(column), 2), QString());
            QCOMPARE(ReadText(QString::fromUtf16(column), 1).isEmpty(), false);
        }
        QCOMPARE(ReadText(QStringLiteral("手机号码"), 2), QStringLiteral("13811112222"));
    }

    void modifyStartsWithViewedTeacher()
    {
        TeacherFixture f;
        TeacherFixture::Add(TeacherFixture::Teacher(1, QStringLiteral("王芳")));
        TeacherFixture::Add(TeacherFixture::Teacher(2, QStringLiteral("李明")));
        TeacherFixture::Add(TeacherFixture::Teacher(3, QStringLiteral("赵退")));
        // A retired teacher, shown on the retired view used below.
        QVERIFY(RetireTeacher(3, QDate(2020, 1, 1), QStringLiteral("正常退休")));
        ViewTeachersCommand();
        TeacherViewPage *view = TheTeacherViewPage();
        // Row 1 of the view page is 王芳, and the modify window starts with her.
        ChooseShownRow(view->查看教员列表框, 1); // 王芳
        QVERIFY(WithEditWindow(
            1, [&](TeacherEditWindow *w) { QCOMPARE(w->教员姓名编辑框->text(), QStringLiteral("王芳")); }));
        // No save: the page stays.
        QCOMPARE(f.Page(), 5);
        // A retired teacher shown: no row is selected.
        ViewRetiredTeachersCommand();
        QVERIFY(WithEditWindow(1, [&](TeacherEditWindow *w) {
            // From the retired view no on-duty teacher is selected, the name is empty, and a save
            // asks for a teacher to be chosen.
            QCOMPARE(w->教员姓名列表框->CurrentKey(), std::nullopt);
            QCOMPARE(w->教员姓名编辑框->text(), QString());
            w->教员姓名编辑框->setText(QStringLiteral("某人"));
            Click(w->保存数据钮);
            QCOMPARE(f.messages.lastText(), QStringLiteral("  请选择要修改资料的教员姓名！  "));
        }));
    }

    void modifyWithoutTeachers()
    {
        TeacherFixture f;
        // With no on-duty teachers the modify window does not open.
        QVERIFY(!WithEditWindow(1, [](TeacherEditWindow *) {}));
        QCOMPARE(f.messages.lastText(), QStringLiteral("目前本校没有在职教员数据！请先添加教员数据！"));
    }

    void resumeLineLimit_data()
    {
        // The typed row sets 19 lines and then types a twentieth; the pasted row sets 30 lines at
        // once.
        QTest::addColumn<bool>("paste");
        QTest::newRow("typed") << false;
        QTest::newRow("pasted") << true;
    }

    void resumeLineLimit()
    {
        QFETCH(bool, paste);
        TeacherFixture f;
        QVERIFY(WithEditWindow(0, [&](TeacherEditWindow *w) {
            QStringList lines;
            for (int i = 1; i <= (paste ? 30 : 19); ++i)
                lines.append(QString::number(i));
            w->简历编辑框->setPlainText(lines.join(u'\n'));
            if (!paste) {
                // Exactly 19 lines set as text bring no message.
                QCOMPARE(f.messages.shown().size(), 0);
                w->简历编辑框->moveCursor(QTextCursor::End);
                QTest::keyClick(w->简历编辑框, Qt::Key_Return);
                QTest::keyClicks(w->简历编辑框, QStringLiteral("20"));
            }
            // Both routes end with the limit message, at most 19 lines, and a box that can still
            // be edited.
            QCOMPARE(f.messages.lastText(), QStringLiteral("个人简历最多输入19行内容！"));
            QVERIFY(w->简历编辑框->toPlainText().split(u'\n').size() <= 19);
            QVERIFY(!w->简历编辑框->isReadOnly());
            // The other information has no limit.
            w->其它资料编辑框->setPlainText(lines.join(u'\n') + QStringLiteral("\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11"));
            // The other box keeps every line: 19 + 11 = 30 when typed, 30 + 11 = 41 when pasted.
            QCOMPARE(w->其它资料编辑框->toPlainText().split(u'\n').size(), (paste ? 30 : 19) + 11);
        }));
    }

    void tabLeavesTheResume()
    {
        TeacherFixture f;
        QVERIFY(WithEditWindow(0, [&](TeacherEditWindow *w) {
            // Shown and activated so that key focus can move between widgets.
            w->show();
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QPlainTextEdit *resume = w->简历编辑框;
            resume->setPlainText(QStringLiteral("简历"));
            resume->setFocus();
            // Tab leaves the resume and Backtab returns to it, with no tab inserted.
            QTest::keyClick(resume, Qt::Key_Tab);
            QVERIFY(!resume->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QVERIFY(resume->hasFocus());
            QCOMPARE(resume->toPlainText(), QStringLiteral("简历"));
            // Ctrl+Tab types the tab a resume may want.
            resume->moveCursor(QTextCursor::End);
            QTest::keyClick(resume, Qt::Key_Tab, Qt::ControlModifier);
            QVERIFY(resume->hasFocus());
            QCOMPARE(resume->toPlainText(), QStringLiteral("简历\t"));
        }));
    }

    void textPagesAndPhoto()
    {
        TeacherFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        // A 40×50 red PNG in a temporary directory; the chooser returns its path instead of
        // asking.
        QVERIFY(WritePictureFile(path, 40, 50, Qt::red));
        SetPhotoFileChooser([&](QWidget *) { return path; });
        QVERIFY(WithEditWindow(0, [&](TeacherEditWindow *w) {
            // No photo: deleting asks nothing.
            Click(w->删除照片钮);
            QCOMPARE(f.messages.shown().size(), 0);
            Click(w->选择照片钮);
            QVERIFY(w->PhotoBytes() != NoPhotoPicture());
            w->教员姓名编辑框->setText(QStringLiteral("王芳"));
            // Cancel answers the delete question, so the photo stays.
            f.messages.queueAnswer(MessageAnswer::Cancel);
            Click(w->删除照片钮);
            QCOMPARE(f.messages.lastText(), QStringLiteral("您确定要删除王芳的照片吗？"));
            QVERIFY(w->PhotoBytes() != NoPhotoPicture());
            Click(w->保存数据钮);
            // The stored photo has the same size as the chosen file.
            QCOMPARE(LoadTeacher(TeacherTable::OnDuty, 1)->照片.size(), QFileInfo(path).size());
            // The two text pages.
            QTest::mousePress(w->其它资料钮, Qt::LeftButton);
            QTest::mouseRelease(w->其它资料钮, Qt::LeftButton);
            // The other page's caption, the marker on its button, and which text box is hidden all
            // change together.
            QCOMPARE(w->简历标题标签->text(), QStringLiteral(" 其它资料："));
            QCOMPARE(w->其它资料钮->text(), QStringLiteral("● 其他资料"));
            QVERIFY(w->简历编辑框->isHidden());
            QVERIFY(!w->其它资料编辑框->isHidden());
            w->其它资料编辑框->setPlainText(QStringLiteral("爱好：书法"));
            // No answer is queued for this question, and the content is cleared.
            Click(w->清除内容钮);
            QCOMPARE(f.messages.lastText(), QStringLiteral("您确定要清除其他资料的内容吗？"));
            QCOMPARE(w->其它资料编辑框->toPlainText(), QString());
            // Tab from the last field goes to the text page shown.
            w->教员户籍编辑框->setFocus();
            QTest::keyClick(w->教员户籍编辑框, Qt::Key_Tab);
            QCOMPARE(w->focusWidget(), w->其它资料编辑框);
            QTest::mousePress(w->个人简历钮, Qt::LeftButton);
            QTest::mouseRelease(w->个人简历钮, Qt::LeftButton);
            QCOMPARE(w->其它资料钮->text(), QStringLiteral("其他资料"));
            QVERIFY(!w->简历编辑框->isHidden());
            // Enter moves along the fields.
            w->教员职务组合框->lineEdit()->setFocus();
            QTest::keyClick(w->教员职务组合框->lineEdit(), Qt::Key_Return);
            QCOMPARE(w->focusWidget(), w->教员身份证编辑框);
        }));
        // Resets the chooser so later tests get the normal one.
        SetPhotoFileChooser({});
    }

    void gbkLimitsAtTheBoxes()
    {
        TeacherFixture f;
        QVERIFY(WithEditWindow(0, [&](TeacherEditWindow *w) {
            // Characters inserted one at a time stop at five; the sixth is refused.
            for (const QChar c : QStringLiteral("一二三四五六"))
                w->教员姓名编辑框->insert(QString(c));
            QCOMPARE(w->教员姓名编辑框->text(), QStringLiteral("一二三四五"));
            // Pasted text past the limit is refused at the save.
            w->教员籍贯编辑框->setText(QString(26, u'长'));
            Click(w->保存数据钮);
            QCOMPARE(f.messages.lastText(), QStringLiteral("籍贯最多只能输入50个字节（25个汉字）！"));
            QCOMPARE(TeacherFixture::Count(QStringLiteral("SELECT count(*) FROM 教员表")), 0);
        }));
    }

    void movingTakesTheMainWindowAlong()
    {
        TeacherFixture f;
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        const QSize mainSize = f.main->size();
        // The screen area that the main window's frame must stay inside.
        const QRect area = AvailableArea(f.main.get());
        QVERIFY(WithEditWindow(0, [&](TeacherEditWindow *w) {
            QVERIFY(QTest::qWaitForWindowExposed(w));
            // The edit window opens exactly over the main window.
            QCOMPARE(w->geometry(), f.main->geometry());
            const QPoint start = w->pos();
            // Off the screen: the main window goes only as far as its frame
            // stays on it (its title bar and left edge, for a main window
            // larger than the screen).
            w->move(start + QPoint(40, 25));
            KG_TRY_VERIFY(w->pos() != start);
            const QRect frame = f.main->frameGeometry();
            // The frame's top-left must stay on the screen, and its right and bottom edges too
            // unless the frame is larger than the area.
            QVERIFY2(area.contains(frame.topLeft()) && (frame.width() > area.width() || frame.right() <= area.right())
                         && (frame.height() > area.height() || frame.bottom() <= area.bottom()),
                     qPrintable(QStringLiteral("%1,%2").arg(frame.x()).arg(frame.y())));
            QCOMPARE(f.main->size(), mainSize);
            // Back: the main window follows.
            w->move(start);
            KG_TRY_COMPARE(f.main->geometry().topLeft(), w->geometry().topLeft());
            QCOMPARE(f.main->size(), mainSize);
        }));
    }
};

// Registers the test class; the moc include supplies its Q_OBJECT code.
KG_TEST(TeacherEditWindowTest)
#include "TeacherEditWindowTest.moc"

/*
 * Tests the schedule editing window: what it shows on opening and on changing class, moving the
 * current cell with arrow keys, and opening a cell with Enter or a double click to save it through
 * the subject combo. It also covers refusing other actions while a cell is open, input-method
 * text, a database that cannot be read, and the command that opens the window. The helpers read
 * the painted grid back from CellFrame and CellCaption, so tests can check that the cell painted
 * current matches CurrentCell. Keys go to 编辑框1, which holds the focus while no cell is open.
 */
#include "CourseScheduleFixture.h"
#include "common/TestRegistry.h"

#include "core/DataStore.h"
#include "platform/ui/ModalRunner.h"
#include "school/SchoolSettingsWindow.h"

#include <QApplication>
#include <QHash>
#include <QInputMethodEvent>

#include <QPushButton>
#include <QTest>

namespace {

// The ten subjects given to the class, in combo order. The empty entries are kept and must appear
// in the combo as empty items.
const QStringList SmallSubjects{"语文", "数学", "", "音乐", "美术", "", "", "体育", "", "手工"};

using KeyList = QList<int>;

QColor Fill(int day, int period)
{
    return CourseScheduleFixture::Shown()->CellFrame(day, period)->Fill();
}
int Border(int day, int period)
{
    return CourseScheduleFixture::Shown()->CellFrame(day, period)->BorderWidth();
}

// The one cell painted current (light grey, border 2); {0, 0} when none or several.
QPoint PaintedCurrent()
{
    // Scans all 5 × 8 cells. A cell counts as current only if its fill, a border of 2 and its
    // caption background all match. Any other cell must be white with border 1, or the result is
    // {0,0} at once.
    QPoint found;
    int count = 0;
    for (int d = 1; d <= 5; ++d)
        for (int p = 1; p <= 8; ++p)
            if (Fill(d, p) == QColor(236, 236, 236) && Border(d, p) == 2
                && CourseScheduleFixture::Caption(d, p)->palette().color(QPalette::Window) == QColor(236, 236, 236)) {
                found = {d, p};
                ++count;
            } else if (Fill(d, p) != Qt::white || Border(d, p) != 1) {
                return {};
            }
    return count == 1 ? found : QPoint();
}

// Whether the widget with the keyboard takes text from an input method, as
// Qt asks it before it lets the input method compose there.
bool InputMethodAccepted()
{
    // Sends an ImEnabled query to the focus object and reads back the answer. A widget that never
    // sets it reads as false.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &query);
    return query.value(Qt::ImEnabled).toBool();
}

// Keys are sent to 编辑框1 rather than to the window, so the window's handling of keys there is what
// gets tested.
void Key(CourseScheduleWindow &w, int key)
{
    QTest::keyClick(w.编辑框1, Qt::Key(key));
}

} // namespace

// Editing the weekly course schedule of a class.
class CourseScheduleWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // A class with a subject list and a class without one. Opening must show the first class, no
    // open cell and no message.
    void opensOnTheFirstClass()
    {
        CourseScheduleFixture f;
        f.AddClass(QStringLiteral("小班"), QStringLiteral("王老师"), SmallSubjects);
        f.AddClass(QStringLiteral("大班"), QStringLiteral("赵老师"));
        f.SetCell(QStringLiteral("小班"), 3, 6, QStringLiteral("音乐"));
        f.SetCell(QStringLiteral("小班"), 5, 8, QStringLiteral("手工"));
        auto w = f.Open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("编辑课程安排表"));
        QCOMPARE(w->height(), 360);
        QCOMPARE(w->课程表班级组合框->currentText(), QStringLiteral("小班"));
        QCOMPARE(w->课程表班级组合框->count(), 2);
        QCOMPARE(w->课程表标题标签->text(), QStringLiteral("阳光幼儿园小班课程表"));
        QCOMPARE(w->班主任标签->text(), QStringLiteral("班主任：王老师"));
        QVERIFY(!w->IsEditingCell());

        // Forty cells on their places, each showing its own column.
        for (int d = 1; d <= 5; ++d) {
            for (int p = 1; p <= 8; ++p) {
                QWidget *frame = w->CellFrame(d, p);
                // Frames sit at x = 84d + 33 and y = 23p + 41, with 10 more for periods 5 to 8.
                // For example, day 1, period 5 is at (117, 166). Each caption sits 3 pixels inside
                // its frame, and the sheet cell for (d, p) is row p + 2, column d + 2.
                QCOMPARE(frame->geometry(), QRect(84 * d + 33, 23 * p + 41 + (p >= 5 ? 10 : 0), 85, 24));
                QCOMPARE(f.Caption(d, p)->parentWidget(), frame);
                QCOMPARE(f.Caption(d, p)->geometry(), QRect(3, 3, 79, 18));
                QCOMPARE(f.Caption(d, p)->text(), f.StoredCell(QStringLiteral("小班"), d, p));
                QCOMPARE(w->ScheduleSheet().GetCellText(p + 2, d + 2), f.Caption(d, p)->text());
            }
        }
        QCOMPARE(f.Caption(3, 6)->text(), QStringLiteral("音乐"));
        QCOMPARE(f.Caption(5, 8)->text(), QStringLiteral("手工"));
        // The first cell's frame and caption are the widgets named 初始外形框 and 初始标签.
        QCOMPARE(w->CellFrame(1, 1), w->初始外形框);
        QCOMPARE(f.Caption(1, 1), w->初始标签);
        QCOMPARE(PaintedCurrent(), QPoint(1, 1));

        // The subject combo offers the ten subjects, empty ones included.
        QStringList offered;
        for (int i = 0; i < w->科目组合框->count(); ++i)
            offered.append(w->科目组合框->itemText(i));
        QCOMPARE(offered, SmallSubjects);

        // Another class: its cells (all empty), teacher and subjects.
        ChooseComboItem(w->课程表班级组合框, 1);
        QCOMPARE(w->课程表标题标签->text(), QStringLiteral("阳光幼儿园大班课程表"));
        QCOMPARE(w->班主任标签->text(), QStringLiteral("班主任：赵老师"));
        for (int d = 1; d <= 5; ++d)
            for (int p = 1; p <= 8; ++p)
                QVERIFY(f.Caption(d, p)->text().isEmpty());
        // A class added without subjects still gives ten combo items, the first of them empty.
        QCOMPARE(w->科目组合框->count(), 10);
        QCOMPARE(w->科目组合框->itemText(0), QString());
        QVERIFY(f.messages.shown().isEmpty());
    }

    // Moves clamp at the grid's edges. In "every direction", (3,4) goes down to (3,5) and (3,6),
    // right to (4,6), up to (4,5), then left twice to (2,5). Seven downs and four rights take
    // (1,1) to (5,8). Non-arrow keys leave the cell where it is.
    void arrowKeysStayInTheGrid_data()
    {
        QTest::addColumn<QPoint>("clicked");
        QTest::addColumn<KeyList>("keys");
        QTest::addColumn<QPoint>("expected");
        // clang-format off
        QTest::newRow("up at period 1") << QPoint(2, 1) << KeyList{Qt::Key_Up} << QPoint(2, 1);
        QTest::newRow("down at period 8") << QPoint(2, 8) << KeyList{Qt::Key_Down} << QPoint(2, 8);
        QTest::newRow("left at Monday") << QPoint(1, 4) << KeyList{Qt::Key_Left} << QPoint(1, 4);
        QTest::newRow("right at Friday") << QPoint(5, 4) << KeyList{Qt::Key_Right} << QPoint(5, 4);
        QTest::newRow("every direction from a click") << QPoint(3, 4)
            << KeyList{Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left}
            << QPoint(2, 5);
        QTest::newRow("across the whole grid") << QPoint(1, 1) << KeyList(7, Qt::Key_Down) + KeyList(4, Qt::Key_Right)
            << QPoint(5, 8);
        QTest::newRow("other keys do nothing") << QPoint(4, 3) << KeyList{Qt::Key_A, Qt::Key_Tab} << QPoint(4, 3);
        // clang-format on
    }
    void arrowKeysStayInTheGrid()
    {
        QFETCH(QPoint, clicked);
        QFETCH(KeyList, keys);
        QFETCH(QPoint, expected);
        CourseScheduleFixture f;
        f.AddClass(QStringLiteral("小班"));
        auto w = f.Open();
        QVERIFY(w);
        QTest::mouseClick(f.Caption(clicked.x(), clicked.y()), Qt::LeftButton);
        QCOMPARE(f.Current(), clicked);
        QCOMPARE(PaintedCurrent(), clicked);
        for (int key : keys)
            Key(*w, key);
        QCOMPARE(f.Current(), expected);
        QCOMPARE(PaintedCurrent(), expected);
        QVERIFY(!w->IsEditingCell());
        // The buttons pass their keys on too.
        QTest::keyClick(w->退出钮, Qt::Key_Up);
        // An arrow key on the exit button also moves the cell. std::max keeps the expected period
        // at 1 when the cell is already in the top row.
        QCOMPARE(f.Current(), QPoint(expected.x(), std::max(1, expected.y() - 1)));
    }

    void enterEditsAndSavesTheCell()
    {
        CourseScheduleFixture f;
        f.AddClass(QStringLiteral("小班"), QStringLiteral("王老师"), SmallSubjects);
        f.AddClass(QStringLiteral("中班"), QStringLiteral("钱老师"));
        f.SetCell(QStringLiteral("中班"), 2, 3, QStringLiteral("舞蹈"));
        auto w = f.Open();
        QVERIFY(w);
        // On the second class, Right and two Downs make (2,3) current before Return opens it.
        ChooseComboItem(w->课程表班级组合框, 1);
        Key(*w, Qt::Key_Right);
        Key(*w, Qt::Key_Down);
        Key(*w, Qt::Key_Down);
        Key(*w, Qt::Key_Return);
        QVERIFY(w->IsEditingCell());
        // Cell (2,3)'s frame is at (201, 110), so the combo covers it 2 pixels in. It shows the
        // cell's stored subject.
        QCOMPARE(w->科目组合框->geometry(), QRect(203, 112, 83, 20));
        QCOMPARE(w->科目组合框->currentText(), QStringLiteral("舞蹈"));
        QCOMPARE(w->科目组合框->count(), 10);

        w->科目组合框->lineEdit()->selectAll();
        f.Type(w->科目组合框->lineEdit(), QStringLiteral("英语故事"));
        // Return saves the typed subject to the caption, the database and sheet cell (5, 4), and
        // ends the edit with (2,3) still painted current.
        QTest::keyClick(w->科目组合框->lineEdit(), Qt::Key_Return);
        QVERIFY(!w->IsEditingCell());
        QCOMPARE(f.Caption(2, 3)->text(), QStringLiteral("英语故事"));
        QCOMPARE(f.StoredCell(QStringLiteral("中班"), 2, 3), QStringLiteral("英语故事"));
        QCOMPARE(w->ScheduleSheet().GetCellText(5, 4), QStringLiteral("英语故事"));
        QCOMPARE(PaintedCurrent(), QPoint(2, 3));
        // The other class and the other cells are untouched, and no subject was added.
        QCOMPARE(f.StoredCell(QStringLiteral("小班"), 2, 3), QString());
        QCOMPARE(f.Count(QStringLiteral("SELECT count(*) FROM 班级表 WHERE 星期11 <> ''")), 0);
        // A typed subject is not added to the combo's list.
        QCOMPARE(w->科目组合框->count(), 10);

        // A double click on a cell edits it; a subject picked from the list is saved.
        ChooseComboItem(w->课程表班级组合框, 0);
        // A double click makes the cell current as well as opening it.
        QTest::mouseDClick(f.Caption(4, 7), Qt::LeftButton);
        QVERIFY(w->IsEditingCell());
        QCOMPARE(f.Current(), QPoint(4, 7));
        QCOMPARE(w->科目组合框->currentText(), QString());
        QTest::keyClick(w->科目组合框, Qt::Key_Down); // to 数学 (the combo starts on 语文)
        QCOMPARE(w->科目组合框->currentText(), QStringLiteral("数学"));
        // A double click in the combo's line edit ends the edit and saves the picked subject.
        QTest::mouseDClick(w->科目组合框->lineEdit(), Qt::LeftButton);
        QVERIFY(!w->IsEditingCell());
        QCOMPARE(f.StoredCell(QStringLiteral("小班"), 4, 7), QStringLiteral("数学"));
        QVERIFY(f.messages.shown().isEmpty());
    }

    // Ending an edit writes its cell only when that edit changed the
    // subject: neither an earlier edit of the window nor another window counts.
    void unchangedEndWritesNothing()
    {
        // The first edit changes cell (1,2). The database value of (1,1) is then changed behind
        // the window before (1,1) is opened and closed unchanged.
        CourseScheduleFixture f;
        f.AddClass(QStringLiteral("小班"));
        f.SetCell(QStringLiteral("小班"), 1, 1, QStringLiteral("语文"));
        auto w = f.Open();
        QVERIFY(w);
        Key(*w, Qt::Key_Down);
        Key(*w, Qt::Key_Return);
        QVERIFY(w->IsEditingCell());
        f.Type(w->科目组合框->lineEdit(), QStringLiteral("美术"));
        QTest::keyClick(w->科目组合框->lineEdit(), Qt::Key_Return);
        QCOMPARE(f.StoredCell(QStringLiteral("小班"), 1, 2), QStringLiteral("美术"));
        Key(*w, Qt::Key_Up);
        // Someone else changes the cell while the window shows it.
        f.SetCell(QStringLiteral("小班"), 1, 1, QStringLiteral("改过"));
        Key(*w, Qt::Key_Return);
        // A Return sent to 编辑框1 while the cell is open must not end the edit. The check that
        // follows confirms the cell is still open.
        Key(*w, Qt::Key_Return); // back to the combo, which has the focus
        QVERIFY(w->IsEditingCell());
        QTest::keyClick(w->科目组合框->lineEdit(), Qt::Key_Return);
        QVERIFY(!w->IsEditingCell());
        // Closing the unchanged edit keeps the value written behind the window's back.
        QCOMPARE(f.StoredCell(QStringLiteral("小班"), 1, 1), QStringLiteral("改过"));
    }

    // A cell is opened and retyped but not saved. Every other action is then tried while the edit
    // is still open.
    void editingBlocksEverythingElse()
    {
        CourseScheduleFixture f;
        f.AddClass(QStringLiteral("小班"));
        f.AddClass(QStringLiteral("大班"));
        f.SetCell(QStringLiteral("小班"), 1, 2, QStringLiteral("美术"));
        auto w = f.Open();
        QVERIFY(w);
        QTest::mouseDClick(f.Caption(1, 2), Qt::LeftButton);
        QVERIFY(w->IsEditingCell());
        w->科目组合框->lineEdit()->selectAll();
        f.Type(w->科目组合框->lineEdit(), QStringLiteral("体育"));

        // Clicks and double clicks on cells, keys, exit, close, print: refused.
        QTest::mouseClick(f.Caption(3, 3), Qt::LeftButton);
        QTest::mouseDClick(f.Caption(3, 3), Qt::LeftButton);
        Key(*w, Qt::Key_Down);
        QCOMPARE(f.Current(), QPoint(1, 2));
        QCOMPARE(PaintedCurrent(), QPoint(1, 2));
        // The combo stays over cell (1,2), whose frame is at (117, 87), 2 pixels in.
        QCOMPARE(w->科目组合框->pos(), QPoint(119, 89));
        // Clicks on cells and arrow keys are ignored without a message. Exit, close(), Escape,
        // print and preview are each refused with the same prompt, five in all.
        QVERIFY(f.messages.shown().isEmpty());
        QTest::mouseClick(w->退出钮, Qt::LeftButton);
        QVERIFY(!w->close());
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QTest::mouseClick(w->打印钮, Qt::LeftButton);
        QTest::mouseClick(w->打印预览钮, Qt::LeftButton);
        QVERIFY(w->isVisible());
        QCOMPARE(f.messages.texts(), QStringList(5, QStringLiteral("请先退出编辑状态！")));
        for (const ShownMessage &m : f.messages.shown())
            QCOMPARE(m.title, QStringLiteral("提示"));
        QVERIFY(w->IsEditingCell());

        // Choosing another class drops the edit: nothing is written or shown.
        ChooseComboItem(w->课程表班级组合框, 1);
        // Changing class drops the open edit without saving the typed subject. Coming back shows
        // the stored subject and resets the current cell to (1,1).
        QVERIFY(!w->IsEditingCell());
        ChooseComboItem(w->课程表班级组合框, 0);
        QCOMPARE(f.Caption(1, 2)->text(), QStringLiteral("美术"));
        QCOMPARE(f.StoredCell(QStringLiteral("小班"), 1, 2), QStringLiteral("美术"));
        QCOMPARE(f.Current(), QPoint(1, 1));

        // Out of editing the exit button closes the window.
        QTest::mouseClick(w->退出钮, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        // Exit closes the window once no cell is open, and it adds no message.
        QCOMPARE(f.messages.shown().size(), 5);
    }

    // Text from an input method reaches a cell only through the cell's
    // subject box: before a cell is open no box of the window takes any,
    // composed or committed, and the input method is told there is nowhere
    // to type; once Enter has opened the cell, the word goes into it.
    void inputMethodTextWaitsForAnOpenCell()
    {
        CourseScheduleFixture f;
        f.AddClass(QStringLiteral("小班"), QStringLiteral("王老师"), SmallSubjects);
        auto w = f.Open();
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The window must be active so that the focus object, and the input method queries sent to
        // it, are real.
        QCOMPARE(QApplication::focusWidget(), w->编辑框1);
        const auto send = [](const QString &preedit, const QString &commit) {
            QInputMethodEvent event(preedit, {});
            event.setCommitString(commit);
            QCoreApplication::sendEvent(QGuiApplication::focusObject(), &event);
        };
        // Snapshot of every line edit's text, to prove afterwards that none of them took composed
        // or committed text.
        QHash<QLineEdit *, QString> texts;
        for (QLineEdit *box : w->findChildren<QLineEdit *>())
            texts.insert(box, box->text());
        // Two rounds, so that a refused composition is shown to leave nothing behind that would
        // let the next one in.
        for (int word = 0; word < 2; ++word) {
            QVERIFY(!InputMethodAccepted());
            send(QStringLiteral("yu"), {});
            send(QStringLiteral("语"), {});
            send({}, QStringLiteral("语文"));
        }
        for (QLineEdit *box : w->findChildren<QLineEdit *>())
            QVERIFY2(box->text() == texts.value(box), qPrintable(box->text()));
        QVERIFY(!w->IsEditingCell());
        QCOMPARE(f.Caption(1, 1)->text(), QString());

        // After Return, the combo has the focus and accepts input-method text. The committed word
        // replaces the selection and is saved by Return.
        Key(*w, Qt::Key_Return);
        QVERIFY(w->IsEditingCell());
        QVERIFY(w->科目组合框->hasFocus());
        QVERIFY(InputMethodAccepted());
        w->科目组合框->lineEdit()->selectAll();
        send(QStringLiteral("meishu"), {});
        send({}, QStringLiteral("美术"));
        QTest::keyClick(w->科目组合框->lineEdit(), Qt::Key_Return);
        QVERIFY(!w->IsEditingCell());
        QCOMPARE(f.Caption(1, 1)->text(), QStringLiteral("美术"));
        QCOMPARE(f.StoredCell(QStringLiteral("小班"), 1, 1), QStringLiteral("美术"));
        QCOMPARE(w->编辑框1->text(), QString());
    }

    // The class is changed after the database is closed.
    void unreadableClassKeepsTheGrid()
    {
        CourseScheduleFixture f;
        f.AddClass(QStringLiteral("小班"), QStringLiteral("王老师"), SmallSubjects);
        f.AddClass(QStringLiteral("大班"));
        f.SetCell(QStringLiteral("小班"), 2, 2, QStringLiteral("音乐"));
        auto w = f.Open();
        QVERIFY(w);
        QTest::mouseClick(f.Caption(3, 3), Qt::LeftButton);
        SchoolDatabase().CloseDatabase();
        ChooseComboItem(w->课程表班级组合框, 1);
        // Both load failures are reported, subjects first and schedule second, with no title and
        // no icon.
        QCOMPARE(f.messages.texts(),
                 (QStringList{QStringLiteral("载入课程科目数据失败！"), QStringLiteral("载入课程表数据失败！")}));
        for (const ShownMessage &m : f.messages.shown()) {
            QCOMPARE(m.title, QString());
            QCOMPARE(m.icon, MessageIcon::None);
        }
        // Only the subject combo is cleared. The grid, the teacher label and the current cell keep
        // what the previous class showed, no wait cursor is left behind, and the window stays
        // open.
        QCOMPARE(w->科目组合框->count(), 0);
        QCOMPARE(f.Caption(2, 2)->text(), QStringLiteral("音乐"));
        QCOMPARE(w->班主任标签->text(), QStringLiteral("班主任：王老师"));
        QCOMPARE(f.Current(), QPoint(3, 3));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(w->isVisible());
    }

    // Twelve characters are typed, but only the first ten are stored and shown.
    void subjectsFitTheirColumn()
    {
        CourseScheduleFixture f;
        f.AddClass(QStringLiteral("小班"));
        auto w = f.Open();
        QVERIFY(w);
        Key(*w, Qt::Key_Return);
        f.Type(w->科目组合框->lineEdit(), QStringLiteral("一二三四五六七八九十十一"));
        QTest::keyClick(w->科目组合框->lineEdit(), Qt::Key_Return);
        QCOMPARE(f.StoredCell(QStringLiteral("小班"), 1, 1), QStringLiteral("一二三四五六七八九十"));
        QCOMPARE(f.Caption(1, 1)->text(), QStringLiteral("一二三四五六七八九十"));
    }

    void commandOpensAndReopensOnTheFirstClass()
    {
        CourseScheduleFixture f;
        f.AddClass(QStringLiteral("小班"));
        f.AddClass(QStringLiteral("大班"));
        int opened = 0;
        // The command's window arrives here as a modal dialog, and other dialogs are ignored.
        // QCOMPARE returns from its function when it fails, so the checks run in a void lambda
        // inside this int-returning handler.
        SetModalHandler([&](QDialog *dialog) {
            auto *w = qobject_cast<CourseScheduleWindow *>(dialog);
            if (!w)
                return 0;
            ++opened;
            w->show();
            [&] {
                QCOMPARE(w->parentWidget(), static_cast<QWidget *>(f.main.get()));
                QCOMPARE(w->课程表班级组合框->currentIndex(), 0);
                QCOMPARE(CourseScheduleFixture::Current(), QPoint(1, 1));
                QCOMPARE(PaintedCurrent(), QPoint(1, 1));
            }();
            // Each opening changes class and clicks a cell before exiting. The second opening must
            // still start on class 0 with (1,1) current, so none of this carries over.
            ChooseComboItem(w->课程表班级组合框, 1);
            QTest::mouseClick(CourseScheduleFixture::Caption(4, 4), Qt::LeftButton);
            QTest::mouseClick(w->退出钮, Qt::LeftButton);
            return 0;
        });
        CourseScheduleCommand();
        CourseScheduleCommand();
        // The handler captures locals by reference, so it is cleared before they go out of scope.
        SetModalHandler({});
        QCOMPARE(opened, 2);
        QVERIFY(f.messages.shown().isEmpty());
    }

    void noClassSendsToTheSchoolSettings()
    {
        CourseScheduleFixture f;
        QStringList opened;
        // Records the class of every modal dialog opened. With no classes, exactly one dialog, the
        // school settings window, must follow the prompt.
        SetModalHandler([&](QDialog *dialog) {
            opened.append(dialog->metaObject()->className());
            return 0;
        });
        CourseScheduleCommand();
        SetModalHandler({});
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("目前没有班级数据，请先进行校务设置！")});
        QCOMPARE(f.messages.shown().first().title, QStringLiteral("提示"));
        QCOMPARE(opened, QStringList{QStringLiteral("SchoolSettingsWindow")});
    }
};

KG_TEST(CourseScheduleWindowTest)
#include "CourseScheduleWindowTest.moc"

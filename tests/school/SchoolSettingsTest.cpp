/*
 * Tests the school settings window and the class functions behind it, each against its own
 * SchoolSettingsFixture. The areas covered are adding, deleting and listing classes, changing a
 * head teacher, storing the school name in config.ini, and whether closing the window sends the
 * main window back to page 0. The helpers in the anonymous namespace drive the window as a user
 * would. Click delivers pending change notices after each click, so the list and head-teacher
 * combo reflect the data before any check. Changes made outside the window with AddClass,
 * UpdateHeadTeacher or DeleteClassWithChildren reach it only once DeliverChanges runs.
 */
#include "SchoolSettingsFixture.h"
#include "common/TestRegistry.h"
#include "core/ListColumns.h"

#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "school/HeadTeacherWindow.h"
#include "school/SchoolSettingsWindow.h"
#include "widgets/ClassCombo.h"
#include "widgets/ListViewDriver.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// A click, and its operation back in the event loop: its notices delivered.
void Click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    // Without this, a list or combo that updates from notices would still show the old data when
    // the test checks it.
    DeliverChanges();
}

void Type(QLineEdit *edit, const QString &text)
{
    TypeText(edit, text);
}

// Adds a class through the window as a user would: general name on page 0,
// custom name on page 1, head teacher typed into the combo.
void AddThroughWindow(SchoolSettingsWindow &w, int tab, const QString &grade, const QString &cls, const QString &custom,
                      const QString &teacher)
{
    // Tab 0 takes the general name from the grade and class combos. Tab 1 takes the custom name
    // from its edit box.
    w.选择夹1->setCurrentIndex(tab);
    w.选择年级组合框->setEditText(grade);
    w.选择班组合框->setEditText(cls);
    Type(w.自设班名编辑框, custom);
    // The head teacher is typed into the combo's own line edit, so its validator and length limit
    // apply as they do for a user.
    Type(w.班主任组合框->lineEdit(), teacher);
    Click(w.添加班级按钮);
}

void SelectRow(SchoolSettingsWindow &w, int row)
{
    // Chooses the row as displayed, which can differ from the model order.
    ChooseShownRow(w.班级名列表框, row);
}

QStringList ComboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

void InsertChild(int number, const QString &name, const QString &cls, const QString &table = QStringLiteral("学籍表"))
{
    // The table parameter lets the same insert place a child in 毕业表 instead of 学籍表.
    QVERIFY(SchoolDatabase().ExecuteSql(
        QStringLiteral("INSERT INTO %1 (学号, 姓名, 所在班级) VALUES (?, ?, ?)").arg(table), {number, name, cls}));
}

} // namespace

// Classes, head teachers, the school name and the settings window's
// refresh of the main window.
class SchoolSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void addClass_data()
    {
        // Each row states its inputs, the box expected (or none), and what is stored: the class,
        // its head teacher and its category.
        QTest::addColumn<QString>("existing"); // a class added before, "" for none
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("teacher");
        QTest::addColumn<QString>("message"); // the box shown, "" for none
        QTest::addColumn<QString>("stored");  // the class stored, "" for none
        QTest::addColumn<QString>("storedTeacher");
        QTest::addColumn<QString>("category");

        // clang-format off
        QTest::newRow("general") << "" << 0 << "中班" << "3班" << "" << "王丽" << "" << "中班3班" << "王丽" << "通用";
        // With no grade, the class item alone becomes the class name.
        QTest::newRow("class item alone") << "" << 0 << "" << "2班" << "" << "王丽" << "" << "2班" << "王丽" << "通用";
        // Blanks around the head teacher are stored as typed, not trimmed.
        QTest::newRow("teacher kept as typed") << "" << 0 << "大班" << "1班" << "" << " 李 " << "" << "大班1班"
            << " 李 " << "通用";
        QTest::newRow("no class item") << "" << 0 << "中班" << "" << "" << "王丽" << "请选择或输入通用班级名称！" << ""
            << "" << "";
        QTest::newRow("blank class item") << "" << 0 << "中班" << "  " << "" << "王丽" << "请选择或输入通用班级名称！"
            << "" << "" << "";
        // Trailing blanks in a custom name are kept and stored.
        QTest::newRow("custom with blanks") << "" << 1 << "中班" << "3班" << "蓝天班  " << "张华" << "" << "蓝天班  "
            << "张华" << "自设";
        QTest::newRow("empty custom") << "" << 1 << "" << "" << "   " << "张华" << "请输入自设的班级名称！" << "" << ""
            << "";
        QTest::newRow("no head teacher") << "" << 0 << "小班" << "1班" << "" << "" << "请输入班主任的姓名" << "" << ""
            << "";
        QTest::newRow("head teacher of blanks") << "" << 0 << "小班" << "1班" << "" << "   " << "请输入班主任的姓名"
            << "" << "" << "";
        // The existing class is added before the window opens, so the window loads it and then
        // refuses the same name.
        QTest::newRow("duplicate") << "中班3班" << 0 << "中班" << "3班" << "" << "王丽" << "中班3班已经存在！" << ""
            << "" << "";
        // The duplicate check compares the name with its blanks, so the message repeats them.
        QTest::newRow("duplicate custom with blanks") << "蓝天班  " << 1 << "" << "" << "蓝天班  " << "王丽"
            << "蓝天班  已经存在！" << "" << "" << "";
        // The box takes 14 bytes: the eighth character is refused.
        QTest::newRow("long head teacher cut at the box") << "" << 0 << "大班" << "2班" << "" << "欧阳王李赵钱孙周"
            << "" << "大班2班" << "欧阳王李赵钱孙" << "通用";
        // Fourteen letters fit the box but not the column: nothing is written.
        QTest::newRow("head teacher over the column") << "" << 0 << "大班" << "2班" << "" << "abcdefghijklmn"
            << "添加班级数据失败！" << "" << "" << "";
        // clang-format on
    }

    void addClass()
    {
        QFETCH(QString, existing);
        QFETCH(int, tab);
        QFETCH(QString, grade);
        QFETCH(QString, cls);
        QFETCH(QString, custom);
        QFETCH(QString, teacher);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        QFETCH(QString, storedTeacher);
        QFETCH(QString, category);

        SchoolSettingsFixture f;
        // The earlier class goes in directly through AddClass with head teacher 旧, not through the
        // window.
        if (!existing.isEmpty())
            QCOMPARE(AddClass(existing, QStringLiteral("旧"), QStringLiteral("通用")), AddClassResult::Added);
        SchoolSettingsWindow w(f.main.get());
        w.show();
        // Row count before the add; whether it grows by one shows whether the class was stored.
        const int before = w.班级名列表框->Model()->rowCount();
        AddThroughWindow(w, tab, grade, cls, custom, teacher);

        // lastText is empty when no box was shown, which is what rows with "" expect.
        QCOMPARE(f.boxes.lastText(), message);
        if (!message.isEmpty()) {
            QCOMPARE(f.boxes.shown().size(), 1);
            const ShownMessage &box = f.boxes.shown().last();
            // A failed write shows a box titled 提示信息 with a stop icon, a duplicate shows no title,
            // and the input prompts are titled 提示.
            if (message == QStringLiteral("添加班级数据失败！")) {
                QCOMPARE(box.title, QStringLiteral("提示信息"));
                QCOMPARE(box.icon, MessageIcon::Stop);
            } else if (message.endsWith(QStringLiteral("已经存在！"))) {
                QCOMPARE(box.title, QString());
            } else {
                QCOMPARE(box.title, QStringLiteral("提示"));
            }
        }
        const qint64 rows = SchoolSettingsFixture::Count(QStringLiteral("SELECT count(*) FROM 班级表"));
        if (stored.isEmpty()) {
            QCOMPARE(rows, qint64(before));
            QCOMPARE(w.班级名列表框->Model()->rowCount(), before);
        } else {
            QCOMPARE(rows, qint64(before + 1));
            QCOMPARE(
                SchoolSettingsFixture::Text(QStringLiteral("SELECT 班主任 FROM 班级表 WHERE 所在班级 = ?"), {stored}),
                storedTeacher);
            QCOMPARE(
                SchoolSettingsFixture::Text(QStringLiteral("SELECT 班级分类 FROM 班级表 WHERE 所在班级 = ?"), {stored}),
                category);
            // The new row's 星期 and 科目 columns read back as empty text.
            QCOMPARE(SchoolSettingsFixture::Text(
                         QStringLiteral("SELECT 星期11 || 星期58 || 科目1 || 科目10 FROM 班级表 WHERE 所在班级 = ?"),
                         {stored}),
                     QString());
            // The new row is selected, and the combo shows its head teacher.
            QCOMPARE(w.班级名列表框->CurrentText(SchoolClassColumn::班级名称), stored);
            QCOMPARE(w.班级名列表框->CurrentText(SchoolClassColumn::班主任), storedTeacher);
            // The combo holds one head teacher per listed class in list order, so the new class at
            // index before is the one shown.
            QCOMPARE(w.班主任组合框->currentIndex(), before);
        }
        // In every row of data, failed or not, the combo has as many items as the list has rows.
        QCOMPARE(w.班主任组合框->count(), w.班级名列表框->Model()->rowCount());
    }

    void customNameRefusedAtFifteenBytes()
    {
        SchoolSettingsFixture f;
        SchoolSettingsWindow w(f.main.get());
        // Nine characters are typed but only seven stay: at two GBK bytes each, seven make 14, and
        // the eighth would reach the 15 bytes the box refuses.
        Type(w.自设班名编辑框, QStringLiteral("向日葵快乐成长班级"));
        QCOMPARE(w.自设班名编辑框->text(), QStringLiteral("向日葵快乐成长"));
    }

    void deleteClass()
    {
        SchoolSettingsFixture f;
        // Each head teacher is 师 plus the class's first two characters, so 小班1班 gets 师小班.
        for (const char *name : {"小班1班", "中班1班", "大班1班"})
            QCOMPARE(AddClass(QString::fromUtf8(name), QStringLiteral("师") + QString::fromUtf8(name).left(2),
                              QStringLiteral("通用")),
                     AddClassResult::Added);
        InsertChild(1, QStringLiteral("甲"), QStringLiteral("中班1班"));
        InsertChild(2, QStringLiteral("乙"), QStringLiteral("中班1班"));
        InsertChild(3, QStringLiteral("丙"), QStringLiteral("大班1班"));
        // A graduate recorded under 中班1班 must survive the class's delete; only 学籍表 rows are
        // removed.
        InsertChild(4, QStringLiteral("丁"), QStringLiteral("中班1班"), QStringLiteral("毕业表"));
        // The child-number counter is set to 4 so later checks can show deletes do not reset it.
        QVERIFY(SchoolDatabase().ExecuteSql(QStringLiteral("UPDATE 记号表 SET 学号 = 4 WHERE ID = 1")));

        SchoolSettingsWindow w(f.main.get());
        w.show();
        // Row 1 is 中班1班, the class with two children at school.
        SelectRow(w, 1);
        // Cancel keeps everything.
        f.boxes.queueAnswer(MessageAnswer::Cancel);
        Click(w.删除班级按钮);
        QCOMPARE(f.boxes.lastText(), QStringLiteral("您确定要删除中班1班的全部学生资料吗？"));
        QCOMPARE(f.boxes.shown().last().title, QStringLiteral("询问"));
        QCOMPARE(f.boxes.shown().last().icon, MessageIcon::Warning);
        QCOMPARE(w.班级名列表框->Model()->rowCount(), 3);
        QCOMPARE(SchoolSettingsFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表")), qint64(3));

        // One of several: the class and its children at school go.
        Click(w.删除班级按钮);
        QCOMPARE(Column(w.班级名列表框, SchoolClassColumn::班级名称), QStringList({"小班1班", "大班1班"}));
        QCOMPARE(ComboItems(w.班主任组合框), QStringList({"师小班", "师大班"}));
        QCOMPARE(SchoolSettingsFixture::Count(QStringLiteral("SELECT count(*) FROM 班级表 WHERE 所在班级 = '中班1班'")),
                 qint64(0));
        QCOMPARE(SchoolSettingsFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表")), qint64(1));
        QCOMPARE(SchoolSettingsFixture::Count(QStringLiteral("SELECT count(*) FROM 毕业表")), qint64(1));
        // The counter stays at 4 after a delete that leaves other classes.
        QCOMPARE(SchoolSettingsFixture::Count(QStringLiteral("SELECT 学号 FROM 记号表 WHERE ID = 1")), qint64(4));

        // A class that vanished behind the window's back: failure shown, row kept.
        QVERIFY(SchoolDatabase().ExecuteSql(QStringLiteral("DELETE FROM 班级表 WHERE 所在班级 = '大班1班'")));
        SelectRow(w, 1);
        // Cleared so lastText reports only the box from this click.
        f.boxes.clear();
        Click(w.删除班级按钮);
        QCOMPARE(f.boxes.lastText(), QStringLiteral("删除班级数据失败！"));
        QCOMPARE(f.boxes.shown().last().icon, MessageIcon::Stop);
        // The failed delete leaves the list and the children untouched.
        QCOMPARE(w.班级名列表框->Model()->rowCount(), 2);
        QCOMPARE(SchoolSettingsFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表")), qint64(1));

        // The list follows the data after the next delete: the class that
        // vanished is gone from it too.
        SelectRow(w, 0);
        Click(w.删除班级按钮);
        QCOMPARE(Column(w.班级名列表框, SchoolClassColumn::班级名称), QStringList());

        // The last class: the child-number counter is kept.
        QCOMPARE(AddClass(QStringLiteral("大班1班"), QStringLiteral("师大班"), QStringLiteral("通用")),
                 AddClassResult::Added);
        // The class was added outside the window, so its notice must be delivered before the list
        // shows it.
        DeliverChanges();
        QCOMPARE(Column(w.班级名列表框, SchoolClassColumn::班级名称), QStringList({"大班1班"}));
        SelectRow(w, 0);
        Click(w.删除班级按钮);
        QCOMPARE(w.班级名列表框->Model()->rowCount(), 0);
        QCOMPARE(w.班主任组合框->count(), 0);
        QCOMPARE(SchoolSettingsFixture::Count(QStringLiteral("SELECT count(*) FROM 班级表")), qint64(0));
        QCOMPARE(SchoolSettingsFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表")), qint64(0));
        // Deleting the last class still keeps the counter at 4.
        QCOMPARE(SchoolSettingsFixture::Count(QStringLiteral("SELECT 学号 FROM 记号表 WHERE ID = 1")), qint64(4));

        // Nothing left to select.
        f.boxes.clear();
        // The list is empty, so nothing is selected and the delete asks for a choice.
        Click(w.删除班级按钮);
        QCOMPARE(f.boxes.lastText(), QStringLiteral("请在列表中选择要删除的班级"));
    }

    void loadClassComboPairsClassesAndHeadTeachers()
    {
        SchoolSettingsFixture f;
        QComboBox combo;
        // A fresh database yields Empty, not Failed, and fills no item.
        QCOMPARE(LoadClassCombo(&combo).result, ReadResult::Empty);
        QCOMPARE(combo.count(), 0);

        SchoolSettingsWindow w(f.main.get());
        w.show();
        AddThroughWindow(w, 0, QStringLiteral("大班"), QStringLiteral("2班"), {}, QStringLiteral("赵"));
        AddThroughWindow(w, 1, {}, {}, QStringLiteral("阳光班"), QStringLiteral("钱"));
        AddThroughWindow(w, 0, QStringLiteral("小班"), QStringLiteral("1班"), {}, QStringLiteral("孙"));
        // Three classes are added through the window, two general ones and a custom one in
        // between, to show the combo keeps database order.
        LoadedClasses loaded = LoadClassCombo(&combo);
        QCOMPARE(loaded.result, ReadResult::Rows);
        // Database order, not sorted.
        QCOMPARE(ComboItems(&combo), QStringList({"大班2班", "阳光班", "小班1班"}));
        QCOMPARE(loaded.headTeachers, QStringList({"赵", "钱", "孙"}));
        // Loading selects the first item.
        QCOMPARE(combo.currentIndex(), 0);

        // Row 1 is 阳光班, so the reload below holds only the other two classes.
        SelectRow(w, 1);
        Click(w.删除班级按钮);
        loaded = LoadClassCombo(&combo);
        QCOMPARE(loaded.result, ReadResult::Rows);
        QCOMPARE(ComboItems(&combo), QStringList({"大班2班", "小班1班"}));
        QCOMPARE(loaded.headTeachers, QStringList({"赵", "孙"}));

        // A failed query is no "no class" and leaves the combo as it was.
        SchoolDatabase().CloseDatabase();
        QCOMPARE(LoadClassCombo(&combo).result, ReadResult::Failed);
        QCOMPARE(combo.count(), 2);
    }

    void changeHeadTeacher_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("vanished"); // the class row was deleted behind the window's back
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown"); // head teacher in list and combo afterwards
        // Each row gives the text typed, whether the class row vanished first, the box expected,
        // and the head teacher shown afterwards.
        QTest::newRow("changed") << "周敏" << false << ""
                                 << "周敏";
        QTest::newRow("empty") << "" << false << "请输入班主任的姓名"
                               << "钱";
        QTest::newRow("blanks") << "  " << false << "请输入班主任的姓名"
                                << "钱";
        // The update finds no row to change, so it reports failure and the old name 钱 stays shown.
        QTest::newRow("no row changed") << "周敏" << true << "修改记录失败！"
                                        << "钱";
    }

    void changeHeadTeacher()
    {
        QFETCH(QString, typed);
        QFETCH(bool, vanished);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        SchoolSettingsFixture f;
        AddClass(QStringLiteral("小班1班"), QStringLiteral("赵"), QStringLiteral("通用"));
        AddClass(QStringLiteral("中班1班"), QStringLiteral("钱"), QStringLiteral("通用"));
        // Notices from both adds are delivered before the window opens.
        DeliverChanges();
        SchoolSettingsWindow w(f.main.get());
        w.show();
        // Row 1 is 中班1班, whose head teacher is 钱.
        SelectRow(w, 1);
        if (vanished)
            QVERIFY(SchoolDatabase().ExecuteSql(QStringLiteral("DELETE FROM 班级表 WHERE 所在班级 = '中班1班'")));

        bool stayedOpen = false;
        ModalScript script([&](QDialog *dialog) {
            // Any other dialog is rejected at once; only the head-teacher window is scripted.
            auto *window = qobject_cast<HeadTeacherWindow *>(dialog);
            if (!window)
                return int(QDialog::Rejected);
            window->show();
            // QCOMPARE returns from the function it is in, so the checks run in a lambda returning
            // void inside this handler returning int.
            [&] {
                QCOMPARE(window->windowTitle(), QStringLiteral("修改班主任姓名"));
                QCOMPARE(window->标签1->text(), QStringLiteral("修改中班1班的班主任姓名"));
                QCOMPARE(window->编辑框1->text(), QStringLiteral("钱"));
                // The current name is shown fully selected, so typing replaces it.
                QCOMPARE(window->编辑框1->selectedText(), QStringLiteral("钱"));
            }();
            Type(window->编辑框1, typed);
            Click(window->按钮1);
            // The window stays open exactly when the entry was refused, so a second button closes
            // it and the window's own result is returned.
            stayedOpen = window->isVisible();
            if (stayedOpen)
                Click(window->按钮2);
            return window->result();
        });
        Click(w.修改班主任按钮);

        QCOMPARE(f.boxes.lastText(), message);
        // The window stays open if and only if a box was shown.
        QCOMPARE(stayedOpen, !message.isEmpty());
        QCOMPARE(Column(w.班级名列表框, SchoolClassColumn::班主任).value(1), shown);
        // The combo item for row 1 changes along with the list column, or neither changes.
        QCOMPARE(w.班主任组合框->itemText(1), shown);
        if (message.isEmpty()) {
            QCOMPARE(w.班主任组合框->currentText(), shown);
            QCOMPARE(
                SchoolSettingsFixture::Text(QStringLiteral("SELECT 班主任 FROM 班级表 WHERE 所在班级 = '中班1班'")),
                shown);
            // Only the chosen class is changed; the other class keeps 赵.
            QCOMPARE(
                SchoolSettingsFixture::Text(QStringLiteral("SELECT 班主任 FROM 班级表 WHERE 所在班级 = '小班1班'")),
                QStringLiteral("赵"));
        }
        // A head-teacher change never sends the main window home.
        QVERIFY(!w.MainNeedsRefresh());
    }

    void headTeacherNeedsASelectedClass()
    {
        SchoolSettingsFixture f;
        SchoolSettingsWindow w(f.main.get());
        w.show();
        Click(w.修改班主任按钮);
        // No row is selected, so the window asks for one; the spaces are part of the message.
        QCOMPARE(f.boxes.lastText(), QStringLiteral("  请选择要修改班主任姓名的班级！  "));
    }

    void refreshOfTheMainWindow_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("refresh");
        // Adding a class while the main window shows pages 1, 3, 4 or 8 asks for a refresh; pages
        // 0, 2, 5 and 6 do not.
        for (int page : {1, 3, 4, 8})
            QTest::addRow("page %d", page) << page << true;
        for (int page : {0, 2, 5, 6})
            QTest::addRow("page %d", page) << page << false;
    }

    void refreshOfTheMainWindow()
    {
        QFETCH(int, page);
        QFETCH(bool, refresh);
        SchoolSettingsFixture f;
        f.main->ShowPage(page);
        SchoolSettingsWindow w(f.main.get());
        w.show();
        QVERIFY(!w.MainNeedsRefresh());
        AddThroughWindow(w, 0, QStringLiteral("中班"), QStringLiteral("1班"), {}, QStringLiteral("王"));
        // The need for a refresh is recorded when the class is added, before the window closes.
        QCOMPARE(w.MainNeedsRefresh(), refresh);
        Click(w.退出设置按钮);
        QVERIFY(!w.isVisible());
        // On exit the main window goes to page 0 only when a refresh was needed; otherwise it
        // stays on its page.
        QCOMPARE(f.main->CurrentPage(), refresh ? 0 : page);
    }

    void schoolSettingsCommand()
    {
        SchoolSettingsFixture f;
        int opened = 0;
        ModalScript script([&](QDialog *dialog) {
            auto *window = qobject_cast<SchoolSettingsWindow *>(dialog);
            if (!window)
                return 0;
            ++opened;
            // A second request while the window is open opens no second one.
            OpenSchoolSettingsWindow(nullptr);
            [&] {
                QCOMPARE(window->parentWidget(), f.main.get());
                QCOMPARE(window->windowTitle(), QStringLiteral("系统设置"));
                QCOMPARE(window->height(), 310);
                QCOMPARE(window->选择夹1->currentIndex(), 0);
            }();
            return 0;
        });
        OpenSchoolSettingsWindow(nullptr);
        QCOMPARE(opened, 1);
        QVERIFY(f.boxes.shown().isEmpty());
        // After the window closes, no open window is recorded.
        QVERIFY(!SchoolSettingsWindow::OpenWindow());

        // One right missing is enough to refuse the window.
        SetRightsString(QStringLiteral("1110"));
        OpenSchoolSettingsWindow(nullptr);
        QCOMPARE(opened, 1);
        // The refusal is a plain box: no title and no icon.
        QCOMPARE(f.boxes.lastText(), QStringLiteral("  抱歉！您没有当前的操作权限！  "));
        QCOMPARE(f.boxes.shown().last().title, QString());
        QCOMPARE(f.boxes.shown().last().icon, MessageIcon::None);
    }

    // Another window changes the classes: the class chosen stays chosen (or
    // the row that took its place, selected), the combo shows its head
    // teacher, and a head teacher typed for a new class stays typed.
    void classListFollowsChangesElsewhere_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("head");
        const QStringList all{"小班1班", "中班1班", "大班1班"};
        // Each change is run twice: once with the head teacher only chosen, and once with a new
        // name typed into the combo.
        for (bool typed : {false, true}) {
            const char *how = typed ? "typed" : "chosen";
            QTest::addRow("other head teacher, %s", how)
                << "head" << typed << all << "中班1班" << (typed ? "周" : "钱");
            QTest::addRow("class added, %s", how)
                << "add" << typed << (all + QStringList{"新班"}) << "中班1班" << (typed ? "周" : "钱");
            // When the chosen 中班1班 goes, 大班1班 takes its row and is selected, so the combo shows 孙
            // unless 周 was typed.
            QTest::addRow("chosen class deleted, %s", how)
                << "delete" << typed << QStringList{"小班1班", "大班1班"} << "大班1班" << (typed ? "周" : "孙");
        }
    }
    void classListFollowsChangesElsewhere()
    {
        QFETCH(QString, change);
        QFETCH(bool, typed);
        QFETCH(QStringList, classes);
        QFETCH(QString, chosen);
        QFETCH(QString, head);
        SchoolSettingsFixture f;
        AddClass(QStringLiteral("小班1班"), QStringLiteral("赵"), QStringLiteral("通用"));
        AddClass(QStringLiteral("中班1班"), QStringLiteral("钱"), QStringLiteral("通用"));
        AddClass(QStringLiteral("大班1班"), QStringLiteral("孙"), QStringLiteral("通用"));
        SchoolSettingsWindow w(f.main.get());
        w.show();
        SelectRow(w, 1);
        if (typed)
            Type(w.班主任组合框->lineEdit(), QStringLiteral("周"));

        // The change is made through the class functions, not the window, as another window would
        // make it.
        if (change == QStringLiteral("head"))
            QVERIFY(UpdateHeadTeacher(QStringLiteral("大班1班"), QStringLiteral("吴")));
        else if (change == QStringLiteral("add"))
            QCOMPARE(AddClass(QStringLiteral("新班"), QStringLiteral("郑"), QStringLiteral("自设")),
                     AddClassResult::Added);
        else
            QVERIFY(DeleteClassWithChildren(QStringLiteral("中班1班")));
        // The window updates only when the notice is delivered.
        DeliverChanges();

        QCOMPARE(Column(w.班级名列表框, SchoolClassColumn::班级名称), classes);
        QCOMPARE(w.班级名列表框->CurrentText(SchoolClassColumn::班级名称), chosen);
        // The current row must also be selected, not just current.
        QVERIFY(w.班级名列表框->selectionModel()->isSelected(w.班级名列表框->currentIndex()));
        QCOMPARE(w.班主任组合框->currentText(), head);
        QCOMPARE(w.班主任组合框->count(), classes.size());
        if (change == QStringLiteral("head"))
            QCOMPARE(Column(w.班级名列表框, SchoolClassColumn::班主任).value(2), QStringLiteral("吴"));
        // Following changes made elsewhere never shows a box.
        QVERIFY(f.boxes.shown().isEmpty());
    }

    void listAndComboStayInStep()
    {
        SchoolSettingsFixture f;
        AddClass(QStringLiteral("小班1班"), QStringLiteral("赵"), QStringLiteral("通用"));
        AddClass(QStringLiteral("中班1班"), QStringLiteral("钱"), QStringLiteral("通用"));
        DeliverChanges();
        SchoolSettingsWindow w(f.main.get());
        w.show();
        QCOMPARE(Column(w.班级名列表框, SchoolClassColumn::班主任), QStringList({"赵", "钱"}));
        QCOMPARE(w.班主任组合框->currentText(), QStringLiteral("赵"));
        // Choosing a row with the keyboard shows that class's head teacher.
        w.班级名列表框->setFocus();
        // Moving down from row 0 makes 中班1班 current, and its head teacher 钱 follows into the
        // combo.
        QTest::keyClick(w.班级名列表框, Qt::Key_Down);
        QCOMPARE(w.班级名列表框->CurrentText(SchoolClassColumn::班级名称), QStringLiteral("中班1班"));
        QCOMPARE(w.班主任组合框->currentText(), QStringLiteral("钱"));
        // Typing a new head teacher and pressing Enter adds no combo item.
        Type(w.班主任组合框->lineEdit(), QStringLiteral("孙"));
        // Return in the combo's line edit would normally insert the text as an item. The count
        // stays at 2, one per class, so the combo is kept in step with the list.
        QTest::keyClick(w.班主任组合框->lineEdit(), Qt::Key_Return);
        QCOMPARE(w.班主任组合框->count(), 2);
    }

    void schoolName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("name") << "阳光幼儿园"
                              << "阳光幼儿园";
        QTest::newRow("empty") << ""
                               << "";
        // Fifteen characters are typed and twelve kept: at two GBK bytes each, twelve make the
        // 24-byte limit.
        QTest::newRow("cut at 24 bytes") << "北京市海淀区阳光实验幼儿园分园"
                                         << "北京市海淀区阳光实验幼儿";
    }

    void schoolName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        SchoolSettingsFixture f;
        SchoolSettingsWindow w(f.main.get());
        w.show();
        // Before a name is set, both the label and the box show the placeholder text.
        QCOMPARE(w.学校名标签->text(), QStringLiteral("(请设置学校名称)"));
        QCOMPARE(w.学校名编辑框->text(), QStringLiteral("(请设置学校名称)"));
        Type(w.学校名编辑框, typed);
        Click(w.添加学校按钮);
        // Saving the name, even an empty one, shows no box.
        QVERIFY(f.boxes.shown().isEmpty());
        QCOMPARE(w.学校名标签->text(), name);
        QCOMPARE(State().SchoolName, name);
        QCOMPARE(f.main->schoolName, name);
        // The name reaches the label, the app state, the main window and config.ini.
        QCOMPARE(ReadSchoolName(), name);
        // Stored in GBK, the other keys kept.
        QFile file(ConfigFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The stored value is GBK bytes on a line ended by CRLF.
        QVERIFY(bytes.contains("Name=" + GbkEncode(name) + "\r\n"));
        // A key in another section keeps its value after the rewrite.
        QCOMPARE(ReadIniText(ConfigFilePath(), QStringLiteral("Wages"), QStringLiteral("工资表五")),
                 QStringLiteral("教员工资表"));
    }

    // A pasted name with line breaks becomes one line; it never adds a
    // section to config.ini.
    void pastedSchoolNameStaysOneLine()
    {
        SchoolSettingsFixture f;
        SchoolSettingsWindow w(f.main.get());
        w.学校名编辑框->clear();
        // The pasted text holds line breaks and a section header.
        QGuiApplication::clipboard()->setText(QStringLiteral("甲园\n[Interface]\nStyle=3"));
        w.学校名编辑框->paste();
        Click(w.添加学校按钮);
        // The line breaks are dropped, so the header text becomes part of the name.
        QCOMPARE(ReadSchoolName(), QStringLiteral("甲园[Interface]Style=3"));
        // The Interface section keeps Style=0, so no section was added by the paste.
        QCOMPARE(ReadIniText(ConfigFilePath(), QStringLiteral("Interface"), QStringLiteral("Style")),
                 QStringLiteral("0"));
        // Pasted control characters are refused whole.
        QGuiApplication::clipboard()->setText(QStringLiteral("乙\t园"));
        w.学校名编辑框->clear();
        w.学校名编辑框->paste();
        // Pasted text with a tab is refused whole: the box stays empty rather than taking part of
        // it.
        QCOMPARE(w.学校名编辑框->text(), QString());
    }

    void schoolNameWriteFailureIsShown()
    {
        SchoolSettingsFixture f;
        SchoolSettingsWindow w(f.main.get());
        // config.ini cannot be replaced while it is a folder.
        QFile::remove(ConfigFilePath());
        // A folder at the config path makes the save fail.
        QVERIFY(QDir().mkpath(ConfigFilePath()));
        Type(w.学校名编辑框, QStringLiteral("新名"));
        Click(w.添加学校按钮);
        QCOMPARE(f.boxes.lastText(), QStringLiteral("保存学校名称失败！"));
        // On failure neither the app state nor the label takes the new name.
        QCOMPARE(State().SchoolName, QStringLiteral("(请设置学校名称)"));
        QCOMPARE(w.学校名标签->text(), QStringLiteral("(请设置学校名称)"));
    }
};

// Registers the test class with the project's test runner; the moc include below supplies its
// Q_OBJECT code.
KG_TEST(SchoolSettingsTest)
#include "SchoolSettingsTest.moc"

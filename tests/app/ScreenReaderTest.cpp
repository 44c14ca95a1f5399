// The real main window with a screen reader running: the clerk opens a
// roster, clicks a row, goes back to the home page (the roster stays filled
// behind it), and changes a record in an edit window so that the hidden
// roster's rows move, come or go. The reader walks the whole application,
// every window, list and cell, while the save's message is up, right after
// the save's notices reached the windows (before any timer of the views
// runs), and when the main window is active again; every list reads back
// the rows it shows.
#include "MainWindowFixture.h"
#include "children/ChildEditWindow.h"
#include "children/ChildPages.h"
#include "children/ChildRecords.h"
#include "children/ChildRosterPage.h"
#include "common/TestRegistry.h"
#include "common/TryWait.h"
#include "core/DataEvents.h"
#include "core/DataStore.h"
#include "core/ListColumns.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "staff/TeacherEditWindow.h"
#include "staff/TeacherRecords.h"
#include "widgets/AccessibleTree.h"
#include "widgets/ListViewDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

ChildRecord Child(qint64 number, const QString &name)
{
    ChildRecord c;
    c.学号 = number;
    c.姓名 = name;
    c.性别 = QStringLiteral("男");
    c.民族 = QStringLiteral("汉族");
    c.出生日期 = QStringLiteral("2019年3月5日");
    c.入学日期 = QStringLiteral("2022年9月1日");
    c.到期日期 = QStringLiteral("2030年1月1日");
    c.所在班级 = QStringLiteral("大一班");
    c.户籍所在地 = QStringLiteral("本市");
    c.籍贯 = QStringLiteral("山东");
    return c;
}

TeacherRecord Teacher(qint64 number, const QString &name)
{
    TeacherRecord t;
    t.编号 = number;
    t.姓名 = name;
    t.性别 = QStringLiteral("女");
    t.民族 = QStringLiteral("汉族");
    t.出生日期 = QStringLiteral("1980年3月5日");
    t.参加工作时间 = QStringLiteral("2001年9月1日");
    t.调入本校时间 = QStringLiteral("2010年9月1日");
    return t;
}

// One class of four children (李四 first by name, 李小红 next) and three
// teachers on duty (李明 first).
bool PrepareSchool()
{
    if (!OpenSchoolDatabase() || !OpenTeacherDatabase()
        || !SchoolDatabase().ExecuteSql(
            InsertRowSql(QStringLiteral("班级表"), {QStringLiteral("所在班级"), QStringLiteral("班主任")}),
            {QStringLiteral("大一班"), QStringLiteral("李明")}))
        return false;
    const std::pair<int, const char *> children[] = {{1, "李四"}, {2, "王五"}, {3, "张三"}, {4, "李小红"}};
    for (const auto &[number, name] : children) {
        if (!InsertChildAndCounter(Child(number, QString::fromUtf8(name))))
            return false;
    }
    const std::pair<int, const char *> teachers[] = {{1, "李明"}, {2, "王芳"}, {3, "张华"}};
    for (const auto &[number, name] : teachers) {
        if (!AddNewTeacher(Teacher(number, QString::fromUtf8(name))))
            return false;
    }
    return true;
}

// Reads every list of every window cell by cell, then walks the whole
// tree; a description of the first list whose cells are not the rows it
// shows, or nothing.
QString ReadAsAScreenReader()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (ListView *list : window->findChildren<ListView *>()) {
            if (AccessibleCells(list) != ShownCells(list))
                return QStringLiteral("%1 reads other cells than it shows").arg(list->objectName());
        }
    }
    if (WalkAccessibleTree() == 0)
        return QStringLiteral("the walk read nothing");
    return {};
}

// A change made in an edit window while a roster is filled but hidden.
struct Change
{
    std::function<void(MainWindow *)> roster; // fills the roster and shows it
    QString list;
    int nameColumn;
    QString chosen; // the row the clerk clicks in the roster
    void (MainWindow::*edit)();
    // In the edit window: the change, up to the click on its save button.
    std::function<void(QDialog *)> make;
    QStringList boxes; // the messages of the save, read through while up
    QStringList namesAfter;
};

void Save(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

const QHash<QString, Change> &Changes()
{
    static const QHash<QString, Change> changes{
        {"child renamed to sort last",
         {&MainWindow::OnMainMenuChildRoster,
          "在校生列表框",
          RosterColumn::姓名,
          "张三",
          &MainWindow::OnMainMenuModifyChild,
          [](QDialog *d) {
              auto *w = qobject_cast<ChildEditWindow *>(d);
              QVERIFY(ChooseKey(w->学生姓名列表框, 1));
              QCOMPARE(w->姓名编辑框->text(), QStringLiteral("李四"));
              w->姓名编辑框->setText(QStringLiteral("周周"));
              Save(w->保存数据钮);
          },
          {"修改数据已保存！"},
          {"李小红", "王五", "张三", "周周"}}},
        {"child renamed out of a search's result",
         {[](MainWindow *main) {
              main->OnMainMenuChildRoster();
              ChildRosterPage *roster = TheChildRosterPage();
              ChooseComboItem(roster->搜索在校生组合框, 0);
              roster->搜索在校生编辑框->setText(QStringLiteral("李"));
              QTest::mouseClick(roster->全校搜索, Qt::LeftButton);
          },
          "在校生列表框",
          RosterColumn::姓名,
          "李小红",
          &MainWindow::OnMainMenuModifyChild,
          [](QDialog *d) {
              auto *w = qobject_cast<ChildEditWindow *>(d);
              QVERIFY(ChooseKey(w->学生姓名列表框, 1));
              w->姓名编辑框->setText(QStringLiteral("周周"));
              Save(w->保存数据钮);
          },
          {"修改数据已保存！"},
          {"李小红"}}},
        {"child enrolled, sorting first",
         {&MainWindow::OnMainMenuChildRoster,
          "在校生列表框",
          RosterColumn::姓名,
          "张三",
          &MainWindow::OnMainMenuAddChild,
          [](QDialog *d) {
              auto *w = qobject_cast<ChildEditWindow *>(d);
              w->姓名编辑框->setText(QStringLiteral("艾艾"));
              w->性别组合框->setCurrentText(QStringLiteral("女"));
              w->民族组合框->setCurrentText(QStringLiteral("汉族"));
              w->入学日期框2->setValue(QDate(2030, 1, 1));
              w->籍贯编辑框->setText(QStringLiteral("山东"));
              w->户籍编辑框->setText(QStringLiteral("本市"));
              Save(w->保存数据钮);
          },
          {},
          {"艾艾", "李四", "李小红", "王五", "张三"}}},
        {"teacher renamed to sort last",
         {&MainWindow::OnMainMenuTeacherRoster,
          "教员列表框",
          TeacherColumn::姓名,
          "张华",
          &MainWindow::OnMainMenuModifyTeacher,
          [](QDialog *d) {
              auto *w = qobject_cast<TeacherEditWindow *>(d);
              QVERIFY(ChooseKey(w->教员姓名列表框, 1));
              QCOMPARE(w->教员姓名编辑框->text(), QStringLiteral("李明"));
              w->教员姓名编辑框->setText(QStringLiteral("周明"));
              Save(w->保存数据钮);
          },
          {"修改数据已保存！"},
          {"王芳", "张华", "周明"}}},
    };
    return changes;
}

} // namespace

class ScreenReaderTest : public QObject
{
    Q_OBJECT
private slots:
    // As with a screen reader running: every widget tells accessibility of
    // its changes, and the reader may ask anything at any time.
    void initTestCase() { QAccessible::setActive(true); }
    void cleanup() { SetModalHandler({}); }

    void hiddenRosterAfterAChangeElsewhere_data()
    {
        QTest::addColumn<QString>("change");
        QStringList names = Changes().keys();
        names.sort();
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void hiddenRosterAfterAChangeElsewhere()
    {
        QFETCH(QString, change);
        const Change &c = Changes().value(change);
        MainWindowFixture f("screen reader fixture", PrepareSchool, [](MainWindow *) {});
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.main->activateWindow();
        KG_TRY_VERIFY(f.main->isActiveWindow());

        // The roster filled, then left for the home page: hidden, not empty.
        c.roster(f.main.get());
        auto *roster = f.main->findChild<ListView *>(c.list);
        QVERIFY(roster && roster->isVisible());
        // The clerk clicks a row that the change leaves in place (a change
        // of the current row lays the list out as a side effect).
        QVERIFY(ChooseText(roster, c.nameColumn, c.chosen));
        QCOMPARE(ReadAsAScreenReader(), QString());
        f.main->ResetToHomePage();
        QVERIFY(!roster->isVisible());
        QVERIFY(roster->model()->rowCount() > 0);
        QCOMPARE(ReadAsAScreenReader(), QString());

        // Each box of the save runs its own event loop, which delivers the
        // notices of the save; the reader walks while it is up. A reader's
        // request may be served at the first turn of a loop, before the
        // views' own timers: it comes right after the delivery.
        QStringList readWhileBoxUp;
        QStringList boxes;
        SetMessageHandler([&](const ShownMessage &message) {
            boxes.append(message.text);
            DeliverChanges();
            readWhileBoxUp.append(ReadAsAScreenReader());
            return message.buttons == MessageButtons::Ok || message.buttons == MessageButtons::OkCancel
                ? MessageAnswer::Ok
                : MessageAnswer::Yes;
        });
        // The edit window, modal or not: changed, saved, its notices
        // delivered, read, then left through its exit button.
        QString readAfterSave;
        bool changed = false;
        const auto inWindow = [&](QDialog *window) {
            window->show();
            c.make(window);
            changed = !QTest::currentTestFailed();
            DeliverChanges();
            readAfterSave = ReadAsAScreenReader();
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("退出钮")), Qt::LeftButton);
        };
        SetModalHandler([&](QDialog *window) {
            inWindow(window);
            return int(QDialog::Rejected);
        });
        (f.main.get()->*c.edit)();
        SetModalHandler({});
        if (auto *modeless = f.main->findChild<ChildEditWindow *>()) {
            QPointer<ChildEditWindow> window(modeless);
            inWindow(modeless);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!window);
        }
        QVERIFY(changed);
        QCOMPARE(readAfterSave, QString());
        for (const QString &read : readWhileBoxUp)
            QCOMPARE(read, QString());

        // The main window active again, the roster still hidden: it has
        // followed the change, and reads back what it shows.
        f.main->activateWindow();
        KG_TRY_VERIFY(f.main->isActiveWindow());
        QCoreApplication::processEvents();
        QCOMPARE(ReadAsAScreenReader(), QString());
        QVERIFY(!roster->isVisible());
        QCOMPARE(Column(roster, c.nameColumn), c.namesAfter);
        SetMessageHandler({});
        QCOMPARE(boxes, c.boxes);
    }
};

KG_TEST(ScreenReaderTest)
#include "ScreenReaderTest.moc"

#include "ChildFixture.h"
#include "TestRegistry.h"
#include "common/TryWait.h"

#include "children/BookIssueWindow.h"
#include "children/ChildEditWindow.h"
#include "children/ChildRosterPage.h"
#include "children/ChildViewPage.h"
#include "children/CommentLibrary.h"
#include "children/StatusMoves.h"
#include "core/DataEvents.h"
#include "core/ProgramEnd.h"
#include "finance/FeeRenewal.h"
#include "finance/FeeRenewalWindow.h"
#include "finance/ReceiptWindow.h"
#include "platform/Gbk.h"
#include "platform/ui/ModalRunner.h"
#include "school/DataInitialisation.h"
#include "school/DataMaintenanceWindow.h"
#include "school/SchoolSettingsWindow.h"
#include "widgets/PrintPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

// A clerk keeps the modeless windows open while other windows come and go:
// each window acts on its own mode, class, counts and "changed" flag, and
// hears when another window changed the children it shows.
namespace {

// 大一班: 王芳 and 李丽 (girls); 大二班: 张强 and 赵刚 (boys) with their own
// head teacher.
void FillTwoClasses()
{
    ChildFixture::AddClass(QStringLiteral("大一班"), QStringLiteral("周老师"));
    ChildFixture::AddClass(QStringLiteral("大二班"), QStringLiteral("吴老师"));
    ChildFixture::AddChild(
        ChildFixture::Child(1, QStringLiteral("王芳"), QStringLiteral("大一班"), QStringLiteral("女")));
    ChildFixture::AddChild(
        ChildFixture::Child(2, QStringLiteral("李丽"), QStringLiteral("大一班"), QStringLiteral("女")));
    ChildFixture::AddChild(ChildFixture::Child(3, QStringLiteral("张强"), QStringLiteral("大二班")));
    ChildFixture::AddChild(ChildFixture::Child(4, QStringLiteral("赵刚"), QStringLiteral("大二班")));
    if (!WriteChildCounter(4))
        qWarning("could not write the child counter");
}

// The fees of the two classes: 650 for 大一班, 130 for 大二班.
void FillTwoClassFees()
{
    ChildFixture::Exec(QStringLiteral("INSERT INTO 收费表 VALUES ('大一班', 300, 50, 200, 100)"));
    ChildFixture::Exec(QStringLiteral("INSERT INTO 收费表 VALUES ('大二班', 100, 20, 10, 0)"));
}

// Chooses `text` in `combo` as a user does.
void Choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// "修改幼儿资料": the modeless window, left open.
ChildEditWindow *OpenModifyWindow(QWidget *main)
{
    ModifyChildCommand();
    auto *window = main->findChild<ChildEditWindow *>();
    if (window)
        window->show();
    return window;
}

// "添加幼儿资料" in its real modal loop: `act` runs inside it, then the window
// is closed as with its close box.
bool InRealAddWindow(const std::function<void(ChildEditWindow *)> &act)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<ChildEditWindow *>(QApplication::activeModalWidget());
        if (!window)
            return;
        if (window->Mode() == EditMode::Add)
            act(window);
        ran = true;
        window->close();
    });
    SetModalHandler({});
    AddChildCommand();
    return ran;
}

// A second "修改幼儿资料" window beside those already open.
ChildEditWindow *OpenAnotherModifyWindow(QWidget *main)
{
    const QList<ChildEditWindow *> before = main->findChildren<ChildEditWindow *>();
    ModifyChildCommand();
    for (ChildEditWindow *window : main->findChildren<ChildEditWindow *>()) {
        if (!before.contains(window)) {
            window->show();
            return window;
        }
    }
    return nullptr;
}

// Chooses child `number` in the window's name list as a user does.
void ShowChild(ChildEditWindow *window, qint64 number)
{
    QVERIFY(ChooseKey(window->学生姓名列表框, number));
    QCOMPARE(window->学号编辑框->text(), QString::number(number));
}

// A stored column of child `number`, as stored.
QVariant StoredColumn(qint64 number, const QString &column)
{
    const RecordSet rs =
        SchoolDatabase().QueryRecordSet(QStringLiteral("SELECT %1 FROM 学籍表 WHERE 学号=?").arg(column), {number});
    return rs.ReadField(1);
}

// Backs every data file up, or restores them all, as the maintenance window does.
// Backs up or restores the children's data only: this test binary writes no
// salary tables, so a restore of those would rightly be refused.
void RunMaintenance(bool restore)
{
    DataMaintenanceWindow maintenance;
    for (QCheckBox *box :
         {maintenance.备份或还原教员数据, maintenance.备份或还原管理员数据, maintenance.备份或还原全部工资表})
        box->setChecked(false);
    for (int n = 1; n <= 5; ++n)
        maintenance.工资表[n]->setChecked(false);
    maintenance.备份或还原学生数据->setChecked(true);
    QTest::mouseClick(restore ? maintenance.还原系统数据按钮 : maintenance.备份系统数据按钮, Qt::LeftButton);
}

// The user turns to `window`: it becomes the active window.
void TurnTo(QWidget *window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

QString ClassOf(qint64 number)
{
    const RecordSet rs =
        SchoolDatabase().QueryRecordSet(QStringLiteral("SELECT 所在班级 FROM 学籍表 WHERE 学号=?"), {number});
    return rs.ReadText(1);
}

} // namespace

class SideBySideWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    // An add window opened and closed beside the modify window leaves the
    // modify window in modify mode: another class loads its first child,
    // and saving changes that child only.
    void addWindowLeavesTheModifyWindowModifying()
    {
        ChildFixture f;
        FillTwoClasses();
        ChildEditWindow *modify = OpenModifyWindow(f.main.get());
        QVERIFY(modify);
        QVERIFY(InRealAddWindow([](ChildEditWindow *) {}));
        Choose(modify->学生班级组合框, QStringLiteral("大二班"));
        QCOMPARE(modify->窗口标题标签->text(), QStringLiteral("您现在修改的是大二班张强同学的资料"));
        QCOMPARE(modify->姓名编辑框->text(), QStringLiteral("张强"));
        QCOMPARE(modify->保存数据钮->text(), QStringLiteral("保存修改"));
        modify->住址编辑框->setText(QStringLiteral("新家"));
        f.messages.clear();
        QTest::mouseClick(modify->保存数据钮, Qt::LeftButton);
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("修改数据已保存！")});
        // 王芳, shown before the add window, stays in her class.
        QCOMPARE(ClassOf(1), QStringLiteral("大一班"));
        QCOMPARE(ClassOf(3), QStringLiteral("大二班"));
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表 WHERE 所在班级='大二班'")), 2);
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表 WHERE 家庭住址='新家' AND 学号=3")),
                 1);
        delete modify;
    }

    // Windows that fill their own class combo never change the head teacher
    // page 1 shows for its class, nor the one the child card prints.
    void headTeacherOfPageOneStaysWithItsClass()
    {
        ChildFixture f;
        FillTwoClasses();
        ViewChildrenCommand();
        ChildViewPage *view = TheChildViewPage();
        Choose(view->查看班级名组合框, QStringLiteral("大二班"));
        QCOMPARE(view->班主任->text(), QStringLiteral("吴老师"));
        ChildEditWindow *modify = OpenModifyWindow(f.main.get());
        QVERIFY(modify);
        std::unique_ptr<BookIssueWindow> books(OpenBookIssueWindowCommand());
        QVERIFY(books);
        // The next child of page 1.
        ChooseShownRow(view->查看学生列表框, 1);
        QCOMPARE(view->学生所在班级->text(), QStringLiteral("大二班"));
        QCOMPARE(view->班主任->text(), QStringLiteral("吴老师"));
        QCOMPARE(ReadChildCardData(*view).headTeacher, QStringLiteral("吴老师"));
        delete modify;
    }

    // The modify window counts the boys and girls of its own class, whatever
    // page 1 or page 3 fill meanwhile.
    void modifyWindowKeepsItsOwnCounts_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("page 1 refilled") << int(MainPage::ChildView);
        QTest::newRow("page 3 refilled") << int(MainPage::ChildRoster);
    }
    void modifyWindowKeepsItsOwnCounts()
    {
        QFETCH(int, page);
        ChildFixture f;
        FillTwoClasses();
        ChildEditWindow *modify = OpenModifyWindow(f.main.get());
        QVERIFY(modify);
        const QString girls = QStringLiteral("目前大一班共有2名学生  其中男生0人  女生2人");
        QCOMPARE(modify->学生统计标签->text(), girls);
        if (page == MainPage::ChildView) {
            ViewChildrenCommand();
            Choose(TheChildViewPage()->查看班级名组合框, QStringLiteral("大二班"));
        } else {
            ChildRosterCommand();
            Choose(TheChildRosterPage()->在校生列表班级组合框, QStringLiteral("大二班"));
        }
        QCOMPARE(f.main->CurrentPage(), page);
        QTest::mouseClick(modify->保存数据钮, Qt::LeftButton);
        QCOMPARE(modify->学生统计标签->text(), girls);
        delete modify;
    }

    // A modify window that saved sends the main window home when it closes,
    // even after an add window opened and closed beside it without saving.
    void modifyWindowRemembersItsOwnSave()
    {
        ChildFixture f;
        FillTwoClasses();
        ViewChildrenCommand();
        ChildEditWindow *modify = OpenModifyWindow(f.main.get());
        QVERIFY(modify);
        modify->住址编辑框->setText(QStringLiteral("新家"));
        QTest::mouseClick(modify->保存数据钮, Qt::LeftButton);
        QVERIFY(InRealAddWindow([](ChildEditWindow *) {}));
        QCOMPARE(f.main->CurrentPage(), int(MainPage::ChildView));
        modify->close(); // deleted on close
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f.main->findChild<ChildEditWindow *>());
        QCOMPARE(f.main->CurrentPage(), int(MainPage::Home));
    }

    // A child registered in the add window shows at once in the modify window
    // left open on the same class, with the class's counts.
    void modifyWindowHearsOfAChildAdded()
    {
        ChildFixture f;
        FillTwoClasses();
        ChildEditWindow *modify = OpenModifyWindow(f.main.get());
        QVERIFY(modify);
        QCOMPARE(modify->学生班级组合框->currentText(), QStringLiteral("大一班"));
        ChooseShownRow(modify->学生姓名列表框, 1);
        const QString shown = modify->姓名编辑框->text();
        QVERIFY(InRealAddWindow([](ChildEditWindow *add) {
            add->学生班级组合框->setCurrentIndex(add->学生班级组合框->findText(QStringLiteral("大一班")));
            add->姓名编辑框->setText(QStringLiteral("孙小明"));
            add->性别组合框->setCurrentText(QStringLiteral("男"));
            QTest::mouseClick(add->保存数据钮, Qt::LeftButton);
        }));
        DeliverChanges();
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表 WHERE 姓名='孙小明'")), 1);
        QCOMPARE(Column(modify->学生姓名列表框, NameColumn::姓名).count(), 3);
        QVERIFY(Column(modify->学生姓名列表框, NameColumn::姓名).contains(QStringLiteral("孙小明")));
        QCOMPARE(modify->学生统计标签->text(), QStringLiteral("目前大一班共有3名学生  其中男生1人  女生2人"));
        // The child the modify window showed stays shown.
        QCOMPARE(modify->姓名编辑框->text(), shown);
        delete modify;
    }

    // The modify window books and prints the fees of its own class, even
    // after an add window beside it showed another class's fees.
    void modifyWindowChargesTheFeesOfItsOwnClass()
    {
        ChildFixture f;
        FillTwoClasses();
        FillTwoClassFees();
        ChildEditWindow *modify = OpenModifyWindow(f.main.get());
        QVERIFY(modify);
        Choose(modify->学生班级组合框, QStringLiteral("大二班"));
        QCOMPARE(modify->姓名编辑框->text(), QStringLiteral("张强"));
        QVERIFY(InRealAddWindow([](ChildEditWindow *add) {
            Choose(add->学生班级组合框, QStringLiteral("大一班"));
            QCOMPARE(add->学费统计标签->text(), QStringLiteral("该生共缴纳学费：650元"));
        }));
        QCOMPARE(modify->学费统计标签->text(), QStringLiteral("该生共缴纳学费：130元"));
        f.messages.clear();
        QTest::mouseClick(modify->保存数据钮2, Qt::LeftButton);
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("已记录收费数据！")});
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 财务表")), 1);
        QCOMPARE(ChildFixture::Count(QStringLiteral(
                     "SELECT count(*) FROM 财务表 WHERE 学号='3' AND 所在班级='大二班' AND 收费金额='130'")),
                 1);
        QTest::mouseClick(modify->保存数据钮1, Qt::LeftButton);
        auto *receipt = modify->findChild<ReceiptWindow *>();
        QVERIFY(receipt);
        QCOMPARE(receipt->ReceiptSheetData().GetCellText(11, 7), QStringLiteral("130元"));
        delete modify;
    }

    // Window A is open on a child; another window or writer stores a column
    // of that child; A saves a change of another box: the other column keeps
    // what was stored, and A's own change is stored too.
    void saveKeepsWhatAnotherWindowStored_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        // clang-format off
        QTest::newRow("fee renewal") << "renewal" << "到期日期" << QVariant(QStringLiteral("2031年1月1日"));
        QTest::newRow("comment entry") << "comments" << "本学期评语" << QVariant(GbkStoredBytes(QStringLiteral("爱劳动")));
        QTest::newRow("second modify window") << "second window" << "家庭住址" << QVariant(QStringLiteral("新街1号"));
        QTest::newRow("restore") << "restore" << "家庭住址" << QVariant(QStringLiteral("幸福路1号"));
        // clang-format on
    }
    void saveKeepsWhatAnotherWindowStored()
    {
        QFETCH(QString, writer);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        ChildFixture f;
        FillTwoClasses();
        if (writer == QStringLiteral("restore")) {
            RunMaintenance(false);
            QVERIFY(ChildFixture::Exec(QStringLiteral("UPDATE 学籍表 SET 家庭住址='旧址' WHERE 学号=1")));
        }
        ChildEditWindow *a = OpenModifyWindow(f.main.get());
        QVERIFY(a);
        ShowChild(a, 1);
        if (writer == QStringLiteral("renewal")) {
            QVERIFY(StoreChildPaidUpDate(1, QDate(2031, 1, 1)));
        } else if (writer == QStringLiteral("comments")) {
            QVERIFY(SaveChildComments(1, QStringLiteral("爱劳动"), QString()));
        } else if (writer == QStringLiteral("second window")) {
            ChildEditWindow *b = OpenAnotherModifyWindow(f.main.get());
            QVERIFY(b);
            ShowChild(b, 1);
            b->住址编辑框->setText(QStringLiteral("新街1号"));
            QTest::mouseClick(b->保存数据钮, Qt::LeftButton);
            delete b;
        } else {
            RunMaintenance(true);
            QVERIFY(SchoolDatabase().IsOpen());
        }
        QCOMPARE(StoredColumn(1, column), stored);
        if (a->学号编辑框->text() != QStringLiteral("1"))
            ShowChild(a, 1);
        a->住宅电话编辑框->setText(QStringLiteral("5551234"));
        f.messages.clear();
        QTest::mouseClick(a->保存数据钮, Qt::LeftButton);
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("修改数据已保存！")});
        QCOMPARE(StoredColumn(1, column), stored);
        QCOMPARE(StoredColumn(1, QStringLiteral("联系电话")).toString(), QStringLiteral("5551234"));
        delete a;
    }

    // Both windows change the same box: the later save asks before it
    // overwrites; No keeps (and shows) what the other window stored.
    void sameBoxChangedInTwoWindowsAsks_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("stored");
        QTest::newRow("yes: overwrite") << true << QStringLiteral("甲街");
        QTest::newRow("no: keep the other") << false << QStringLiteral("乙街");
    }
    void sameBoxChangedInTwoWindowsAsks()
    {
        QFETCH(bool, overwrite);
        QFETCH(QString, stored);
        ChildFixture f;
        FillTwoClasses();
        ChildEditWindow *a = OpenModifyWindow(f.main.get());
        QVERIFY(a);
        ShowChild(a, 1);
        ChildEditWindow *b = OpenAnotherModifyWindow(f.main.get());
        QVERIFY(b);
        ShowChild(b, 1);
        a->住址编辑框->setText(QStringLiteral("甲街"));
        a->住宅电话编辑框->setText(QStringLiteral("5551234"));
        b->住址编辑框->setText(QStringLiteral("乙街"));
        QTest::mouseClick(b->保存数据钮, Qt::LeftButton);
        f.messages.clear();
        f.messages.queueAnswer(overwrite ? MessageAnswer::Yes : MessageAnswer::No);
        QTest::mouseClick(a->保存数据钮, Qt::LeftButton);
        QCOMPARE(f.messages.texts(),
                 (QStringList{QStringLiteral("家庭住址已在其他窗口中被修改！\r\n您要用本窗口中的内容覆盖吗？"),
                              QStringLiteral("修改数据已保存！")}));
        QCOMPARE(f.messages.shown().first().buttons, MessageButtons::YesNo);
        QCOMPARE(StoredColumn(1, QStringLiteral("家庭住址")).toString(), stored);
        QCOMPARE(StoredColumn(1, QStringLiteral("联系电话")).toString(), QStringLiteral("5551234"));
        QCOMPARE(a->住址编辑框->text(), stored);
        delete b;
        delete a;
    }

    // The modify window holds 李丽 with an address typed and not saved while
    // another window moves her, lets her leave, deletes her or stores another
    // of her fields, each through the program's writer: the window keeps her
    // and the typed text, says once where she went, and its saves go to her
    // record where it now is, never to another child.
    void typedEditStaysWithItsChild_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("classShown");
        QTest::addColumn<QString>("table"); // where her record is; empty: deleted
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("heading"); // where the window says she is
        const QString kept = QStringLiteral("修改数据已保存！");
        // clang-format off
        QTest::newRow("moved to another class") << 0 << QStringLiteral("李丽同学已在其他窗口中调到大二班！未保存的修改仍然保留！")
            << QStringLiteral("大二班") << QStringLiteral("学籍表") << kept << QStringLiteral("您现在修改的是大二班李丽同学的资料");
        QTest::newRow("left school") << 1 << QStringLiteral("李丽同学已在其他窗口中办理离校！未保存的修改仍然保留，可以保存到其离校资料中！")
            << QStringLiteral("大一班") << QStringLiteral("转退表") << kept << QStringLiteral("您现在修改的是已离校的李丽同学的资料");
        QTest::newRow("deleted") << 2 << QStringLiteral("李丽同学的资料已在其他窗口中被删除！未保存的修改无法保存！")
            << QStringLiteral("大一班") << QString() << QStringLiteral("李丽同学的资料已被删除！修改数据没有保存！")
            << QStringLiteral("李丽同学的资料已被删除");
        QTest::newRow("another field stored") << 3 << QString()
            << QStringLiteral("大一班") << QStringLiteral("学籍表") << kept << QStringLiteral("您现在修改的是大一班李丽同学的资料");
        // A former child deleted from her table announces only the former
        // children's change.
        for (const auto &[change, name] : {std::pair{4, "left, then deleted from 转退表"},
                                           std::pair{5, "graduated, then deleted from 毕业表"}})
            QTest::newRow(name) << change << QStringLiteral("李丽同学的资料已在其他窗口中被删除！未保存的修改无法保存！")
                << QStringLiteral("大一班") << QString() << QStringLiteral("李丽同学的资料已被删除！修改数据没有保存！")
                << QStringLiteral("李丽同学的资料已被删除");
        // clang-format on
    }
    void typedEditStaysWithItsChild()
    {
        QFETCH(int, change);
        QFETCH(QString, told);
        QFETCH(QString, classShown);
        QFETCH(QString, table);
        QFETCH(QString, saved);
        QFETCH(QString, heading);
        ChildFixture f;
        FillTwoClasses();
        f.main->show();
        ChildEditWindow *a = OpenModifyWindow(f.main.get());
        QVERIFY(a);
        ShowChild(a, 2);
        a->住址编辑框->setText(QStringLiteral("新址"));
        // The user works in another window.
        TurnTo(f.main.get());
        f.messages.clear();
        switch (change) {
        case 0: QVERIFY(ChangeChildClass(2, QStringLiteral("大二班"))); break;
        case 1: QVERIFY(MoveChildOut(2, QDate(2024, 6, 1), QStringLiteral("转学"))); break;
        case 2: QVERIFY(DeleteChildRecord(ChildTable::AtSchool, 2)); break;
        case 3: QCOMPARE(UpdateChildColumns(2, {"联系电话"}, {QStringLiteral("5550000")}), RowWrite::Written); break;
        case 4:
            QVERIFY(MoveChildOut(2, QDate(2024, 6, 1), QStringLiteral("转学")));
            DeliverChanges();
            QVERIFY(DeleteChildRecord(ChildTable::Left, 2));
            // The former children's notice alone reaches the window.
            DeliverChanges();
            QCOMPARE(a->窗口标题标签->text(), heading);
            break;
        case 5:
            // Graduated as the class's graduation does, then deleted.
            QVERIFY(ChildFixture::Exec(QStringLiteral("INSERT INTO 毕业表 SELECT * FROM 学籍表 WHERE 学号=2")));
            QVERIFY(ChildFixture::Exec(QStringLiteral("DELETE FROM 学籍表 WHERE 学号=2")));
            AnnounceChange(DataKind::Children);
            AnnounceChange(DataKind::FormerChildren);
            DeliverChanges();
            QVERIFY(DeleteChildRecord(ChildTable::Graduated, 2));
            // The former children's notice alone reaches the window.
            DeliverChanges();
            QCOMPARE(a->窗口标题标签->text(), heading);
            break;
        }
        // A later change elsewhere does not tell again.
        QVERIFY(InsertChildAndCounter(ChildFixture::Child(5, QStringLiteral("孙明"), QStringLiteral("大二班"))));
        DeliverChanges();
        // The heading says it at once; the message waits for the user.
        QCOMPARE(f.messages.texts(), QStringList());
        QCOMPARE(a->窗口标题标签->text(), heading);
        TurnTo(a);
        KG_TRY_COMPARE(f.messages.texts(), told.isEmpty() ? QStringList() : QStringList{told});
        // Told once: turning away and back says nothing more.
        TurnTo(f.main.get());
        TurnTo(a);
        QCoreApplication::processEvents();
        QCOMPARE(f.messages.texts(), told.isEmpty() ? QStringList() : QStringList{told});
        QCOMPARE(a->学号编辑框->text(), QStringLiteral("2"));
        QCOMPARE(a->姓名编辑框->text(), QStringLiteral("李丽"));
        QCOMPARE(a->住址编辑框->text(), QStringLiteral("新址"));
        QCOMPARE(a->学生班级组合框->currentText(), classShown);
        QCOMPARE(a->窗口标题标签->text(), heading);
        if (change == 3)
            QCOMPARE(a->住宅电话编辑框->text(), QStringLiteral("5550000"));

        // Two saves, the second after more typing: both go to her record.
        f.messages.clear();
        QTest::mouseClick(a->保存数据钮, Qt::LeftButton);
        a->母电话编辑框->setText(QStringLiteral("5551234"));
        QTest::mouseClick(a->保存数据钮, Qt::LeftButton);
        QCOMPARE(f.messages.texts(), (QStringList{saved, saved}));
        QCOMPARE(a->DataChanged(), !table.isEmpty());
        for (const QString &t : {QStringLiteral("学籍表"), QStringLiteral("转退表"), QStringLiteral("毕业表")}) {
            const QString where = QStringLiteral("SELECT count(*) FROM %1 WHERE 学号=2 AND 家庭住址='新址' AND "
                                                 "家长B电话='5551234'")
                                      .arg(t);
            QCOMPARE(ChildFixture::Count(where), t == table ? 1 : 0);
            QCOMPARE(
                ChildFixture::Count(
                    QStringLiteral("SELECT count(*) FROM %1 WHERE 学号<>2 AND (家庭住址='新址' OR 家长B电话='5551234')")
                        .arg(t)),
                0);
        }
        if (!table.isEmpty())
            QCOMPARE(ClassOf(2), table == QStringLiteral("学籍表") ? classShown : QString());
        if (change == 3)
            QCOMPARE(StoredColumn(2, QStringLiteral("联系电话")).toString(), QStringLiteral("5550000"));
        delete a;
    }

    // With nothing typed, the window follows the data without a word: a child
    // moved takes the window to her class, one that left gives way to the
    // class's first child.
    void untouchedWindowFollowsQuietly_data()
    {
        QTest::addColumn<bool>("leave");
        QTest::addColumn<QString>("classShown");
        QTest::addColumn<QString>("childShown");
        QTest::newRow("moved") << false << QStringLiteral("大二班") << QStringLiteral("李丽");
        QTest::newRow("left") << true << QStringLiteral("大一班") << QStringLiteral("王芳");
    }
    void untouchedWindowFollowsQuietly()
    {
        QFETCH(bool, leave);
        QFETCH(QString, classShown);
        QFETCH(QString, childShown);
        ChildFixture f;
        FillTwoClasses();
        ChildEditWindow *a = OpenModifyWindow(f.main.get());
        QVERIFY(a);
        ShowChild(a, 2);
        f.messages.clear();
        if (leave)
            QVERIFY(MoveChildOut(2, QDate(2024, 6, 1), QStringLiteral("转学")));
        else
            QVERIFY(ChangeChildClass(2, QStringLiteral("大二班")));
        DeliverChanges();
        QVERIFY(f.messages.texts().isEmpty());
        QCOMPARE(a->学生班级组合框->currentText(), classShown);
        QCOMPARE(a->姓名编辑框->text(), childShown);
        QCOMPARE(a->所在班级->text(), classShown);
        QCOMPARE(a->学生姓名列表框->CurrentText(NameColumn::姓名), childShown);
        delete a;
    }

    // A class whose name list cannot be read: the window stays on its class
    // and child, and a save writes only what the user typed, to that child.
    void failedNameListKeepsClassAndChild()
    {
        ChildFixture f;
        FillTwoClasses();
        ChildEditWindow *a = OpenModifyWindow(f.main.get());
        QVERIFY(a);
        ShowChild(a, 1);
        QVERIFY(ChildFixture::Exec(QStringLiteral("ALTER TABLE 学籍表 RENAME TO 学籍表暂存")));
        f.messages.clear();
        Choose(a->学生班级组合框, QStringLiteral("大二班"));
        QVERIFY(ChildFixture::Exec(QStringLiteral("ALTER TABLE 学籍表暂存 RENAME TO 学籍表")));
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("载入学生姓名数据失败！")});
        QCOMPARE(a->学生班级组合框->currentText(), QStringLiteral("大一班"));
        QCOMPARE(a->所在班级->text(), QStringLiteral("大一班"));
        QCOMPARE(a->学号编辑框->text(), QStringLiteral("1"));
        QCOMPARE(a->学生统计标签->text(), QStringLiteral("目前大一班共有2名学生  其中男生0人  女生2人"));
        a->住址编辑框->setText(QStringLiteral("新址"));
        QTest::mouseClick(a->保存数据钮, Qt::LeftButton);
        QCOMPARE(ClassOf(1), QStringLiteral("大一班"));
        QCOMPARE(StoredColumn(1, QStringLiteral("家庭住址")).toString(), QStringLiteral("新址"));
        delete a;
    }

    // 否 to the only change another window also made: nothing is written,
    // the user hears so, and the window is not marked as having saved. The
    // question names the boxes by the captions the window shows.
    void declinedOverwriteSavesNothing()
    {
        ChildFixture f;
        FillTwoClasses();
        ChildEditWindow *a = OpenModifyWindow(f.main.get());
        QVERIFY(a);
        ShowChild(a, 1);
        a->父亲编辑框->setText(QStringLiteral("王大"));
        QCOMPARE(UpdateChildColumns(1, {"家长A姓名"}, {QStringLiteral("王二")}), RowWrite::Written);
        f.messages.clear();
        f.messages.queueAnswer(MessageAnswer::No);
        QTest::mouseClick(a->保存数据钮, Qt::LeftButton);
        QCOMPARE(f.messages.texts(),
                 (QStringList{QStringLiteral("父亲姓    名已在其他窗口中被修改！\r\n您要用本窗口中的内容覆盖吗？"),
                              QStringLiteral("没有要保存的修改！")}));
        QCOMPARE(StoredColumn(1, QStringLiteral("家长A姓名")).toString(), QStringLiteral("王二"));
        QVERIFY(!a->DataChanged());
        QVERIFY(a->isVisible());
        delete a;
    }

    // The question names a box by the caption the window shows beside it,
    // blanks included; a parent's boxes by the relation their row shows.
    void questionNamesTheCaptionShown_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::newRow("first relation") << "家长组合框1"
                                        << "家长A"
                                        << "爷爷"
                                        << "称    呼";
        QTest::newRow("second relation") << "家长组合框2"
                                         << "家长B"
                                         << "奶奶"
                                         << "称    呼";
        QTest::newRow("name") << "姓名编辑框"
                              << "姓名"
                              << "王小芳"
                              << "姓    名";
        QTest::newRow("native place") << "籍贯编辑框"
                                      << "籍贯"
                                      << "河北"
                                      << "籍    贯";
        QTest::newRow("address") << "住址编辑框"
                                 << "家庭住址"
                                 << "甲街"
                                 << "家庭住址";
        QTest::newRow("first parent's name") << "父亲编辑框"
                                             << "家长A姓名"
                                             << "王大"
                                             << "父亲姓    名";
        QTest::newRow("second parent's phone") << "母电话编辑框"
                                               << "家长B电话"
                                               << "5551234"
                                               << "母亲电  话";
    }
    void questionNamesTheCaptionShown()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        ChildFixture f;
        FillTwoClasses();
        ChildEditWindow *a = OpenModifyWindow(f.main.get());
        QVERIFY(a);
        ShowChild(a, 1);
        QWidget *unit = a->findChild<QWidget *>(box);
        if (auto *combo = qobject_cast<QComboBox *>(unit))
            Choose(combo, typed);
        else
            qobject_cast<QLineEdit *>(unit)->setText(typed);
        QCOMPARE(UpdateChildColumns(1, {column}, {QStringLiteral("姥姥")}), RowWrite::Written);
        f.messages.clear();
        f.messages.queueAnswer(MessageAnswer::No);
        QTest::mouseClick(a->保存数据钮, Qt::LeftButton);
        QVERIFY(!f.messages.texts().isEmpty());
        QCOMPARE(f.messages.texts().first(),
                 caption + QStringLiteral("已在其他窗口中被修改！\r\n您要用本窗口中的内容覆盖吗？"));
        delete a;
    }

    // A notice of another window's save: the boxes the user has not changed
    // take the stored values, what the user typed stays with the caret where
    // the user left it, and no box pops up.
    void noticeRefreshesUntouchedBoxesOnly()
    {
        ChildFixture f;
        FillTwoClasses();
        ChildEditWindow *a = OpenModifyWindow(f.main.get());
        QVERIFY(a);
        ShowChild(a, 1);
        a->住宅电话编辑框->setText(QStringLiteral("5551234"));
        a->住宅电话编辑框->setCursorPosition(2);
        a->本学期评语编辑框->setPlainText(QStringLiteral("认真\n活泼"));
        QTextCursor caret = a->本学期评语编辑框->textCursor();
        caret.setPosition(1);
        a->本学期评语编辑框->setTextCursor(caret);
        ChildEditWindow *b = OpenAnotherModifyWindow(f.main.get());
        QVERIFY(b);
        ShowChild(b, 1);
        b->住址编辑框->setText(QStringLiteral("新街1号"));
        b->姓名编辑框->setText(QStringLiteral("王小芳"));
        f.messages.clear();
        QTest::mouseClick(b->保存数据钮, Qt::LeftButton);
        DeliverChanges();
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("修改数据已保存！")});
        QCOMPARE(a->住址编辑框->text(), QStringLiteral("新街1号"));
        QCOMPARE(a->姓名编辑框->text(), QStringLiteral("王小芳"));
        QVERIFY(Column(a->学生姓名列表框, NameColumn::姓名).contains(QStringLiteral("王小芳")));
        QCOMPARE(a->住宅电话编辑框->text(), QStringLiteral("5551234"));
        QCOMPARE(a->住宅电话编辑框->cursorPosition(), 2);
        QCOMPARE(a->本学期评语编辑框->toPlainText(), QStringLiteral("认真\n活泼"));
        QCOMPARE(a->本学期评语编辑框->textCursor().position(), 1);
        delete b;
        delete a;
    }

    // The class shown is deleted in school settings: the window shows the
    // next class with its own fee, and 确认收费 books that fee; a fee
    // changed without the window hearing of it is read when booking.
    void feeFollowsTheClassShown()
    {
        ChildFixture f;
        FillTwoClasses();
        FillTwoClassFees();
        ChildEditWindow *a = OpenModifyWindow(f.main.get());
        QVERIFY(a);
        QCOMPARE(a->学费统计标签->text(), QStringLiteral("该生共缴纳学费：650元"));
        {
            SchoolSettingsWindow settings(f.main.get());
            settings.show();
            QVERIFY(ChooseText(settings.班级名列表框, SchoolClassColumn::班级名称, QStringLiteral("大一班")));
            QTest::mouseClick(settings.删除班级按钮, Qt::LeftButton);
        }
        DeliverChanges();
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 班级表 WHERE 所在班级='大一班'")), 0);
        QCOMPARE(a->学生班级组合框->currentText(), QStringLiteral("大二班"));
        QCOMPARE(a->所在班级->text(), QStringLiteral("大二班"));
        QCOMPARE(a->学费统计标签->text(), QStringLiteral("该生共缴纳学费：130元"));
        QTest::mouseClick(a->保存数据钮2, Qt::LeftButton);
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 财务表 WHERE 所在班级='大二班' AND "
                                                    "收费金额='130'")),
                 1);
        QVERIFY(ChildFixture::Exec(QStringLiteral("UPDATE 收费表 SET 学费=200 WHERE 所在班级='大二班'")));
        QTest::mouseClick(a->保存数据钮2, Qt::LeftButton);
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 财务表 WHERE 收费金额='230'")), 1);
        QCOMPARE(a->学费统计标签->text(), QStringLiteral("该生共缴纳学费：230元"));
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 财务表 WHERE 所在班级='大一班'")), 0);
        delete a;
    }

    // Choosing the class already shown keeps the child shown and what is typed.
    void choosingTheClassShownKeepsTheEdits()
    {
        ChildFixture f;
        FillTwoClasses();
        ChildEditWindow *a = OpenModifyWindow(f.main.get());
        QVERIFY(a);
        ShowChild(a, 1);
        a->住址编辑框->setText(QStringLiteral("新址"));
        Choose(a->学生班级组合框, QStringLiteral("大一班"));
        QCOMPARE(a->学号编辑框->text(), QStringLiteral("1"));
        QCOMPARE(a->姓名编辑框->text(), QStringLiteral("王芳"));
        QCOMPARE(a->住址编辑框->text(), QStringLiteral("新址"));
        delete a;
    }

    // A window on a class without children says so when the user chooses
    // the class, never again when something changes elsewhere.
    void emptyClassMessageOnlyOnTheUsersChoice()
    {
        ChildFixture f;
        FillTwoClasses();
        ChildFixture::AddClass(QStringLiteral("小班"));
        ChildEditWindow *a = OpenModifyWindow(f.main.get());
        QVERIFY(a);
        f.messages.clear();
        Choose(a->学生班级组合框, QStringLiteral("小班"));
        const QString empty = QStringLiteral("目前小班没有学生资料！请选择其他班级修改资料！");
        QCOMPARE(f.messages.texts(), QStringList{empty});
        f.messages.clear();
        QVERIFY(InsertChildAndCounter(ChildFixture::Child(5, QStringLiteral("孙明"), QStringLiteral("大二班"))));
        for (DataKind kind : {DataKind::Children, DataKind::Classes, DataKind::HeadTeachers, DataKind::AllData})
            AnnounceChange(kind);
        QVERIFY(f.messages.texts().isEmpty());
        QCOMPARE(a->学生班级组合框->currentText(), QStringLiteral("小班"));
        Choose(a->学生班级组合框, QStringLiteral("小班"));
        QCOMPARE(f.messages.texts(), QStringList{empty});
        delete a;
    }

    // The data files were replaced: the list drops the children that went,
    // and the window shows a child still there.
    void replacedDataDropsChildrenThatWent()
    {
        ChildFixture f;
        FillTwoClasses();
        ChildEditWindow *a = OpenModifyWindow(f.main.get());
        QVERIFY(a);
        ShowChild(a, 1);
        QVERIFY(ChildFixture::Exec(QStringLiteral("DELETE FROM 学籍表 WHERE 学号=1")));
        AnnounceChange(DataKind::AllData);
        DeliverChanges();
        QCOMPARE(Column(a->学生姓名列表框, NameColumn::姓名), QStringList{QStringLiteral("李丽")});
        QCOMPARE(a->姓名编辑框->text(), QStringLiteral("李丽"));
        QCOMPARE(a->学生统计标签->text(), QStringLiteral("目前大一班共有1名学生  其中男生0人  女生1人"));
        delete a;
    }

    // Initialisation replaces every file and restarts the program: a modify
    // window holding typed text is not told that its child was deleted in
    // another window; only the completion box shows.
    void initialisationShowsOnlyItsCompletion()
    {
        ChildFixture f;
        FillTwoClasses();
        f.main->show();
        ChildEditWindow *a = OpenModifyWindow(f.main.get());
        QVERIFY(a);
        ShowChild(a, 2);
        a->住址编辑框->setText(QStringLiteral("新址"));
        TurnTo(f.main.get());
        f.messages.clear();
        SetProgramStarter([] { return true; });
        InitializeDataCommand();
        SetProgramStarter({});
        ResetProgramEnded();
        DeliverChanges();
        TurnTo(a);
        QCoreApplication::processEvents();
        // The question before it, then the completion alone.
        QCOMPARE(f.messages.texts().mid(1), QStringList{QStringLiteral("系统数据初始化完成，即将重新启动本系统！")});
        QCOMPARE(a->窗口标题标签->text(), QStringLiteral("您现在修改的是大一班李丽同学的资料"));
        delete a;
    }
};

KG_TEST(SideBySideWindowsTest)
#include "SideBySideWindowsTest.moc"

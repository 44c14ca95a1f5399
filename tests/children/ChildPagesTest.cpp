/*
 * Drives the children's view, roster and attendance pages through their commands, widgets and
 * slots, with a fresh ChildFixture for every test. Each test checks the titles, statistics labels,
 * list contents, sort marks, message-box texts and the database rows that result. Most tests start
 * from FillSchool: three classes, children numbered 3, 12 and 120 in 中班, and 1200 in 大班. Rights
 * are switched with SetRightsString between steps, and the fixture's recorder is cleared before
 * any step whose messages are compared.
 */
#include "ChildFixture.h"
#include "children/AttendancePage.h"
#include "children/ChildRosterPage.h"
#include "children/ChildViewPage.h"
#include "common/PictureBytes.h"
#include "common/TestRegistry.h"
#include "core/DataEvents.h"
#include "platform/ui/ModalRunner.h"
#include "school/Tools.h"
#include "widgets/LeavingNoteWindow.h"
#include "widgets/ListView.h"
#include "widgets/PhotoZoomWindow.h"

#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <optional>

namespace {

// Three classes; the second holds children with names and numbers that the
// searches and sorts tell apart.
void FillSchool()
{
    // The class combo boxes list 小班 at index 0, which has no children, and 中班 at index 1; every
    // ChooseComboItem(..., 1) below relies on this order.
    ChildFixture::AddClass(QStringLiteral("小班"), QStringLiteral("赵老师"));
    ChildFixture::AddClass(QStringLiteral("中班"), QStringLiteral("钱老师"),
                           {QStringLiteral("语言"), QStringLiteral("计算")});
    ChildFixture::AddClass(QStringLiteral("大班"), QStringLiteral("孙老师"), {QStringLiteral("美术")});
    const QString mid = QStringLiteral("中班");
    // Phones 900, 80 and 1000 order differently as text and as numbers; the name 王% holds a
    // literal percent sign; and numbers 12, 120 and 1200 all begin with 12, for the prefix search.
    ChildRecord a = ChildFixture::Child(12, QStringLiteral("王小明"), mid);
    a.联系电话 = QStringLiteral("900");
    ChildRecord b = ChildFixture::Child(120, QStringLiteral("王%"), mid, QStringLiteral("女"));
    b.联系电话 = QStringLiteral("80");
    ChildRecord c = ChildFixture::Child(3, QStringLiteral("李四"), mid);
    c.联系电话 = QStringLiteral("1000");
    // 王五 is the only child outside 中班, so only whole-school searches and the 大班 class search can
    // find her.
    ChildRecord d = ChildFixture::Child(1200, QStringLiteral("王五"), QStringLiteral("大班"), QStringLiteral("女"));
    for (const ChildRecord &r : {a, b, c, d})
        ChildFixture::AddChild(r);
}

} // namespace

class ChildPagesTest : public QObject
{
    Q_OBJECT
private slots:
    void rosterOfAClass()
    {
        ChildFixture f;
        FillSchool();
        // The roster opens as page 3 on the first class, 小班, so both the list and the statistics
        // start at zero.
        ChildRosterCommand();
        class ChildRosterPage *roster = TheChildRosterPage();
        QCOMPARE(f.main->CurrentPage(), 3);
        QCOMPARE(roster->在校生列表标题标签->text(), QStringLiteral("阳光幼儿园小班学生花名册"));
        QCOMPARE(roster->在校生列表框->Model()->rowCount(), 0);
        QCOMPARE(roster->在校生统计标签->text(), QStringLiteral("本班共有0人 其中男生0人 女生0人"));
        // Choosing 中班 fills the list sorted by name ascending and makes the first shown row
        // current, whose key is 学号 3 (李四).
        ChooseComboItem(roster->在校生列表班级组合框, 1);
        ListView *list = roster->在校生列表框;
        QCOMPARE(Column(list, RosterColumn::姓名),
                 (QStringList{QStringLiteral("李四"), QStringLiteral("王%"), QStringLiteral("王小明")}));
        QCOMPARE(Column(list, RosterColumn::学号), (QStringList{"3", "120", "12"}));
        QCOMPARE(Column(list, RosterColumn::联系电话).value(0), QStringLiteral("1000"));
        // Two boys (王小明 and 李四) and one girl (王%).
        QCOMPARE(roster->在校生统计标签->text(), QStringLiteral("本班共有3人 其中男生2人 女生1人"));
        QCOMPARE(list->CurrentKey(), std::optional<qint64>(3));
        QCOMPARE(list->SortColumn(), int(RosterColumn::姓名));
        QCOMPARE(list->SortOrder(), Qt::AscendingOrder);
        QCOMPARE(f.main->StatusText(2), QStringLiteral("    当前状态：在校学生列表"));
    }

    void searches_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wholeSchool");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("message");
        // In these rows, field 0 searches names, 1 numbers and 3 classes; numbers is the expected
        // 学号 column in shown order and message is the only box expected. 王 in the class finds 王%
        // and 王小明, one boy and one girl.
        QTest::newRow("name in class") << 0 << "王" << false << QStringList{"120", "12"}
                                       << "\r\n\r\n  搜索结果：在中班搜索到2个符合条件的学生资料 其中男生1人 女生1人  ";
        // The blanks around 王 are ignored, and the whole school adds 王五 (1200), which gives one
        // boy and two girls.
        QTest::newRow("name in school")
            << 0 << " 王 " << true << QStringList{"120", "1200", "12"}
            << "\r\n\r\n  搜索结果：在全校搜索到3个符合条件的学生资料 其中男生1人 女生2人  ";
        QTest::newRow("percent is literal")
            << 0 << "王%" << true << QStringList{"120"}
            << "\r\n\r\n  搜索结果：在全校搜索到1个符合条件的学生资料 其中男生0人 女生1人  ";
        // An underscore finds nothing, although as a LIKE pattern it would match any single
        // character.
        QTest::newRow("underscore is literal") << 0 << "_" << true << QStringList{} << "未找到符合条件的资料！";
        // The prefix 12 matches 12, 120 and 1200 but not 3.
        QTest::newRow("number prefix") << 1 << "12" << true << QStringList{"120", "1200", "12"}
                                       << "\r\n\r\n  搜索结果：在全校搜索到3个符合条件的学生资料 其中男生1人 女生2人  ";
        QTest::newRow("class column") << 3 << "大" << true << QStringList{"1200"}
                                      << "\r\n\r\n  搜索结果：在全校搜索到1个符合条件的学生资料 其中男生0人 女生1人  ";
        // Blank text only brings up the prompt: no search runs, so the list keeps the class roster
        // 3, 120, 12.
        QTest::newRow("empty text") << 0 << "  " << true << QStringList{"3", "120", "12"} << "请输入搜索条件！";
    }
    void searches()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, wholeSchool);
        QFETCH(QStringList, numbers);
        QFETCH(QString, message);
        ChildFixture f;
        FillSchool();
        ChildRosterCommand();
        class ChildRosterPage *roster = TheChildRosterPage();
        ChooseComboItem(roster->在校生列表班级组合框, 1);
        ChooseComboItem(roster->搜索在校生组合框, field);
        roster->搜索在校生编辑框->setText(text);
        // Cleared so that only the box raised by the search is compared.
        f.messages.clear();
        // The list is read and filled under the wait cursor, which is gone
        // once the search is done.
        std::optional<Qt::CursorShape> fillCursor;
        // modelAboutToBeReset fires when the list is refilled, and the lambda records the override
        // cursor shown at that moment, or ArrowCursor when none is set.
        const auto watch = connect(roster->在校生列表框->Model(), &QAbstractItemModel::modelAboutToBeReset, this, [&] {
            const QCursor *cursor = QGuiApplication::overrideCursor();
            fillCursor = cursor ? cursor->shape() : Qt::ArrowCursor;
        });
        QTest::mouseClick(wholeSchool ? roster->全校搜索 : roster->班内搜索, Qt::LeftButton);
        // fillCursor is a local destroyed before f, so a reset during fixture teardown would
        // otherwise write to a dead variable.
        disconnect(watch);
        QVERIFY(!QGuiApplication::overrideCursor());
        // A fill happens exactly when a search runs, which is every case except the blank-text
        // prompt.
        QCOMPARE(fillCursor.has_value(), message != QStringLiteral("请输入搜索条件！"));
        if (fillCursor)
            QCOMPARE(*fillCursor, Qt::WaitCursor);
        QCOMPARE(f.messages.texts(), QStringList{message});
        QCOMPARE(Column(roster->在校生列表框, RosterColumn::学号), numbers);
        if (message != QStringLiteral("请输入搜索条件！")) {
            // The title drops the class name for a whole-school result and keeps 中班 for a class
            // search.
            QVERIFY(State().ListIsSearchResult);
            QCOMPARE(roster->在校生列表标题标签->text(),
                     QStringLiteral("阳光幼儿园") + (wholeSchool ? QString() : QStringLiteral("中班"))
                         + QStringLiteral("部分学生花名册"));
            // The statistics keep the class's figures.
            QCOMPARE(roster->在校生统计标签->text(), QStringLiteral("本班共有3人 其中男生2人 女生1人"));
        }
    }

    // A read that fails (a damaged page of 学籍表) is no answer: the lists
    // stay empty, the count label says the read failed, and no count or
    // "nothing found" is made up.
    void failedReadIsNoAnswer_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("class roster") << "roster";
        QTest::newRow("search in the class") << "class search";
        QTest::newRow("search of the school") << "school search";
        QTest::newRow("name list of the view page") << "name list";
    }
    void failedReadIsNoAnswer()
    {
        QFETCH(QString, what);
        ChildFixture f;
        FillSchool();
        // Spoil the table's only page, then open the file afresh.
        const qint64 root =
            QueryNumber(SchoolDatabase(), QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='学籍表'"));
        const qint64 pageSize = QueryNumber(SchoolDatabase(), QStringLiteral("PRAGMA page_size"));
        const QString file = SchoolDatabase().FileName();
        // Closed first, so the bytes go straight into the file and the reopened database must read
        // the spoilt page.
        SchoolDatabase().CloseDatabase();
        {
            QFile data(file);
            QVERIFY(data.open(QIODevice::ReadWrite));
            QVERIFY(data.seek((root - 1) * pageSize + pageSize / 2));
            // Eight filler bytes; the write must report all eight for the damage to be certain.
            QCOMPARE(data.write(QByteArray(8, '\x5a')), qint64(8));
        }
        // Opening still succeeds because sqlite_master sits on page 1 and is untouched, so the
        // failure only shows when 学籍表 is read.
        QVERIFY(OpenSchoolDatabase());
        f.messages.clear();
        // The view page's name list is checked on its own page, and the roster is never opened in
        // that case.
        if (what == QLatin1String("name list")) {
            ViewChildrenCommand();
            class ChildViewPage *view = TheChildViewPage();
            ChooseComboItem(view->查看班级名组合框, 1);
            QCOMPARE(view->查看学生列表框->model()->rowCount(), 0);
            QCOMPARE(view->查看学生统计标签->text(), ListReadFailedText());
            return;
        }
        ChildRosterCommand();
        class ChildRosterPage *roster = TheChildRosterPage();
        ChooseComboItem(roster->在校生列表班级组合框, 1);
        if (what != QLatin1String("roster")) {
            roster->搜索在校生编辑框->setText(QStringLiteral("王"));
            QTest::mouseClick(what == QLatin1String("class search") ? roster->班内搜索 : roster->全校搜索,
                              Qt::LeftButton);
        }
        // No box at all: neither a count nor "未找到符合条件的资料！" is reported for a read that failed.
        QCOMPARE(f.messages.texts(), QStringList());
        QCOMPARE(roster->在校生列表框->model()->rowCount(), 0);
        QCOMPARE(roster->在校生统计标签->text(), ListReadFailedText());
    }

    void sortingByHeaders()
    {
        ChildFixture f;
        FillSchool();
        ChildRosterCommand();
        class ChildRosterPage *roster = TheChildRosterPage();
        ChooseComboItem(roster->在校生列表班级组合框, 1);
        ListView *list = roster->在校生列表框;
        const int phone = RosterColumn::联系电话;
        ClickHeader(list, phone); // by value, not as text ("1000" < "80")
        QCOMPARE(Column(list, phone), (QStringList{"80", "900", "1000"}));
        QCOMPARE(list->SortColumn(), phone);
        QCOMPARE(list->SortOrder(), Qt::AscendingOrder);
        // A second click on the same header reverses the order.
        ClickHeader(list, phone);
        QCOMPARE(Column(list, phone), (QStringList{"1000", "900", "80"}));
        QCOMPARE(list->SortOrder(), Qt::DescendingOrder);
        // A fill puts the ascending mark back on the name column, and a
        // click there sorts descending.
        roster->OnMainChildRosterClassSelected();
        QCOMPARE(list->SortColumn(), int(RosterColumn::姓名));
        QCOMPARE(Column(list, phone), (QStringList{"1000", "80", "900"}));
        // The name column already carries the ascending mark, so one click sorts it descending.
        ClickHeader(list, RosterColumn::姓名);
        QCOMPARE(Column(list, RosterColumn::姓名),
                 (QStringList{QStringLiteral("王小明"), QStringLiteral("王%"), QStringLiteral("李四")}));
    }

    void doubleClickOpensTheChildOnPageOne()
    {
        ChildFixture f;
        FillSchool();
        ChildRosterCommand();
        class ChildRosterPage *roster = TheChildRosterPage();
        // A whole-school search reaches 王五 in 大班, which is not the roster's shown class.
        roster->搜索在校生编辑框->setText(QStringLiteral("王五"));
        roster->OnMainWholeSchoolSearchClicked();
        ChooseShownRow(roster->在校生列表框, 0);
        // The double click moves to page 1 and sets the view's class combo to the child's own
        // class, so 科目标签[1] shows 大班's 科目1 (美术) and its teacher, 孙老师.
        roster->OnMainChildRosterDoubleClicked();
        class ChildViewPage *view = TheChildViewPage();
        QCOMPARE(f.main->CurrentPage(), 1);
        QCOMPARE(view->查看班级名组合框->currentText(), QStringLiteral("大班"));
        QCOMPARE(view->学生学号->text(), QStringLiteral("1200"));
        QCOMPARE(view->科目标签[1]->text(), QStringLiteral("美术"));
        QCOMPARE(view->班主任->text(), QStringLiteral("孙老师"));
        QCOMPARE(view->查看页标题标签->text(), QStringLiteral("阳光幼儿园大班王五同学的资料"));
    }

    void viewPageDetails_data()
    {
        QTest::addColumn<QString>("rights");
        // Each character of a rights string is one right in order, with 1 granting it; these two
        // rows differ only in right 4.
        QTest::newRow("administrator") << "1001";
        QTest::newRow("children only") << "1000";
    }
    void viewPageDetails()
    {
        QFETCH(QString, rights);
        // Home address, mother's name and the second parent's relation are expected only when
        // right 4 is granted.
        const bool private4 = rights.endsWith(u'1');
        ChildFixture f;
        FillSchool();
        // 期中1=0 checks that a zero score shows as empty, 家长B renames the second parent's caption,
        // and the comment is bound as a byte array, not as text.
        ChildFixture::Exec(
            QStringLiteral("UPDATE 学籍表 SET 期中1=0, 期末1=87, 家长B='奶奶', 本学期评语=? WHERE 学号=3"),
            {QByteArray("\xba\xc3")});
        // A user with every right looks first; the next user must not see
        // what was shown to that one.
        ViewChildrenCommand();
        SetRightsString(rights);
        ViewChildrenCommand();
        class ChildViewPage *view = TheChildViewPage();
        QCOMPARE(f.main->CurrentPage(), 1);
        // The page opens on the first class, 小班, which has no children.
        QCOMPARE(view->查看页标题标签->text(), QStringLiteral("阳光幼儿园小班目前没有学生资料"));
        QCOMPARE(view->查看学生统计标签->text(), QStringLiteral("本班共有0人 其中男0人 女0人"));
        ChooseComboItem(view->查看班级名组合框, 1);
        QCOMPARE(view->科目标签[2]->text(), QStringLiteral("计算"));
        QCOMPARE(view->查看学生统计标签->text(), QStringLiteral("本班共有3人 其中男2人 女1人"));
        QCOMPARE(view->学生姓名->text(), QStringLiteral("李四"));
        // The label named 学生班内职务 carries the record's 到期日期, 2030年1月1日 from Child.
        QCOMPARE(view->学生班内职务->text(), QStringLiteral("2030年1月1日"));
        // A stored 0 shows as empty text, while 87 is shown as it is.
        QCOMPARE(view->期中标签[1]->text(), QString());
        QCOMPARE(view->期末标签[1]->text(), QStringLiteral("87"));
        QCOMPARE(view->班主任->text(), QStringLiteral("钱老师"));
        QVERIFY(view->综合评价编辑框->toPlainText().contains(QStringLiteral("本学期评语：\n\n好")));
        QCOMPARE(view->学生家庭住址->text(), private4 ? QStringLiteral("幸福路3号") : QString());
        QCOMPARE(view->母亲姓名->text(), private4 ? QStringLiteral("母3") : QString());
        // Without right 4 the caption falls back to the generic 家长姓名 instead of 奶奶姓名.
        QCOMPARE(view->家长2标签->text(), private4 ? QStringLiteral("奶奶姓名") : QStringLiteral("家长姓名"));
        // Even the no-photo picture that Child stores yields a non-null pixmap.
        QVERIFY(!view->学生照片框->pixmap().isNull());
        // Moving in the list shows the next child by its number.
        ChooseShownRow(view->查看学生列表框, 2);
        QCOMPARE(view->学生学号->text(), QStringLiteral("12"));
        QCOMPARE(view->查看页标题标签->text(), QStringLiteral("阳光幼儿园中班王小明同学的资料"));
    }

    void viewNeedsRightOne()
    {
        ChildFixture f;
        FillSchool();
        // "0111" lacks only right 1, so the command refuses with a box and the window stays on
        // home page 0.
        SetRightsString(QStringLiteral("0111"));
        ViewChildrenCommand();
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("  抱歉！您没有当前的操作权限！  ")});
        QCOMPARE(f.main->CurrentPage(), 0);
    }

    void expiringChildren()
    {
        ChildFixture f;
        FillSchool();
        // 12 and 1200 expire today and 3 expired yesterday; only today's two are listed, from two
        // classes, so the class combo is hidden.
        ChildFixture::Exec(QStringLiteral("UPDATE 学籍表 SET 到期日期=? WHERE 学号 IN (12, 1200)"),
                           {DateText(QDate::currentDate())});
        ChildFixture::Exec(QStringLiteral("UPDATE 学籍表 SET 到期日期=? WHERE 学号=3"),
                           {DateText(QDate::currentDate().addDays(-1))});
        ViewExpiringChildrenCommand();
        class ChildViewPage *view = TheChildViewPage();
        QVERIFY(view->查看班级名组合框->isHidden());
        QCOMPARE(Column(view->查看学生列表框, NameColumn::姓名),
                 (QStringList{QStringLiteral("王小明"), QStringLiteral("王五")}));
        // The statistics label holds a single space for this list.
        QCOMPARE(view->查看学生统计标签->text(), QStringLiteral(" "));
        // The first listed child, 12, is shown.
        QCOMPARE(view->学生学号->text(), QStringLiteral("12"));
        // With every date in the past the list is empty, and the title falls back to the 小班
        // wording.
        ChildFixture::Exec(QStringLiteral("UPDATE 学籍表 SET 到期日期='2000年1月1日'"));
        ViewExpiringChildrenCommand();
        QCOMPARE(view->NameCount(), 0);
        QCOMPARE(view->查看页标题标签->text(), QStringLiteral("阳光幼儿园小班目前没有学生资料"));
        // The ordinary view command shows the class combo again.
        ViewChildrenCommand();
        QVERIFY(!view->查看班级名组合框->isHidden());
    }

    void leaverShowsTheLeavingNote()
    {
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("小班"));
        ChildRecord c = ChildFixture::Child(5, QStringLiteral("周六"), QStringLiteral("小班"));
        ChildFixture::AddChild(c);
        // SELECT * copies the child column for column, so 转退表 must share 学籍表's column layout ahead
        // of its leaving columns.
        ChildFixture::Exec(QStringLiteral("INSERT INTO 转退表 SELECT * FROM 学籍表"));
        ChildFixture::Exec(QStringLiteral("UPDATE 转退表 SET 离校时间='2024年6月1日', 离校原因='搬家'"));
        class ChildViewPage *view = TheChildViewPage();
        // Instead of a command, the list mode is set and the page is driven by hand in the order
        // list, first name, details.
        State().ListMode = QStringLiteral("离校学生");
        view->LoadChildNameList();
        view->SelectFirstName();
        view->ShowChildDetails();
        QCOMPARE(view->查看页标题标签->text(), QStringLiteral("阳光幼儿园小班周六同学的资料(已离校)"));
        QCOMPARE(view->变动标签->text(), QStringLiteral("周六同学已离开本校(点击查看详细)"));
        // The home note joins the leaving date and reason with \r\n breaks.
        QCOMPARE(f.main->HomeNote(),
                 QStringLiteral("    周六同学已于2024年6月1日离开本校\r\n\r\n    离开本校的原因是：搬家"));
        QCOMPARE(view->查看学生统计标签->text(), QStringLiteral("共有1人离校 其中男1人 女0人"));
        // A note window made afterwards takes the text on OnLeavingNoteCreated, starting with a
        // newline and four spaces.
        LeavingNoteWindow note;
        note.OnLeavingNoteCreated();
        QVERIFY(note.编辑框1->toPlainText().startsWith(QStringLiteral("\n    周六同学已于")));
    }

    void deleting_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("deletes");
        // Page 1 is the view page and page 3 the roster; each row without a right withholds one
        // right on one page, and every such row blocks the delete.
        QTest::newRow("view page, all rights") << "1111" << 1 << true;
        QTest::newRow("roster, all rights") << "1111" << 3 << true;
        QTest::newRow("view page, no right 4") << "1110" << 1 << false;
        QTest::newRow("roster, no right 1") << "0111" << 3 << false;
        QTest::newRow("roster, no right 2") << "1011" << 3 << false;
        QTest::newRow("view page, no right 3") << "1101" << 1 << false;
    }
    void deleting()
    {
        QFETCH(QString, rights);
        QFETCH(int, page);
        QFETCH(bool, deletes);
        ChildFixture f;
        FillSchool();
        // The counter set to 1200 must still read 1200 afterwards, whether or not the row went.
        QVERIFY(WriteChildCounter(1200));
        if (page == 1) {
            ViewChildrenCommand();
            ChooseComboItem(TheChildViewPage()->查看班级名组合框, 1);
        } else {
            ChildRosterCommand();
            ChooseComboItem(TheChildRosterPage()->在校生列表班级组合框, 1);
        }
        SetRightsString(rights);
        f.messages.clear();
        DeleteChildCommand(); // the first row: 李四, number 3
        // Pending change events are delivered before the checks, since the list counts below
        // depend on the pages refreshing.
        DeliverChanges();
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表 WHERE 学号=3")), deletes ? 0 : 1);
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表")), deletes ? 3 : 4);
        QCOMPARE(ReadChildCounter(), 1200);
        if (!deletes) {
            QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("  抱歉！您没有当前的操作权限！  ")});
            return;
        }
        // Exactly one box appears, the 询问 confirmation, and the recorder's default answer lets the
        // delete go ahead.
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().first().title, QStringLiteral("询问"));
        if (page == 1) {
            QVERIFY(f.messages.lastText().contains(QStringLiteral("删除资料后其学号也将会作废")));
            class ChildViewPage *view = TheChildViewPage();
            // Two names are left on the view page, and the next child, 王%, is shown.
            QCOMPARE(view->NameCount(), 2);
            QCOMPARE(view->学生姓名->text(), QStringLiteral("王%"));
        } else {
            QCOMPARE(f.messages.lastText(), QStringLiteral("  您确认要删除当前学生李四的资料吗？  "));
            QCOMPARE(TheChildRosterPage()->在校生列表框->Model()->rowCount(), 2);
        }
    }

    void deletingAsksAndCanBeCancelled()
    {
        ChildFixture f;
        FillSchool();
        ChildRosterCommand();
        ChooseComboItem(TheChildRosterPage()->在校生列表班级组合框, 1);
        // The queued Cancel answers the confirmation, so no row is removed.
        f.messages.queueAnswer(MessageAnswer::Cancel);
        DeleteChildCommand();
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表")), 4);
        // A row that is already gone is reported, not shown as deleted.
        ChildFixture::Exec(QStringLiteral("DELETE FROM 学籍表 WHERE 学号=3"));
        f.messages.clear();
        DeleteChildCommand();
        // The roster still lists the removed 李四, the delete fails with a box, and three rows stay.
        QCOMPARE(f.messages.lastText(), QStringLiteral("删除数据失败！"));
        QCOMPARE(TheChildRosterPage()->在校生列表框->Model()->rowCount(), 3);
    }

    void deletingFromTheHomePageShowsTheViewPage()
    {
        ChildFixture f;
        FillSchool();
        // On the home page no child is chosen, so the command switches to page 1 and asks for a
        // name instead of deleting anything.
        DeleteChildCommand();
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("  请选择要删除资料的学生姓名！  ")});
        QCOMPARE(f.main->CurrentPage(), 1);
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表")), 4);
    }

    void photoZoomFromTheViewPage()
    {
        ChildFixture f;
        // PhotoZoomCommand belongs to the tool commands, which the fixture does not install.
        InstallToolCommands(f.main.get());
        ChildFixture::AddClass(QStringLiteral("中班"));
        ChildRecord c = ChildFixture::Child(3, QStringLiteral("李四"), QStringLiteral("中班"));
        c.照片 = PngPicture(300, 600);
        ChildFixture::AddChild(c);
        ViewChildrenCommand();
        QCOMPARE(f.main->CurrentPage(), 1);

        QSize shown;
        QRect box;
        QString title;
        // The handler stands in for running each dialog and rejects any dialog that is not the
        // zoom window; the zoom is shown briefly so that the photo box gets its laid-out geometry,
        // and box stays empty when the box is hidden.
        SetModalHandler([&](QDialog *dialog) {
            auto *zoom = qobject_cast<PhotoZoomWindow *>(dialog);
            if (!zoom)
                return int(QDialog::Rejected);
            title = zoom->windowTitle();
            zoom->show();
            shown = zoom->照片框->pixmap().size();
            box = zoom->照片框->isVisible() ? zoom->照片框->geometry() : QRect();
            zoom->hide();
            return int(QDialog::Accepted);
        });
        QTest::mouseDClick(TheChildViewPage()->学生照片框, Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("放大照片"));
        QCOMPARE(shown, QSize(300, 600));
        // The pixmap keeps its full 300×600, while the box is scaled to the same 1:2 shape: 475 /
        // 2 = 237.5, shown as 238.
        QCOMPARE(box.height(), 475);
        QCOMPARE(box.width(), 238);

        // Anywhere else the window opens empty.
        f.main->ShowPage(MainPage::Home);
        // Away from the view page, the handler runs again and records an empty pixmap size.
        PhotoZoomCommand();
        QVERIFY(shown.isEmpty());
    }

    // Choosing the class a page already shows lists it afresh: a child that
    // another window stored meanwhile appears, and a search result gives way
    // to the class's roster.
    void choosingTheShownClassListsItAgain_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("searchFirst");
        QTest::newRow("view page") << "view" << false;
        QTest::newRow("roster page") << "roster" << false;
        QTest::newRow("roster page after a search") << "roster" << true;
        QTest::newRow("attendance page") << "attendance" << false;
    }
    void choosingTheShownClassListsItAgain()
    {
        QFETCH(QString, page);
        QFETCH(bool, searchFirst);
        ChildFixture f;
        FillSchool();
        // combo and names are set for the page under test; names re-reads the list on every call.
        QComboBox *combo = nullptr;
        std::function<QStringList()> names;
        if (page == QStringLiteral("view")) {
            ViewChildrenCommand();
            combo = TheChildViewPage()->查看班级名组合框;
            names = [] { return Column(TheChildViewPage()->查看学生列表框, NameColumn::姓名); };
        } else if (page == QStringLiteral("roster")) {
            ChildRosterCommand();
            combo = TheChildRosterPage()->在校生列表班级组合框;
            names = [] { return Column(TheChildRosterPage()->在校生列表框, RosterColumn::姓名); };
        } else {
            // The attendance page is installed only for its own row, since the fixture does not
            // install it.
            InstallAttendancePage(f.main.get());
            AttendanceCommand();
            combo = TheAttendancePage()->查看班级名组合框1;
            names = [] { return Column(TheAttendancePage()->查看学生列表框1, NameColumn::姓名); };
        }
        ChooseComboItem(combo, 1);
        QCOMPARE(names().size(), 3);
        if (searchFirst) {
            // Only the roster row searches first, so the page's search widgets exist at this
            // point.
            TheChildRosterPage()->搜索在校生编辑框->setText(QStringLiteral("王五"));
            QTest::mouseClick(TheChildRosterPage()->全校搜索, Qt::LeftButton);
            QCOMPARE(names(), QStringList{QStringLiteral("王五")});
        }
        {
            // Stored behind the page's back: no notice refreshes it, only
            // the choice of the class below.
            const QSignalBlocker quiet(&Events());
            ChildFixture::AddChild(ChildFixture::Child(50, QStringLiteral("新来"), QStringLiteral("中班")));
        }
        QVERIFY(!names().contains(QStringLiteral("新来")));

        // Choosing the index already shown must still refill, which adds 新来 and, on the roster,
        // replaces the search result with the class's four children.
        ChooseComboItem(combo, 1);
        QCOMPARE(names().size(), 4);
        QVERIFY(names().contains(QStringLiteral("新来")));
    }
};

KG_TEST(ChildPagesTest)
#include "ChildPagesTest.moc"

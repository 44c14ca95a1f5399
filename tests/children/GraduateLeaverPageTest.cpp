/*
 * Tests the graduate and leaver roster page and the child view page's history modes against a
 * StatusFixture that FillHistory seeds. Each test builds a fresh fixture, seeds three graduates
 * over two graduation dates and two leavers who share a name, and runs the roster or view
 * commands. It then checks the page's date combo, title, statistics labels, list columns, status
 * text and any messages shown. Where a write must reach the shown roster before the check,
 * DeliverChanges is called first.
 */
#include "StatusFixture.h"
#include "children/ChildViewPage.h"
#include "children/GraduateLeaverRosterPage.h"
#include "children/StatusMoves.h"
#include "common/TestRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Collects every item text of the combo in index order, so a whole combo can be compared with one
// QStringList.
QStringList Items(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// Graduates are grouped under these display strings, and roster titles show only their year part,
// as in 2004年.
const QString Date2003 = QStringLiteral("2003年7月1日");
const QString Date2004 = QStringLiteral("2004年7月1日");

// Graduates of 2003 and 2004 and two leavers who share a name.
void FillHistory()
{
    // 小班 is the class that ReEnrollChild moves leaver 31 into in rosterFollowsChangesElsewhere.
    StatusFixture::AddClass(QStringLiteral("小班"));
    StatusFixture::AddGraduationDate(Date2003);
    StatusFixture::AddGraduationDate(Date2004);
    const QString big = QStringLiteral("大班");
    // Numbers 12, 120 and 1200 make a number search for 12 match all three by substring. Phones
    // 900, 80 and 1000 show whether sorting is numeric (80, 900, 1000) or textual (1000, 80, 900).
    ChildRecord a = StatusFixture::Child(12, QStringLiteral("王小明"), big);
    a.联系电话 = QStringLiteral("900");
    // b passes an empty 性别, which graduateRoster expects to count as a girl, and c is 女. So a,
    // with the Child default, is the one counted as a boy.
    ChildRecord b = StatusFixture::Child(120, QStringLiteral("李四"), big, QString());
    b.联系电话 = QStringLiteral("80");
    ChildRecord c = StatusFixture::Child(1200, QStringLiteral("王五"), big, QStringLiteral("女"));
    c.联系电话 = QStringLiteral("1000");
    // a and b graduate in 2004 and c in 2003, so the 2004 year lists first and holds two rows.
    StatusFixture::AddFormerChild(QStringLiteral("毕业表"), a, Date2004);
    StatusFixture::AddFormerChild(QStringLiteral("毕业表"), b, Date2004);
    StatusFixture::AddFormerChild(QStringLiteral("毕业表"), c, Date2003);
    // Both leavers are 赵六, with different numbers, dates and reasons, so only the number tells
    // them apart.
    StatusFixture::AddFormerChild(QStringLiteral("转退表"), StatusFixture::Child(31, QStringLiteral("赵六"), big),
                                  QStringLiteral("2022年1月1日"), QStringLiteral("转学"));
    StatusFixture::AddFormerChild(QStringLiteral("转退表"), StatusFixture::Child(32, QStringLiteral("赵六"), big),
                                  QStringLiteral("2022年2月1日"), QStringLiteral("退学"));
}

} // namespace

class GraduateLeaverPageTest : public QObject
{
    Q_OBJECT
private slots:
    // The roster opens on page 2 with the latest year selected and lists only that year, 李四 before
    // 王小明. Choosing index 1 switches to 2003, and the title and statistics follow.
    void graduateRoster()
    {
        StatusFixture f;
        FillHistory();
        GraduateRosterCommand();
        GraduateLeaverRosterPage *page = TheGraduateLeaverRosterPage();
        QCOMPARE(f.main->CurrentPage(), 2);
        QCOMPARE(Items(page->毕业日期组合框), (QStringList{Date2004, Date2003}));
        QCOMPARE(State().ListMode, QStringLiteral("毕业学生"));
        QCOMPARE(page->离校生列表标题标签->text(), QStringLiteral("阳光幼儿园2004年毕业学生花名册"));
        ListView *list = page->毕业离校列表框;
        QCOMPARE(Column(list, HistoryColumn::姓名), (QStringList{QStringLiteral("李四"), QStringLiteral("王小明")}));
        QCOMPARE(Column(list, HistoryColumn::离校时间), (QStringList{Date2004, Date2004}));
        // An empty 性别 counts as a girl.
        QCOMPARE(page->毕业统计标签->text(), QStringLiteral("本年度毕业生2人 其中男生1人 女生1人"));
        // In graduate mode the leaver statistics label is hidden, the every-year button is shown,
        // and the plain search button reads 本届搜索.
        QVERIFY(!page->离校统计标签->isVisibleTo(page->Page()));
        QVERIFY(page->历届搜索->isVisibleTo(page->Page()));
        QCOMPARE(page->搜索离校->text(), QStringLiteral("本届搜索"));
        QCOMPARE(f.main->StatusText(2), QStringLiteral("    当前状态：毕业学生列表"));
        ChooseComboItem(page->毕业日期组合框, 1);
        QCOMPARE(Column(list, HistoryColumn::学号), QStringList{"1200"});
        QCOMPARE(page->离校生列表标题标签->text(), QStringLiteral("阳光幼儿园2003年毕业学生花名册"));
        QCOMPARE(page->毕业统计标签->text(), QStringLiteral("本年度毕业生1人 其中男生0人 女生1人"));
        QVERIFY(f.messages.shown().isEmpty());
    }

    // With no former children, each roster command only shows its message. The page, the list mode
    // and the search button's default text are left unchanged.
    void emptyHistory()
    {
        StatusFixture f;
        State().ListMode = QStringLiteral("在校学生");
        GraduateRosterCommand();
        LeaverRosterCommand();
        QCOMPARE(f.messages.texts(),
                 (QStringList{QStringLiteral("没有毕业生数据！"),
                              QStringLiteral("目前本校没有因转学、退学等原因离校的学生数据！")}));
        QCOMPARE(f.main->CurrentPage(), 0);
        QCOMPARE(State().ListMode, QStringLiteral("在校学生"));
        QCOMPARE(TheGraduateLeaverRosterPage()->搜索离校->text(), QStringLiteral("开始搜索"));
    }

    // Leavers list in number order, 31 then 32. The statistics count both leavers regardless of
    // date, the leaver statistics label is shown and the every-year button is hidden.
    void leaverRoster()
    {
        StatusFixture f;
        FillHistory();
        LeaverRosterCommand();
        GraduateLeaverRosterPage *page = TheGraduateLeaverRosterPage();
        QCOMPARE(f.main->CurrentPage(), 2);
        QCOMPARE(State().ListMode, QStringLiteral("离校学生"));
        QCOMPARE(Column(page->毕业离校列表框, HistoryColumn::学号), (QStringList{"31", "32"}));
        QCOMPARE(page->离校统计标签->text(), QStringLiteral("本校因转学、退学等原因离校的共有2人 其中男生2人 女生0人"));
        QVERIFY(page->离校统计标签->isVisibleTo(page->Page()));
        QVERIFY(!page->历届搜索->isVisibleTo(page->Page()));
        QCOMPARE(page->离校生列表标题标签->text(), QStringLiteral("阳光幼儿园因转学、退学等原因离校的学生花名册"));
        QCOMPARE(f.main->StatusText(2), QStringLiteral("    当前状态：转退学生列表"));
    }

    // field is the search combo index; 0 matches names and 1 matches numbers, as the rows show (王
    // finds only 12; 12 finds 12 and 120). " 12 " finds the same as "12", so the text is trimmed
    // before matching. An every-year search adds 1200 from 2003, and "%" finds nothing.
    void searches_data()
    {
        QTest::addColumn<bool>("leavers");
        QTest::addColumn<bool>("everyYear");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // clang-format off
        QTest::newRow("this year by number") << false << false << 1 << " 12 " << QStringList{"120", "12"}
            << "\r\n\r\n  搜索结果：在2004年毕业生中搜索到2个符合条件的学生资料 其中男生1人 女生1人  "
            << "阳光幼儿园2004年毕业的部分学生花名册";
        QTest::newRow("every year by number") << false << true << 1 << "12" << QStringList{"120", "1200", "12"}
            << "\r\n\r\n  搜索结果：在历届毕业生中搜索到3个符合条件的学生资料 其中男生1人 女生2人  "
            << "阳光幼儿园部分毕业生花名册";
        QTest::newRow("this year by name") << false << false << 0 << "王" << QStringList{"12"}
            << "\r\n\r\n  搜索结果：在2004年毕业生中搜索到1个符合条件的学生资料 其中男生1人 女生0人  "
            << "阳光幼儿园2004年毕业的部分学生花名册";
        QTest::newRow("leavers by name") << true << false << 0 << "赵" << QStringList{"31", "32"}
            << "\r\n\r\n  搜索结果：搜索到2个符合条件的学生资料 其中男生2人 女生0人  "
            << "阳光幼儿园部分转退学生花名册";
        QTest::newRow("nothing found") << true << false << 0 << "%" << QStringList{} << "未找到符合条件的资料！"
            << "阳光幼儿园部分转退学生花名册";
        // clang-format on
    }
    // The statistics label is read before the search and compared afterwards. A search changes the
    // list, title and message and sets ListIsSearchResult, but leaves the roster's statistics
    // alone.
    void searches()
    {
        QFETCH(bool, leavers);
        QFETCH(bool, everyYear);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QStringList, numbers);
        QFETCH(QString, message);
        QFETCH(QString, title);
        StatusFixture f;
        FillHistory();
        leavers ? LeaverRosterCommand() : GraduateRosterCommand();
        GraduateLeaverRosterPage *page = TheGraduateLeaverRosterPage();
        const QString statistics = (leavers ? page->离校统计标签 : page->毕业统计标签)->text();
        ChooseComboItem(page->搜索离校生组合框, field);
        page->搜索离校生编辑框->setText(text);
        QTest::mouseClick(everyYear ? page->历届搜索 : page->搜索离校, Qt::LeftButton);
        QCOMPARE(Column(page->毕业离校列表框, HistoryColumn::学号), numbers);
        QCOMPARE(f.messages.texts(), QStringList{message});
        QCOMPARE(page->离校生列表标题标签->text(), title);
        QVERIFY(State().ListIsSearchResult);
        QCOMPARE((leavers ? page->离校统计标签 : page->毕业统计标签)->text(), statistics);
    }

    // Whitespace-only text is refused with a prompt before any search. Both graduate rows stay,
    // and the list is not marked as a search result.
    void blankSearchIsRefused()
    {
        StatusFixture f;
        FillHistory();
        GraduateRosterCommand();
        GraduateLeaverRosterPage *page = TheGraduateLeaverRosterPage();
        page->搜索离校生编辑框->setText(QStringLiteral("   "));
        QTest::mouseClick(page->历届搜索, Qt::LeftButton);
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("请输入搜索条件！")});
        QCOMPARE(page->毕业离校列表框->Model()->rowCount(), 2);
        QVERIFY(!State().ListIsSearchResult);
    }

    // An every-year number search for 1 brings in all three graduates. The first header click
    // sorts the telephone column numerically ascending, and the second click reverses it.
    void sortingByTelephone()
    {
        StatusFixture f;
        FillHistory();
        GraduateRosterCommand();
        GraduateLeaverRosterPage *page = TheGraduateLeaverRosterPage();
        page->搜索离校生编辑框->setText(QStringLiteral("1"));
        ChooseComboItem(page->搜索离校生组合框, 1);
        QTest::mouseClick(page->历届搜索, Qt::LeftButton);
        ClickHeader(page->毕业离校列表框, HistoryColumn::联系电话);
        QCOMPARE(Column(page->毕业离校列表框, HistoryColumn::联系电话), (QStringList{"80", "900", "1000"}));
        ClickHeader(page->毕业离校列表框, HistoryColumn::联系电话);
        QCOMPARE(Column(page->毕业离校列表框, HistoryColumn::联系电话), (QStringList{"1000", "900", "80"}));
    }

    // The double-click finds the child by number: of two leavers with one
    // name, the one clicked is shown.
    void doubleClickOpensTheChild_data()
    {
        QTest::addColumn<bool>("leavers");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("combo");
        // Row 1 is 赵六 number 32 among leavers and 王小明 number 12 in the 2004 roster. In the
        // graduate case the view combo is expected to list the dates oldest first.
        QTest::newRow("second leaver of one name") << true << 1 << "32" << QStringList{"离校学生资料"};
        QTest::newRow("graduate") << false << 1 << "12" << QStringList{Date2003, Date2004};
    }
    void doubleClickOpensTheChild()
    {
        QFETCH(bool, leavers);
        QFETCH(int, row);
        QFETCH(QString, number);
        QFETCH(QStringList, combo);
        StatusFixture f;
        FillHistory();
        if (leavers)
            ViewLeaversCommand(); // puts the single item into the page-1 combo
        leavers ? LeaverRosterCommand() : GraduateRosterCommand();
        GraduateLeaverRosterPage *page = TheGraduateLeaverRosterPage();
        // Selects the shown row and calls the double-click handler directly, with no mouse event.
        // The handler then switches to the view page for that row's child.
        ChooseShownRow(page->毕业离校列表框, row);
        page->OnMainGraduateLeaverRosterDoubleClicked();
        class ChildViewPage *view = TheChildViewPage();
        QCOMPARE(f.main->CurrentPage(), 1);
        QCOMPARE(view->学生学号->text(), number);
        QCOMPARE(Items(view->查看班级名组合框), combo);
        if (!leavers) {
            QCOMPARE(view->查看班级名组合框->currentText(), Date2004);
            QCOMPARE(view->查看页标题标签->text(), QStringLiteral("阳光幼儿园2004年毕业生王小明同学的资料"));
        } else {
            // Only number 32 carries 2022年2月1日 and 退学, so this note proves the clicked record was
            // opened rather than the namesake 31.
            QCOMPARE(f.main->HomeNote(),
                     QStringLiteral("    赵六同学已于2022年2月1日离开本校\r\n\r\n    离开本校的原因是：退学"));
        }
    }

    // Viewing graduates fills the view combo newest first, labels subjects from 第1科 and counts the
    // two 2004 graduates. Viewing leavers then replaces the combo with one item, sets the list
    // mode to 离校学生 and shows leaver 31 first.
    void viewPageHistoryModes()
    {
        StatusFixture f;
        FillHistory();
        ViewGraduatesCommand();
        class ChildViewPage *view = TheChildViewPage();
        QCOMPARE(f.main->CurrentPage(), 1);
        QCOMPARE(Items(view->查看班级名组合框), (QStringList{Date2004, Date2003}));
        QCOMPARE(view->科目标签[1]->text(), QStringLiteral("第1科"));
        QCOMPARE(view->NameCount(), 2);
        QCOMPARE(view->查看学生统计标签->text(), QStringLiteral("共有2人毕业 其中男1人 女1人"));
        ViewLeaversCommand();
        QCOMPARE(Items(view->查看班级名组合框), QStringList{QStringLiteral("离校学生资料")});
        QCOMPARE(State().ListMode, QStringLiteral("离校学生"));
        QCOMPARE(view->学生学号->text(), QStringLiteral("31"));
        QVERIFY(f.messages.shown().isEmpty());
    }

    // Without history, both view commands only show messages and page 3 stays current. The view
    // page title is still set to the no-leavers text.
    void viewPageWithoutHistory()
    {
        StatusFixture f;
        f.main->ShowPage(3);
        ViewGraduatesCommand();
        ViewLeaversCommand();
        QCOMPARE(f.messages.texts(),
                 (QStringList{QStringLiteral("目前没有毕业学生数据！"),
                              QStringLiteral("目前本校没有因转学、退学等原因离校的学生数据！")}));
        QCOMPARE(f.main->CurrentPage(), 3);
        QCOMPARE(TheChildViewPage()->查看页标题标签->text(),
                 QStringLiteral("本校目前没有因转学、退学等原因离校的学生资料"));
    }

    // With Ok queued for the 询问 confirmation, the delete command removes the first shown graduate,
    // 李四 number 120, from 毕业表. After DeliverChanges the roster keeps only 12.
    void deleteFromThePopup()
    {
        StatusFixture f;
        FillHistory();
        GraduateRosterCommand();
        GraduateLeaverRosterPage *page = TheGraduateLeaverRosterPage();
        f.messages.queueAnswer(MessageAnswer::Ok);
        DeleteGraduateLeaverCommand();
        DeliverChanges();
        QCOMPARE(StatusFixture::Rows(QStringLiteral("毕业表"), 120), 0);
        QCOMPARE(Column(page->毕业离校列表框, HistoryColumn::学号), QStringList{"12"});
        QCOMPARE(f.messages.shown().first().title, QStringLiteral("询问"));
        QCOMPARE(f.messages.shown().first().text,
                 QStringLiteral("  删除资料后其学号也将会作废且不能再次利用！建议如非必要请使用修改资料方法。\r\n\r\n"
                                "  现在您还确认要删除当前学生的资料吗？  "));
    }

    // A former child re-enrolled or deleted elsewhere leaves the roster
    // shown, which keeps its graduation year.
    void rosterFollowsChangesElsewhere_data()
    {
        QTest::addColumn<bool>("leavers");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("graduates of 2004") << false << QStringList{"12"};
        QTest::newRow("leavers") << true << QStringList{"32"};
    }
    // The selected year is read before the write so the check afterwards can show that following
    // the change kept it.
    void rosterFollowsChangesElsewhere()
    {
        QFETCH(bool, leavers);
        QFETCH(QStringList, left);
        StatusFixture f;
        FillHistory();
        leavers ? LeaverRosterCommand() : GraduateRosterCommand();
        GraduateLeaverRosterPage *page = TheGraduateLeaverRosterPage();
        const QString year = page->毕业日期组合框->currentText();
        // The leaver case re-enrolls 31 into 小班, and the graduate case deletes 120 from the
        // graduates. Either way only the other child of the shown roster remains.
        QVERIFY(leavers ? ReEnrollChild(ChildTable::Left, 31, QStringLiteral("小班"))
                        : DeleteChildRecord(ChildTable::Graduated, 120));
        DeliverChanges();
        QCOMPARE(Column(page->毕业离校列表框, HistoryColumn::学号), left);
        QCOMPARE(page->毕业日期组合框->currentText(), year);
        QVERIFY(f.messages.shown().isEmpty());
    }
};

KG_TEST(GraduateLeaverPageTest)
#include "GraduateLeaverPageTest.moc"

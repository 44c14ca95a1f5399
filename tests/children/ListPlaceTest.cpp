/*
 * Tests that lists on the children and finance pages keep the user's sort, chosen row, scroll and
 * search when data changes elsewhere. Each test builds its own ChildFixture and fills it with
 * FillSchool, and sometimes FillHistory. It opens a list and sets one Place on it, then snapshots
 * the list with StateOf. It then makes the change through the program's writers and
 * DeliverChanges, and compares the new snapshot with ComparePlace. Cases() maps a row name to a
 * ListCase for listsKeepTheirPlace. The windows a case opens are held in function-local statics so
 * that they outlive the case's open lambda, and cleanup frees them after every test row.
 */
#include "ChildFixture.h"
#include "TestRegistry.h"

#include "children/AttendancePage.h"
#include "children/BookIssueWindow.h"
#include "children/ChildEditWindow.h"
#include "children/ChildPages.h"
#include "children/ChildRosterPage.h"
#include "children/ChildViewPage.h"
#include "children/CommentEntryWindow.h"
#include "children/GraduateLeaverRosterPage.h"
#include "children/GraduatePages.h"
#include "children/StatusMoves.h"
#include "finance/FeeBooking.h"
#include "finance/FeeRenewal.h"
#include "finance/FinanceWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <functional>

// The lists keep the user's place when another window changes the data they
// show: the sort, the row chosen, the scroll and a search stay, and a page
// not shown takes neither the keyboard nor the status bar.
namespace {

// 中班 holds 30 children (numbers 100 .. 129, names 王00 .. 王29, born on
// days that fall as the numbers rise); 大班 holds 李强 (7).
void FillSchool()
{
    // Three classes are added in this order; the tests pick index 1 of each class combo and expect
    // the 王 children of 中班.
    ChildFixture::AddClass(QStringLiteral("小班"));
    ChildFixture::AddClass(QStringLiteral("中班"));
    ChildFixture::AddClass(QStringLiteral("大班"));
    for (int i = 0; i < 30; ++i) {
        ChildRecord c =
            ChildFixture::Child(100 + i, QStringLiteral("王%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("中班"),
                                i % 2 ? QStringLiteral("女") : QStringLiteral("男"));
        // Each later child is born one day earlier: i=0 gives 2020-01-31 and i=29 gives
        // 2020-01-02. Sorting by birth date descending therefore puts 王00 first.
        c.出生日期 = DateText(QDate(2020, 1, 31).addDays(-i));
        ChildFixture::AddChild(c);
    }
    // Number 7 in 大班 is the child that Change::MoveOtherIn brings into 中班.
    ChildFixture::AddChild(ChildFixture::Child(7, QStringLiteral("李强"), QStringLiteral("大班")));
}

// What the user set on a list before the change.
enum class Place { Sorted, Chosen, Scrolled, Search };

// 30 graduates of 2024 (numbers 500 .. 529, names 毕00 .. 毕29), 30 absences
// and 30 refunds of 中班, 30 fees booked for 小班.
void FillHistory()
{
    // A single graduation date, written once to 毕业时间表 and stamped on every graduate below.
    const QString date = QStringLiteral("2024年7月1日");
    ChildFixture::Exec(QStringLiteral("INSERT INTO 毕业时间表 (毕业时间) VALUES (?)"), {date});
    for (int i = 0; i < 30; ++i) {
        const qint64 number = 500 + i;
        ChildRecord c =
            ChildFixture::Child(number, QStringLiteral("毕%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("大班"));
        c.出生日期 = DateText(QDate(2018, 1, 31).addDays(-i));
        ChildFixture::AddChild(c);
        // The student row is copied to 毕业表 first, its leaving date is set, and only then is it
        // deleted from 学籍表. So each graduate is absent from the roster and present only in the
        // graduate list.
        ChildFixture::Exec(QStringLiteral("INSERT INTO 毕业表 SELECT * FROM 学籍表 WHERE 学号=?"), {number});
        ChildFixture::Exec(QStringLiteral("UPDATE 毕业表 SET 离校时间=? WHERE 学号=?"), {date, number});
        ChildFixture::Exec(QStringLiteral("DELETE FROM 学籍表 WHERE 学号=?"), {number});
        // The absence and ledger rows refer to the 中班 child with the same i (100 + i), not to the
        // graduate.
        const QString child = QString::number(100 + i);
        ChildFixture::Exec(QStringLiteral("INSERT INTO 考勤表 (学号, 姓名, 所在班级, 考勤日期, 应退费用, 缺席原因) "
                                          "VALUES (?, ?, '中班', '2024年3月1日', '100', '病假')"),
                           {100 + i, QStringLiteral("王%1").arg(i)});
        // Each string finishes the INSERT template: %1 opens the column list and the VALUES with
        // '小班', and the template appends the number, '某某', '430', the date and the operator. Each
        // pass therefore adds one fee row and one refund row, both for 小班.
        for (const char *table : {"财务表 (所在班级, 学号, 姓名, 收费金额, 收费日期, 操作员) VALUES ('小班'",
                                  "退费表 (所在班级, 学号, 姓名, 退费金额, 退费日期, 操作员) VALUES ('小班'"})
            ChildFixture::Exec(QStringLiteral("INSERT INTO %1, ?, '某某', '430', '2024年9月1日', '张会计')")
                                   .arg(QString::fromUtf8(table)),
                               {child});
    }
}

// One list of a page or window, opened as its user opens it, with a change
// elsewhere that concerns it and the rows that change adds (or takes).
struct ListCase
{
    // Builds the page or window the way its user opens it, after the data is filled, and returns
    // the list under test.
    std::function<ListView *(ChildFixture &)> open;
    // The places listsKeepTheirPlace_data makes rows for. Place::Search is listed only by the
    // graduates case, because the search step uses the graduate page's search box.
    QList<Place> places;
    // The column StateOf reads names from, so the before and after snapshots can be compared.
    int nameColumn;
    std::function<void()> change;
    // The expected change in row count: 1 when the change adds a row, -1 when it removes one, and
    // 0 when it does not touch this list.
    int rowsAdded;
};

// A change made elsewhere through the program's writers.
enum class Change { RenameOther, MoveOtherIn, OtherLeaves, Renewal };

// Each change goes through one of the program's writers, then DeliverChanges hands the notices to
// the open views before the caller reads them. A failed QVERIFY returns from this function only;
// the failure is recorded and the caller goes on.
void MakeChange(Change change)
{
    switch (change) {
    case Change::RenameOther:
        // Renames 110 (王10) in place, which keeps its row but changes its name text.
        QVERIFY(UpdateChildColumns(110, {QStringLiteral("姓名")}, {QStringLiteral("王10号")}) == RowWrite::Written);
        break;
    // 李强 joins 中班, which adds a row to every 中班 name list.
    case Change::MoveOtherIn: QVERIFY(ChangeChildClass(7, QStringLiteral("中班"))); break;
    // 王11 leaves, which removes a row from the class lists.
    case Change::OtherLeaves: QVERIFY(MoveChildOut(111, QDate(2024, 6, 1), QStringLiteral("转学"))); break;
    // Changes only the paid-up date of 112 (王12), which no name column shows.
    case Change::Renewal: QVERIFY(StoreChildPaidUpDate(112, QDate(2031, 1, 1))); break;
    }
    DeliverChanges();
}

} // namespace

// The enums must be registered metatypes, at global scope, for QTest::addColumn and QFETCH to
// carry them as row data.
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(Change)

namespace {

// Keeps the windows a case opens for as long as the test runs.
std::unique_ptr<FinanceWindow> OpenFinance(int tab)
{
    // Tab 0 holds the income list and tab 1 the refunds, as the finance cases use them.
    auto window = std::make_unique<FinanceWindow>();
    // With 30 rows the list cannot show every row at this height, so the test can scroll it past
    // 5.
    window->resize(520, 300);
    window->show();
    window->选择夹1->setCurrentIndex(tab);
    return window;
}

std::unique_ptr<FinanceWindow> &Finance()
{
    // Holds the finance window until cleanup resets it, because the open lambda only returns the
    // list inside it.
    static std::unique_ptr<FinanceWindow> window;
    return window;
}

// The comment window, owned by the fixture's main window.
QPointer<CommentEntryWindow> &Comments()
{
    // A QPointer becomes null if the main window deletes its child first, so the delete in cleanup
    // is then a no-op.
    static QPointer<CommentEntryWindow> window;
    return window;
}

// The book-issue window with 30 issue records (names 书00 .. 书29).
QPointer<BookIssueWindow> &BookIssues()
{
    static QPointer<BookIssueWindow> window;
    return window;
}

BookIssueWindow *OpenBookIssues()
{
    // The store is opened and holds 30 records before the window opens, so the window reads all 30
    // rows at once.
    ChildFixture::QVERIFY_THROW_FREE(OpenBookIssueStore());
    for (int i = 0; i < 30; ++i)
        ChildFixture::QVERIFY_THROW_FREE(StoreBookIssue(0, QStringLiteral("书%1").arg(i, 2, 10, QLatin1Char('0')), {}));
    // Kept in the static so that cleanup can delete the window and close the store after the test.
    BookIssues() = OpenBookIssueWindowCommand();
    BookIssues()->resize(400, 300);
    return BookIssues();
}

const QMap<QString, ListCase> &Cases()
{
    // Adds a refund for 101 in 小班. The refund list gains one row and the income list none, which
    // is why the two finance cases differ in rowsAdded.
    const auto refund = [] {
        QVERIFY(InsertRefundRecord(QStringLiteral("小班"), QStringLiteral("101"), QStringLiteral("王01"),
                                   QStringLiteral("50"), QDate(2024, 10, 1), QStringLiteral("张会计")));
    };
    // A function-local static, built once on first use, so the data function and the test body see
    // the same cases under the same keys.
    static const QMap<QString, ListCase> cases{
        {QStringLiteral("view page names"),
         {[](ChildFixture &) {
              ViewChildrenCommand();
              ChooseComboItem(TheChildViewPage()->查看班级名组合框, 1);
              return TheChildViewPage()->查看学生列表框;
          },
          {Place::Chosen, Place::Scrolled},
          NameColumn::姓名,
          [] { MakeChange(Change::MoveOtherIn); },
          1}},
        {QStringLiteral("edit window names"),
         {[](ChildFixture &f) {
              ModifyChildCommand();
              auto *window = f.main->findChild<ChildEditWindow *>();
              window->show();
              ChooseComboItem(window->学生班级组合框, 1);
              return window->学生姓名列表框;
          },
          {Place::Chosen, Place::Scrolled},
          NameColumn::姓名,
          [] { MakeChange(Change::MoveOtherIn); },
          1}},
        {QStringLiteral("comment window names"),
         {[](ChildFixture &f) {
              // Parented to the fixture's main window, so it goes down with the fixture even if
              // cleanup finds the pointer null.
              Comments() = new CommentEntryWindow(f.main.get());
              // The window must read its rows before a class can be chosen in its combo.
              ChildFixture::QVERIFY_THROW_FREE(Comments()->OnCommentEntryCreated() == ReadResult::Rows);
              Comments()->show();
              ChooseComboItem(Comments()->评语班级名组合框, 1);
              return Comments()->评语姓名列表框;
          },
          {Place::Chosen, Place::Scrolled},
          ClassChildColumn::姓名,
          [] { MakeChange(Change::MoveOtherIn); },
          1}},
        {QStringLiteral("book issues"),
         {[](ChildFixture &) { return OpenBookIssues()->超级列表框1; },
          {Place::Chosen, Place::Scrolled},
          BookIssueColumn::姓名,
          [] { QVERIFY(StoreBookIssue(0, QStringLiteral("新书"), {QStringLiteral("语文")})); },
          1}},
        {QStringLiteral("graduates"),
         {[](ChildFixture &f) {
              // The page must be installed on the main window before the roster command can show
              // it.
              InstallGraduateLeaverPage(f.main.get());
              GraduateRosterCommand();
              return TheGraduateLeaverRosterPage()->毕业离校列表框;
          },
          {Place::Sorted, Place::Chosen, Place::Scrolled, Place::Search},
          HistoryColumn::姓名,
          [] { QVERIFY(DeleteChildRecord(ChildTable::Graduated, 510)); },
          -1}},
        {QStringLiteral("attendance records"),
         {[](ChildFixture &f) {
              InstallAttendancePage(f.main.get());
              AttendanceCommand();
              ChooseComboItem(TheAttendancePage()->查看班级名组合框1, 1);
              return TheAttendancePage()->超级列表框2;
          },
          {Place::Chosen, Place::Scrolled},
          AttendanceColumn::幼儿姓名,
          [] {
              // An absence of 李强 in 中班 adds one row to the 中班 absence list.
              QVERIFY(InsertAttendanceRecord(QStringLiteral("7"), QStringLiteral("李强"), QStringLiteral("中班"),
                                             QDate(2024, 3, 2), QStringLiteral("100"), QStringLiteral("事假")));
          },
          1}},
        {QStringLiteral("attendance names"),
         {[](ChildFixture &f) {
              InstallAttendancePage(f.main.get());
              AttendanceCommand();
              ChooseComboItem(TheAttendancePage()->查看班级名组合框1, 1);
              return TheAttendancePage()->查看学生列表框1;
          },
          {Place::Chosen, Place::Scrolled},
          NameColumn::姓名,
          [] { MakeChange(Change::MoveOtherIn); },
          1}},
        {QStringLiteral("finance income"),
         {[](ChildFixture &) {
              // The income list is not touched by the refund, so this case expects its rows to
              // stay at 30.
              Finance() = OpenFinance(0);
              return Finance()->超级列表框1;
          },
          {Place::Chosen, Place::Scrolled},
          LedgerColumn::学号,
          refund,
          0}},
        {QStringLiteral("finance refunds"),
         {[](ChildFixture &) {
              Finance() = OpenFinance(1);
              return Finance()->超级列表框2;
          },
          {Place::Chosen, Place::Scrolled},
          LedgerColumn::学号,
          refund,
          1}},
    };
    return cases;
}

} // namespace

class ListPlaceTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test row, so a case's windows never carry over into the next row. Deleting
    // the book-issue window and closing its store lets the next OpenBookIssues start again with 30
    // fresh records.
    void cleanup()
    {
        Finance().reset();
        delete Comments().data();
        delete BookIssues().data();
        BookIssueStore().Close();
    }

    // 4 places × 4 changes gives 16 rows.
    void classRosterKeepsItsPlace_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<Change>("change");
        for (const auto &[placeName, place] : {std::pair{"sorted", Place::Sorted},
                                               {"chosen", Place::Chosen},
                                               {"scrolled", Place::Scrolled},
                                               {"search", Place::Search}}) {
            for (const auto &[changeName, change] : {std::pair{"rename", Change::RenameOther},
                                                     {"move in", Change::MoveOtherIn},
                                                     {"leave", Change::OtherLeaves},
                                                     {"renewal", Change::Renewal}})
                QTest::addRow("%s, %s", placeName, changeName) << place << change;
        }
    }
    void classRosterKeepsItsPlace()
    {
        QFETCH(Place, place);
        QFETCH(Change, change);
        ChildFixture f;
        FillSchool();
        f.main->resize(800, 400);
        f.main->show();
        ChildRosterCommand();
        ChildRosterPage *roster = TheChildRosterPage();
        ChooseComboItem(roster->在校生列表班级组合框, 1);
        ListView *list = roster->在校生列表框;
        // The list needs a real size and a laid-out header before the test clicks the header or
        // sets the scroll bar.
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        switch (place) {
        case Place::Sorted:
            ClickHeader(list, RosterColumn::出生日期);
            // The first click sorts ascending and the second turns the order round.
            ClickHeader(list, RosterColumn::出生日期); // descending: 王00 first
            break;
        // 120 is 王20.
        case Place::Chosen: QVERIFY(list->SelectKey(120)); break;
        case Place::Scrolled: list->verticalScrollBar()->setValue(5); break;
        case Place::Search:
            // A whole-school search for 王1 keeps 王10 .. 王19, which is 10 rows. 李强 does not match,
            // so a move-in leaves the result unchanged.
            roster->搜索在校生编辑框->setText(QStringLiteral("王1"));
            QTest::mouseClick(roster->全校搜索, Qt::LeftButton);
            ChooseShownRow(list, 3);
            break;
        }
        // Except for the 10-row search result, the list must be able to scroll past 5; otherwise a
        // kept scroll would prove nothing.
        QVERIFY(list->verticalScrollBar()->maximum() > 5 || place == Place::Search);
        const ListState before = StateOf(list, RosterColumn::姓名);
        const QString title = roster->在校生列表标题标签->text();
        // Cleared so that only messages raised by the change are counted.
        f.messages.clear();

        MakeChange(change);

        const ListState after = StateOf(list, RosterColumn::姓名);
        ComparePlace(after, before);
        QCOMPARE(roster->在校生列表标题标签->text(), title);
        QVERIFY(f.messages.texts().isEmpty());
        // The rows follow the data.
        QStringList expected = before.names;
        // The rename keeps 王10's row where it was and changes only its text, even under the
        // search, since 王10号 still matches 王1.
        if (change == Change::RenameOther)
            expected.replace(expected.indexOf(QStringLiteral("王10")), QStringLiteral("王10号"));
        if (change == Change::OtherLeaves)
            expected.removeOne(QStringLiteral("王11"));
        // Under the search, 李强 is not a result, so the expected names stay as they were.
        if (change == Change::MoveOtherIn && place != Place::Search)
            expected.prepend(QStringLiteral("李强")); // before every 王 in pinyin order
        // Under the birth-date sort, 李强's place depends on his birth date, so the exact order is
        // not fixed here. Only the first row and his presence are checked below.
        if (place == Place::Sorted && change == Change::MoveOtherIn)
            expected = {}; // checked below by the sort
        if (!expected.isEmpty())
            QCOMPARE(after.names, expected);
        if (place == Place::Sorted) {
            QCOMPARE(after.names.first(), QStringLiteral("王00"));
            QVERIFY(after.names.contains(QStringLiteral("李强")) == (change == Change::MoveOtherIn));
        }
        // Under the search, the shared state must still mark the list as a search result.
        // Otherwise the statistics label must be recounted from the model, for example 本班共有31人
        // after a move-in.
        if (place == Place::Search)
            QVERIFY(State().ListIsSearchResult);
        else
            QCOMPARE(roster->在校生统计标签->text(),
                     QStringLiteral("本班共有%1人 其中男生%2人 女生%3人")
                         .arg(after.names.size())
                         .arg(CountGenders(*list->Model()).male)
                         .arg(CountGenders(*list->Model()).female));
    }

    // A row whose value changes in place under a sort by that column moves
    // to its new place and stays the current row. The roster's rows are read
    // in name order, so a changed birth date leaves the model's order alone:
    // only the model's notice of the changed row moves it; a changed name
    // changes the model's order too.
    void changedRowMovesUnderItsSort_data()
    {
        // Per row: the column to sort by, the order, the stored column written, the new value, and
        // whether 王10 should end first or last.
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("first"); // where 王10 goes: first or last
        // Earlier than every 中班 birth date (2020-01-02 .. 2020-01-31), so 王10 goes first ascending
        // and last descending.
        const QString earliest = DateText(QDate(2019, 1, 1));
        QTest::newRow("birth date, ascending")
            << int(RosterColumn::出生日期) << false << "出生日期" << earliest << true;
        QTest::newRow("birth date, descending")
            << int(RosterColumn::出生日期) << true << "出生日期" << earliest << false;
        // 阿十 sorts before every 王 name, so 王10 becomes first ascending and last descending.
        QTest::newRow("name, ascending") << int(RosterColumn::姓名) << false << "姓名" << QStringLiteral("阿十")
                                         << true;
        QTest::newRow("name, descending")
            << int(RosterColumn::姓名) << true << "姓名" << QStringLiteral("阿十") << false;
        // The row expects a phone of "1" to sort before the other children's phones.
        QTest::newRow("telephone, ascending")
            << int(RosterColumn::联系电话) << false << "联系电话" << QStringLiteral("1") << true;
    }
    void changedRowMovesUnderItsSort()
    {
        QFETCH(int, column);
        QFETCH(bool, descending);
        QFETCH(QString, stored);
        QFETCH(QString, value);
        QFETCH(bool, first);
        ChildFixture f;
        FillSchool();
        f.main->resize(800, 400);
        f.main->show();
        ChildRosterCommand();
        ChildRosterPage *roster = TheChildRosterPage();
        ChooseComboItem(roster->在校生列表班级组合框, 1);
        ListView *list = roster->在校生列表框;
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        // The header's clicks turn the order round; the list may start
        // sorted by its query's column.
        const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
        // At most three clicks are allowed: one to take the column and one more to turn its order.
        // The loop stops as soon as both match.
        for (int click = 0; click < 3 && (list->SortColumn() != column || list->SortOrder() != order); ++click)
            ClickHeader(list, column);
        QCOMPARE(list->SortOrder(), order);
        QVERIFY(list->SelectKey(110));
        QStringList expected = Keys(list);
        // 王10 must not already be at the end it will move to; otherwise the test would pass
        // without any move.
        QVERIFY(expected.indexOf(QStringLiteral("110")) != (first ? 0 : expected.size() - 1));
        expected.removeOne(QStringLiteral("110"));
        if (first)
            expected.prepend(QStringLiteral("110"));
        else
            expected.append(QStringLiteral("110"));

        // The value is written under the stored column's name, so the model's row changes while
        // the list stays sorted by the shown column.
        QCOMPARE(UpdateChildColumns(110, {stored}, {value}), RowWrite::Written);
        DeliverChanges();

        QCOMPARE(Keys(list), expected);
        QCOMPARE(list->CurrentKey(), std::optional<qint64>(110));
        // For example, with 30 rows sorted descending by birth date, 王10 must now be row 29 and
        // still the current row.
        QCOMPARE(list->currentIndex().row(), first ? 0 : int(expected.size()) - 1);
    }

    // Every other list keeps the place its user set, and follows the data.
    void listsKeepTheirPlace_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<Place>("place");
        const std::pair<const char *, Place> names[] = {{"sorted", Place::Sorted},
                                                        {"chosen", Place::Chosen},
                                                        {"scrolled", Place::Scrolled},
                                                        {"search", Place::Search}};
        // QMap iterates in key order, so the rows come out sorted by case name. Nine cases, eight
        // with two places and graduates with four, make 20 rows.
        for (auto it = Cases().begin(); it != Cases().end(); ++it) {
            for (const auto &[name, place] : names) {
                if (it->places.contains(place))
                    QTest::addRow("%s, %s", qPrintable(it.key()), name) << it.key() << place;
            }
        }
    }
    void listsKeepTheirPlace()
    {
        QFETCH(QString, list);
        QFETCH(Place, place);
        const ListCase &c = Cases()[list];
        ChildFixture f;
        FillSchool();
        FillHistory();
        f.main->resize(800, 400);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        ListView *view = c.open(f);
        // Lets the opened list fill before the test counts its rows.
        QCoreApplication::processEvents();
        // Needs at least 30 rows so that choosing row 20 and scrolling to 5 are possible.
        QVERIFY(view->Model()->rowCount() >= 30);
        switch (place) {
        case Place::Sorted:
            ClickHeader(view, 0);
            ClickHeader(view, 0); // the first column, descending
            break;
        case Place::Chosen: ChooseShownRow(view, 20); break;
        case Place::Scrolled: view->verticalScrollBar()->setValue(5); break;
        case Place::Search: {
            // Reached only by the graduates case, the only one listing Place::Search. 毕1 keeps 毕10
            // .. 毕19.
            GraduateLeaverRosterPage *page = TheGraduateLeaverRosterPage();
            page->搜索离校生编辑框->setText(QStringLiteral("毕1"));
            QTest::mouseClick(page->搜索离校, Qt::LeftButton);
            ChooseShownRow(view, 3);
            break;
        }
        }
        QVERIFY(view->verticalScrollBar()->maximum() > 5 || place == Place::Search);
        const ListState before = StateOf(view, c.nameColumn);
        f.messages.clear();

        c.change();
        DeliverChanges();

        const ListState after = StateOf(view, c.nameColumn);
        ComparePlace(after, before);
        // For example, the graduates list under the search goes from 10 rows to 9 once 毕10 is
        // deleted.
        QCOMPARE(after.names.size(), before.names.size() + c.rowsAdded);
        QVERIFY(f.messages.texts().isEmpty());
    }

    // Page 1 keeps the list it shows whatever it showed before: a class list
    // opened from the roster after the expiring view stays that class's
    // list, and the leavers stay the leavers, across changes elsewhere.
    void viewPageKeepsItsMode()
    {
        ChildFixture f;
        FillSchool();
        // A paid-up date of today makes 王05 the only child of the expiring view.
        QVERIFY(StoreChildPaidUpDate(105, QDate::currentDate()));
        ViewExpiringChildrenCommand();
        ChildViewPage *view = TheChildViewPage();
        QCOMPARE(Column(view->查看学生列表框, NameColumn::姓名), QStringList{QStringLiteral("王05")});
        ChildRosterCommand();
        ChildRosterPage *roster = TheChildRosterPage();
        ChooseComboItem(roster->在校生列表班级组合框, 1);
        QVERIFY(roster->在校生列表框->SelectKey(120));
        // A double click on 王20 in the roster opens 中班's class list on the view page, with 30
        // names.
        roster->OnMainChildRosterDoubleClicked();
        QCOMPARE(view->NameCount(), 30);

        MakeChange(Change::MoveOtherIn);
        QCOMPARE(view->NameCount(), 31);
        QCOMPARE(view->CurrentNumber(), std::optional<qint64>(120));
        QCOMPARE(view->学生姓名->text(), QStringLiteral("王20"));
        // 15 boys plus 李强 make 16, and the 15 girls are unchanged.
        QCOMPARE(view->查看学生统计标签->text(), QStringLiteral("本班共有31人 其中男16人 女15人"));
        // The class combo stays visible, which shows the page is still in its class-list mode.
        QVERIFY(!view->查看班级名组合框->isHidden());

        // Leavers: a change elsewhere keeps the leavers listed, and a delete
        // deletes the leaver chosen.
        QVERIFY(MoveChildOut(111, QDate(2024, 6, 1), QStringLiteral("转学")));
        DeliverChanges();
        ViewLeaversCommand();
        QVERIFY(MoveChildOut(112, QDate(2024, 6, 2), QStringLiteral("转学")));
        DeliverChanges();
        QCOMPARE(Column(view->查看学生列表框, NameColumn::姓名),
                 (QStringList{QStringLiteral("王11"), QStringLiteral("王12")}));
        QVERIFY(view->SelectChild(112));
        f.messages.clear();
        // The queued Ok answers the delete's confirmation.
        f.messages.queueAnswer(MessageAnswer::Ok);
        DeleteChildCommand();
        // The chosen leaver's row is gone from 转退表, and no failure message was shown.
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 转退表 WHERE 学号=112")), 0);
        QVERIFY(!f.messages.texts().contains(QStringLiteral("删除数据失败！")));
    }

    // Pages that are not shown follow the data in their lists only: the
    // page shown keeps the keyboard, its status bar and its peace.
    void hiddenPagesLeaveFocusAndStatusAlone()
    {
        ChildFixture f;
        FillSchool();
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        // The view, attendance and roster pages each open on 中班, and then the home page is shown
        // over them.
        ViewChildrenCommand();
        ChooseComboItem(TheChildViewPage()->查看班级名组合框, 1);
        InstallAttendancePage(f.main.get());
        AttendanceCommand();
        ChooseComboItem(TheAttendancePage()->查看班级名组合框1, 1);
        ChildRosterCommand();
        ChildRosterPage *roster = TheChildRosterPage();
        ChooseComboItem(roster->在校生列表班级组合框, 1);
        f.main->ShowPage(MainPage::Home);
        // A line edit on the home page holds the keyboard focus, so the test can see whether a
        // hidden page takes it.
        auto *box = new QLineEdit(f.main->Page(MainPage::Home));
        box->show();
        box->setFocus();
        QCOMPARE(f.main->focusWidget(), box);
        // Status parts 1 .. 3 and the home note hold known texts that the hidden pages must leave
        // alone.
        for (int part = 1; part <= 3; ++part)
            f.main->SetStatusText(part, QStringLiteral("首页%1").arg(part));
        const QString note = QStringLiteral("首页的留言");
        f.main->SetHomeNote(note);
        f.messages.clear();

        MakeChange(Change::MoveOtherIn);
        QVERIFY(InsertAttendanceRecord(QStringLiteral("7"), QStringLiteral("李强"), QStringLiteral("中班"),
                                       QDate(2024, 3, 2), QStringLiteral("100"), QStringLiteral("事假")));
        DeliverChanges();

        QCOMPARE(f.main->focusWidget(), box);
        for (int part = 1; part <= 3; ++part)
            QCOMPARE(f.main->StatusText(part), QStringLiteral("首页%1").arg(part));
        QCOMPARE(f.main->HomeNote(), note);
        QVERIFY(f.messages.texts().isEmpty());
        // Their lists follow all the same.
        QVERIFY(Column(roster->在校生列表框, RosterColumn::姓名).contains(QStringLiteral("李强")));
        QVERIFY(Column(TheChildViewPage()->查看学生列表框, NameColumn::姓名).contains(QStringLiteral("李强")));
        QVERIFY(Column(TheAttendancePage()->查看学生列表框1, NameColumn::姓名).contains(QStringLiteral("李强")));
        // No absence rows are filled here, so the 中班 absence list holds only the record just
        // inserted.
        QCOMPARE(TheAttendancePage()->超级列表框2->Model()->rowCount(), 1);
    }
};

KG_TEST(ListPlaceTest)
#include "ListPlaceTest.moc"

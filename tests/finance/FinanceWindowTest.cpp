/*
 * Checks the finance window's two ledger lists against rows put straight into 财务表 and 退费表. 超级列表框1
 * shows the chosen class's income and 超级列表框2 its refunds. 选择夹1 switches between the two pages, and
 * 查看班级名组合框 picks the class for the page in front. Further tests pin down column sizing to content,
 * filling a thousand rows with only a few SQL statements, the no-class message and the right
 * needed to open the window.
 */
#include "finance/FinanceWindow.h"
#include "FinanceFixture.h"
#include "common/TestRegistry.h"
#include "core/ListColumns.h"
#include "widgets/ListView.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTabWidget>
#include <algorithm>

#include <sqlite3.h>

namespace {

// Inserts one ledger row from six texts in the order class, number, name, amount, date, operator;
// 财务表 takes amount and date as its 收费 columns, and any other table takes them as 退费 columns.
void AddLedgerRow(const QString &table, const QStringList &values)
{
    const QString amount =
        table == QStringLiteral("财务表") ? QStringLiteral("收费金额, 收费日期") : QStringLiteral("退费金额, 退费日期");
    SqlValues bound;
    // Every value is bound as text, so an amount such as 12.50 is stored exactly as typed.
    for (const QString &v : values)
        bound.append(v);
    QVERIFY(SchoolDatabase().ExecuteSql(
        QStringLiteral("INSERT INTO %1 (所在班级, 学号, 姓名, %2, 操作员) VALUES (?, ?, ?, ?, ?, ?)")
            .arg(table, amount),
        bound));
}

// Returns the rows the list currently shows, as texts.
QList<QStringList> Rows(const ListView *list)
{
    return list->Shown().rows;
}

// Two income rows of 小一班, one of 中一班 and a refund of 中一班, so that listing by class can be told
// apart from listing everything.
const QStringList kIncome1{QStringLiteral("小一班"),       "7",
                           QStringLiteral("李小明"),       "430",
                           QStringLiteral("2023年9月1日"), QStringLiteral("张会计")};
const QStringList kIncome2{QStringLiteral("小一班"), "9", QStringLiteral("王芳"), "380", QStringLiteral("2023年9月2日"),
                           QStringLiteral("刘园长")};
const QStringList kOtherIncome{QStringLiteral("中一班"),       "3",
                               QStringLiteral("赵六"),         "500",
                               QStringLiteral("2023年9月3日"), QStringLiteral("张会计")};
const QStringList kRefund{QStringLiteral("中一班"),        "3",
                          QStringLiteral("赵六"),          "12.50",
                          QStringLiteral("2023年10月8日"), QStringLiteral("张会计")};

} // namespace

class FinanceWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void incomeAndRefundListsOfAClass()
    {
        FinanceFixture f;
        FinanceFixture::addClass(QStringLiteral("小一班"));
        FinanceFixture::addClass(QStringLiteral("中一班"));
        FinanceFixture::addClass(QStringLiteral("大一班"));
        // kOtherIncome goes between the two 小一班 rows, so the list must filter by class rather than
        // just take the first rows.
        AddLedgerRow(QStringLiteral("财务表"), kIncome1);
        AddLedgerRow(QStringLiteral("财务表"), kOtherIncome);
        AddLedgerRow(QStringLiteral("财务表"), kIncome2);
        AddLedgerRow(QStringLiteral("退费表"), kRefund);

        FinanceWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("财务管理"));
        // The two lists use their own titles for the same LedgerColumn positions.
        QCOMPARE(w.超级列表框1->model()->headerData(LedgerColumn::金额, Qt::Horizontal).toString(),
                 QStringLiteral("收费金额"));
        QCOMPARE(w.超级列表框2->model()->headerData(LedgerColumn::日期, Qt::Horizontal).toString(),
                 QStringLiteral("操作日期"));
        // The first class is chosen on opening and its income shown.
        QCOMPARE(Rows(w.超级列表框1), (QList<QStringList>{kIncome1, kIncome2}));

        // On the refund page a class fills only the refund list.
        w.选择夹1->setCurrentIndex(1);
        ChooseComboItem(w.查看班级名组合框, 1);
        QCOMPARE(Rows(w.超级列表框2), (QList<QStringList>{kRefund}));
        // The income list keeps showing 小一班 until the income page is turned to again.
        QCOMPARE(Rows(w.超级列表框1), (QList<QStringList>{kIncome1, kIncome2}));
        // Turning back to the income page lists the class chosen there.
        w.选择夹1->setCurrentIndex(0);
        QCOMPARE(Rows(w.超级列表框1), (QList<QStringList>{kOtherIncome}));

        // A class without bookings shows an empty list.
        ChooseComboItem(w.查看班级名组合框, 2);
        // An empty class is not an error and raises no message.
        QCOMPARE(w.超级列表框1->Model()->rowCount(), 0);
        QVERIFY(f.messages.texts().isEmpty());
    }

    // With one class the combo offers nothing else to choose: turning to a
    // page, or choosing the class shown, lists that page's records.
    void oneClassSeesItsRecords_data()
    {
        QTest::addColumn<bool>("chooseShownClass");
        QTest::newRow("page turned to") << false;
        QTest::newRow("shown class chosen again") << true;
    }
    void oneClassSeesItsRecords()
    {
        QFETCH(bool, chooseShownClass);
        FinanceFixture f;
        FinanceFixture::addClass(QStringLiteral("中一班"));
        AddLedgerRow(QStringLiteral("财务表"), kOtherIncome);
        FinanceWindow w;
        QCOMPARE(Rows(w.超级列表框1), (QList<QStringList>{kOtherIncome}));
        w.选择夹1->setCurrentIndex(1);
        // The refund page is first listed while no refund exists yet.
        QCOMPARE(w.超级列表框2->Model()->rowCount(), 0);
        // A refund booked meanwhile (the attendance page books them).
        AddLedgerRow(QStringLiteral("退费表"), kRefund);
        // Index 0 is the class already shown, so the combo's index does not change; the list must
        // refresh anyway.
        if (chooseShownClass)
            ChooseComboItem(w.查看班级名组合框, 0);
        else {
            w.选择夹1->setCurrentIndex(0);
            // Turning away and back lists the refund page again for the same class.
            w.选择夹1->setCurrentIndex(1);
        }
        QCOMPARE(Rows(w.超级列表框2), (QList<QStringList>{kRefund}));
    }

    // A column holds its longest text wherever its row is, and its title,
    // and is never narrower than its design width; no wider than the widest
    // of those.
    void columnsHoldTheirLongestText_data()
    {
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QStringList>("other"); // every other row
        QTest::addColumn<int>("before");        // other rows before it
        const QStringList longTexts{QStringLiteral("小一班"),         "1234567890",
                                    QStringLiteral("欧阳小明明"),     "12345.50",
                                    QStringLiteral("2026年12月12日"), QStringLiteral("系统维护者")};
        // Each measured row is followed by one copy of `other`, so the widest text may sit in
        // either of the two rows compared.
        QTest::newRow("short texts") << kIncome1 << kIncome1 << 0;
        QTest::newRow("long texts") << longTexts << kIncome1 << 0;
        // With 1200 rows before it, the measuring must reach a row far down the list, not only the
        // first ones.
        QTest::newRow("long texts after many rows") << longTexts << kIncome1 << 1200;
        // More characters, but narrower ones, than the other rows' texts.
        QTest::newRow("narrow letters")
            << QStringList{QStringLiteral("小一班"),       "11111111",      "iiiiiiiiiiiil", "1.1",
                           QStringLiteral("2023年9月1日"), "iiiiiiiiiiiiii"}
            << QStringList{QStringLiteral("小一班"),         "8888888",
                           QStringLiteral("欧阳小明明明明"), "430",
                           QStringLiteral("2023年9月1日"),   QStringLiteral("系统维护者维护")}
            << 3;
    }
    void columnsHoldTheirLongestText()
    {
        QFETCH(QStringList, row);
        QFETCH(QStringList, other);
        QFETCH(int, before);
        FinanceFixture f;
        FinanceFixture::addClass(QStringLiteral("小一班"));
        // The many inserts before the measured row share one transaction.
        QVERIFY(SchoolDatabase().RunInTransaction([&] {
            for (int i = 0; i < before; ++i)
                AddLedgerRow(QStringLiteral("财务表"), other);
            return true;
        }));
        // The measured row lands at index `before`, followed by one `other` row.
        AddLedgerRow(QStringLiteral("财务表"), row);
        AddLedgerRow(QStringLiteral("财务表"), other);
        FinanceWindow w;
        w.show();
        ListView *list = w.超级列表框1;
        QCOMPARE(Rows(list).value(before), row);
        // These are the design widths of the six columns; a column may grow past its design width
        // but never shrink below it.
        const int designWidths[] = {80, 50, 70, 70, 100, 70};
        for (int column = 0; column < 6; ++column) {
            // A column needs the largest of its design width, its header's size hint and the size
            // hints of the two inserted rows; the check below allows up to two pixels of slack
            // above that.
            const int needed = std::max({designWidths[column], list->header()->sectionSizeHint(column),
                                         list->sizeHintForIndex(list->Proxy()->index(before, column)).width(),
                                         list->sizeHintForIndex(list->Proxy()->index(before + 1, column)).width()});
            QVERIFY2(list->columnWidth(column) >= needed, qPrintable(row[column]));
            QVERIFY2(list->columnWidth(column) <= needed + 2, qPrintable(row[column]));
        }
    }

    void thousandRowsFillWithAFewStatements()
    {
        FinanceFixture f;
        FinanceFixture::addClass(QStringLiteral("小一班"));
        // All thousand inserts share one transaction; a failed insert makes the lambda return
        // false early, which fails the check.
        QVERIFY(SchoolDatabase().RunInTransaction([] {
            for (int i = 0; i < 1000; ++i) {
                if (!SchoolDatabase().ExecuteSql(
                        QStringLiteral("INSERT INTO 财务表 (所在班级, 学号, 姓名, 收费金额, 收费日期, 操作员) "
                                       "VALUES ('小一班', ?, '某某', '430', '2023年9月1日', '张会计')"),
                        {QString::number(i)}))
                    return false;
            }
            return true;
        }));
        // The list is read with a few statements, not one a row: counted,
        // not timed, so that the test holds at any speed.
        int statements = 0;
        sqlite3 *db = SchoolDatabase().Connection();
        // SQLITE_TRACE_STMT calls the callback as each statement starts to run; the callback
        // counts into `statements` through its context pointer.
        sqlite3_trace_v2(
            db, SQLITE_TRACE_STMT,
            [](unsigned, void *context, void *, void *) {
                ++*static_cast<int *>(context);
                return 0;
            },
            &statements);
        FinanceWindow w;
        // Tracing is switched off right after construction, so only the statements the window runs
        // while opening are counted.
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        QCOMPARE(w.超级列表框1->Model()->rowCount(), 1000);
        // Fewer than 50 statements for 1000 rows rules out one query per row.
        QVERIFY2(statements < 50, qPrintable(QString::number(statements)));
    }

    void noClassMessage()
    {
        FinanceFixture f;
        FinanceWindow w;
        // Opening with no class raises exactly this one message.
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("目前没有班级数据！请先进行校务设置！")});
        QCOMPARE(w.超级列表框1->Model()->rowCount(), 0);
    }

    void openingNeedsAdministratorRight_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("opens");
        // The last position of the rights string grants the administrator right needed here; the
        // first alone grants only children's data.
        QTest::newRow("administrator") << "0001" << true;
        QTest::newRow("children's data only") << "1000" << false;
    }
    void openingNeedsAdministratorRight()
    {
        QFETCH(QString, rights);
        QFETCH(bool, opens);
        FinanceFixture f(rights);
        FinanceFixture::addClass(QStringLiteral("小一班"));
        // The window opens modally, so the fixture's handler catches it and reports its title.
        QCOMPARE(FinanceFixture::openedModalTitle(OpenFinanceWindow), opens ? QStringLiteral("财务管理") : QString());
        // A refusal shows only the no-right message.
        QCOMPARE(f.messages.texts(), opens ? QStringList() : QStringList{QStringLiteral("您没有操作权限！")});
    }
};

KG_TEST(FinanceWindowTest)
#include "FinanceWindowTest.moc"

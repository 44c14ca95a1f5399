/*
 * Checks SortListByColumn, the bisecting insert search it is tested beside, and the header-click
 * handler, all against small QTreeWidget lists whose rows carry letter labels. FillList labels
 * each row a, b, c… in column 0, so RowLabels can read the order after a sort as one string and
 * compare it with the expected one. sortsRows also checks that every cell moves with its row,
 * while item data in column 0 stays at its position. headerClicksShareOneState drives one State()
 * sort column and direction through a series of clicks on two lists, so each of its steps relies
 * on the ones before it.
 */
#include "common/TestRegistry.h"
#include "common/TestSupport.h"

#include "core/AppState.h"
#include "widgets/ReportList.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTreeWidget>

// Lets SortKind be stored in QTest data columns and read back with QFETCH in sortsRows.
Q_DECLARE_METATYPE(SortKind)

namespace {

// A report list like the program's: hidden column 0 with a row label, the
// sort key in column 1, and the row position kept as item data.
void FillList(QTreeWidget &list, const QStringList &keys)
{
    // There are three columns: the row label, the sort key, and an extra cell that must travel
    // with its row.
    list.setColumnCount(3);
    list.clear();
    // Rows keep insertion order, so label i marks the row filled from keys[i]; an empty key list
    // leaves the tree empty.
    for (int i = 0; i < keys.size(); ++i) {
        auto *item = new QTreeWidgetItem(&list);
        // The lists here have at most six rows, well inside the letters from 'a'.
        item->setText(0, QString(QChar(u'a' + i)));
        item->setText(1, keys[i]);
        item->setText(2, QStringLiteral("x") + QString::number(i));
        // Stores position i as data; sortsRows expects it to stay with the position, not with the
        // row.
        item->setData(0, Qt::UserRole, i);
    }
}

// Joins column 0 of each top-level row in order, e.g. "dbac" for the first data row.
QString RowLabels(const QTreeWidget &list)
{
    QString labels;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        labels += list.topLevelItem(i)->text(0);
    return labels;
}

} // namespace

// Sorting a report list by one column, and the shared header-click state.
class ListSortingTest : public QObject
{
    Q_OBJECT

private slots:
    void sortsRows_data()
    {
        QTest::addColumn<SortKind>("kind");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("order"); // row labels (a = first row) after sorting

        // A numeric sort of 10, 9, 100, -1 (rows a to d) gives -1, 9, 10, 100, which is rows d, b,
        // a, c.
        QTest::newRow("numbers 10 and 9") << SortKind::Number << true << QStringList{"10", "9", "100", "-1"} << "dbac";
        // For distinct keys, descending is the exact reverse: 100, 10, 9, -1 gives c, a, b, d.
        QTest::newRow("numbers descending")
            << SortKind::Number << false << QStringList{"10", "9", "100", "-1"} << "cabd";
        // As text, "10" compares before "9", so row b comes first.
        QTest::newRow("text 10 before 9") << SortKind::Text << true << QStringList{"9", "10"} << "ba";
        QTest::newRow("decimals") << SortKind::Number << true << QStringList{"85.5", "85.25", "9.75"} << "cba";
        QTest::newRow("pinyin order") << SortKind::Text << true << QStringList{"张三", "李四", "王五", "安红"}
                                      << "dbca";
        QTest::newRow("pinyin descending")
            << SortKind::Text << false << QStringList{"张三", "李四", "王五", "安红"} << "acbd";
        QTest::newRow("text is case-sensitive") << SortKind::Text << true << QStringList{"B", "b", "a"} << "cba";
        QTest::newRow("dates across years")
            << SortKind::Date << true << QStringList{"2010年10月1日", "2009年12月31日", "2010年2月1日", "2010年1月2日"}
            << "bdca";
        QTest::newRow("dates descending")
            << SortKind::Date << false << QStringList{"2010年10月1日", "2009年12月31日", "2010年2月1日"} << "acb";
        // Both rows without a date go ahead of the dated row; c lands before b by the
        // equal-to-first rule shown in insertPositionAtTheEdges.
        QTest::newRow("no date sorts first") << SortKind::Date << true << QStringList{"2010年1月1日", "-", ""} << "cba";
        // An empty key counts as 0, so -3, 0, 5 gives c, b, a.
        QTest::newRow("no number counts 0") << SortKind::Number << true << QStringList{"5", "", "-3"} << "cba";
        // Equal within 1e-7: a key equal to the last goes after it.
        QTest::newRow("near-equal numbers") << SortKind::Number << true << QStringList{"1", "1.00000001", "1"} << "abc";
        // Descending, the near-equal keys come out in reverse row order: c, b, a.
        QTest::newRow("ties reversed descending")
            << SortKind::Number << false << QStringList{"1", "1.00000001", "1"} << "cba";
        // A key equal to one met in the bisection goes right after that key.
        QTest::newRow("tie found by bisection")
            << SortKind::Number << true << QStringList{"1", "2", "2", "2", "3", "2"} << "abcfde";
        // Rows a and c both hold "a"; c's key equals the first sorted key, so it goes before that
        // key: c, a, b.
        QTest::newRow("equal to first goes before") << SortKind::Text << true << QStringList{"a", "c", "a"} << "cab";
        // An empty list sorts to an empty label string.
        QTest::newRow("empty list") << SortKind::Number << true << QStringList{} << "";
        QTest::newRow("one row") << SortKind::Text << false << QStringList{"王五"} << "a";
    }

    // Fills a list from the row's keys, sorts it on column 1, and compares the label order with
    // the expected string.
    void sortsRows()
    {
        QFETCH(SortKind, kind);
        QFETCH(bool, ascending);
        QFETCH(QStringList, keys);
        QFETCH(QString, order);
        QTreeWidget list;
        FillList(list, keys);
        SortListByColumn(&list, 1, kind, ascending);
        QCOMPARE(RowLabels(list), order);
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = list.topLevelItem(row);
            // Recovers the original row index from the label letter; for example, 'd' gives 3.
            const int from = item->text(0).at(0).unicode() - u'a';
            // Every cell moved with its row; item data stayed at its position.
            QCOMPARE(item->text(1), keys[from]);
            QCOMPARE(item->text(2), QStringLiteral("x") + QString::number(from));
            QCOMPARE(item->data(0, Qt::UserRole).toInt(), row);
        }
    }

    // FindSortedInsertPosition returns a 1-based place in a sorted key vector. It gives 1 for an
    // empty vector, for a key below the first, or for a key equal to the first. It gives one past
    // the end for a key at or above the last, and the place right after an equal middle key.
    void insertPositionAtTheEdges()
    {
        const QVector<SortKey> none;
        QCOMPARE(FindSortedInsertPosition(none, MakeSortKey("5", SortKind::Number), SortKind::Number), 1);
        const QVector<SortKey> keys{MakeSortKey("1", SortKind::Number), MakeSortKey("3", SortKind::Number),
                                    MakeSortKey("5", SortKind::Number)};
        QCOMPARE(FindSortedInsertPosition(keys, MakeSortKey("0", SortKind::Number), SortKind::Number), 1);
        QCOMPARE(FindSortedInsertPosition(keys, MakeSortKey("1", SortKind::Number), SortKind::Number), 1);
        QCOMPARE(FindSortedInsertPosition(keys, MakeSortKey("2", SortKind::Number), SortKind::Number), 2);
        // 3 equals the second key, so it lands after it, at place 3.
        QCOMPARE(FindSortedInsertPosition(keys, MakeSortKey("3", SortKind::Number), SortKind::Number), 3);
        QCOMPARE(FindSortedInsertPosition(keys, MakeSortKey("5", SortKind::Number), SortKind::Number), 4);
        QCOMPARE(FindSortedInsertPosition(keys, MakeSortKey("9", SortKind::Number), SortKind::Number), 4);
    }

    // Each click reads and writes State().SortColumn and SortDirection, which all lists share, so
    // the order of these steps matters.
    void headerClicksShareOneState()
    {
        // Starts from column 0, descending (direction 0), so the first click on column 1 counts as
        // a new column.
        State().SortColumn = 0;
        State().SortDirection = 0;
        QTreeWidget roster;
        FillList(roster, {"2", "3", "1"});

        // Keys 2, 3, 1 sorted ascending give rows c, a, b; direction 1 means ascending.
        OnReportListHeaderClicked(&roster, 1, SortKind::Number);
        QCOMPARE(RowLabels(roster), QStringLiteral("cab"));
        QCOMPARE(State().SortDirection, 1);
        QCOMPARE(State().SortColumn, 1);
        // Header image 0 marks ascending and 1 marks descending; -1 means the column has no image.
        QCOMPARE(HeaderImage(&roster, 1), 0);
        QVERIFY(!roster.headerItem()->icon(1).isNull());

        // The same column again: descending, second arrow.
        OnReportListHeaderClicked(&roster, 1, SortKind::Number);
        QCOMPARE(RowLabels(roster), QStringLiteral("bac"));
        QCOMPARE(State().SortDirection, 0);
        QCOMPARE(HeaderImage(&roster, 1), 1);

        // Another column: ascending again, the old arrow cleared.
        OnReportListHeaderClicked(&roster, 2, SortKind::Text);
        QCOMPARE(State().SortDirection, 1);
        QCOMPARE(State().SortColumn, 2);
        QCOMPARE(HeaderImage(&roster, 1), -1);
        QVERIFY(roster.headerItem()->icon(1).isNull());
        QCOMPARE(HeaderImage(&roster, 2), 0);

        // A first click on another list at the same column index flips the
        // shared direction; its header gets image 2, which shows no arrow.
        QTreeWidget other;
        FillList(other, {"1", "2"});
        // The column index equals State().SortColumn, so this list's first click counts as a
        // repeat and flips to descending: keys 1 and 2 as text give b, a.
        OnReportListHeaderClicked(&other, 2, SortKind::Text);
        QCOMPARE(State().SortDirection, 0);
        QCOMPARE(HeaderImage(&other, 2), 2);
        QVERIFY(other.headerItem()->icon(2).isNull());
        QCOMPARE(RowLabels(other), QStringLiteral("ba"));

        // A saved sort column beyond this list's columns is skipped safely.
        State().SortColumn = 7;
        // Column 7 differs from 1, so this click is a new column and sorts ascending: rows b, a
        // with keys 2, 1 return to a, b.
        OnReportListHeaderClicked(&other, 1, SortKind::Number);
        QCOMPARE(State().SortColumn, 1);
        QCOMPARE(RowLabels(other), QStringLiteral("ab"));
    }

    // Since 7919 shares no factor with 1000, (i * 7919) % 1000 yields each number 0 to 999 once,
    // in scrambled order.
    void thousandRowsSortQuickly()
    {
        QStringList keys;
        for (int i = 0; i < 1000; ++i)
            keys.append(QStringLiteral("学生%1").arg((i * 7919) % 1000));
        QTreeWidget list;
        list.setColumnCount(2);
        for (const QString &key : keys)
            (new QTreeWidgetItem(&list))->setText(1, key);
        QElapsedTimer timer;
        timer.start();
        SortListByColumn(&list, 1, SortKind::Text, true);
        // A guard against a sort that hangs, not a measure.
        QVERIFY2(timer.elapsed() < 60000, "sorting a thousand rows took too long");
        // Checks each adjacent pair with the comparator the sort itself uses, so any misplaced row
        // fails the test.
        for (int row = 1; row < 1000; ++row)
            QVERIFY(CompareSortKeys(MakeSortKey(list.topLevelItem(row - 1)->text(1), SortKind::Text),
                                    MakeSortKey(list.topLevelItem(row)->text(1), SortKind::Text), SortKind::Text)
                    <= 0);
    }
};

KG_TEST(ListSortingTest)
#include "ListSortingTest.moc"

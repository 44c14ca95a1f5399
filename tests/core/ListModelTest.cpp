/*
 * Tests RecordListModel and ListSortProxy without a database. Rows are built by hand as ListRows,
 * and Query reproduces the roster query's order: Chinese name order, then number. The model keys
 * rows by 学号. Reset fills afresh, Update takes the whole query again, and UpdateKeys takes only
 * the rows whose number changed. The checks show that Update and UpdateKeys keep the proxy's sort,
 * the chosen row and the view's place without a model reset. Further functions cover each
 * SortKind's comparison and tie rules, and the column-width arithmetic.
 */
#include "core/ListModel.h"
#include "common/TestRegistry.h"
#include "core/ListColumns.h"
#include "platform/ChineseOrder.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <numeric>
#include <tuple>

// These types pass through QTest data columns and QFETCH, which need them known to Qt's meta-type
// system.
Q_DECLARE_METATYPE(ListRows)
Q_DECLARE_METATYPE(QList<ListRows>)
Q_DECLARE_METATYPE(SortKind)

namespace {

// Rows of the children's roster: 学号, 姓名 and 出生日期 filled, the other
// columns read as NULL.
ListRows Rows(const QList<std::tuple<qint64, QString, QString>> &children)
{
    ListRows rows;
    // ok marks a successful read. A default ListRows is a failed read, which
    // failedReadKeepsTheRows relies on.
    rows.ok = true;
    // names maps each cell position to a stored column. Columns missing here read as NULL in the
    // model, as cellsAndKeys shows for 所在班级.
    rows.names = QStringList{QStringLiteral("学号"), QStringLiteral("姓名"), QStringLiteral("出生日期")};
    for (const auto &[number, name, born] : children)
        rows.rows.append(QVariantList{number, name, born});
    return rows;
}

// Three children in name order (李, 王, 张), born in the reverse order.
ListRows Start()
{
    // Model order is 李四, 王五, 张三 with keys 3, 1, 2. Sorted by 出生日期 ascending, the proxy shows 张三,
    // 王五, 李四.
    return Rows({{3, QStringLiteral("李四"), QStringLiteral("2019年5月1日")},
                 {1, QStringLiteral("王五"), QStringLiteral("2019年3月1日")},
                 {2, QStringLiteral("张三"), QStringLiteral("2018年12月30日")}});
}

QStringList ShownNames(const QAbstractItemModel &model)
{
    QStringList names;
    for (int r = 0; r < model.rowCount(); ++r)
        names.append(model.index(r, RosterColumn::姓名).data().toString());
    return names;
}

using Child = std::tuple<qint64, QString, QString>; // 学号, 姓名, 出生日期

// The children of `table` as the roster's query reads them: by name in
// Chinese order, then by number.
ListRows Query(const QMap<qint64, Child> &table)
{
    QList<Child> children = table.values();
    // A tie in the name falls back to the number, so namesakes order by 学号 and the result does not
    // depend on the map's order.
    std::stable_sort(children.begin(), children.end(), [](const Child &a, const Child &b) {
        const int c = CompareChinese(std::get<1>(a), std::get<1>(b));
        return c != 0 ? c < 0 : std::get<0>(a) < std::get<0>(b);
    });
    return Rows(children);
}

// The numbers of the rows `proxy` shows, in order.
QVector<qint64> ShownKeys(const ListSortProxy &proxy, const RecordListModel &model)
{
    QVector<qint64> keys;
    for (int r = 0; r < proxy.rowCount(); ++r)
        keys.append(model.Key(proxy.mapToSource(proxy.index(r, 0)).row()));
    return keys;
}

// How a change reaches the model: the changed numbers' rows alone, the
// whole query read again, or a fill afresh.
enum class Delivery { Keys, Whole, Fill };

// Eight children, born on four days, so that a sort by date has ties.
QMap<qint64, Child> Class()
{
    QMap<qint64, Child> table;
    const QStringList names = QStringLiteral("张三 李四 王五 赵六 钱七 孙八 周九 吴十").split(u' ');
    for (int i = 0; i < names.size(); ++i)
        table.insert(i + 1, Child{i + 1, names[i], QStringLiteral("2019年%1月1日").arg(i % 4 + 1)});
    return table;
}

} // namespace

// Q_DECLARE_METATYPE must appear at global scope, so these follow the namespace that defines
// Delivery and Child.
Q_DECLARE_METATYPE(Delivery)
Q_DECLARE_METATYPE(std::function<void(QMap<qint64, Child> &)>)

namespace {} // namespace

class ListModelTest : public QObject
{
    Q_OBJECT
private slots:
    void cellsAndKeys()
    {
        // The second argument names the key column. RowOf maps a key to its model row and answers
        // -1 for an absent key such as 9.
        RecordListModel model(RosterColumns(), QStringLiteral("学号"));
        model.Reset(Start());
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), int(RosterColumns().size()));
        QCOMPARE(model.headerData(RosterColumn::出生日期, Qt::Horizontal).toString(), QStringLiteral("出生日期"));
        // Key 2 is in model row 2, because Start lists 李四 (3), 王五 (1), 张三 (2).
        QCOMPARE(model.RowOf(2), 2);
        QCOMPARE(model.RowOf(9), -1);
        QCOMPARE(model.Key(0), qint64(3));
        QCOMPARE(model.Text(1, RosterColumn::姓名), QStringLiteral("王五"));
        // A column the query did not read shows empty.
        QCOMPARE(model.Text(1, RosterColumn::所在班级), QString());
    }

    // A change elsewhere arrives as the query read again: the chosen row,
    // by its number, and the sort stay, and the model is never reset (a
    // reset throws away the view's place).
    void updateKeepsTheChosenRowAndTheSort_data()
    {
        QTest::addColumn<ListRows>("fresh");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("chosen"); // name of the chosen row after the update; empty: none
        using Row = std::tuple<qint64, QString, QString>;
        const Row li{3, QStringLiteral("李四"), QStringLiteral("2019年5月1日")};
        const Row wang{1, QStringLiteral("王五"), QStringLiteral("2019年3月1日")};
        const Row zhang{2, QStringLiteral("张三"), QStringLiteral("2018年12月30日")};
        // Rows come in query order, shown is the proxy's order by 出生日期, and the selection starts
        // on 王五 (key 1). For example, 张三 born 2019年4月1日 moves between 王五 (March) and 李四 (May).
        QTest::newRow("nothing changed") << Rows({li, wang, zhang}) << QStringList{"张三", "王五", "李四"} << "王五";
        QTest::newRow("another row changed")
            << Rows({li, wang, {2, QStringLiteral("张三"), QStringLiteral("2019年4月1日")}})
            << QStringList{"王五", "张三", "李四"} << "王五";
        QTest::newRow("the chosen row renamed, so the name order moves it")
            << Rows({{1, QStringLiteral("安安"), QStringLiteral("2019年3月1日")}, li, zhang})
            << QStringList{"张三", "安安", "李四"} << "安安";
        QTest::newRow("another row gone") << Rows({wang, zhang}) << QStringList{"张三", "王五"} << "王五";
        QTest::newRow("a row added before")
            << Rows({{7, QStringLiteral("白云"), QStringLiteral("2017年1月1日")}, li, wang, zhang})
            << QStringList{"白云", "张三", "王五", "李四"} << "王五";
        QTest::newRow("the chosen row gone") << Rows({li, zhang}) << QStringList{"张三", "李四"} << "";
        QTest::newRow("all gone") << Rows({}) << QStringList{} << "";
        // 李四 (key 3) renamed to 张三 makes two namesakes, so the count of 张三 kept below must rise
        // from 1 to 2.
        QTest::newRow("a row renamed to the end, a namesake of another")
            << Rows({wang, zhang, {3, QStringLiteral("张三"), QStringLiteral("2019年5月1日")}})
            << QStringList{"张三", "王五", "张三"} << "王五";
    }
    // The same changes, followed by reading just the rows whose number
    // changed (added, changed or gone): the same rows, in the order of the
    // query (name order, then number).
    void updateByNumberKeepsTheChosenRowAndTheSort_data() { updateKeepsTheChosenRowAndTheSort_data(); }
    // Shares the data and body of the whole-query function. The body tells the two apart by the
    // running function's name.
    void updateByNumberKeepsTheChosenRowAndTheSort() { updateKeepsTheChosenRowAndTheSort(); }
    void updateKeepsTheChosenRowAndTheSort()
    {
        QFETCH(ListRows, fresh);
        QFETCH(QStringList, shown);
        QFETCH(QString, chosen);
        const bool byNumber = QByteArray(QTest::currentTestFunction()).startsWith("updateByNumber");
        RecordListModel model(RosterColumns(), QStringLiteral("学号"));
        model.Reset(Start());
        ListSortProxy proxy(&model);
        // The sort and the selection are both set on the proxy, on the row of key 1, so both can
        // be checked after the model changes under them.
        proxy.sort(RosterColumn::出生日期, Qt::AscendingOrder);
        QItemSelectionModel selection(&proxy);
        selection.setCurrentIndex(proxy.mapFromSource(model.index(model.RowOf(1), 0)),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Update and UpdateKeys must change rows in place, so this reset count has to stay 0.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // A count asked before the change is kept through it (a roster
        // counts its boys after each change).
        const QString counted = QStringLiteral("张三");
        QCOMPARE(model.CountOf(QStringLiteral("姓名"), counted), 1);

        if (byNumber) {
            // The numbers whose row is new, changed or gone, and their rows now.
            QMap<qint64, QVariantList> before;
            for (const QVariantList &row : Start().rows)
                before.insert(row[0].toLongLong(), row);
            QMap<qint64, QVariantList> after;
            for (const QVariantList &row : fresh.rows)
                after.insert(row[0].toLongLong(), row);
            QVector<qint64> numbers;
            // A number counts as changed when its row differs between before and after, a missing
            // row comparing as an empty list. Added, edited and gone numbers all qualify, and
            // contains() stops a number present in both maps from being listed twice.
            for (const qint64 n : before.keys() + after.keys()) {
                if (before.value(n) != after.value(n) && !numbers.contains(n))
                    numbers.append(n);
            }
            // changed keeps only those numbers' rows, in the fresh query's order. A gone number is
            // listed but has no row, and the expected result shows it removed.
            ListRows changed = fresh;
            changed.rows.removeIf([&](const QVariantList &row) { return !numbers.contains(row[0].toLongLong()); });
            QVERIFY(model.UpdateKeys(numbers, changed, QStringLiteral("姓名")));
        } else {
            model.Update(fresh);
        }
        QCOMPARE(resets.count(), 0);
        QVector<qint64> order;
        for (int r = 0; r < model.rowCount(); ++r)
            order.append(model.Key(r));
        QVector<qint64> freshOrder;
        for (const QVariantList &row : fresh.rows)
            freshOrder.append(row[0].toLongLong());
        // The model itself must end in the fresh query's order, not merely show that order through
        // the proxy.
        QCOMPARE(order, freshOrder);
        QCOMPARE(ShownNames(proxy), shown);
        QCOMPARE(model.CountOf(QStringLiteral("姓名"), counted), int(shown.count(counted)));
        QCOMPARE(proxy.sortColumn(), int(RosterColumn::出生日期));
        const QModelIndex current = selection.currentIndex();
        if (chosen.isEmpty()) {
            // With the chosen child gone, the selection may be empty or on another row, but never
            // on key 1.
            QVERIFY(!current.isValid() || model.Key(proxy.mapToSource(current).row()) != 1);
        } else {
            QCOMPARE(proxy.index(current.row(), RosterColumn::姓名).data().toString(), chosen);
            QVERIFY(selection.isRowSelected(current.row()));
        }
    }

    void failedReadKeepsTheRows()
    {
        RecordListModel model(RosterColumns(), QStringLiteral("学号"));
        model.Reset(Start());
        QVERIFY(model.ReadOk());
        // A default ListRows is a failed read: ReadOk turns false and the previous three rows stay
        // rather than being emptied.
        model.Update(ListRows{});
        QVERIFY(!model.ReadOk());
        QCOMPARE(model.rowCount(), 3);
    }

    // Texts in Chinese order (case-sensitive), numbers and dates by value;
    // rows that compare equal keep the model's order ascending and turn
    // round descending.
    void sortKinds_data()
    {
        QTest::addColumn<SortKind>("kind");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("order"); // row labels (a = first model row) as shown

        // Labels a, b, c… are model rows 0, 1, 2…. By value, -1 (d), 9 (b), 10 (a), 100 (c) gives
        // dbac, while as text 10 sorts before 9.
        QTest::newRow("numbers 10 and 9") << SortKind::Number << true << QStringList{"10", "9", "100", "-1"} << "dbac";
        QTest::newRow("numbers descending")
            << SortKind::Number << false << QStringList{"10", "9", "100", "-1"} << "cabd";
        QTest::newRow("text 10 before 9") << SortKind::Text << true << QStringList{"9", "10"} << "ba";
        // 9.75 (c), 85.25 (b), 85.5 (a): compared by value, not by their characters.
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
        // Empty and - are no date and sort before any date, keeping the model order between them,
        // b before c.
        QTest::newRow("no date sorts first") << SortKind::Date << true << QStringList{"2010年1月1日", "-", ""} << "bca";
        // An empty cell counts as 0, so it falls between -3 and 5.
        QTest::newRow("no number counts 0") << SortKind::Number << true << QStringList{"5", "", "-3"} << "cba";
        // 1 and 1.00000001 compare equal within a tolerance, so all three keep model order abc
        // ascending and turn round to cba descending.
        QTest::newRow("near-equal numbers") << SortKind::Number << true << QStringList{"1", "1.00000001", "1"} << "abc";
        QTest::newRow("ties reversed descending")
            << SortKind::Number << false << QStringList{"1", "1.00000001", "1"} << "cba";
        // The four 2s are rows b, c, d and f. They tie and keep that order between a and e.
        QTest::newRow("ties keep the model's order")
            << SortKind::Number << true << QStringList{"1", "2", "2", "2", "3", "2"} << "abcdfe";
        QTest::newRow("equal texts keep their order") << SortKind::Text << true << QStringList{"a", "c", "a"} << "acb";
        // Month 13, February 30, a word and year 0 are unreadable, so they sort first in model
        // order b, c, d, f. Then come 2009 (e) and 2010 (a).
        QTest::newRow("unreadable dates sort first, in the model's order")
            << SortKind::Date << true
            << QStringList{"2010年1月2日", "2010年13月1日", "2010年2月30日", "明天", "2009年1月1日", "0年0月0日"}
            << "bcdfea";
        QTest::newRow("unreadable dates descending")
            << SortKind::Date << false << QStringList{"2010年1月2日", "2010年13月1日", "", "2009年1月1日"} << "adcb";
        // Dash-separated forms and surrounding blanks are read too. By day the order is 2 (d), 3
        // (b), 4 (c), 5 (a).
        QTest::newRow("ISO dates and blanks around")
            << SortKind::Date << true << QStringList{"2010-01-05", " 2010年1月3日 ", "2010年1月4日", "2010-1-2"}
            << "dbca";
        // Years of three or two digits and padded months are read as numbers, so 12 (d) comes
        // before 999 (a), and 01月09日 before 1月10日.
        QTest::newRow("short years and single digits")
            << SortKind::Date << true << QStringList{"999年1月1日", "2010年01月09日", "2010年1月10日", "12年3月4日"}
            << "dabc";
        // Full-width digits are not read, so that cell sorts first as no date.
        QTest::newRow("full-width digits are no date")
            << SortKind::Date << true << QStringList{"２０１０年１月２日", "2010年1月1日", "2010年1月3日"} << "abc";
        // Text before or after a date makes it unreadable, so b and c sort first in model order,
        // then a.
        QTest::newRow("text around a date is no date")
            << SortKind::Date << true << QStringList{"2010年1月2日", "约2009年1月1日", "2009年1月1日左右"} << "bca";
        // 2010-01-02 equals 2010年1月2日, so a, c and d tie and keep model order after b.
        QTest::newRow("equal dates keep the model's order")
            << SortKind::Date << true << QStringList{"2010年1月2日", "2010年1月1日", "2010年1月2日", "2010-01-02"}
            << "bacd";
        // Descending turns the tie of a and c round too: c, a, then b.
        QTest::newRow("equal dates descending")
            << SortKind::Date << false << QStringList{"2010年1月2日", "2010年1月1日", "2010年1月2日"} << "cab";
        // Blanks, a plus sign and an exponent are read as 12, 3, 10 and -0.5. 0x10 and 1,5 are no
        // number and count as 0, landing between -0.5 and 3.
        QTest::newRow("numbers with blanks, signs and exponents")
            << SortKind::Number << true << QStringList{" 12 ", "+3", "1e1", "-0.5", "0x10", "1,5"} << "defbca";
        // 021-5555 is no number and counts 0, so it comes first. The others compare as whole
        // values even at eleven digits.
        QTest::newRow("phone numbers") << SortKind::Number << true
                                       << QStringList{"13912345678", "021-5555", "88886666", "13812345678"} << "bcda";
        // These differ from 1 by more than the tolerance, so they sort strictly by value: c, b, a.
        QTest::newRow("numbers just outside the tolerance")
            << SortKind::Number << true << QStringList{"1.0000002", "1", "0.9999998"} << "cba";
        // The digit-led 1班 comes first, then the Chinese names, then zhang before Zhang. Lower
        // case sorts before upper, as the case-sensitive row shows with a, b, B.
        QTest::newRow("pinyin with Latin and digits")
            << SortKind::Text << true << QStringList{"张三", "Zhang", "阿姨", "1班", "zhang", "安红"} << "dcfaeb";
        QTest::newRow("same pinyin, other characters")
            << SortKind::Text << true << QStringList{"李丽", "理力", "李力", "黎丽"} << "dcab";
        // Descending reverses the ascending order b, d, a, c wholly, ties included, giving c, a,
        // d, b.
        QTest::newRow("equal names descending keep turned round")
            << SortKind::Text << false << QStringList{"王五", "李四", "王五", "李四"} << "cadb";
        QTest::newRow("empty list") << SortKind::Number << true << QStringList{} << "";
        QTest::newRow("one row") << SortKind::Text << false << QStringList{"王五"} << "a";
    }
    void sortKinds()
    {
        QFETCH(SortKind, kind);
        QFETCH(bool, ascending);
        QFETCH(QStringList, cells);
        QFETCH(QString, order);
        // A roster column of the kind.
        const int column = kind == SortKind::Number ? RosterColumn::联系电话
            : kind == SortKind::Date                ? RosterColumn::出生日期
                                                    : RosterColumn::姓名;
        ListRows rows;
        rows.ok = true;
        // The sorted cell is stored under that column's stored name, so the model places it in the
        // column being sorted. The keys are 1, 2, 3…
        rows.names = QStringList{QStringLiteral("学号"), QString::fromUtf16(RosterColumns()[column].stored)};
        for (int r = 0; r < cells.size(); ++r)
            rows.rows.append(QVariantList{r + 1, cells[r]});
        RecordListModel model(RosterColumns(), QStringLiteral("学号"));
        model.Reset(rows);
        ListSortProxy proxy(&model);
        proxy.sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        QString shown;
        for (int r = 0; r < proxy.rowCount(); ++r)
            shown += QChar(u'a' + proxy.mapToSource(proxy.index(r, 0)).row());
        QCOMPARE(shown, order);
        // Without a sort column the rows show in the model's order again.
        proxy.sort(-1);
        for (int r = 0; r < proxy.rowCount(); ++r)
            QCOMPARE(proxy.mapToSource(proxy.index(r, 0)).row(), r);
    }

    // A sorted list keeps its order right whatever changes its rows: a new
    // fill, a renamed row, rows added, removed or put in another order, and
    // a change after those.
    void sortFollowsChangedRows_data()
    {
        QTest::addColumn<bool>("reset"); // the first change is a new fill; the others follow a change
        QTest::addColumn<QList<ListRows>>("changes");
        QTest::addColumn<QStringList>("shown");
        const QString born = QStringLiteral("2019年1月1日");
        using Row = std::tuple<qint64, QString, QString>;
        const Row li{3, QStringLiteral("李四"), born};
        const Row wang{1, QStringLiteral("王五"), born};
        const Row zhang{2, QStringLiteral("张三"), born};
        // lu reuses number 2, so zhang becoming lu is a rename of one record, not a removal and an
        // addition.
        const Row lu{2, QStringLiteral("鲁达"), born}; // 张三 renamed
        QTest::newRow("another fill") << true
                                      << QList<ListRows>{Rows({{5, QStringLiteral("安安"), born},
                                                               {6, QStringLiteral("赵六"), born},
                                                               {7, QStringLiteral("白云"), born}})}
                                      << QStringList{"安安", "白云", "赵六"};
        // The fill leaves 张三 and 李四, and renaming 张三 to 鲁达 must then move it after 李四 in the name
        // sort.
        QTest::newRow("another fill, then a row renamed")
            << true << QList<ListRows>{Rows({zhang, li}), Rows({lu, li})} << QStringList{"李四", "鲁达"};
        QTest::newRow("a row renamed") << false << QList<ListRows>{Rows({li, {1, QStringLiteral("安安"), born}, zhang})}
                                       << QStringList{"安安", "李四", "张三"};
        QTest::newRow("rows added, then one renamed")
            << false
            << QList<ListRows>{Rows({li, wang, zhang, {7, QStringLiteral("白云"), born}}),
                               Rows({li, wang, zhang, {7, QStringLiteral("钱七"), born}})}
            << QStringList{"李四", "钱七", "王五", "张三"};
        QTest::newRow("the first row gone, then one renamed")
            << false << QList<ListRows>{Rows({wang, zhang}), Rows({wang, lu})} << QStringList{"鲁达", "王五"};
        QTest::newRow("the first row gone, one added")
            << false << QList<ListRows>{Rows({wang, zhang, {9, QStringLiteral("鲁智"), born}})}
            << QStringList{"鲁智", "王五", "张三"};
        QTest::newRow("rows in another order, one renamed")
            << false << QList<ListRows>{Rows({{2, QStringLiteral("包包"), born}, li, wang})}
            << QStringList{"包包", "李四", "王五"};
    }
    void sortFollowsChangedRows()
    {
        QFETCH(bool, reset);
        QFETCH(QList<ListRows>, changes);
        QFETCH(QStringList, shown);
        RecordListModel model(RosterColumns(), QStringLiteral("学号"));
        model.Reset(Start());
        ListSortProxy proxy(&model);
        proxy.sort(RosterColumn::姓名, Qt::AscendingOrder);
        QCOMPARE(ShownNames(proxy), (QStringList{"李四", "王五", "张三"}));
        for (qsizetype i = 0; i < changes.size(); ++i) {
            // reset makes only the first change a fill. Every later change goes through Update, so
            // the proxy has to reorder in place.
            if (reset && i == 0)
                model.Reset(changes[i]);
            else
                model.Update(changes[i]);
        }
        QCOMPARE(ShownNames(proxy), shown);
        // Sorting again by another column and back reads the same rows.
        proxy.sort(RosterColumn::学号, Qt::AscendingOrder);
        proxy.sort(RosterColumn::姓名, Qt::AscendingOrder);
        QCOMPARE(ShownNames(proxy), shown);
    }

    // A sorted list keeps its order through every change of its model's
    // rows: it shows what a sort made afresh shows (ties in the model's
    // order, turned round descending), its row chosen stays on its child,
    // and it tells its views of each change by the rules of Qt's models.
    void keptSortMatchesAFreshSort_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<Delivery>("delivery");
        QTest::addColumn<std::function<void(QMap<qint64, Child> &)>>("change");
        using Table = QMap<qint64, Child>;
        const auto rename = [](Table &t, qint64 n, const char *name) { std::get<1>(t[n]) = QString::fromUtf8(name); };
        const auto born = [](Table &t, qint64 n, const char *date) { std::get<2>(t[n]) = QString::fromUtf8(date); };
        const auto add = [](Table &t, qint64 n, const char *name, const char *date) {
            t.insert(n, Child{n, QString::fromUtf8(name), QString::fromUtf8(date)});
        };
        // Each change edits a copy of Class(). The loops below deliver the same edit by number, as
        // the whole query, or as a new fill.
        const QList<std::pair<const char *, std::function<void(Table &)>>> changes{
            {"renamed to first", [=](Table &t) { rename(t, 6, "安安"); }},
            {"renamed to last", [=](Table &t) { rename(t, 1, "祖祖"); }},
            {"born earlier, a tie moved", [=](Table &t) { born(t, 3, "2019年1月1日"); }},
            {"born on no readable day", [=](Table &t) { born(t, 4, "明天"); }},
            {"one added", [=](Table &t) { add(t, 9, "郑一", "2019年2月1日"); }},
            {"one gone", [](Table &t) { t.remove(5); }},
            {"several added",
             [=](Table &t) {
                 add(t, 9, "郑一", "2019年2月1日");
                 add(t, 10, "安二", "2018年1月1日");
                 add(t, 11, "祖三", "2019年2月1日");
             }},
            {"several gone, scattered",
             [](Table &t) {
                 t.remove(1);
                 t.remove(4);
                 t.remove(7);
             }},
            {"renamed, added and gone together",
             [=](Table &t) {
                 rename(t, 2, "祖祖");
                 born(t, 8, "2019年1月1日");
                 add(t, 9, "郑一", "2019年3月1日");
                 t.remove(3);
             }},
            {"all gone", [](Table &t) { t.clear(); }},
        };
        for (const auto &[name, change] : changes) {
            for (const auto &[delivery, how] : {std::pair{Delivery::Keys, "by number"},
                                                {Delivery::Whole, "whole query"},
                                                {Delivery::Fill, "new fill"}}) {
                // New fills are paired with the combined change alone. Every other change is tried
                // by number and as the whole query.
                if (delivery == Delivery::Fill && QByteArray(name) != "renamed, added and gone together")
                    continue;
                for (const int column : {int(RosterColumn::姓名), int(RosterColumn::出生日期), -1}) {
                    for (const bool descending : {false, true}) {
                        // Column -1 leaves the rows unsorted, so it gets an ascending row only.
                        if (column < 0 && descending)
                            continue;
                        QTest::addRow("%s, %s, column %d%s", name, how, column, descending ? " descending" : "")
                            << column << descending << delivery << change;
                    }
                }
            }
        }
    }
    void keptSortMatchesAFreshSort()
    {
        QFETCH(int, column);
        QFETCH(bool, descending);
        QFETCH(Delivery, delivery);
        using Table = QMap<qint64, Child>;
        QFETCH(std::function<void(Table &)>, change);
        const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
        const Table before = Class();
        RecordListModel model(RosterColumns(), QStringLiteral("学号"));
        model.Reset(Query(before));
        ListSortProxy kept(&model);
        // QAbstractItemModelTester checks each signal the kept proxy emits against Qt's model
        // rules and fails the function through QtTest on a breach.
        QAbstractItemModelTester tester(&kept, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A sort by another column first, so that the kept order is the
        // sort's own, then the one asked for.
        kept.sort(RosterColumn::学号, Qt::DescendingOrder);
        kept.sort(column, order);
        // The child of number 2, chosen; it stays in every change.
        const QPersistentModelIndex chosen = kept.mapFromSource(model.index(model.RowOf(2), RosterColumn::姓名));
        QVERIFY(chosen.isValid());
        QSignalSpy resets(&kept, &QAbstractItemModel::modelReset);

        Table after = before;
        change(after);
        if (delivery == Delivery::Fill) {
            model.Reset(Query(after));
        } else if (delivery == Delivery::Whole) {
            model.Update(Query(after));
        } else {
            // Same changed-number rule as in the update function: gone numbers stay in numbers but
            // get no row in changed.
            QVector<qint64> numbers;
            for (const qint64 n : before.keys() + after.keys()) {
                if (before.value(n) != after.value(n) && !numbers.contains(n))
                    numbers.append(n);
            }
            Table changed;
            for (const qint64 n : std::as_const(numbers)) {
                if (after.contains(n))
                    changed.insert(n, after[n]);
            }
            QVERIFY(model.UpdateKeys(numbers, Query(changed), QStringLiteral("姓名")));
        }

        // A second proxy, sorted once over the final rows, is the reference that the kept proxy
        // must match.
        ListSortProxy fresh(&model);
        fresh.sort(column, order);
        QCOMPARE(ShownKeys(kept, model), ShownKeys(fresh, model));
        QCOMPARE(kept.sortColumn(), column);
        // Only a fill may reset, exactly once. Whole-query and by-number deliveries must move,
        // insert and remove rows instead.
        QCOMPARE(resets.count(), delivery == Delivery::Fill ? 1 : 0);
        // A reset invalidates persistent indexes, so the chosen row is checked only for the other
        // deliveries, and only while number 2 still exists.
        if (delivery != Delivery::Fill && after.contains(2)) {
            QVERIFY(chosen.isValid());
            QCOMPARE(model.Key(kept.mapToSource(chosen).row()), qint64(2));
            QCOMPARE(chosen.column(), int(RosterColumn::姓名));
        }
        // Turned round and back, the same rows.
        kept.sort(column, descending ? Qt::AscendingOrder : Qt::DescendingOrder);
        kept.sort(column, order);
        QCOMPARE(ShownKeys(kept, model), ShownKeys(fresh, model));
    }

    // A column with a divisor takes the list's width divided by it, in
    // whole pixels; a column without one keeps its pixels.
    void columnWidthsFollowTheListWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QVector<int>>("widths");
        // With divisors 4 and 2.5 and a fixed 90: 1000 / 4 = 250, 90 stays, and 1000 / 2.5 = 400.
        QTest::newRow("divides evenly") << 1000 << QVector<int>{250, 90, 400};
        // 999 / 4 = 249.75 and 999 / 2.5 = 399.6 are both cut to whole pixels, not rounded.
        QTest::newRow("whole pixels, cut") << 999 << QVector<int>{249, 90, 399};
        // 10 / 4 gives 2 and 10 / 2.5 gives 4. The fixed column stays 90 even though it is wider
        // than the list.
        QTest::newRow("narrow") << 10 << QVector<int>{2, 90, 4};
    }
    void columnWidthsFollowTheListWidth()
    {
        QFETCH(int, width);
        QFETCH(QVector<int>, widths);
        // The third field is the divisor, 0 for none, and the fourth the fixed pixel width, as the
        // expected widths show.
        static constexpr ListColumn rule[] = {
            {u"甲", u"甲", 4, 0, 0, SortKind::Text},
            {u"乙", u"乙", 0, 90, 0, SortKind::Text},
            {u"丙", u"丙", 2.5, 0, 0, SortKind::Text},
        };
        QCOMPARE(ColumnWidths(rule, width), widths);
    }

    // The rosters' columns together stay within the list at the widths the
    // main window takes.
    void rosterColumnsFitTheList()
    {
        // Each roster's widths, at three main-window list widths, must sum to no more than that
        // width.
        for (const ListColumns columns : {RosterColumns(), HistoryColumns(), TeacherRosterColumns()}) {
            for (const int width : {788, 1012, 1354}) {
                const QVector<int> widths = ColumnWidths(columns, width);
                QVERIFY(std::accumulate(widths.begin(), widths.end(), 0) <= width);
            }
        }
    }
};

KG_TEST(ListModelTest)
#include "ListModelTest.moc"

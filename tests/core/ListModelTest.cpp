#include "core/ListModel.h"
#include "common/TestRegistry.h"
#include "core/ListColumns.h"

#include <QItemSelectionModel>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <numeric>
#include <tuple>

Q_DECLARE_METATYPE(ListRows)
Q_DECLARE_METATYPE(SortKind)

namespace {

// Rows of the children's roster: 学号, 姓名 and 出生日期 filled, the other
// columns read as NULL.
ListRows Rows(const QList<std::tuple<qint64, QString, QString>> &children)
{
    ListRows rows;
    rows.ok = true;
    rows.names = QStringList{QStringLiteral("学号"), QStringLiteral("姓名"), QStringLiteral("出生日期")};
    for (const auto &[number, name, born] : children)
        rows.rows.append(QVariantList{number, name, born});
    return rows;
}

// Three children in name order (李, 王, 张), born in the reverse order.
ListRows Start()
{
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

} // namespace

class ListModelTest : public QObject
{
    Q_OBJECT
private slots:
    void cellsAndKeys()
    {
        RecordListModel model(RosterColumns(), QStringLiteral("学号"));
        model.Reset(Start());
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 9);
        QCOMPARE(model.headerData(RosterColumn::出生日期, Qt::Horizontal).toString(), QStringLiteral("出生日期"));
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
        QTest::newRow("a row renamed to the end, a namesake of another")
            << Rows({wang, zhang, {3, QStringLiteral("张三"), QStringLiteral("2019年5月1日")}})
            << QStringList{"张三", "王五", "张三"} << "王五";
    }
    // The same changes, followed by reading just the rows whose number
    // changed (added, changed or gone): the same rows, in the order of the
    // query (name order, then number).
    void updateByNumberKeepsTheChosenRowAndTheSort_data() { updateKeepsTheChosenRowAndTheSort_data(); }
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
        proxy.sort(RosterColumn::出生日期, Qt::AscendingOrder);
        QItemSelectionModel selection(&proxy);
        selection.setCurrentIndex(proxy.mapFromSource(model.index(model.RowOf(1), 0)),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        if (byNumber) {
            // The numbers whose row is new, changed or gone, and their rows now.
            QMap<qint64, QVariantList> before;
            for (const QVariantList &row : Start().rows)
                before.insert(row[0].toLongLong(), row);
            QMap<qint64, QVariantList> after;
            for (const QVariantList &row : fresh.rows)
                after.insert(row[0].toLongLong(), row);
            QVector<qint64> numbers;
            for (const qint64 n : before.keys() + after.keys()) {
                if (before.value(n) != after.value(n) && !numbers.contains(n))
                    numbers.append(n);
            }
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
        QCOMPARE(order, freshOrder);
        QCOMPARE(ShownNames(proxy), shown);
        QCOMPARE(proxy.sortColumn(), int(RosterColumn::出生日期));
        const QModelIndex current = selection.currentIndex();
        if (chosen.isEmpty()) {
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

        QTest::newRow("numbers 10 and 9") << SortKind::Number << true << QStringList{"10", "9", "100", "-1"} << "dbac";
        QTest::newRow("numbers descending")
            << SortKind::Number << false << QStringList{"10", "9", "100", "-1"} << "cabd";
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
        QTest::newRow("no date sorts first") << SortKind::Date << true << QStringList{"2010年1月1日", "-", ""} << "bca";
        QTest::newRow("no number counts 0") << SortKind::Number << true << QStringList{"5", "", "-3"} << "cba";
        QTest::newRow("near-equal numbers") << SortKind::Number << true << QStringList{"1", "1.00000001", "1"} << "abc";
        QTest::newRow("ties reversed descending")
            << SortKind::Number << false << QStringList{"1", "1.00000001", "1"} << "cba";
        QTest::newRow("ties keep the model's order")
            << SortKind::Number << true << QStringList{"1", "2", "2", "2", "3", "2"} << "abcdfe";
        QTest::newRow("equal texts keep their order") << SortKind::Text << true << QStringList{"a", "c", "a"} << "acb";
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

    void columnWidthsFollowTheListWidth()
    {
        // The roster's rule at three list widths; the sum stays within the list.
        for (const int width : {788, 1012, 1354}) {
            const QVector<int> widths = ColumnWidths(RosterColumns(), width);
            QCOMPARE(widths.first(), int(width / 11.1));
            QCOMPARE(widths.last(), int(width / 7.27));
            QVERIFY(std::accumulate(widths.begin(), widths.end(), 0) <= width);
        }
        QCOMPARE(ColumnWidths(NameColumns(), 500), QVector<int>{0});
    }
};

KG_TEST(ListModelTest)
#include "ListModelTest.moc"

// A screen reader reads a list through its accessible table whenever it
// likes, the list shown or hidden behind another page: every cell it reads
// after the rows were inserted, removed or put in another order is a row
// the list's model has now, with that row's text.
#include "common/TestRegistry.h"
#include "widgets/AccessibleTree.h"
#include "widgets/ListView.h"

#include <QTest>
#include <QVBoxLayout>

namespace {

constexpr ListColumn Columns[] = {
    {u"姓名", u"姓名", 0, 90, 0, SortKind::Text},
    {u"电话", u"电话", 0, 70, 0, SortKind::Number},
};

// Rows of `numbers`, in that order; a number above 100 is the child of
// that number less 100 renamed (so that it sorts last by name).
ListRows Rows(const QList<int> &numbers)
{
    ListRows rows;
    rows.ok = true;
    rows.names = {QStringLiteral("号"), QStringLiteral("姓名"), QStringLiteral("电话")};
    for (int n : numbers) {
        const int number = n > 100 ? n - 100 : n;
        rows.rows.append(QVariantList{number, QStringLiteral("幼儿%1").arg(n, 3, 10, QLatin1Char('0')), 1000 - number});
    }
    return rows;
}

} // namespace

class ListAccessibilityTest : public QObject
{
    Q_OBJECT
private slots:
    // As with a screen reader running: the views tell accessibility of
    // every change of their rows.
    void initTestCase() { QAccessible::setActive(true); }

    void accessibleCellsAreTheModelsRows_data()
    {
        QTest::addColumn<QList<int>>("fresh");
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<bool>("hidden");
        const struct
        {
            const char *name;
            QList<int> fresh;
        } updates[] = {
            {"a row moves from first to last", {2, 3, 4, 5, 6, 1}},
            {"a row renamed, so that it sorts last", {2, 3, 4, 5, 6, 101}},
            {"a row added first", {7, 1, 2, 3, 4, 5, 6}},
            {"rows removed", {1, 3, 6}},
            {"rows removed and one added", {8, 2, 5}},
            {"every row gone", {}},
        };
        for (const auto &u : updates) {
            for (const bool hidden : {true, false}) {
                for (const int sortColumn : {-1, 0, 1}) {
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, sorted by %3")
                                                 .arg(QString::fromLatin1(u.name),
                                                      hidden ? QStringLiteral("hidden") : QStringLiteral("shown"))
                                                 .arg(sortColumn)))
                        << u.fresh << sortColumn << hidden;
                }
            }
        }
    }
    void accessibleCellsAreTheModelsRows()
    {
        QFETCH(QList<int>, fresh);
        QFETCH(int, sortColumn);
        QFETCH(bool, hidden);
        QWidget window;
        window.resize(320, 260);
        auto *layout = new QVBoxLayout(&window);
        RecordListModel model(Columns, QStringLiteral("号"));
        model.Reset(Rows({1, 2, 3, 4, 5, 6}));
        auto *list = new ListView(&window, QStringLiteral("list"), &model);
        layout->addWidget(list);
        if (sortColumn >= 0)
            list->Proxy()->sort(sortColumn, Qt::DescendingOrder);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(AccessibleCells(list), ShownCells(list));
        // A page the user left: its list is hidden but still read.
        if (hidden)
            list->hide();

        list->Follow(Rows(fresh));
        QCOMPARE(AccessibleCells(list), ShownCells(list));

        // And once the window is shown again, as the user comes back.
        list->show();
        QCOMPARE(AccessibleCells(list), ShownCells(list));
    }
};

#include "ListAccessibilityTest.moc"
KG_TEST(ListAccessibilityTest)

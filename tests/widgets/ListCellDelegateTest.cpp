// The lists paint their cells from laid-out texts kept between paints: what
// they show is what the style's own painting of the same cells shows.
#include "widgets/ListCellDelegate.h"
#include "common/TestRegistry.h"
#include "widgets/ListView.h"

#include <QPaintEvent>
#include <QStyledItemDelegate>
#include <QTest>

namespace {

constexpr ListColumn Columns[] = {
    {u"姓名", u"姓名", 0, 90, 0, SortKind::Text},
    {u"班级", u"班级", 0, 70, 0, SortKind::Text},
    {u"备注", u"备注", 0, 40, 0, SortKind::Text},
};

ListRows Rows()
{
    ListRows rows;
    rows.ok = true;
    rows.names = {QStringLiteral("号"), QStringLiteral("姓名"), QStringLiteral("班级"), QStringLiteral("备注")};
    const QStringList names{QStringLiteral("王明芳"), QStringLiteral("李天"), QStringLiteral("Zhang Yu"),
                            QStringLiteral("欧阳思雨")};
    for (int r = 0; r < 12; ++r)
        rows.rows.append(QVariantList{r + 1, names.at(r % names.size()), QStringLiteral("大一班"),
                                      // empty cells, and texts too wide for their column
                                      r % 3 == 0 ? QString() : QStringLiteral("转入 2026-09-01 自外校")});
    return rows;
}

// A list of Rows() in a window of its own, 320 by 260, the list filling it.
struct ListWindow
{
    ListWindow()
    {
        window.resize(320, 260);
        model.Reset(Rows());
        list.setGeometry(0, 0, 320, 260);
    }
    QWidget window;
    RecordListModel model{Columns, QStringLiteral("号")};
    ListView list{&window, QStringLiteral("list"), &model, ListHeader::Titles};
};

} // namespace

class ListCellDelegateTest : public QObject
{
    Q_OBJECT
private slots:
    void paintsAsTheStyle_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("alternating");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no row current") << -1 << false << false << true;
        QTest::newRow("a row selected, the list focused") << 2 << true << false << true;
        QTest::newRow("a row selected, the focus elsewhere") << 5 << false << false << true;
        QTest::newRow("alternating rows") << 1 << true << true << true;
        QTest::newRow("a disabled list") << 3 << false << false << false;
    }
    void paintsAsTheStyle()
    {
        QFETCH(int, current);
        QFETCH(bool, focused);
        QFETCH(bool, alternating);
        QFETCH(bool, enabled);
        ListWindow shown;
        QWidget &window = shown.window;
        ListView &list = shown.list;
        list.setAlternatingRowColors(alternating);
        list.setEnabled(enabled);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (current >= 0)
            list.SelectKey(current + 1);
        if (focused) {
            window.activateWindow();
            list.setFocus();
        }
        QVERIFY(qobject_cast<ListCellDelegate *>(list.itemDelegate()));
        const QImage cached = list.viewport()->grab().toImage();
        // Painted twice: the second paint comes from the kept texts.
        QCOMPARE(list.viewport()->grab().toImage(), cached);
        list.setItemDelegate(new QStyledItemDelegate(&list));
        const QImage styled = list.viewport()->grab().toImage();
        QCOMPARE(cached, styled);
    }

    // A row whose data changes is painted again where it shows, in every
    // column, and the row below it is not: the first row (whose change
    // the tree view would measure again) and a row further down.
    void aChangedRowIsPaintedAgain_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("the first row") << 0;
        QTest::newRow("a row further down") << 5;
    }
    void aChangedRowIsPaintedAgain()
    {
        QFETCH(int, row);
        ListWindow shown;
        ListView &list = shown.list;
        shown.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        struct Painted : QObject
        {
            QRegion region;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    region += static_cast<QPaintEvent *>(event)->region();
                return false;
            }
        } painted;
        QCoreApplication::processEvents();
        list.viewport()->installEventFilter(&painted);

        ListRows changed = Rows();
        changed.rows[row][1] = QStringLiteral("周周");
        shown.model.Update(changed);
        // The repaint a change asks for is a posted request: handled here,
        // as the event loop would.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QRect rowRect;
        for (int column = 0; column < int(std::size(Columns)); ++column)
            rowRect |= list.visualRect(list.Proxy()->index(row, column));
        QVERIFY(painted.region.contains(rowRect));
        QVERIFY(!painted.region.intersects(list.visualRect(list.Proxy()->index(row + 1, 0))));
        QCOMPARE(list.Proxy()->index(row, 0).data().toString(), QStringLiteral("周周"));
    }
};

KG_TEST(ListCellDelegateTest)
#include "ListCellDelegateTest.moc"

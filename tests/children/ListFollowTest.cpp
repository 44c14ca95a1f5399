/*
 * Checks that FollowChangedRecords, given the notices that a change delivers, leaves a shown list
 * with the same rows in the same order as a fresh full read of its query. Lists pairs each named
 * list with its columns, the DataKind it follows and its read function. Changes names writes made
 * through the program's writers, and the data function crosses every list with every change. Each
 * row seeds children and leavers, fills a model by a full read, runs the change to collect its
 * DataChanges, follows them, then compares against a second model read from scratch.
 */
#include "ChildFixture.h"
#include "TestRegistry.h"

#include "children/ChildRecords.h"
#include "children/StatusMoves.h"
#include "core/ListColumns.h"
#include "widgets/ListView.h"

#include <QTest>
#include <functional>

// A list that follows a change by reading just the children its notices
// name ends with the rows, in the order, that reading its whole query
// again gives.
namespace {

// One kind of list of children: its columns, the kind of notice that
// changes its rows, and its query (with `only`, just those numbers).
struct FollowedList
{
    ListColumns columns;
    DataKind kind;
    // The test calls it with an empty vector for the whole query, and hands it to
    // FollowChangedRecords for reading changed children.
    std::function<ListRows(const QVector<qint64> &only)> read;
};

const QMap<QString, FollowedList> &Lists()
{
    // A function-local static, so the map is built once and shared by the data function and every
    // test row. QMap orders the rows by key.
    static const QMap<QString, FollowedList> lists{
        {QStringLiteral("class roster"),
         {RosterColumns(), DataKind::Children,
          [](const QVector<qint64> &only) { return ReadClassRoster(QStringLiteral("大一班"), only); }}},
        {QStringLiteral("school search"),
         {RosterColumns(), DataKind::Children,
          [](const QVector<qint64> &only) { return SearchRoster(0, QStringLiteral("李"), {}, only); }}},
        {QStringLiteral("class names"),
         {NameColumns(), DataKind::Children,
          [](const QVector<qint64> &only) {
              return ReadChildNames(ChildTable::AtSchool, QStringLiteral("大一班"), only);
          }}},
        {QStringLiteral("leaver roster"),
         {HistoryColumns(), DataKind::FormerChildren,
          [](const QVector<qint64> &only) { return ReadHistoryRoster(ChildTable::Left, {}, -1, {}, only); }}},
        {QStringLiteral("leaver search"),
         {HistoryColumns(), DataKind::FormerChildren,
          [](const QVector<qint64> &only) {
              return ReadHistoryRoster(ChildTable::Left, {}, 0, QStringLiteral("李"), only);
          }}},
        {QStringLiteral("leaver names"),
         {NameColumns(), DataKind::FormerChildren,
          [](const QVector<qint64> &only) { return ReadChildNames(ChildTable::Left, {}, only); }}},
    };
    return lists;
}

// A change through the program's writers.
using Change = std::function<void()>;

const QMap<QString, Change> &Changes()
{
    // Checks for RowWrite::Written, so a failed write fails the row instead of being followed as
    // no change.
    const auto rename = [](qint64 number, const char *name) {
        QCOMPARE(UpdateChildColumns(number, {QStringLiteral("姓名")}, {QString::fromUtf8(name)}), RowWrite::Written);
    };
    // Each change targets the seed: 5 gets a new name, 9 takes the name 李四 and joins the 李 search,
    // and 3 leaves it as 周周. 6 and 7 cross between the classes, 12 becomes a leaver, leavers 20
    // and 21 are deleted or renamed, and 30 is a new 李 in 大一班.
    static const QMap<QString, Change> changes{
        {QStringLiteral("renamed to first"), [=] { rename(5, "安安"); }},
        {QStringLiteral("renamed to a namesake"), [=] { rename(9, "李四"); }},
        {QStringLiteral("renamed out of the search"), [=] { rename(3, "周周"); }},
        {QStringLiteral("moved into the class"), [] { QVERIFY(ChangeChildClass(6, QStringLiteral("大一班"))); }},
        {QStringLiteral("moved out of the class"), [] { QVERIFY(ChangeChildClass(7, QStringLiteral("小二班"))); }},
        {QStringLiteral("left school"), [] { QVERIFY(MoveChildOut(12, QDate(2024, 6, 1), QStringLiteral("转学"))); }},
        {QStringLiteral("a leaver deleted"), [] { QVERIFY(DeleteChildRecord(ChildTable::Left, 20)); }},
        {QStringLiteral("a leaver renamed"),
         [] {
             QCOMPARE(UpdateChildColumns(ChildTable::Left, 21, {QStringLiteral("姓名")}, {QStringLiteral("李安")}),
                      RowWrite::Written);
         }},
        {QStringLiteral("a child added"),
         [] { QVERIFY(InsertChild(ChildFixture::Child(30, QStringLiteral("李白"), QStringLiteral("大一班")))); }},
        {QStringLiteral("two changes at once"),
         [=] {
             // Two writes before delivery, so following must handle notices for two children, one
             // renamed and one moved out.
             rename(9, "白白");
             QVERIFY(MoveChildOut(3, QDate(2024, 6, 1), QStringLiteral("转学")));
         }},
    };
    return changes;
}

} // namespace

class ListFollowTest : public QObject
{
    Q_OBJECT
private slots:
    void followedRecordsMatchAWholeRead_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("change");
        for (const QString &list : Lists().keys()) {
            for (const QString &change : Changes().keys())
                QTest::addRow("%s, %s", qPrintable(list), qPrintable(change)) << list << change;
        }
    }
    void followedRecordsMatchAWholeRead()
    {
        QFETCH(QString, list);
        QFETCH(QString, change);
        const FollowedList &shown = Lists()[list];
        ChildFixture f;
        // 大一班: 张三 5, 李四 7, 白雪 9, 李四 3, 安然 12; 小二班: 安娜 6;
        // leavers: 李雷 20, 王芳 21, 李娜 22.
        const struct
        {
            qint64 number;
            const char *name;
            const char *className;
        } children[] = {{5, "张三", "大一班"},  {6, "安娜", "小二班"},  {7, "李四", "大一班"},
                        {9, "白雪", "大一班"},  {3, "李四", "大一班"},  {12, "安然", "大一班"},
                        {20, "李雷", "大一班"}, {21, "王芳", "小二班"}, {22, "李娜", "小二班"}};
        for (const auto &c : children)
            ChildFixture::AddChild(
                ChildFixture::Child(c.number, QString::fromUtf8(c.name), QString::fromUtf8(c.className)));
        // Leavers are first added as children and then moved out through MoveChildOut, so the
        // leaver table is written by the program's own writer.
        for (const qint64 leaver : {20, 21, 22})
            QVERIFY(MoveChildOut(leaver, QDate(2023, 7, 1), QStringLiteral("转学")));

        // Rows are keyed on 学号, and the view wraps the model so that following can change its rows
        // in place.
        RecordListModel model(shown.columns, QStringLiteral("学号"));
        ListView view(nullptr, QStringLiteral("list"), &model);
        model.Reset(shown.read({}));
        QVERIFY(model.ReadOk());
        // DeliveredChanges runs the change and returns the notices it produced. An empty result
        // would leave the follow step untested, so it is rejected.
        const DataChanges delivered = DeliveredChanges(Changes()[change]);
        QVERIFY(!delivered.isEmpty());

        // Only notices of the list's own kind are passed in. The fresh model is read after the
        // change, so the two ModelRows must agree row for row.
        QVERIFY(FollowChangedRecords(&view, delivered, {shown.kind}, shown.read));
        RecordListModel fresh(shown.columns, QStringLiteral("学号"));
        fresh.Reset(shown.read({}));
        QCOMPARE(ModelRows(model), ModelRows(fresh));
    }
};

KG_TEST(ListFollowTest)
#include "ListFollowTest.moc"

/*
 * Runs every list in Lists() against every change in Changes(). For each pair it seeds five
 * teachers and fills a model with a whole read. It then makes the change and hands the delivered
 * notices to FollowChangedRecords together with the list's read function. The followed model must
 * then hold the same rows, in the same order, as a fresh model reset from a whole read. Both maps
 * are function-local statics, built once and shared by the _data slot and the test slot.
 */
#include "TeacherFixture.h"
#include "common/TestRegistry.h"

#include "core/ListColumns.h"
#include "widgets/ListView.h"

#include <QTest>
#include <functional>

// A teachers' list that follows a change by reading just the teachers its
// notices name ends with the rows, in the order, that reading its whole
// query again gives.
namespace {

// The read takes a list of teacher numbers. The test passes an empty list for a whole read, and
// FollowChangedRecords passes the numbers named in the notices, so the narrowed read must agree
// with the whole one.
struct FollowedList
{
    ListColumns columns;
    std::function<ListRows(const QVector<qint64> &only)> read;
};

const QMap<QString, FollowedList> &Lists()
{
    static const QMap<QString, FollowedList> lists{
        {QStringLiteral("roster on duty"),
         {TeacherRosterColumns(),
          [](const QVector<qint64> &only) { return ReadTeacherRoster(TeacherTable::OnDuty, only); }}},
        {QStringLiteral("search by name"),
         {TeacherRosterColumns(),
          [](const QVector<qint64> &only) {
              // With 李 the search covers the seeded on-duty teachers 李四 (1) and 李明 (2). The
              // changes "renamed out of the search" and "added" (李白) make rows leave or join the
              // result, not just change in place.
              return SearchTeacherRoster(TeacherTable::OnDuty, 0, QStringLiteral("李"), only);
          }}},
        // 联系电话 searches two columns; the numbers narrow both.
        {QStringLiteral("search by telephone"),
         {TeacherRosterColumns(),
          [](const QVector<qint64> &only) {
              // "telephone changed" sets teacher 3's 住宅电话 to 6660, so this search has to follow a
              // row that changes within the searched columns.
              return SearchTeacherRoster(TeacherTable::OnDuty, 8, QStringLiteral("5550"), only);
          }}},
        {QStringLiteral("names on duty"),
         {NameColumns(), [](const QVector<qint64> &only) { return ReadTeacherNames(TeacherTable::OnDuty, only); }}},
        {QStringLiteral("names retired"),
         {NameColumns(), [](const QVector<qint64> &only) { return ReadTeacherNames(TeacherTable::Retired, only); }}},
    };
    return lists;
}

const QMap<QString, std::function<void()>> &Changes()
{
    // QCOMPARE inside the lambda returns only from the lambda, but it still marks the running test
    // row as failed.
    const auto rename = [](qint64 number, const char *name) {
        QCOMPARE(UpdateTeacherColumns(number, {QStringLiteral("姓名")}, {QString::fromUtf8(name)}), RowWrite::Written);
    };
    // The numbers refer to the seeding in followedRecordsMatchAWholeRead. 4 is 王五, 2 is 李明, 3 is
    // 张三, 1 is 李四 on duty, 5 is the retired 李雷, and 9 is a number not yet used.
    static const QMap<QString, std::function<void()>> changes{
        {QStringLiteral("renamed to first"), [=] { rename(4, "安安"); }},
        {QStringLiteral("renamed out of the search"), [=] { rename(2, "周周"); }},
        {QStringLiteral("telephone changed"),
         [] {
             QCOMPARE(UpdateTeacherColumns(3, {QStringLiteral("住宅电话")}, {QStringLiteral("6660")}),
                      RowWrite::Written);
         }},
        {QStringLiteral("retired"), [] { QVERIFY(RetireTeacher(1, QDate(2024, 7, 1), QStringLiteral("退休"))); }},
        {QStringLiteral("reinstated"), [] { QVERIFY(ReinstateTeacher(TeacherTable::Retired, 5)); }},
        {QStringLiteral("added"), [] { QVERIFY(InsertTeacher(TeacherFixture::Teacher(9, QStringLiteral("李白")))); }},
        {QStringLiteral("deleted"), [] { QVERIFY(DeleteTeacher(TeacherTable::OnDuty, 3)); }},
    };
    return changes;
}

} // namespace

class TeacherListFollowTest : public QObject
{
    Q_OBJECT
private slots:
    // QMap keys come out sorted, so the 5 lists × 7 changes give 35 rows, in key order.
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
        TeacherFixture f;
        // On duty: 李四 1, 李明 2, 张三 3, 王五 4; retired: 李雷 5.
        const QStringList names = QStringLiteral("李四 李明 张三 王五 李雷").split(u' ');
        for (int i = 0; i < names.size(); ++i)
            TeacherFixture::Add(TeacherFixture::Teacher(i + 1, names[i]));
        // Teacher 5 is retired so that the retired list has a row, and so that "reinstated" has
        // someone to move back.
        QVERIFY(RetireTeacher(5, QDate(2023, 7, 1), QStringLiteral("退休")));

        RecordListModel model(shown.columns, QStringLiteral("编号"));
        ListView view(nullptr, QStringLiteral("list"), &model);
        model.Reset(shown.read({}));
        QVERIFY(model.ReadOk());
        // The change runs inside DeliveredChanges. Its notices must not be empty, or the follow
        // below would have nothing to act on.
        const DataChanges delivered = DeliveredChanges(Changes()[change]);
        QVERIFY(!delivered.isEmpty());

        QVERIFY(FollowChangedRecords(&view, delivered, {DataKind::Teachers}, shown.read));
        RecordListModel fresh(shown.columns, QStringLiteral("编号"));
        fresh.Reset(shown.read({}));
        // The rows are compared as ordered lists, so a followed list that has the right rows in
        // the wrong order fails.
        QCOMPARE(ModelRows(model), ModelRows(fresh));
    }
};

KG_TEST(TeacherListFollowTest)
#include "TeacherListFollowTest.moc"

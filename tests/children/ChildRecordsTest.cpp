/*
 * Tests for how child records are stored and searched. They cover building and reading back a new
 * row, updating and deleting by 学号, a counter that never goes down, and proposing a free number
 * above the counter and every table. They also check that an insert and its counter write succeed
 * or fail together, which number texts are accepted, and that a receipt digit table wraps every
 * thousand records. Searches must match their text literally, and class lists must keep their rows
 * and pinyin order. Most tests build a ChildFixture first and work through the school database it
 * provides.
 */
#include "ChildFixture.h"
#include "common/TestRegistry.h"
#include "core/Schema.h"

#include <QTest>

class ChildRecordsTest : public QObject
{
    Q_OBJECT
private slots:
    void newRowHasFortySixValuesInColumnOrder()
    {
        // The fixture lives for the whole test body, so every database call below works on the
        // school it sets up.
        ChildFixture f;
        ChildRecord c = ChildFixture::Child(7, QStringLiteral("张三"), QStringLiteral("大一班"));
        c.本学期评语 = QStringLiteral("好");
        // The row's values follow ChildColumns() one for one, which is why position 7 in both
        // lists pairs the 到期日期 column with the fixture child's date text.
        const SqlValues values = NewChildRowValues(c);
        QCOMPARE(values.size(), 46);
        QCOMPARE(ChildColumns().size(), 46);
        QCOMPARE(ChildColumns().at(7).name, QStringLiteral("到期日期"));
        QCOMPARE(values.at(7).toString(), QStringLiteral("2030年1月1日"));
        QVERIFY(InsertChild(c));
        // The checks below number the selected columns from 1: 1 is 期中1, 2 is 班内职务, 3 and 4 are
        // the two leaving fields, and 7 is typeof(综合评语).
        const RecordSet rs = SchoolDatabase().QueryRecordSet(QStringLiteral(
            "SELECT 期中1, 班内职务, 离校时间, 离校原因, 本学期评语, 综合评语, typeof(综合评语) FROM 学籍表"));
        QVERIFY(rs.ReadField(1).isNull());
        QVERIFY(rs.ReadField(2).toString().isEmpty());
        QCOMPARE(rs.ReadText(3), QStringLiteral("-"));
        QCOMPARE(rs.ReadText(4), QStringLiteral("-"));
        QCOMPARE(rs.ReadBytes(QStringLiteral("本学期评语")), QByteArray("\xba\xc3")); // 好 in GBK
        QCOMPARE(rs.ReadText(7), QStringLiteral("blob")); // an empty comment is zero bytes, not NULL
        // Reading the row back through LoadChild turns the stored GBK bytes into text again, so
        // the comment round-trips as 好.
        const std::optional<ChildRecord> back = LoadChild(ChildTable::AtSchool, 7);
        QVERIFY(back);
        QCOMPARE(back->姓名, c.姓名);
        QCOMPARE(back->家长B姓名, c.家长B姓名);
        QCOMPARE(back->本学期评语, QStringLiteral("好"));
    }

    void updateAndDeleteTouchExactlyTheNumberedRow()
    {
        ChildFixture f;
        ChildFixture::AddChild(ChildFixture::Child(1, QStringLiteral("王芳"), QStringLiteral("大一班")));
        ChildFixture::AddChild(ChildFixture::Child(2, QStringLiteral("王芳"), QStringLiteral("大一班")));
        // These two columns are set directly in SQL, outside UpdateChild; the checks below show
        // the update keeps them while it changes the name.
        ChildFixture::Exec(QStringLiteral("UPDATE 学籍表 SET 期中1=90, 班内职务='班长' WHERE 学号=2"));
        ChildRecord c =
            ChildFixture::Child(2, QStringLiteral("王芳芳"), QStringLiteral("大一班"), QStringLiteral("女"));
        QVERIFY(UpdateChild(c));
        // Only 学号 1 still carries the old name, so the update touched row 2 alone even though both
        // rows started equal.
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表 WHERE 姓名='王芳'")), 1);
        const std::optional<ChildRecord> two = LoadChild(ChildTable::AtSchool, 2);
        QCOMPARE(two->姓名, QStringLiteral("王芳芳"));
        QCOMPARE(two->期中[0], 90);
        QCOMPARE(two->班内职务, QStringLiteral("班长"));
        // A missing row changes nothing and is a failure.
        c.学号 = 99;
        QVERIFY(!UpdateChild(c));
        QVERIFY(!DeleteChildRecord(ChildTable::AtSchool, 99));
        // Deleting 学号 1 leaves exactly the row updated above.
        QVERIFY(DeleteChildRecord(ChildTable::AtSchool, 1));
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表")), 1);
    }

    void counterOnlyGrows()
    {
        ChildFixture f;
        QCOMPARE(ReadChildCounter(), 0);
        QVERIFY(WriteChildCounter(25));
        QCOMPARE(ReadChildCounter(), 25);
        // A smaller value is accepted as a successful write but does not lower the stored 25.
        QVERIFY(WriteChildCounter(3));
        QCOMPARE(ReadChildCounter(), 25);
    }

    // The proposal stays above the counter and every number the three
    // child tables hold, whichever of them is ahead.
    void nextFreeNumber_data()
    {
        // Each row expects one more than the larger of the counter and the used number, e.g.
        // counter 25 with 转退表 holding 40 gives 41.
        QTest::addColumn<int>("counter");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("used");
        QTest::addColumn<int>("next");
        QTest::newRow("empty school") << 0 << "" << 0 << 1;
        QTest::newRow("counter ahead") << 25 << "学籍表" << 20 << 26;
        QTest::newRow("child at school ahead") << 25 << "学籍表" << 26 << 27;
        QTest::newRow("graduate ahead") << 25 << "毕业表" << 26 << 27;
        QTest::newRow("leaver ahead") << 25 << "转退表" << 40 << 41;
        QTest::newRow("children without counter") << 0 << "学籍表" << 7 << 8;
    }
    void nextFreeNumber()
    {
        QFETCH(int, counter);
        QFETCH(QString, table);
        QFETCH(int, used);
        QFETCH(int, next);
        ChildFixture f;
        QVERIFY(WriteChildCounter(counter));
        // The empty-school case writes the counter but inserts no row.
        if (!table.isEmpty())
            QVERIFY(
                ChildFixture::Exec(QStringLiteral("INSERT INTO %1 (学号, 姓名) VALUES (?, '甲')").arg(table), {used}));
        QCOMPARE(NextFreeChildNumber(), std::optional<qint64>(next));
    }

    // A save whose counter write fails keeps neither the row nor a counter
    // change; a later save of the same child goes through.
    void insertAndCounterAreOneWrite()
    {
        ChildFixture f;
        QVERIFY(WriteChildCounter(25));
        // The trigger aborts every UPDATE of 记号表, which is how this test makes the counter write
        // fail.
        QVERIFY(ChildFixture::Exec(QStringLiteral(
            "CREATE TRIGGER 拒绝计数 BEFORE UPDATE ON 记号表 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        const ChildRecord c = ChildFixture::Child(26, QStringLiteral("张三"), QStringLiteral("大一班"));
        QVERIFY(!InsertChildAndCounter(c));
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表")), 0);
        QCOMPARE(ReadChildCounter(), 25);
        // The rolled-back row leaves 26 free, so the number proposed is still 26.
        QCOMPARE(NextFreeChildNumber(), std::optional<qint64>(26));

        QVERIFY(ChildFixture::Exec(QStringLiteral("DROP TRIGGER 拒绝计数")));
        // With the trigger gone, the same child saves and the counter moves to its 学号.
        QVERIFY(InsertChildAndCounter(c));
        QCOMPARE(ReadChildCounter(), 26);
        // A number already given keeps the insert from happening at all.
        QVERIFY(!InsertChildAndCounter(ChildFixture::Child(26, QStringLiteral("李四"), QStringLiteral("大一班"))));
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表")), 1);
    }

    void numberProblems_data()
    {
        // Accepted numbers run from 1 to 2147483647, the largest 32-bit signed value; blanks,
        // letters, zero, negatives and anything larger are refused.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("usable");
        QTest::newRow("plain") << "101" << true;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("letters") << "12a" << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("negative") << "-5" << false;
        QTest::newRow("largest") << "2147483647" << true;
        QTest::newRow("too large") << "2147483648" << false;
    }
    void numberProblems()
    {
        QFETCH(QString, text);
        QFETCH(bool, usable);
        // An empty problem text means the number is usable.
        QCOMPARE(ChildNumberProblem(text).isEmpty(), usable);
    }

    void digitTable()
    {
        ChildFixture f;
        // Record n gets the digits of n - 1 counted modulo 1000: record 457 shows 4, 5, 6, record
        // 1000 shows 9, 9, 9, and record 1001 wraps to 0, 0, 0.
        FillReceiptDigitTable();
        const auto &table = *State().ReceiptDigitTable;
        const auto digits = [&](int record) {
            // Records are numbered from 1, so record n sits at index n - 1.
            const ReceiptDigits &d = table[record - 1];
            return QList<int>{d.Hundreds, d.Tens, d.Units};
        };
        QCOMPARE(digits(1), (QList<int>{0, 0, 0}));
        QCOMPARE(digits(2), (QList<int>{0, 0, 1}));
        QCOMPARE(digits(457), (QList<int>{4, 5, 6}));
        QCOMPARE(digits(1000), (QList<int>{9, 9, 9}));
        QCOMPARE(digits(1001), (QList<int>{0, 0, 0}));
    }

    void searchesMatchLiterally()
    {
        ChildFixture f;
        const QString c1 = QStringLiteral("大一班");
        const QString c2 = QStringLiteral("小二班");
        ChildFixture::AddChild(ChildFixture::Child(12, QStringLiteral("王小明"), c1));
        // The names hold % and _, which would act as wildcards in a SQL LIKE pattern if the search
        // passed them through.
        ChildFixture::AddChild(ChildFixture::Child(120, QStringLiteral("王%"), c2, QStringLiteral("女")));
        ChildFixture::AddChild(ChildFixture::Child(3, QStringLiteral("李四"), c1));
        ChildFixture::AddChild(ChildFixture::Child(1200, QStringLiteral("_王"), c1));
        // Cells picks the 姓名 column out of the roster rows, in the order the rows come back.
        const auto names = [](const ListRows &rows) { return Cells(rows, RosterColumns(), RosterColumn::姓名); };
        // 王 finds names that begin with it; _王 is left out even though it contains 王.
        QCOMPARE(names(SearchRoster(0, QStringLiteral("王"))),
                 (QStringList{QStringLiteral("王%"), QStringLiteral("王小明")}));
        QCOMPARE(names(SearchRoster(0, QStringLiteral("王%"))), (QStringList{QStringLiteral("王%")}));
        // _ matches only the name that holds a literal underscore.
        QCOMPARE(names(SearchRoster(0, QStringLiteral("_"))), (QStringList{QStringLiteral("_王")}));
        // The first argument picks the field: 0 searches names, 1 numbers, and 9 matches nothing;
        // 12 finds 12, 120 and 1200, two of them in 大一班.
        QCOMPARE(SearchRoster(1, QStringLiteral("12")).rows.size(), 3);
        QCOMPARE(SearchRoster(1, QStringLiteral("12"), c1).rows.size(), 2);
        QCOMPARE(SearchRoster(9, QStringLiteral("12")).rows.size(), 0);
    }

    // The lists of one class read through the class index: the same rows
    // as a scan of the whole table, in pinyin order, equal names by 学号.
    void classListsKeepTheirRowsAndOrder_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("search"); // empty: the class roster
        QTest::addColumn<QStringList>("numbers");
        // clang-format off
        QTest::newRow("roster 大一班") << "大一班" << "" << QStringList{"12", "9", "3", "7", "5"};
        QTest::newRow("roster 小二班") << "小二班" << "" << QStringList{"6", "10"};
        QTest::newRow("roster 中三班") << "中三班" << "" << QStringList{"8"};
        // An unknown class still gives an ok result, only with no rows.
        QTest::newRow("roster of no class") << "无此班" << "" << QStringList{};
        QTest::newRow("search in 大一班") << "大一班" << "李" << QStringList{"3", "7"};
        QTest::newRow("search in 小二班") << "小二班" << "李" << QStringList{};
        // An empty class name searches the whole school; 安娜 (na) comes before 安然 (ran).
        QTest::newRow("search of the school") << "" << "安" << QStringList{"6", "12"};
        // clang-format on
    }
    void classListsKeepTheirRowsAndOrder()
    {
        QFETCH(QString, className);
        QFETCH(QString, search);
        QFETCH(QStringList, numbers);
        ChildFixture f;
        const struct
        {
            qint64 number;
            const char *name;
            const char *className;
        } children[] = {{5, "张三", "大一班"}, {6, "安娜", "小二班"},  {7, "李四", "大一班"}, {8, "陈晨", "中三班"},
                        {9, "白雪", "大一班"}, {10, "王五", "小二班"}, {3, "李四", "大一班"}, {12, "安然", "大一班"}};
        for (const auto &c : children)
            ChildFixture::AddChild(
                ChildFixture::Child(c.number, QString::fromUtf8(c.name), QString::fromUtf8(c.className)));
        // An empty search reads the class roster; otherwise a name search runs, limited to the
        // class when one is named.
        const ListRows rows = search.isEmpty() ? ReadClassRoster(className) : SearchRoster(0, search, className);
        QVERIFY(rows.ok);
        QCOMPARE(Cells(rows, RosterColumns(), RosterColumn::学号), numbers);
    }
};

KG_TEST(ChildRecordsTest)
#include "ChildRecordsTest.moc"

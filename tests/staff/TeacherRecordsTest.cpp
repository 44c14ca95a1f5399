/*
 * Tests the teacher record functions: loading and updating a teacher by number, refused inserts,
 * the next free number and its counter, moving teachers between the on-duty, retired and
 * transferred tables, and reading or searching a roster. Each test first constructs a
 * TeacherFixture. It fills the tables through TeacherFixture::Add or raw SQL on TeacherDatabase().
 * It then checks the results both through the functions under test and through direct queries. Two
 * helpers turn roster rows into their numbers, or into a cell's shown text, for comparison.
 */
#include "TeacherFixture.h"
#include "common/TestRegistry.h"
#include "platform/DateText.h"
#include "platform/Gbk.h"

#include <QTest>

namespace {

// Takes the first column of each row as a number, in the rows' order; no rows give an empty list,
// so a search that matches nothing compares equal to QList<qint64>{}.
QList<qint64> Numbers(const ListRows &rows)
{
    QList<qint64> numbers;
    for (const QVariantList &row : rows.rows)
        numbers.append(row.value(0).toLongLong()); // 编号 leads every row
    return numbers;
}

// Column `column` (of TeacherRosterColumns()) of row `row`.
QString Cell(const ListRows &rows, int row, int column)
{
    // A model is built for each call, so the text is the one the roster model gives for that cell
    // rather than the stored value.
    RecordListModel model(TeacherRosterColumns(), QStringLiteral("编号"));
    model.Reset(rows);
    return model.Text(row, column);
}

} // namespace

class TeacherRecordsTest : public QObject
{
    Q_OBJECT
private slots:
    void roundTripByNumber()
    {
        TeacherFixture f;
        // Teachers 7 and 8 share a name, so a load or update that picked a row by name instead of
        // number would show up below.
        TeacherRecord a = TeacherFixture::Teacher(7, QStringLiteral("王芳"), QStringLiteral("女"));
        // The CRLF line break must come back unchanged through the round trip.
        a.个人简历 = QStringLiteral("1990年毕业\r\n2001年任教");
        TeacherFixture::Add(a);
        TeacherFixture::Add(TeacherFixture::Teacher(8, QStringLiteral("王芳")));
        const std::optional<TeacherRecord> read = LoadTeacher(TeacherTable::OnDuty, 7);
        QVERIFY(read);
        QCOMPARE(read->姓名, QStringLiteral("王芳"));
        QCOMPARE(read->性别, QStringLiteral("女"));
        QCOMPARE(read->个人简历, a.个人简历);
        // A teacher added without a photo reads back as NoPhotoPicture(), and an on-duty row holds
        // "-" in both leaving columns.
        QCOMPARE(read->照片, NoPhotoPicture());
        QCOMPARE(read->离校时间, QStringLiteral("-"));
        QCOMPARE(read->离校原因, QStringLiteral("-"));
        // The resume is stored as GBK bytes.
        const RecordSet rs =
            TeacherDatabase().QueryRecordSet(QStringLiteral("SELECT 个人简历 FROM 教员表 WHERE 编号=7"));
        // Reads the column directly, past LoadTeacher, so the stored bytes themselves are compared
        // with their GBK encoding.
        QCOMPARE(rs.ReadBytes(QStringLiteral("个人简历")), GbkEncode(a.个人简历));

        // An update touches the teacher of its number only, never a namesake.
        TeacherRecord changed = *read;
        changed.姓名 = QStringLiteral("王芳芳");
        QVERIFY(UpdateTeacher(changed));
        QCOMPARE(LoadTeacher(TeacherTable::OnDuty, 8)->姓名, QStringLiteral("王芳"));
        QCOMPARE(LoadTeacher(TeacherTable::OnDuty, 7)->姓名, QStringLiteral("王芳芳"));
        QCOMPARE(LoadTeacher(TeacherTable::OnDuty, 7)->离校时间, QStringLiteral("-"));
        // An update that finds no row is a failure.
        changed.编号 = 99;
        // Number 99 is in no table, so the update matches no row.
        QVERIFY(!UpdateTeacher(changed));
        // A number in use cannot be inserted twice.
        QVERIFY(!InsertTeacher(TeacherFixture::Teacher(8, QStringLiteral("李明"))));
        // An over-long name is refused by the table.
        QVERIFY(!InsertTeacher(TeacherFixture::Teacher(9, QString(11, u'李'))));
    }

    void nextNumber()
    {
        TeacherFixture f;
        // With no teachers the first proposal is 1.
        QCOMPARE(NextFreeTeacherNumber(), std::optional<qint64>(1));
        TeacherFixture::Add(TeacherFixture::Teacher(4, QStringLiteral("甲")));
        // One past the highest number in use: teacher 4 gives 5.
        QCOMPARE(NextFreeTeacherNumber(), std::optional<qint64>(5));
        // A counter behind the data (here: a retired teacher with a higher
        // number) never proposes a number in use.
        QVERIFY(InsertTeacher(TeacherFixture::Teacher(12, QStringLiteral("乙"))));
        QVERIFY(RetireTeacher(12, QDate(2020, 1, 1), QStringLiteral("正常退休")));
        // InsertTeacher left the counter at 4, behind teacher 12.
        QCOMPARE(ReadTeacherCounter(), 4);
        // The proposal still passes 12, although that teacher now sits in the retired table, so it
        // is 13.
        QCOMPARE(NextFreeTeacherNumber(), std::optional<qint64>(13));
        // The counter never goes down.
        QVERIFY(WriteTeacherCounter(20));
        // Writing a lower value succeeds but leaves the counter at 20.
        QVERIFY(WriteTeacherCounter(3));
        QCOMPARE(ReadTeacherCounter(), 20);
        QCOMPARE(NextFreeTeacherNumber(), std::optional<qint64>(21));
        QVERIFY(TeacherDatabase().ExecuteSql(QStringLiteral("DROP TABLE 记号表")));
        // Without the counter table no number is proposed at all.
        QCOMPARE(NextFreeTeacherNumber(), std::nullopt);
    }

    // A new teacher and the raised counter are stored together, or neither.
    void newTeacherRaisesTheCounterInOneStep()
    {
        TeacherFixture f;
        QVERIFY(AddNewTeacher(TeacherFixture::Teacher(6, QStringLiteral("甲"))));
        // Adding teacher 6 raises the counter to 6.
        QCOMPARE(ReadTeacherCounter(), 6);
        QVERIFY(WriteTeacherCounter(30));
        QVERIFY(AddNewTeacher(TeacherFixture::Teacher(7, QStringLiteral("乙")))); // the counter stays ahead
        // A counter already ahead, at 30, is not lowered to 7.
        QCOMPARE(ReadTeacherCounter(), 30);
        QVERIFY(TeacherDatabase().ExecuteSql(QStringLiteral("DROP TABLE 记号表")));
        // With the counter table gone the add fails, and teacher 8 must not be left behind in 教员表.
        QVERIFY(!AddNewTeacher(TeacherFixture::Teacher(8, QStringLiteral("丙"))));
        QVERIFY(!LoadTeacher(TeacherTable::OnDuty, 8).has_value());
    }

    void moves_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<bool>("ok");
        // The table or tables that hold the number afterwards, as TableOf gives them: empty for
        // none, comma-separated for several.
        QTest::addColumn<QString>("tableAfter");
        // Teacher 1 and 2 on duty, 3 retired, 4 transferred; 2 is also
        // (wrongly) in 退休表, so its retirement cannot copy the row.
        QTest::newRow("retire") << "retire" << qint64(1) << true << "退休表";
        QTest::newRow("transfer") << "transfer" << qint64(1) << true << "调离表";
        // Number 9 is in no table.
        QTest::newRow("retire missing") << "retire" << qint64(9) << false << "";
        QTest::newRow("retire, key in target") << "retire" << qint64(2) << false << "教员表,退休表";
        // Only an on-duty row can be transferred; teacher 3 is retired.
        QTest::newRow("transfer a retired teacher") << "transfer" << qint64(3) << false << "退休表";
        QTest::newRow("reinstate retired") << "reinstate retired" << qint64(3) << true << "教员表";
        QTest::newRow("reinstate transferred") << "reinstate transferred" << qint64(4) << true << "教员表";
        // Teacher 4 is in 调离表, not 退休表, so it cannot be reinstated from the retired table.
        QTest::newRow("reinstate from wrong table") << "reinstate retired" << qint64(4) << false << "调离表";
        QTest::newRow("delete on duty") << "delete on duty" << qint64(1) << true << "";
        QTest::newRow("delete retired") << "delete retired" << qint64(3) << true << "";
        // Teacher 3 is only in 退休表, so a delete from the on-duty table finds nothing and leaves it
        // there.
        QTest::newRow("delete missing") << "delete on duty" << qint64(3) << false << "退休表";
        // A reason of 201 characters is refused, and the teacher stays on duty.
        QTest::newRow("reason too long") << "retire long" << qint64(1) << false << "教员表";
    }

    void moves()
    {
        QFETCH(QString, move);
        QFETCH(qint64, number);
        QFETCH(bool, ok);
        QFETCH(QString, tableAfter);
        TeacherFixture f;
        for (int n = 1; n <= 4; ++n)
            TeacherFixture::Add(TeacherFixture::Teacher(n, QStringLiteral("教员%1").arg(n)));
        // Setup: 2 and 3 are copied to 退休表 and 4 to 调离表, then 3 and 4 leave 教员表. That gives five
        // rows: 1 and 2 on duty, 2 and 3 retired, 4 transferred.
        QVERIFY(TeacherDatabase().ExecuteSql(
            QStringLiteral("INSERT INTO 退休表 SELECT * FROM 教员表 WHERE 编号 IN (2,3)")));
        QVERIFY(TeacherDatabase().ExecuteSql(QStringLiteral("INSERT INTO 调离表 SELECT * FROM 教员表 WHERE 编号=4")));
        QVERIFY(TeacherDatabase().ExecuteSql(QStringLiteral("DELETE FROM 教员表 WHERE 编号 IN (3,4)")));
        const QDate day(2024, 7, 1);
        bool result = false;
        if (move == QLatin1String("retire"))
            result = RetireTeacher(number, day, QStringLiteral("内退"));
        else if (move == QLatin1String("retire long"))
            result = RetireTeacher(number, day, QString(201, u'长'));
        else if (move == QLatin1String("transfer"))
            result = TransferTeacher(number, day, QString());
        else if (move == QLatin1String("reinstate retired"))
            result = ReinstateTeacher(TeacherTable::Retired, number);
        else if (move == QLatin1String("reinstate transferred"))
            result = ReinstateTeacher(TeacherTable::Transferred, number);
        else if (move == QLatin1String("delete on duty"))
            result = DeleteTeacher(TeacherTable::OnDuty, number);
        else if (move == QLatin1String("delete retired"))
            result = DeleteTeacher(TeacherTable::Retired, number);
        QCOMPARE(result, ok);
        // A move keeps the three tables at five rows in all, teacher 2 counting twice; only a
        // successful delete leaves four.
        QCOMPARE(TeacherFixture::TableOf(number), tableAfter);
        // No other teacher moved.
        QCOMPARE(
            TeacherFixture::Count(QStringLiteral("SELECT (SELECT count(*) FROM 教员表)+(SELECT count(*) FROM 退休表)"
                                                 "+(SELECT count(*) FROM 调离表)")),
            ok && move.startsWith(QLatin1String("delete")) ? 4 : 5);
        if (ok && (move == QLatin1String("retire") || move == QLatin1String("transfer"))) {
            const TeacherTable table =
                move == QLatin1String("retire") ? TeacherTable::Retired : TeacherTable::Transferred;
            const std::optional<TeacherRecord> moved = LoadTeacher(table, number);
            QVERIFY(moved);
            // The leaving day 2024-07-01 is stored as the text 2024年7月1日.
            QCOMPARE(moved->离校时间, QStringLiteral("2024年7月1日"));
            // The transfer was given an empty reason, which is stored empty rather than as "-".
            QCOMPARE(moved->离校原因, move == QLatin1String("retire") ? QStringLiteral("内退") : QString());
            // A column the move does not set must arrive in the new table unchanged.
            QCOMPARE(moved->身份证号, QStringLiteral("11011"));
        }
        if (ok && move.startsWith(QLatin1String("reinstate"))) {
            // The row returns unchanged, leaving columns included.
            QCOMPARE(LoadTeacher(TeacherTable::OnDuty, number)->离校时间, QStringLiteral("-"));
        }
    }

    void rosterAndSearch_data()
    {
        // The number is cast straight to TeacherTable; a field of -1 reads the whole roster
        // instead of searching.
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("numbers");
        // The roster comes in the order 4, 3, 2, 1 for these names, not in number order.
        QTest::newRow("all on duty by name") << 0 << -1 << "" << QList<qint64>{4, 3, 2, 1};
        // Spaces around the text are ignored; only names beginning with 王 match.
        QTest::newRow("name prefix") << 0 << 0 << " 王 " << QList<qint64>{2, 1};
        // The % is matched as a character, not a wildcard, so only "%号" is found.
        QTest::newRow("percent is literal") << 0 << 0 << "%" << QList<qint64>{4};
        QTest::newRow("education") << 0 << 1 << "硕" << QList<qint64>{1};
        QTest::newRow("joined school") << 0 << 7 << "2010年" << QList<qint64>{4, 3, 2, 1};
        // Field 8 searches both telephone numbers: "5550" is in every home number, "1392" only in
        // teacher 2's mobile.
        QTest::newRow("telephone: home") << 0 << 8 << "5550" << QList<qint64>{4, 3, 2, 1};
        QTest::newRow("telephone: mobile") << 0 << 8 << "1392" << QList<qint64>{2};
        // The retired roster searched by field 7 matches the leaving date of teacher 5.
        QTest::newRow("retired by leaving date") << 1 << 7 << "2023" << QList<qint64>{5};
        // Field 9 is past the searchable ones and gives no rows.
        QTest::newRow("no such field") << 0 << 9 << "王" << QList<qint64>{};
    }

    void rosterAndSearch()
    {
        QFETCH(int, table);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QList<qint64>, numbers);
        TeacherFixture f;
        TeacherRecord a = TeacherFixture::Teacher(1, QStringLiteral("王小明"));
        a.学历 = QStringLiteral("硕士");
        TeacherFixture::Add(a);
        TeacherFixture::Add(TeacherFixture::Teacher(2, QStringLiteral("王芳"), QStringLiteral("女")));
        TeacherFixture::Add(TeacherFixture::Teacher(3, QStringLiteral("李四")));
        TeacherFixture::Add(TeacherFixture::Teacher(4, QStringLiteral("%号")));
        TeacherFixture::Add(TeacherFixture::Teacher(5, QStringLiteral("赵退")));
        QVERIFY(RetireTeacher(5, QDate(2023, 2, 1), QStringLiteral("正常退休")));
        const TeacherTable t = TeacherTable(table);
        const ListRows rows = field < 0 ? ReadTeacherRoster(t) : SearchTeacherRoster(t, field, text);
        QCOMPARE(Numbers(rows), numbers);
        // Only the full roster reads are checked cell by cell; row 1 is teacher 3, 李四, in the
        // order above.
        if (field < 0) {
            QVERIFY(rows.ok);
            QCOMPARE(Cell(rows, 1, TeacherColumn::姓名), QStringLiteral("李四"));
            QCOMPARE(Cell(rows, 1, TeacherColumn::调入或离校时间), QStringLiteral("2010年9月1日"));
            QCOMPARE(Cell(rows, 1, TeacherColumn::住宅电话), QStringLiteral("55503"));
            QCOMPARE(Cell(ReadTeacherRoster(TeacherTable::Retired), 0, TeacherColumn::调入或离校时间),
                     QStringLiteral("2023年2月1日"));
        }
    }

    void teacherMoves_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("alreadyThere");
        QTest::addColumn<QString>("target"); // empty: the move fails
        QTest::newRow("retire") << "退休"
                                << "3" << false << "退休表";
        QTest::newRow("transfer") << "调离"
                                  << "3" << false << "调离表";
        QTest::newRow("not on duty") << "退休"
                                     << "4" << false << "";
        QTest::newRow("already retired") << "退休"
                                         << "3" << true << "";
    }
    void teacherMoves()
    {
        QFETCH(QString, kind);
        QFETCH(QString, number);
        QFETCH(bool, alreadyThere);
        QFETCH(QString, target);
        TeacherFixture f;
        MdbDatabase &db = TeacherDatabase();
        // A minimal row: a two-byte photo and "-" in both leaving columns.
        QVERIFY(db.ExecuteSql(
            QStringLiteral("INSERT INTO 教员表 (编号, 姓名, 照片, 离校时间, 离校原因) VALUES (3, '赵老师', "
                           "x'0102', '-', '-')")));
        if (alreadyThere)
            QVERIFY(db.ExecuteSql(QStringLiteral("INSERT INTO 退休表 SELECT * FROM 教员表")));
        const QDate date(2024, 9, 1);
        const bool done = kind == QStringLiteral("退休")
            ? RetireTeacher(number.toLongLong(), date, QStringLiteral("内退"))
            : TransferTeacher(number.toLongLong(), date, QStringLiteral("内退"));
        QCOMPARE(done, !target.isEmpty());
        const auto count = [&](const QString &table) {
            const RecordSet rs = db.QueryRecordSet(QStringLiteral("SELECT count(*) FROM %1").arg(table));
            // Fields are numbered from 1 here, as ReadText(1) reading 姓名 below shows.
            return rs.ReadField(1).toInt();
        };
        // A failed move changes nothing: one on-duty row, no transferred row, and only the copied
        // row in 退休表.
        if (target.isEmpty()) {
            QCOMPARE(count(QStringLiteral("教员表")), 1);
            QCOMPARE(count(QStringLiteral("调离表")), 0);
            QCOMPARE(count(QStringLiteral("退休表")), alreadyThere ? 1 : 0);
            return;
        }
        QCOMPARE(count(QStringLiteral("教员表")), 0);
        const RecordSet rs =
            db.QueryRecordSet(QStringLiteral("SELECT 姓名, 照片, 离校时间, 离校原因 FROM %1 WHERE 编号=3").arg(target));
        QCOMPARE(rs.ReadText(1), QStringLiteral("赵老师"));
        // The photo bytes arrive in the new table unchanged.
        QCOMPARE(rs.ReadBytes(QStringLiteral("照片")), QByteArray("\x01\x02", 2));
        QCOMPARE(rs.ReadText(3), QStringLiteral("2024年9月1日"));
        QCOMPARE(rs.ReadText(4), QStringLiteral("内退"));
    }
};

KG_TEST(TeacherRecordsTest)
#include "TeacherRecordsTest.moc"

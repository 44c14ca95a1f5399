/*
 * Tests the three moves of a child between 学籍表 and the history tables: leaving, re-enrolment and
 * class change. Each test builds its own StatusFixture and seeds rows through its helpers. It then
 * calls one move and reads the result back through LoadChild or the fixture's Field and Rows. The
 * failure cases take a snapshot of both tables before and after the move, so any partial write
 * shows up as a difference.
 */
#include "children/StatusMoves.h"
#include "StatusFixture.h"
#include "common/TestRegistry.h"

#include <QTest>

class StatusMovesTest : public QObject
{
    Q_OBJECT
private slots:
    void leavingMovesTheWholeRow()
    {
        StatusFixture f;
        ChildRecord c = StatusFixture::Child(7, QStringLiteral("张三"), QStringLiteral("小班"));
        c.本学期评语 = QStringLiteral("很好");
        StatusFixture::AddChild(c);
        // The date goes in as a QDate and is expected back as text in 年月日 form.
        QVERIFY(MoveChildOut(7, QDate(2024, 6, 30), QStringLiteral("搬家")));
        QCOMPARE(StatusFixture::Rows(QStringLiteral("学籍表"), 7), 0);
        const std::optional<ChildRecord> moved = LoadChild(ChildTable::Left, 7);
        QVERIFY(moved);
        // Worked example: QDate(2024, 6, 30) reads back as "2024年6月30日", with no leading zeros.
        QCOMPARE(moved->离校时间, QStringLiteral("2024年6月30日"));
        QCOMPARE(moved->离校原因, QStringLiteral("搬家"));
        QCOMPARE(moved->姓名, c.姓名);
        // Photo, comment and second parent are never touched by the move. Matching them shows that
        // every column was copied, not only those the move sets.
        QCOMPARE(moved->照片, c.照片);
        QCOMPARE(moved->本学期评语, c.本学期评语);
        QCOMPARE(moved->家长B姓名, c.家长B姓名);
    }

    // Each move either changes exactly the one child's rows or nothing.
    void failedMovesChangeNothing_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("move"); // 0 leave, 1 re-enrol from 转退表, 2 class change
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("leave: no such child") << "" << 0 << qint64(99) << "转学";
        // "left" puts child 7 into 转退表 and back into 学籍表. Leaving then meets a number that is
        // already among the leavers.
        QTest::newRow("leave: number already among leavers") << "left" << 0 << qint64(7) << "转学";
        // The reason is 201 characters long. The test expects the step that writes it to fail, and
        // the row counts in the snapshot reveal any row that was already copied.
        QTest::newRow("leave: over-long reason fails the update") << "" << 0 << qint64(7) << QString(201, u'x');
        // This setup is run as SQL. The temporary trigger aborts every DELETE on 学籍表, so the child
        // can never leave the school table.
        QTest::newRow("leave: delete refused")
            << "CREATE TEMP TRIGGER t BEFORE DELETE ON 学籍表 BEGIN SELECT RAISE(ABORT, 'no'); END" << 0 << qint64(7)
            << "转学";
        QTest::newRow("re-enrol: number already at school") << "left" << 1 << qint64(7) << "小班";
        QTest::newRow("re-enrol: no such leaver") << "" << 1 << qint64(8) << "小班";
        // "leftonly" puts child 7 only in 转退表, so the 21-character class name is the only cause of
        // failure.
        QTest::newRow("re-enrol: over-long class fails the update")
            << "leftonly" << 1 << qint64(7) << QString(21, u'x');
        QTest::newRow("class change: no such child") << "" << 2 << qint64(99) << "大班";
    }
    void failedMovesChangeNothing()
    {
        QFETCH(QString, setup);
        QFETCH(int, move);
        QFETCH(qint64, number);
        QFETCH(QString, text);
        StatusFixture f;
        const ChildRecord c = StatusFixture::Child(7, QStringLiteral("张三"), QStringLiteral("小班"));
        // The setup column is either a keyword ("left", "leftonly"), empty, or SQL that is run
        // after child 7 is added.
        if (setup == QStringLiteral("left") || setup == QStringLiteral("leftonly")) {
            StatusFixture::AddFormerChild(QStringLiteral("转退表"), c, QStringLiteral("2020年1月1日"));
            if (setup == QStringLiteral("left"))
                StatusFixture::AddChild(c);
        } else {
            StatusFixture::AddChild(c);
            if (!setup.isEmpty())
                QVERIFY(StatusFixture::Exec(setup));
        }
        // Each table gives class and leaving date joined by SQL's || operator, plus its total row
        // count. A change to child 7 or a row added or lost anywhere alters the list.
        const auto snapshot = [] {
            return QStringList{StatusFixture::Field(QStringLiteral("学籍表"), QStringLiteral("所在班级||离校时间"), 7),
                               StatusFixture::Field(QStringLiteral("转退表"), QStringLiteral("所在班级||离校时间"), 7),
                               QString::number(StatusFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表"))),
                               QString::number(StatusFixture::Count(QStringLiteral("SELECT count(*) FROM 转退表")))};
        };
        const QStringList before = snapshot();
        bool done = true;
        // A move must return false, and the tables must compare equal to the snapshot taken before
        // it.
        switch (move) {
        case 0: done = MoveChildOut(number, QDate(2024, 1, 2), text); break;
        case 1: done = ReEnrollChild(ChildTable::Left, number, text); break;
        default: done = ChangeChildClass(number, text); break;
        }
        QVERIFY(!done);
        QCOMPARE(snapshot(), before);
    }

    // Both history tables are checked, with the ChildTable value passed as an int column.
    void reEnrolmentKeepsTheReason_data()
    {
        QTest::addColumn<int>("from");
        QTest::newRow("graduate") << int(ChildTable::Graduated);
        QTest::newRow("leaver") << int(ChildTable::Left);
    }
    // On re-enrolment the class is replaced and the leaving date reset to "-". The reason, 休学
    // here, is expected to stay.
    void reEnrolmentKeepsTheReason()
    {
        QFETCH(int, from);
        StatusFixture f;
        const ChildTable table = ChildTable(from);
        StatusFixture::AddFormerChild(ChildTableName(table),
                                      StatusFixture::Child(5, QStringLiteral("李四"), QStringLiteral("小班")),
                                      QStringLiteral("2021年7月1日"), QStringLiteral("休学"));
        QVERIFY(ReEnrollChild(table, 5, QStringLiteral("大班")));
        QCOMPARE(StatusFixture::Rows(ChildTableName(table), 5), 0);
        const std::optional<ChildRecord> back = LoadChild(ChildTable::AtSchool, 5);
        QVERIFY(back);
        QCOMPARE(back->所在班级, QStringLiteral("大班"));
        QCOMPARE(back->离校时间, QStringLiteral("-"));
        QCOMPARE(back->离校原因, QStringLiteral("休学"));
    }

    // Child 6 shares the class, so the check on it proves that only number 5's row was updated.
    void classChange()
    {
        StatusFixture f;
        StatusFixture::AddChild(StatusFixture::Child(5, QStringLiteral("李四"), QStringLiteral("小班")));
        StatusFixture::AddChild(StatusFixture::Child(6, QStringLiteral("王五"), QStringLiteral("小班")));
        QVERIFY(ChangeChildClass(5, QStringLiteral("大班")));
        QCOMPARE(StatusFixture::Field(QStringLiteral("学籍表"), QStringLiteral("所在班级"), 5), QStringLiteral("大班"));
        QCOMPARE(StatusFixture::Field(QStringLiteral("学籍表"), QStringLiteral("所在班级"), 6), QStringLiteral("小班"));
    }
};

KG_TEST(StatusMovesTest)
#include "StatusMovesTest.moc"

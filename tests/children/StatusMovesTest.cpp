#include "StatusFixture.h"
#include "common/TestRegistry.h"
#include "children/StatusMoves.h"
#include "staff/TeacherRecords.h"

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
        QVERIFY(MoveChildOut(7, QDate(2024, 6, 30), QStringLiteral("搬家")));
        QCOMPARE(StatusFixture::Rows(QStringLiteral("学籍表"), 7), 0);
        const std::optional<ChildRecord> moved = LoadChild(ChildTable::Left, 7);
        QVERIFY(moved);
        QCOMPARE(moved->离校时间, QStringLiteral("2024年6月30日"));
        QCOMPARE(moved->离校原因, QStringLiteral("搬家"));
        QCOMPARE(moved->姓名, c.姓名);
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
        QTest::newRow("leave: number already among leavers") << "left" << 0 << qint64(7) << "转学";
        QTest::newRow("leave: over-long reason fails the update") << "" << 0 << qint64(7) << QString(201, u'x');
        QTest::newRow("leave: delete refused")
            << "CREATE TEMP TRIGGER t BEFORE DELETE ON 学籍表 BEGIN SELECT RAISE(ABORT, 'no'); END" << 0
            << qint64(7) << "转学";
        QTest::newRow("re-enrol: number already at school") << "left" << 1 << qint64(7) << "小班";
        QTest::newRow("re-enrol: no such leaver") << "" << 1 << qint64(8) << "小班";
        QTest::newRow("re-enrol: over-long class fails the update") << "leftonly" << 1 << qint64(7)
                                                                      << QString(21, u'x');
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
        if (setup == QStringLiteral("left") || setup == QStringLiteral("leftonly")) {
            StatusFixture::AddFormerChild(QStringLiteral("转退表"), c, QStringLiteral("2020年1月1日"));
            if (setup == QStringLiteral("left"))
                StatusFixture::AddChild(c);
        } else {
            StatusFixture::AddChild(c);
            if (!setup.isEmpty())
                QVERIFY(StatusFixture::Exec(setup));
        }
        const auto snapshot = [] {
            return QStringList{StatusFixture::Field(QStringLiteral("学籍表"), QStringLiteral("所在班级||离校时间"), 7),
                               StatusFixture::Field(QStringLiteral("转退表"), QStringLiteral("所在班级||离校时间"), 7),
                               QString::number(StatusFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表"))),
                               QString::number(StatusFixture::Count(QStringLiteral("SELECT count(*) FROM 转退表")))};
        };
        const QStringList before = snapshot();
        bool done = true;
        switch (move) {
        case 0: done = MoveChildOut(number, QDate(2024, 1, 2), text); break;
        case 1: done = ReEnrollChild(ChildTable::Left, number, text); break;
        default: done = ChangeChildClass(number, text); break;
        }
        QVERIFY(!done);
        QCOMPARE(snapshot(), before);
    }

    void reEnrolmentKeepsTheReason_data()
    {
        QTest::addColumn<int>("from");
        QTest::newRow("graduate") << int(ChildTable::Graduated);
        QTest::newRow("leaver") << int(ChildTable::Left);
    }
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

    void classChange()
    {
        StatusFixture f;
        StatusFixture::AddChild(StatusFixture::Child(5, QStringLiteral("李四"), QStringLiteral("小班")));
        StatusFixture::AddChild(StatusFixture::Child(6, QStringLiteral("王五"), QStringLiteral("小班")));
        QVERIFY(ChangeChildClass(5, QStringLiteral("大班")));
        QCOMPARE(StatusFixture::Field(QStringLiteral("学籍表"), QStringLiteral("所在班级"), 5), QStringLiteral("大班"));
        QCOMPARE(StatusFixture::Field(QStringLiteral("学籍表"), QStringLiteral("所在班级"), 6), QStringLiteral("小班"));
    }

    void teacherMoves_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("alreadyThere");
        QTest::addColumn<QString>("target"); // empty: the move fails
        QTest::newRow("retire") << "退休" << "3" << false << "退休表";
        QTest::newRow("transfer") << "调离" << "3" << false << "调离表";
        QTest::newRow("not on duty") << "退休" << "4" << false << "";
        QTest::newRow("already retired") << "退休" << "3" << true << "";
    }
    void teacherMoves()
    {
        QFETCH(QString, kind);
        QFETCH(QString, number);
        QFETCH(bool, alreadyThere);
        QFETCH(QString, target);
        StatusFixture f;
        QVERIFY(OpenTeacherDatabase());
        MdbDatabase &db = TeacherDatabase();
        QVERIFY(db.ExecuteSql(QStringLiteral("INSERT INTO 教员表 (编号, 姓名, 照片, 离校时间, 离校原因) VALUES (3, '赵老师', "
                                             "x'0102', '-', '-')")));
        if (alreadyThere)
            QVERIFY(db.ExecuteSql(QStringLiteral("INSERT INTO 退休表 SELECT * FROM 教员表")));
        const QDate date(2024, 9, 1);
        const bool done = kind == QStringLiteral("退休") ? RetireTeacher(number.toLongLong(), date, QStringLiteral("内退"))
                                                        : TransferTeacher(number.toLongLong(), date, QStringLiteral("内退"));
        QCOMPARE(done, !target.isEmpty());
        const auto count = [&](const QString &table) {
            const RecordSet rs = db.QueryRecordSet(QStringLiteral("SELECT count(*) FROM %1").arg(table));
            return rs.ReadField(1).toInt();
        };
        if (target.isEmpty()) {
            QCOMPARE(count(QStringLiteral("教员表")), 1);
            QCOMPARE(count(QStringLiteral("调离表")), 0);
            QCOMPARE(count(QStringLiteral("退休表")), alreadyThere ? 1 : 0);
            return;
        }
        QCOMPARE(count(QStringLiteral("教员表")), 0);
        const RecordSet rs = db.QueryRecordSet(
            QStringLiteral("SELECT 姓名, 照片, 离校时间, 离校原因 FROM %1 WHERE 编号=3").arg(target));
        QCOMPARE(rs.ReadText(1), QStringLiteral("赵老师"));
        QCOMPARE(rs.ReadBytes(QStringLiteral("照片")), QByteArray("\x01\x02", 2));
        QCOMPARE(rs.ReadText(3), QStringLiteral("2024年9月1日"));
        QCOMPARE(rs.ReadText(4), QStringLiteral("内退"));
    }
};

KG_TEST(StatusMovesTest)
#include "StatusMovesTest.moc"

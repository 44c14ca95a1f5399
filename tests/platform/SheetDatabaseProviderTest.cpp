// The database provider: a sheet filled from a query whose edited cells, and
// only those, are written back with bound values.
#include "platform/SheetDatabaseProvider.h"
#include "TestRegistry.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The query binds one class name and orders by student number, so sheet rows 1 to 3 are students 1
// to 3 of 大一班. Student 4, in another class, is never loaded.
const QString ScoreQuery =
    QStringLiteral("SELECT 学号, 姓名, 期中1, 期中2, 期中3 FROM 学籍表 WHERE 所在班级 = ? ORDER BY 学号");

// There is one ProviderColumn per query column, in query order. The empty first two map to no
// table column, so number and name are never written back. The three scores are Integer with the
// same range as the table's CHECK constraints.
QVector<ProviderColumn> ScoreColumns()
{
    auto score = [](const QString &name) { return ProviderColumn{name, ProviderColumn::Integer, -32768, 32767}; };
    return {{}, {}, score(QStringLiteral("期中1")), score(QStringLiteral("期中2")), score(QStringLiteral("期中3"))};
}

// A table of children with three scores of the range the register keeps.
const QStringList Schema{QStringLiteral(
    "CREATE TABLE 学籍表 (学号 INTEGER PRIMARY KEY, 姓名 TEXT, 所在班级 TEXT, "
    "期中1 INTEGER CHECK(期中1 BETWEEN -32768 AND 32767), 期中2 INTEGER CHECK(期中2 BETWEEN -32768 AND 32767), "
    "期中3 INTEGER CHECK(期中3 BETWEEN -32768 AND 32767))")};

// Every score of every child in `db`, as text ("null" for none).
QStringList AllScores(MdbDatabase &db)
{
    // Columns are read by 1-based index in the order number, three scores, name, so student 2
    // after init reads "2,91,81,null,乙".
    QStringList out;
    RecordSet set =
        db.QueryRecordSet(QStringLiteral("SELECT 学号, 期中1, 期中2, 期中3, 姓名 FROM 学籍表 ORDER BY 学号"));
    for (set.MoveToFirstRecord(); !set.IsPastLastRecord(); set.MoveToNextRecord()) {
        QStringList row;
        for (int c = 1; c <= 5; ++c) {
            const QVariant v = set.ReadField(c);
            row.append(v.isNull() ? QStringLiteral("null") : v.toString());
        }
        out.append(row.join(u','));
    }
    return out;
}

} // namespace

class SheetDatabaseProviderTest : public QObject
{
    Q_OBJECT

private:
    // A fresh temporary directory is made in init and removed in cleanup only after the database
    // is closed.
    std::unique_ptr<QTemporaryDir> m_dir;
    MdbDatabase m_db;
    // The provider is owned here: it is created in init and deleted in cleanup.
    SheetDatabaseProvider *m_provider = nullptr;

    QStringList AllScores() { return ::AllScores(m_db); }

private slots:
    void init()
    {
        MdbDatabase::SetKeyDerivationRounds(64);
        m_dir = std::make_unique<QTemporaryDir>();
        const QString file = m_dir->filePath(QStringLiteral("school.db"));
        QVERIFY(MdbDatabase::CreateDatabaseFile(file, QStringLiteral("key"), Schema));
        QVERIFY(m_db.OpenMdbDatabase(file, QStringLiteral("key")));
        const QString insert =
            QStringLiteral("INSERT INTO 学籍表 (学号, 姓名, 所在班级, 期中1, 期中2, 期中3) VALUES (?, ?, ?, ?, ?, ?)");
        MdbDatabase &db = m_db;
        QVERIFY(db.ExecuteSql(insert, {1, QStringLiteral("甲"), QStringLiteral("大一班"), 90, 80, 70}));
        QVERIFY(db.ExecuteSql(insert, {2, QStringLiteral("乙"), QStringLiteral("大一班"), 91, 81, QVariant()}));
        QVERIFY(db.ExecuteSql(insert, {3, QStringLiteral("丙"), QStringLiteral("大一班"), 92, 82, 72}));
        QVERIFY(db.ExecuteSql(insert, {4, QStringLiteral("丁"), QStringLiteral("小一班"), 93, 83, 73}));
        // The provider reaches the database through m_db's connection text. The write-back
        // configuration is set before the query fills DataSheet with the three students of 大一班.
        m_provider = new SheetDatabaseProvider;
        m_provider->SetConnectionText(db.GetConnectionText());
        QVERIFY(m_provider->SetWriteBack(QStringLiteral("学籍表"), QStringLiteral("学号"), 1, ScoreColumns()));
        QVERIFY(m_provider->SetQueryText(ScoreQuery, {QStringLiteral("大一班")}));
    }
    void cleanup()
    {
        delete m_provider;
        m_provider = nullptr;
        m_db.CloseDatabase();
        m_dir.reset();
    }

    void sheetHoldsTheRecords()
    {
        // Sheet cells follow the query: row 2, column 2 is student 2's name, and row 3, column 3
        // is student 3's 期中1. Student 2's 期中3 is NULL in the table.
        const Sheet &s = m_provider->DataSheet();
        QCOMPARE(s.SheetRowCount(), 3);
        QCOMPARE(s.SheetColumnCount(), 5);
        QCOMPARE(s.GetCellText(2, 2), QStringLiteral("乙"));
        QCOMPARE(s.GetCellText(3, 3), QStringLiteral("92"));
        QCOMPARE(s.GetCellText(2, 5), QString()); // NULL reads as an empty cell
        QCOMPARE(m_provider->QueryText(), ScoreQuery);
        // Empty query text is accepted and leaves a sheet of no rows.
        QVERIFY(m_provider->SetQueryText(QString()));
        QCOMPARE(m_provider->DataSheet().SheetRowCount(), 0);
    }

    void writesExactlyTheEditedCells()
    {
        QStringList expected = AllScores();
        Sheet &s = m_provider->DataSheet();
        // Student 1's 期中1 becomes 88, student 3's 期中2 becomes NULL, and student 2's 期中3 goes from
        // NULL to 65. Student 4's row in the expected list stays as it was.
        s.SetCellText(1, 3, QStringLiteral("88"));
        s.SetCellText(3, 4, QString()); // cleared: no score
        s.SetCellText(2, 5, QStringLiteral("65"));
        s.SetCellText(2, 2, QStringLiteral("改名")); // no table column: never written
        s.SetCellText(3, 3, QStringLiteral("92"));   // unchanged text: nothing to write
        QVERIFY(m_provider->CommitSheet());
        expected[0] = QStringLiteral("1,88,80,70,甲");
        expected[1] = QStringLiteral("2,91,81,65,乙");
        expected[2] = QStringLiteral("3,92,null,72,丙");
        QCOMPARE(AllScores(), expected);
        // Written cells become what was read: a second commit writes nothing.
        QVERIFY(m_db.ExecuteSql(QStringLiteral("UPDATE 学籍表 SET 期中1 = 10 WHERE 学号 = 1")));
        QVERIFY(m_provider->CommitSheet());
        QCOMPARE(AllScores().first(), QStringLiteral("1,10,80,70,甲"));
    }

    // Each text is unusable for an Integer column: not a number, outside -32768 to 32767, SQL
    // text, or not a whole number.
    void refusedCellWritesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a word") << QStringLiteral("优");
        QTest::newRow("past the column's range") << QStringLiteral("40000");
        QTest::newRow("SQL in the cell") << QStringLiteral("1; DROP TABLE 学籍表");
        QTest::newRow("a fraction") << QStringLiteral("85.5");
    }
    void refusedCellWritesNothing()
    {
        QFETCH(QString, text);
        const QStringList before = AllScores();
        Sheet &s = m_provider->DataSheet();
        // Together with the bad cell, this valid edit shows the commit is all or nothing. Neither
        // value reaches the table, and afterwards both cells show the stored values again: 91 for
        // student 2's 期中1 and 80 for student 1's 期中2.
        s.SetCellText(1, 4, QStringLiteral("77")); // a good edit in the same commit
        s.SetCellText(2, 3, text);
        QVERIFY(!m_provider->CommitSheet());
        QCOMPARE(AllScores(), before);
        // The sheet shows what the database holds again.
        QCOMPARE(s.GetCellText(2, 3), QStringLiteral("91"));
        QCOMPARE(s.GetCellText(1, 4), QStringLiteral("80"));
    }

    void databaseRefusalWritesNothing()
    {
        // Without a range of its own the provider lets the database refuse.
        QVector<ProviderColumn> columns = ScoreColumns();
        // With 期中1's range widened to the whole of qint64, the provider accepts 99999. The table's
        // CHECK constraint then refuses it, and student 1's good edit of 77 must be rolled back
        // too.
        columns[2].minimum = std::numeric_limits<qint64>::min();
        columns[2].maximum = std::numeric_limits<qint64>::max();
        QVERIFY(m_provider->SetWriteBack(QStringLiteral("学籍表"), QStringLiteral("学号"), 1, columns));
        const QStringList before = AllScores();
        m_provider->DataSheet().SetCellText(1, 4, QStringLiteral("77"));
        m_provider->DataSheet().SetCellText(3, 3, QStringLiteral("99999"));
        QVERIFY(!m_provider->CommitSheet());
        QCOMPARE(AllScores(), before);
    }

    void textIsStoredAsText()
    {
        // Only sheet column 2 maps to a table column, the name. The tricky text must be stored
        // exactly as typed, and the other students' names must stay unchanged.
        QVector<ProviderColumn> columns(5);
        columns[1].tableColumn = QStringLiteral("姓名");
        QVERIFY(m_provider->SetWriteBack(QStringLiteral("学籍表"), QStringLiteral("学号"), 1, columns));
        const QString tricky = QStringLiteral("x' WHERE 1=1 --");
        m_provider->DataSheet().SetCellText(2, 2, tricky);
        QVERIFY(m_provider->CommitSheet());
        const QStringList names = AllScores();
        QCOMPARE(names[0].section(u',', 4), QStringLiteral("甲"));
        QCOMPARE(names[1].section(u',', 4), tricky);
        QCOMPARE(names[3].section(u',', 4), QStringLiteral("丁"));
    }

    void badConfigurationAndQueries()
    {
        QVERIFY(!m_provider->SetWriteBack(QStringLiteral("学籍表; DROP TABLE 学籍表"), QStringLiteral("学号"), 1,
                                          ScoreColumns()));
        // A column name that carries an assignment is refused, just like a table name that carries
        // a second statement.
        QVector<ProviderColumn> columns = ScoreColumns();
        columns[2].tableColumn = QStringLiteral("期中1 = 0, 姓名");
        QVERIFY(!m_provider->SetWriteBack(QStringLiteral("学籍表"), QStringLiteral("学号"), 1, columns));
        // A refused configuration leaves none: nothing is written.
        const QStringList before = AllScores();
        m_provider->DataSheet().SetCellText(1, 3, QStringLiteral("50"));
        // The commit still succeeds, but student 1's 期中1 does not become 50.
        QVERIFY(m_provider->CommitSheet());
        QCOMPARE(AllScores(), before);

        // A query that fails leaves the sheet empty, and a provider with an unknown connection
        // text cannot run the query at all.
        QVERIFY(!m_provider->SetQueryText(QStringLiteral("SELECT nothing FROM nowhere")));
        QCOMPARE(m_provider->DataSheet().SheetRowCount(), 0);
        SheetDatabaseProvider other;
        other.SetConnectionText(QStringLiteral("no such connection"));
        QVERIFY(!other.SetQueryText(ScoreQuery, {QStringLiteral("大一班")}));
    }
};

KG_TEST(SheetDatabaseProviderTest)
#include "SheetDatabaseProviderTest.moc"

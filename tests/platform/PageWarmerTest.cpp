// The read-ahead of a table into its page cache: the pages are read, in
// slices the event loop turns between, and never past the cache or into
// another opening of the file.
#include "PlatformSupport.h"
#include "TestRegistry.h"
#include "common/TryWait.h"

#include "platform/Database.h"
#include "platform/PageWarmer.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

namespace {

constexpr int Rows = 20000;

// Pages the connection read from the file since the last call.
int PagesRead(MdbDatabase &db)
{
    int misses = 0, highwater = 0;
    sqlite3_db_status(db.Connection(), SQLITE_DBSTATUS_CACHE_MISS, &misses, &highwater, 1);
    return misses;
}

// Every row of the table read, as a list reads it.
void ReadTable(MdbDatabase &db)
{
    QCOMPARE(db.QueryRecordSet(QStringLiteral("SELECT 名称, 班级 FROM 甲")).RecordCount(), Rows);
}

} // namespace

class PageWarmerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;

    void open(MdbDatabase &db)
    {
        QVERIFY(db.OpenMdbDatabase(m_file, QStringLiteral("pw")));
        (void)PagesRead(db);
    }

private slots:
    void initTestCase()
    {
        MdbDatabase::SetKeyDerivationRounds(64);
        m_file = m_dir.filePath(QStringLiteral("warm.db"));
        QVERIFY(MdbDatabase::CreateDatabaseFile(
            m_file, QStringLiteral("pw"),
            {QStringLiteral("CREATE TABLE 甲 (编号 INTEGER PRIMARY KEY, 名称 TEXT, 班级 TEXT, 照片 BLOB)")}));
        MdbDatabase db;
        QVERIFY(db.OpenMdbDatabase(m_file, QStringLiteral("pw")));
        QVERIFY(db.RunInTransaction([&] {
            for (int i = 0; i < Rows; ++i) {
                if (!db.ExecuteSql(QStringLiteral("INSERT INTO 甲 (名称, 班级) VALUES (?, ?)"),
                                   {QStringLiteral("名称%1").arg(i).repeated(4), QStringLiteral("班级%1").arg(i % 60)}))
                    return false;
            }
            return true;
        }));
    }
    void cleanupTestCase() { MdbDatabase::SetKeyDerivationRounds(0); }

    // A list after the warm-up reads no page from the file; without it, it
    // reads them all.
    void warmedTableIsReadFromTheCache_data()
    {
        QTest::addColumn<bool>("warmed");
        QTest::newRow("warmed") << true;
        QTest::newRow("not warmed") << false;
    }
    void warmedTableIsReadFromTheCache()
    {
        QFETCH(bool, warmed);
        MdbDatabase db;
        open(db);
        if (warmed) {
            PageWarmer warmer(db, QStringLiteral("甲"), QStringLiteral("名称, 班级"));
            KG_TRY_VERIFY(warmer.IsDone());
            QVERIFY(PagesRead(db) > 100);
        }
        ReadTable(db);
        const int pages = PagesRead(db);
        QVERIFY2(warmed ? pages == 0 : pages > 100, qPrintable(QString::number(pages)));
    }

    // The warm-up reads in slices, and the event loop turns between them:
    // with slices of one statement each, a timer fires between every two.
    void eventLoopTurnsWhileWarming()
    {
        MdbDatabase db;
        open(db);
        PageWarmer warmer(db, QStringLiteral("甲"), QStringLiteral("名称, 班级"), nullptr, 0);
        int turns = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { turns += !warmer.IsDone(); });
        ticker.start(0);
        KG_TRY_VERIFY(warmer.IsDone());
        QVERIFY2(turns >= 10, qPrintable(QString::number(turns)));
    }

    // It stops when the cache is nearly full: reading on would push out
    // the pages it read.
    void stopsAtTheCacheBound()
    {
        MdbDatabase db;
        open(db);
        db.LimitPageCache(256);
        PageWarmer warmer(db, QStringLiteral("甲"), QStringLiteral("名称, 班级"));
        KG_TRY_VERIFY(warmer.IsDone());
        const int warmedPages = PagesRead(db);
        ReadTable(db);
        QVERIFY2(warmedPages * 4 < PagesRead(db), qPrintable(QString::number(warmedPages)));
    }

    // A connection closed or opened another time is left alone.
    void leavesAnotherOpeningAlone_data()
    {
        QTest::addColumn<bool>("reopened");
        QTest::newRow("closed") << false;
        QTest::newRow("opened again") << true;
    }
    void leavesAnotherOpeningAlone()
    {
        QFETCH(bool, reopened);
        MdbDatabase db;
        open(db);
        PageWarmer warmer(db, QStringLiteral("甲"), QStringLiteral("名称, 班级"));
        db.CloseDatabase();
        if (reopened)
            open(db);
        KG_TRY_VERIFY(warmer.IsDone());
        if (reopened)
            QCOMPARE(PagesRead(db), 0);
    }
};

KG_TEST(PageWarmerTest)
#include "PageWarmerTest.moc"

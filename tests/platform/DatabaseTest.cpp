/*
 * Tests MdbDatabase and RecordSet against real encrypted files in a temporary directory.
 * makeDatabase creates each keyed file with two tables: 甲, whose 名称 is limited to four characters
 * by a CHECK, and 乙. The tests open these files and read results through RecordSet, whose fields
 * are numbered from 1. Fault injection through SetFileFault, the damage handler and the memory
 * bound are global, so each test that sets one sets it back before it ends. initTestCase lowers
 * the key-derivation rounds for the whole run.
 */
#include "PlatformSupport.h"
#include "TestRegistry.h"

#include "platform/ChineseOrder.h"
#include "platform/Database.h"
#include "platform/FileCalls.h"
#include "platform/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <functional>

// The database service: opening only real, correctly keyed files, bound
// values of every kind, reads by name and position, and all-or-nothing moves.
class DatabaseTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // QTemporaryDir removes the directory and every file made in it when the test object is
    // destroyed.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Any failure to create a file aborts the whole run with qFatal, since no test can go on
    // without its file.
    QString makeDatabase(const QString &name, const QString &password = QStringLiteral("pw"))
    {
        const QString file = path(name);
        const bool ok = MdbDatabase::CreateDatabaseFile(
            file, password,
            {QStringLiteral("CREATE TABLE 甲 (编号 INTEGER PRIMARY KEY, 名称 TEXT CHECK(length(名称) <= 4), "
                            "数据 BLOB, 数值 REAL)"),
             QStringLiteral("CREATE TABLE 乙 (编号 INTEGER PRIMARY KEY, 名称 TEXT)")});
        if (!ok)
            qFatal("cannot create test database");
        return file;
    }

private slots:
    // 64 rounds keep each keyed create and open quick; 0 is passed back at the end of the run.
    void initTestCase() { MdbDatabase::SetKeyDerivationRounds(64); }
    void cleanupTestCase() { MdbDatabase::SetKeyDerivationRounds(0); }

    void openRefuses_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("zero-byte file") << "empty";
        QTest::newRow("garbage file") << "garbage";
        QTest::newRow("plain sqlite file") << "plain";
        QTest::newRow("wrong password") << "wrongkey";
    }

    void openRefuses()
    {
        QFETCH(QString, kind);
        // The data row decides what lies at the path; for a missing file nothing is created.
        QString file = path(kind + QStringLiteral(".db"));
        if (kind == QLatin1String("empty")) {
            // Opening for writing and closing at once leaves a zero-byte file.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("garbage")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 8192 bytes of one repeated value, which is not a database header.
            f.write(QByteArray(8192, '\x5a'));
        } else if (kind == QLatin1String("plain")) {
            // An ordinary unencrypted SQLite file made with the raw sqlite3 API.
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
        } else if (kind == QLatin1String("wrongkey")) {
            // Keyed with one password while every kind is opened with "wrong".
            file = makeDatabase(QStringLiteral("keyed.db"), QStringLiteral("right"));
        }
        // The bytes are taken before the open so the checks below can prove a refused open writes
        // nothing.
        const QByteArray before = QFile::exists(file) ? [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }()
                                                       : QByteArray();
        MdbDatabase db(QStringLiteral("unit"));
        QVERIFY(!db.OpenMdbDatabase(file, QStringLiteral("wrong")));
        QVERIFY(!db.IsOpen());
        // The password quoted into the error text must not appear there.
        QVERIFY(!db.LastError().contains(QLatin1String("wrong\"")));
        if (kind == QLatin1String("missing")) {
            QVERIFY(!QFile::exists(file)); // opening never creates a file
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before); // nothing overwritten
        }
    }

    // The page cache holds the whole file and a quarter more, within its
    // bounds; the open sets it.
    void pageCacheHoldsTheFile_data()
    {
        QTest::addColumn<qint64>("fileBytes");
        QTest::addColumn<qint64>("kib");
        // 5 MiB plus a quarter is 6.25 MiB, still below the minimum.
        QTest::newRow("empty file: the minimum") << qint64(0) << PageCacheMinimumKiB;
        QTest::newRow("5 MB: the minimum") << qint64(5) * 1024 * 1024 << PageCacheMinimumKiB;
        // 52 MiB is 53248 KiB; a quarter more is 66560 KiB, which is 65 × 1024.
        QTest::newRow("52 MB: a quarter more") << qint64(52) * 1024 * 1024 << qint64(65) * 1024;
        // 1600 MiB plus a quarter is 2000 MiB, above the maximum, so the maximum applies.
        QTest::newRow("1.6 GB: the maximum") << qint64(1600) * 1024 * 1024 << PageCacheMaximumKiB;
    }
    void pageCacheHoldsTheFile()
    {
        QFETCH(qint64, fileBytes);
        QFETCH(qint64, kib);
        QCOMPARE(PageCacheKiB(fileBytes), kib);
    }

    void openSizesThePageCache()
    {
        const QString file = makeDatabase(QStringLiteral("cache.db"));
        MdbDatabase db;
        QVERIFY(db.OpenMdbDatabase(file, QStringLiteral("pw")));
        const RecordSet rs = db.QueryRecordSet(QStringLiteral("PRAGMA cache_size"));
        QCOMPARE(rs.ReadField(1).toLongLong(), -PageCacheKiB(QFileInfo(file).size()));
    }

    // Two connections whose caches could each hold their whole file read
    // them through; together they stay within the program's one bound, and
    // neither loses a row to it.
    void connectionsTogetherStayWithinTheBound()
    {
        // A 3 MiB bound shared by every connection in the program.
        constexpr qint64 Bound = 3 * 1024 * 1024;
        constexpr int Rows = 3000;
        QString files[2];
        for (QString &file : files) {
            // &file - files is the element's index, naming the files bound0.db and bound1.db.
            file = makeDatabase(QStringLiteral("bound%1.db").arg(&file - files));
            MdbDatabase filler;
            QVERIFY(filler.OpenMdbDatabase(file, QStringLiteral("pw")));
            // All inserts run in one transaction; the lambda returns false on the first failed
            // insert so that none of them are kept.
            QVERIFY(filler.RunInTransaction([&] {
                for (int n = 0; n < Rows; ++n) {
                    if (!filler.ExecuteSql(QStringLiteral("INSERT INTO 乙 (名称) VALUES (?)"),
                                           {QString(1000, QChar(u'a' + n % 26))}))
                        return false;
                }
                return true;
            }));
        }
        // Each file is larger than half the bound, and its cache would hold it.
        const qint64 fileBytes = QFileInfo(files[0]).size();
        QVERIFY(fileBytes > Bound / 2);
        QVERIFY(PageCacheKiB(fileBytes) * 1024 > fileBytes);

        SetDatabaseMemoryBound(Bound);
        // The peak is reset after the bound is set, so only the reads below count.
        ResetDatabaseMemoryPeak();
        {
            MdbDatabase db[2];
            for (int i = 0; i < 2; ++i)
                QVERIFY(db[i].OpenMdbDatabase(files[i], QStringLiteral("pw")));
            // The second pass reads each file again after the other connection has used memory, so
            // pages must give way under the bound without rows going missing.
            for (int pass = 0; pass < 2; ++pass) {
                for (MdbDatabase &unit : db) {
                    const RecordSet rs =
                        unit.QueryRecordSet(QStringLiteral("SELECT count(*), sum(length(名称)) FROM 乙"));
                    QCOMPARE(rs.ReadField(1).toInt(), Rows);
                    // Count and total length together prove every row was read whole.
                    QCOMPARE(rs.ReadField(2).toInt(), Rows * 1000);
                }
            }
        }
        const qint64 peak = DatabaseMemoryPeak();
        // Puts the program's own bound back for the tests that follow.
        SetDatabaseMemoryBound(DatabaseMemoryBoundBytes);
        // The bound is SQLite's soft limit: the pages a statement holds and
        // the one it is reading may pass it by a few pages.
        QVERIFY2(peak <= Bound + 256 * 1024, qPrintable(QStringLiteral("peak %1 bytes").arg(peak)));
    }

    // The open reads only the file's first pages; a page damaged further on
    // fails the statement that reads it, and the damage handler hears of it
    // once per opening, with the unit and the file.
    void damageMetAfterOpenIsReported()
    {
        const QString file = makeDatabase(QStringLiteral("damaged.db"));
        {
            MdbDatabase db;
            QVERIFY(db.OpenMdbDatabase(file, QStringLiteral("pw")));
            QVERIFY(db.RunInTransaction([&] {
                // 2000 rows of about 62 characters make the file larger than 100 KiB, so its
                // middle lies well past the pages an open reads.
                for (int i = 0; i < 2000; ++i) {
                    if (!db.ExecuteSql(QStringLiteral("INSERT INTO 乙 (名称) VALUES (?)"),
                                       {QStringLiteral("名称%1").arg(i, 60, 10, QLatin1Char('0'))}))
                        return false;
                }
                return true;
            }));
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > 100 * 1024);
        // Four bytes are overwritten a little past the middle, inside a page and away from its
        // start.
        QVERIFY(f.seek(f.size() / 2 + 100));
        QCOMPARE(f.write("\x55\xaa\x55\xaa", 4), qint64(4));
        f.close();

        QStringList reports;
        // Collects each report as the unit name, a blank and the file path.
        MdbDatabase::SetDamageHandler(
            [&](const QString &unit, const QString &damaged) { reports.append(unit + u' ' + damaged); });
        MdbDatabase db(QStringLiteral("单元"));
        QVERIFY(db.OpenMdbDatabase(file, QStringLiteral("pw")));
        QVERIFY(!db.DamageFound());
        // 甲 is empty, so counting it never reaches the damaged page.
        QVERIFY(db.QueryRecordSet(QStringLiteral("SELECT count(*) FROM 甲")).IsValid()); // an undamaged page
        // max over 乙 reads every page of that table and meets the damage.
        QVERIFY(!db.QueryRecordSet(QStringLiteral("SELECT max(名称) FROM 乙")).IsValid());
        QVERIFY(db.DamageFound());
        QVERIFY2(db.LastError().contains(QLatin1String("malformed")), qPrintable(db.LastError()));
        QVERIFY(db.LastFailureIsDamage());
        // LastCause gives the program's own damaged-file text, not SQLite's message.
        QCOMPARE(db.LastCause(), DamagedFileText());
        // Met again, told again: how often the user hears of it is the
        // handler's choice.
        QVERIFY(!db.QueryRecordSet(QStringLiteral("SELECT max(名称) FROM 乙")).IsValid());
        // A failure that is not damage is not reported as damage.
        MdbDatabase sound(QStringLiteral("完好"));
        QVERIFY(sound.OpenMdbDatabase(makeDatabase(QStringLiteral("sound.db")), QStringLiteral("pw")));
        // A missing table fails the query, but it is not damage and sends no report.
        QVERIFY(!sound.QueryRecordSet(QStringLiteral("SELECT * FROM 丙")).IsValid());
        QVERIFY(!sound.DamageFound());
        QVERIFY(!sound.LastFailureIsDamage());
        MdbDatabase::SetDamageHandler({});
        // Two failing reads of 乙 on the damaged unit give two reports, each with the absolute
        // path; the sound unit adds none.
        QCOMPARE(reports, QStringList(2, QStringLiteral("单元 ") + QFileInfo(file).absoluteFilePath()));
    }

    // A check of the whole file reports its reads as it goes, and stops at
    // the read after the one it was told to stop at, both in quick_check
    // and in integrity_check, whose work lies inside one step of their
    // statement. A read the system fails is told from damage, with the
    // system's error number; a changed page is damage.
    void wholeFileCheckReportsStopsAndTellsReadsFromDamage_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("what"); // "stop", "read error", "damage", "sound"
        // Eight rows: each of the two checks with each of the four outcomes.
        for (const bool full : {false, true}) {
            const char *check = full ? "integrity_check" : "quick_check";
            for (const char *what : {"sound", "stop", "read error", "damage"})
                QTest::addRow("%s, %s", check, what) << full << QString::fromLatin1(what);
        }
    }
    void wholeFileCheckReportsStopsAndTellsReadsFromDamage()
    {
        QFETCH(bool, full);
        QFETCH(QString, what);
        const QString file = makeDatabase(QStringLiteral("checked.db"));
        {
            MdbDatabase db;
            QVERIFY(db.OpenMdbDatabase(file, QStringLiteral("pw")));
            // Four 1 MiB blobs make a file of about 4 MiB, enough for many progress reports.
            for (int i = 0; i < 4; ++i)
                QVERIFY(db.ExecuteSql(QStringLiteral("INSERT INTO 甲 (名称, 数据) VALUES (?, ?)"),
                                      {QStringLiteral("名称"), QByteArray(1 << 20, char('a' + i))}));
        }
        const qint64 size = QFileInfo(file).size();
        if (what == QLatin1String("damage")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Damage at the middle of the file, which both checks read.
            QVERIFY(f.seek(size / 2));
            QCOMPARE(f.write("\x55\xaa\x55\xaa", 4), qint64(4));
        }
        // The first read past the second report fails, as a passing fault
        // of the disk would.
        QList<qint64> reports;
        // Latched at the second report; from then on every read of this file fails with EIO, while
        // other files and other calls get 0, meaning no fault.
        bool failing = false;
        if (what == QLatin1String("read error"))
            SetFileFault([&](FileCall call, const QString &path) {
                return call == FileCall::Read && failing && path == QFileInfo(file).absoluteFilePath() ? EIO : 0;
            });
        MdbDatabase db;
        QVERIFY(db.OpenForCheck(file, QStringLiteral("pw")));
        // The callback receives the bytes read so far; returning false asks the check to stop.
        const MdbDatabase::Check check = db.CheckWholeFile(full, [&](qint64 read) {
            reports.append(read);
            failing = failing || reports.size() == 2;
            return !(what == QLatin1String("stop") && reports.size() == 2);
        });
        // The fault is cleared before any check can fail, so a failed QCOMPARE cannot leave it
        // set.
        SetFileFault({});
        // Told after every CheckReportBytes read, so a stop is never more
        // than that much work away.
        for (int i = 0; i < reports.size(); ++i)
            QVERIFY(reports.at(i) - (i > 0 ? reports.at(i - 1) : 0) <= MdbDatabase::CheckReportBytes + 4096);
        if (what == QLatin1String("sound")) {
            QCOMPARE(check, MdbDatabase::Check::Sound);
            // A sound check must report across the whole file; if CheckReportBytes were 1 MiB, a 4
            // MiB file would need at least 3 reports.
            QVERIFY2(reports.size() >= size / MdbDatabase::CheckReportBytes - 1,
                     qPrintable(QString::number(reports.size())));
            QCOMPARE(db.ReadError(), 0);
        } else if (what == QLatin1String("stop")) {
            QCOMPARE(check, MdbDatabase::Check::Stopped);
            // No report follows the one that asked to stop.
            QCOMPARE(reports.size(), 2);
        } else if (what == QLatin1String("read error")) {
            QCOMPARE(check, MdbDatabase::Check::ReadFailed);
            QCOMPARE(db.ReadError(), EIO);
            // A failed read is not counted as damage.
            QVERIFY(!db.DamageFound());
        } else {
            QCOMPARE(check, MdbDatabase::Check::Damaged);
            QCOMPARE(db.ReadError(), 0);
        }
    }

    // Opened for a check, a file the system cannot read is told from a
    // damaged one.
    void openForCheckTellsReadsFromDamage()
    {
        const QString file = makeDatabase(QStringLiteral("opened.db"));
        MdbDatabase db;
        // Every read of every file fails with EIO while this fault is set.
        SetFileFault([](FileCall call, const QString &) { return call == FileCall::Read ? EIO : 0; });
        QVERIFY(!db.OpenForCheck(file, QStringLiteral("pw")));
        SetFileFault({});
        QCOMPARE(db.ReadError(), EIO);
        QVERIFY(!db.OpenForCheck(path(QStringLiteral("missing.db")), QStringLiteral("pw")));
        // A missing file gives ENOENT through the same field.
        QCOMPARE(db.ReadError(), ENOENT);
        QVERIFY(!db.OpenForCheck(file, QStringLiteral("wrong")));
        // A wrong password is not a read error, so the field is 0.
        QCOMPARE(db.ReadError(), 0);
        QVERIFY(db.OpenForCheck(file, QStringLiteral("pw")));
        // A successful open sets the field back to 0 after the earlier failures.
        QCOMPARE(db.ReadError(), 0);
    }

    // Every failure is logged with the unit, the file and SQLCipher's own
    // message, and never with the password or a bound value.
    void failuresAreLoggedWithoutSecrets_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wrong password") << "wrongkey"
                                        << "file is encrypted or is not a database";
        QTest::newRow("plain sqlite file") << "plain"
                                           << "file is encrypted or is not a database";
        QTest::newRow("missing file") << "missing"
                                      << "file missing or empty";
        QTest::newRow("refused value") << "value"
                                       << "CHECK constraint failed";
    }

    void failuresAreLoggedWithoutSecrets()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        const QString rightKey = QStringLiteral("Kx-right-8731");
        // Only the refused-value row opens with the right key, so its failure comes from the CHECK
        // and not from the open.
        const QString givenKey = kind == QLatin1String("value") ? rightKey : QStringLiteral("Kx-given-2264");
        // A bound value that must never reach the log.
        const QString personal = QStringLiteral("13912345678");
        QString file = path(kind + QStringLiteral("-log.db"));
        if (kind == QLatin1String("plain")) {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, "CREATE TABLE t(x);", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        } else if (kind != QLatin1String("missing")) {
            // Every kind except missing and plain gets a file keyed with the right key; the
            // wrong-password row then opens it with the given key.
            file = makeDatabase(kind + QStringLiteral("-log.db"), rightKey);
        }
        MdbDatabase db(QStringLiteral("unit"));
        // Captures log output from here on, so the file's creation above is not part of it.
        LogCapture log;
        const bool opened = db.OpenMdbDatabase(file, givenKey);
        QCOMPARE(opened, kind == QLatin1String("value"));
        if (opened)
            QVERIFY(!db.ExecuteSql(QStringLiteral("INSERT INTO 甲 (编号, 名称) VALUES (1, ?)"), {personal}));
        const QString text = log.text();
        // Every log line carries the kg.platform category and the unit's name.
        QVERIFY2(text.contains(QStringLiteral("kg.platform: database unit (")), qPrintable(text));
        QVERIFY2(text.contains(QFileInfo(file).fileName()), qPrintable(text));
        QVERIFY2(text.contains(expected), qPrintable(text));
        QVERIFY2(db.LastError().contains(expected), qPrintable(db.LastError()));
        // Neither key nor the bound value may appear anywhere in the log.
        for (const QString &secret : {rightKey, givenKey, personal})
            QVERIFY2(!text.contains(secret), qPrintable(text));
    }

    void fileIsEncryptedOnDisk()
    {
        const QString file = makeDatabase(QStringLiteral("enc.db"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A plain SQLite file begins with this header; an encrypted one must not.
        QVERIFY(!f.read(16).startsWith("SQLite format 3"));
        MdbDatabase db;
        QVERIFY(db.OpenMdbDatabase(file, QStringLiteral("pw")));
    }

    void valuesRoundTrip_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("quote") << QVariant(QStringLiteral("O'Neil")) << QVariant(QStringLiteral("O'Neil"));
        QTest::newRow("percent and double quote")
            << QVariant(QStringLiteral("5%\"x")) << QVariant(QStringLiteral("5%\"x"));
        QTest::newRow("chinese") << QVariant(QStringLiteral("张三")) << QVariant(QStringLiteral("张三"));
        // A null value is stored and read back as an empty string, not as a null QVariant.
        QTest::newRow("null text reads empty") << QVariant() << QVariant(QString(QLatin1String("")));
    }

    void valuesRoundTrip()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        MdbDatabase db;
        QVERIFY(db.OpenMdbDatabase(makeDatabase(QStringLiteral("values.db")), QStringLiteral("pw")));
        QVERIFY(db.ExecuteSql(QStringLiteral("INSERT INTO 乙 (编号, 名称) VALUES (?, ?)"), {1, value}));
        RecordSet set = db.QueryRecordSet(QStringLiteral("SELECT 名称 FROM 乙 WHERE 编号 = ?"), {1});
        QVERIFY(set.IsValid());
        set.MoveToFirstRecord();
        QCOMPARE(set.ReadField(QStringLiteral("名称")), expected);
        // Removed so the next data row creates values.db afresh.
        QFile::remove(path(QStringLiteral("values.db")));
    }

    // Every row of a long query reads its own text back, whether the
    // column's texts repeat (and are shared between rows) or not.
    void manyRowsReadBack_data()
    {
        QTest::addColumn<QVariantList>("values");
        // Builds the 2000 values of one data row from a function of the row index.
        const auto make = [](const std::function<QVariant(int)> &value) {
            QVariantList values;
            for (int i = 0; i < 2000; ++i)
                values.append(value(i));
            return values;
        };
        QTest::newRow("one text") << make([](int) { return QVariant(QStringLiteral("汉族")); });
        QTest::newRow("a few texts, NULL and empty among them") << make([](int i) {
            // A cycle of five that puts NULL and the empty string among repeated texts.
            const QVariant few[] = {QStringLiteral("男"), QStringLiteral("女"), QVariant(), QStringLiteral(""),
                                    QStringLiteral("男男")};
            return few[i % 5];
        });
        QTest::newRow("every text new") << make([](int i) { return QVariant(QStringLiteral("王%1").arg(i)); });
        // 700 different texts first, then only three texts over and over.
        QTest::newRow("new texts first, repeated later")
            << make([](int i) { return QVariant(QStringLiteral("班%1").arg(i < 700 ? i : i % 3)); });
        QTest::newRow("repeated texts first, new ones later")
            << make([](int i) { return QVariant(QStringLiteral("日%1").arg(i < 700 ? i % 3 : i)); });
    }
    void manyRowsReadBack()
    {
        QFETCH(QVariantList, values);
        MdbDatabase db;
        QVERIFY(db.OpenMdbDatabase(makeDatabase(QStringLiteral("rows.db")), QStringLiteral("pw")));
        QVERIFY(db.RunInTransaction([&] {
            for (int i = 0; i < values.size(); ++i) {
                if (!db.ExecuteSql(QStringLiteral("INSERT INTO 乙 (编号, 名称) VALUES (?, ?)"), {i, values[i]}))
                    return false;
            }
            return true;
        }));
        // Read back in key order, so row i must hold values[i].
        RecordSet set = db.QueryRecordSet(QStringLiteral("SELECT 名称, 编号 FROM 乙 ORDER BY 编号"));
        QCOMPARE(set.RecordCount(), int(values.size()));
        for (int i = 0; i < values.size(); ++i) {
            // NULL reads back as an empty string here too.
            const QVariant expected = values[i].isNull() ? QVariant(QString(QLatin1String(""))) : values[i];
            // Rows() is indexed from 0, unlike ReadField, which counts from 1.
            QCOMPARE(set.Rows()[i].value(0), expected);
            QCOMPARE(set.Rows()[i].value(1).toInt(), i);
        }
        QFile::remove(path(QStringLiteral("rows.db")));
    }

    void bytesAndPositions()
    {
        MdbDatabase db;
        QVERIFY(db.OpenMdbDatabase(makeDatabase(QStringLiteral("bytes.db")), QStringLiteral("pw")));
        QByteArray blob;
        // 1000 bytes that run through all 256 byte values, zero among them, so embedded zeros must
        // survive.
        for (int i = 0; i < 1000; ++i)
            blob.append(char(i % 256));
        QVERIFY(
            db.ExecuteSql(QStringLiteral("INSERT INTO 甲 VALUES (?, ?, ?, ?)"), {7, QStringLiteral("名"), blob, 2.5}));
        RecordSet set = db.QueryRecordSet(QStringLiteral("SELECT * FROM 甲"));
        set.MoveToFirstRecord();
        QCOMPARE(set.ReadField(1).toInt(), 7);
        QCOMPARE(set.ReadField(2).toString(), QStringLiteral("名"));
        QCOMPARE(set.ReadField(3).toByteArray(), blob);
        QCOMPARE(set.ReadField(QStringLiteral("数值")).toDouble(), 2.5);
        // There are only four columns, so position 5 reads as null.
        QVERIFY(set.ReadField(5).isNull());
        QVERIFY(set.ReadField(QStringLiteral("无此列")).isNull());
        set.MoveToNextRecord();
        // Moving past the last of the one row leaves the set past its end, where reads are null.
        QVERIFY(set.IsPastLastRecord());
        QVERIFY(set.ReadField(1).isNull());
    }

    void failedQueryIsHandleZero()
    {
        MdbDatabase db;
        QVERIFY(db.OpenMdbDatabase(makeDatabase(QStringLiteral("fail.db")), QStringLiteral("pw")));
        RecordSet set = db.QueryRecordSet(QStringLiteral("SELECT * FROM 无此表"));
        // A failed query gives an invalid set that can still be moved and reads as already past
        // its end.
        QVERIFY(!set.IsValid());
        set.MoveToFirstRecord();
        QVERIFY(set.IsPastLastRecord());
        // Two values for one placeholder are refused.
        QVERIFY(!db.ExecuteSql(QStringLiteral("INSERT INTO 甲 (编号) VALUES (?, ?)"), {1, 2}));
    }

    void overLongTextRefused()
    {
        MdbDatabase db;
        QVERIFY(db.OpenMdbDatabase(makeDatabase(QStringLiteral("long.db")), QStringLiteral("pw")));
        QVERIFY(
            db.ExecuteSql(QStringLiteral("INSERT INTO 甲 (编号, 名称) VALUES (1, ?)"), {QStringLiteral("一二三四")}));
        QVERIFY(!db.ExecuteSql(QStringLiteral("INSERT INTO 甲 (编号, 名称) VALUES (2, ?)"),
                               {QStringLiteral("一二三四五")}));
        RecordSet set = db.QueryRecordSet(QStringLiteral("SELECT count(*) FROM 甲"));
        set.MoveToFirstRecord();
        QCOMPARE(set.ReadField(1).toInt(), 1);
    }

    void moveIsAllOrNothing_data()
    {
        QTest::addColumn<qlonglong>("key");
        QTest::addColumn<bool>("failDelete");
        QTest::addColumn<bool>("ok");
        QTest::newRow("one row moves") << 1LL << false << true;
        // With key 9 there is no row to copy, and the move reports false with both tables
        // unchanged.
        QTest::newRow("missing row changes nothing") << 9LL << false << false;
        // The third statement names a missing table, so the first two are rolled back and 乙 stays
        // empty.
        QTest::newRow("failing last statement rolls back") << 1LL << true << false;
    }

    void moveIsAllOrNothing()
    {
        QFETCH(qlonglong, key);
        QFETCH(bool, failDelete);
        QFETCH(bool, ok);
        MdbDatabase db;
        // The key and flag are part of the file name, so each data row gets its own file.
        const QString file = path(QStringLiteral("move%1%2.db").arg(key).arg(failDelete));
        QVERIFY(
            MdbDatabase::CreateDatabaseFile(file, QStringLiteral("pw"),
                                            {QStringLiteral("CREATE TABLE 甲 (编号 INTEGER PRIMARY KEY, 名称 TEXT)"),
                                             QStringLiteral("CREATE TABLE 乙 (编号 INTEGER PRIMARY KEY, 名称 TEXT)"),
                                             QStringLiteral("INSERT INTO 甲 VALUES (1, 'a')")}));
        QVERIFY(db.OpenMdbDatabase(file, QStringLiteral("pw")));
        // The three steps run together: copy the row, change its name in 乙, delete it from 甲.
        const bool moved = db.ExecuteSteps({
            {QStringLiteral("INSERT INTO 乙 SELECT * FROM 甲 WHERE 编号 = ?"), {key}},
            {QStringLiteral("UPDATE 乙 SET 名称 = ? WHERE 编号 = ?"), {QStringLiteral("b"), key}},
            {failDelete ? QStringLiteral("DELETE FROM 无此表 WHERE 编号 = ?")
                        : QStringLiteral("DELETE FROM 甲 WHERE 编号 = ?"),
             {key}},
        });
        QCOMPARE(moved, ok);
        auto count = [&](const char *table) {
            RecordSet set = db.QueryRecordSet(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromUtf8(table)));
            set.MoveToFirstRecord();
            return set.ReadField(1).toInt();
        };
        QCOMPARE(count("甲"), ok ? 0 : 1);
        QCOMPARE(count("乙"), ok ? 1 : 0);
    }

    // Statements run again are kept prepared. A statement run again binds
    // its own values, follows a change of the tables, and runs again after
    // it failed; many statements in turn all run right; and closing the
    // connection lets go of the file, kept statements and all.
    void statementsRunAgainAsNew()
    {
        const QString file = makeDatabase(QStringLiteral("kept.db"));
        // Counts this process's open descriptors that resolve to the database file, through
        // Linux's /proc/self/fd.
        const auto openFiles = [&] {
            int count = 0;
            const QString target = QFileInfo(file).canonicalFilePath();
            for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                count += fd.symLinkTarget() == target;
            return count;
        };
        // The count before opening, which closing must bring back.
        const int before = openFiles();
        {
            MdbDatabase db;
            QVERIFY(db.OpenMdbDatabase(file, QStringLiteral("pw")));
            const QString insert = QStringLiteral("INSERT INTO 甲 (编号, 名称) VALUES (?, ?)");
            const QString select = QStringLiteral("SELECT * FROM 甲 WHERE 编号 = ?");
            QVERIFY(db.ExecuteSql(insert, {1, QStringLiteral("一")}));
            // The kept insert fails on the CHECK and must still run on the next call.
            QVERIFY(!db.ExecuteSql(insert, {2, QStringLiteral("一二三四五")})); // over the CHECK's length
            QVERIFY(db.ExecuteSql(insert, {2, QStringLiteral("二")}));
            // The same kept select with different bound values must each return their own row.
            for (const int number : {1, 2, 1}) {
                RecordSet row = db.QueryRecordSet(select, {number});
                QCOMPARE(row.ReadText(2), number == 1 ? QStringLiteral("一") : QStringLiteral("二"));
            }
            QVERIFY(db.ExecuteSql(QStringLiteral("ALTER TABLE 甲 ADD COLUMN 备注 TEXT DEFAULT '新'")));
            RecordSet row = db.QueryRecordSet(select, {2});
            // After ALTER, the kept select * must see five columns: 编号, 名称, 数据, 数值 and 备注.
            QCOMPARE(row.ColumnNames().size(), 5);
            QCOMPARE(row.ReadText(5), QStringLiteral("新"));
            // 40 different statement texts over two rounds, so the second round runs kept
            // statements with new values.
            for (int round = 0; round < 2; ++round)
                for (int i = 0; i < 40; ++i) {
                    RecordSet value = db.QueryRecordSet(QStringLiteral("SELECT %1 + ?").arg(i), {round});
                    QCOMPARE(value.ReadField(1).toInt(), i + round);
                }
            // The connection keeps the file open; closing must drop it together with every kept
            // statement.
            QVERIFY(openFiles() > before);
            db.CloseDatabase();
            QCOMPARE(openFiles(), before);
        }
    }

    // Names sort by pinyin; and as the collation decodes SQLite's UTF-8
    // texts itself, texts of every kind (Latin, accents, characters outside
    // the basic plane, empty, a text that begins another) sort as the
    // program's own comparison sorts them.
    void chineseCollation()
    {
        MdbDatabase db;
        QVERIFY(db.OpenMdbDatabase(makeDatabase(QStringLiteral("zh.db")), QStringLiteral("pw")));
        const QStringList texts{QStringLiteral("张三"),   QStringLiteral("zhang"), QString(),
                                QStringLiteral("王五五"), QStringLiteral("é"),     QStringLiteral("𠀀甲"),
                                QStringLiteral("阿明"),   QStringLiteral("a阿"),   QStringLiteral("李四"),
                                QStringLiteral("B"),      QStringLiteral("張三"),  QStringLiteral("1班"),
                                QStringLiteral("王五"),   QStringLiteral("𠀁")};
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY(db.ExecuteSql(QStringLiteral("INSERT INTO 乙 VALUES (?, ?)"), {i + 1, texts[i]}));
        // 编号 breaks ties, so texts the collation treats as equal keep their insertion order.
        RecordSet set = db.QueryRecordSet(QStringLiteral("SELECT 名称 FROM 乙 ORDER BY 名称 COLLATE ZH, 编号"));
        QStringList ordered;
        for (set.MoveToFirstRecord(); !set.IsPastLastRecord(); set.MoveToNextRecord())
            ordered.append(set.ReadText(1));
        // Pinyin order: a, li, wang, zhang.
        const QStringList names{QStringLiteral("阿明"), QStringLiteral("李四"), QStringLiteral("王五"),
                                QStringLiteral("张三")};
        QStringList namesInOrder;
        for (const QString &text : ordered) {
            if (names.contains(text))
                namesInOrder.append(text);
        }
        QCOMPARE(namesInOrder, names);
        QStringList expected = texts;
        // stable_sort keeps insertion order among equals, as the tie on 编号 does in SQL.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const QString &a, const QString &b) { return CompareChinese(a, b) < 0; });
        QCOMPARE(ordered, expected);
    }

    void connectionTextHoldsNoSecret()
    {
        MdbDatabase db;
        const QString secret = QStringLiteral("s3cret-key");
        QVERIFY(db.OpenMdbDatabase(makeDatabase(QStringLiteral("conn.db"), secret), secret));
        // The connection text leaves out the key, yet another unit can open with it while the
        // first stays open.
        const QString text = db.GetConnectionText();
        QVERIFY(!text.contains(secret));
        MdbDatabase other;
        QVERIFY(other.OpenConnection(text));
        QVERIFY(other.ExecuteSql(QStringLiteral("INSERT INTO 乙 VALUES (1, 'x')")));
        db.CloseDatabase();
        MdbDatabase third;
        // Once the first unit is closed the same text no longer opens anything.
        QVERIFY(!third.OpenConnection(text)); // closed units leave no usable text behind
    }

    void likePattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("plain") << "王"
                               << "王%";
        // %, _ and the backslash are each escaped with a backslash and a trailing % is added, so
        // "5%" gives "5\%%".
        QTest::newRow("percent") << "5%"
                                 << "5\\%%";
        QTest::newRow("underscore") << "a_b"
                                    << "a\\_b%";
        QTest::newRow("backslash") << "a\\"
                                   << "a\\\\%";
    }
    void likePattern()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QCOMPARE(LikePrefixPattern(text), pattern);
    }
};

KG_TEST(DatabaseTest)
#include "DatabaseTest.moc"

// Sealed sheets (the salary tables): round trip, and refusal of a wrong key,
// changed bytes and foreign data without touching the sheet.
#include "platform/FileCipher.h"
#include "PlatformSupport.h"
#include "TestRegistry.h"
#include "platform/SheetData.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Builds a small sheet with one fixed row, Chinese text, a number and a background colour. It is
// the payload for every sealing test here.
Sheet SalarySheet()
{
    Sheet s;
    s.SetSheetSize(3, 10);
    s.SetSheetFixedRows(1);
    s.SetCellText(1, 2, QStringLiteral("基本工资"));
    s.SetCellText(2, 1, QStringLiteral("李老师"));
    s.SetCellText(2, 2, QStringLiteral("850.50"));
    s.SetCellText(3, 1, QStringLiteral("合计："));
    s.SetCellBackColour(1, 1, 3, 10, qRgb(255, 255, 255));
    return s;
}

// Offsets in a sealed array: 8-byte header, 16-byte salt, 24-byte nonce, box.
constexpr int SaltAt = 8;
constexpr int NonceAt = 24;
// 8 + 16 + 24 = 48, so the box starts right after the nonce. The rows below treat the first 16
// bytes of the box as the tag.
constexpr int BoxAt = 48;

// Works on its own copy and flips only the lowest bit of one byte. A negative index counts from
// the end: with 100 bytes, -1 becomes 99.
QByteArray Flipped(QByteArray bytes, int at)
{
    if (at < 0)
        at += int(bytes.size());
    bytes[at] = char(bytes[at] ^ 0x01);
    return bytes;
}

} // namespace

class FileCipherTest : public QObject
{
    Q_OBJECT

private slots:
    void salaryTableRoundTrip()
    {
        const Sheet table = SalarySheet();
        const QString key = QStringLiteral("Q5TW");
        QByteArray first, second;
        QVERIFY(SealSheet(table, key, &first));
        QVERIFY(SealSheet(table, key, &second));
        QVERIFY(first != second); // a fresh nonce every save
        // The plain name must not appear anywhere in the sealed bytes.
        QVERIFY(!first.contains(QStringLiteral("李老师").toUtf8()));
        Sheet back;
        // The same sheet object is reused for both opens, so the second open must overwrite it
        // with an equal sheet.
        QVERIFY(OpenSealedSheet(first, key, back));
        QCOMPARE(back, table);
        QVERIFY(OpenSealedSheet(second, key, back));
        QCOMPARE(back, table);
    }

    void wrongKeyFails()
    {
        QByteArray sealed;
        QVERIFY(SealSheet(SalarySheet(), QStringLiteral("Q5TW"), &sealed));
        Sheet s;
        s.SetSheetSize(1, 1);
        // Kept so the test can show that failed opens leave the sheet exactly as it was.
        const Sheet before = s;
        {
            // Scoped so that only the failure from the wrong key is captured and inspected.
            LogCapture log;
            QVERIFY(!OpenSealedSheet(sealed, QStringLiteral("Q5TX"), s));
            QVERIFY2(log.text().contains(QStringLiteral("kg.platform: file cipher: open: wrong key or changed bytes")),
                     qPrintable(log.text()));
            QVERIFY(!log.text().contains(QStringLiteral("Q5T"))); // neither key is logged
        }
        // An empty key is refused too.
        QVERIFY(!OpenSealedSheet(sealed, QString(), s));
        QCOMPARE(s, before);
        QByteArray plain = "x";
        QVERIFY(!DecryptBytes(sealed, QStringLiteral("Q5TW"), &plain, 2)); // unknown algorithm
        // On failure the output is cleared, even though it held "x" beforehand.
        QVERIFY(plain.isEmpty());
    }

    void refusesChangedAndForeignBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray good;
        QVERIFY(SealSheet(SalarySheet(), QStringLiteral("Q5TW"), &good));
        // These rows cut the sealed bytes at each field boundary, or add one byte, so every length
        // mismatch must be refused.
        QTest::newRow("zero length") << QByteArray();
        QTest::newRow("header only") << good.left(8);
        QTest::newRow("no box") << good.left(BoxAt);
        QTest::newRow("tag only") << good.left(BoxAt + 16);
        QTest::newRow("last byte missing") << good.chopped(1);
        QTest::newRow("a byte too many") << good + 'x';
        // Bytes 0, 4 and 5 of the header hold the magic, version and algorithm.
        QTest::newRow("magic") << Flipped(good, 0);
        QTest::newRow("version") << Flipped(good, 4);
        QTest::newRow("algorithm") << Flipped(good, 5);
        // A changed salt derives a different key, so opening fails just as with a wrong key.
        QTest::newRow("salt") << Flipped(good, SaltAt + 3);
        QTest::newRow("nonce") << Flipped(good, NonceAt + 5);
        QTest::newRow("tag") << Flipped(good, BoxAt);
        QTest::newRow("body") << Flipped(good, BoxAt + 40);
        QTest::newRow("last byte") << Flipped(good, -1);
        // An unsealed sheet's raw data is foreign input and must not open.
        QTest::newRow("plain sheet data") << GetSheetData(SalarySheet());
        QByteArray noise(300, Qt::Uninitialized);
        // The fixed seed makes the noise the same on every run, so any failure can be repeated.
        QRandomGenerator random(7);
        for (char &b : noise)
            b = char(random.bounded(256));
        QTest::newRow("random") << noise;
        // A genuine header followed by noise checks that a valid header alone is not enough to
        // open.
        QTest::newRow("random after a good header") << good.left(8) + noise;
    }
    void refusesChangedAndForeignBytes()
    {
        QFETCH(QByteArray, bytes);
        Sheet s = SalarySheet();
        // Changing one cell makes this sheet differ from the sealed one, so any partial write from
        // a refused input would break the comparison below.
        s.SetCellText(2, 2, QStringLiteral("1.00"));
        const Sheet before = s;
        QVERIFY(!OpenSealedSheet(bytes, QStringLiteral("Q5TW"), s));
        QCOMPARE(s, before);
    }

    void everyChangedByteOutsideTheSaltFails()
    {
        QByteArray good;
        QVERIFY(SealSheet(SalarySheet(), QStringLiteral("Q5TW"), &good));
        QByteArray plain;
        LogCapture expectedFailures; // one logged failure per byte stays out of the output
        for (int i = 0; i < good.size(); ++i) {
            // Bytes 8 to 23 are skipped.
            if (i >= SaltAt && i < NonceAt)
                continue; // each salt derives a new key: covered above
            // The failure message is the byte index, so a byte that still decrypts can be found
            // directly.
            QVERIFY2(!DecryptBytes(Flipped(good, i), QStringLiteral("Q5TW"), &plain), qPrintable(QString::number(i)));
        }
        // Flipped only changed copies, so the original bytes must still decrypt to the sheet's raw
        // data.
        QVERIFY(DecryptBytes(good, QStringLiteral("Q5TW"), &plain));
        QCOMPARE(plain, GetSheetData(SalarySheet()));
    }

    void sealsAnyBytes()
    {
        QByteArray sealed, plain;
        // Empty input still seals, and opens back to empty.
        QVERIFY(EncryptBytes(QByteArray(), QStringLiteral("钥匙"), &sealed));
        QVERIFY(DecryptBytes(sealed, QStringLiteral("钥匙"), &plain));
        QVERIFY(plain.isEmpty());
        // The sealed form of valid bytes that are no sheet does not open as one.
        QVERIFY(EncryptBytes("not a sheet", QStringLiteral("钥匙"), &sealed));
        Sheet s;
        QVERIFY(!OpenSealedSheet(sealed, QStringLiteral("钥匙"), s));
    }
};

KG_TEST(FileCipherTest)
#include "FileCipherTest.moc"

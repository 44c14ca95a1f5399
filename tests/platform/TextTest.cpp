/*
 * Exercises the GBK helpers, the INI reader and writer, and the Chinese date texts through Qt Test
 * data-driven slots. Each `_data` slot builds a table of rows, and its paired slot fetches one row
 * at a time and checks it. The GBK rows check byte count, validator verdict and cut at a byte
 * limit together, so the counter, the validator and GbkLeft must agree. The INI tests write raw
 * bytes into a QTemporaryDir, go through ReadIniText/WriteIniText or IniFile, and then compare the
 * file's bytes. The edit-box tests drive a QLineEdit fitted with LimitGbkInput by simulated keys
 * or the clipboard.
 */
#include "PlatformSupport.h"
#include "TestRegistry.h"
#include "platform/ui/GbkInput.h"

#include "platform/DateText.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// GBK limits, the INI file, and date texts.
class TextTest : public QObject
{
    Q_OBJECT

private slots:
    // Columns: the text, a limit in GBK bytes, the text's GBK byte count, whether the validator
    // accepts it, and what GbkLeft keeps. Example: "张三李" counts two bytes per Chinese character,
    // so 6 bytes; that is over a limit of 4, so it is refused and cut to "张三".
    void gbkLimits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("cut");
        QTest::newRow("ascii at limit") << "abcd" << 4 << 4 << true << "abcd";
        QTest::newRow("chinese at limit") << "张三" << 4 << 4 << true << "张三";
        QTest::newRow("chinese over limit") << "张三李" << 4 << 6 << false << "张三";
        // "a张三" counts 1 + 2 + 2 = 5 bytes. A limit of 4 holds "a张" (3 bytes) but only half of 三,
        // so the cut stops at 3 bytes rather than splitting a character.
        QTest::newRow("odd limit cuts whole characters") << "a张三" << 4 << 5 << false << "a张";
        // The emoji has no GBK form. It counts as one byte, so "a😀" is 2 bytes, and it is refused
        // even well under a limit of 10; GbkLeft keeps the whole text because it fits.
        QTest::newRow("outside GBK refused") << QString::fromUtf8("a😀") << 10 << 2 << false << "a😀";
        // The limit is 0, so the validator accepts 14 bytes; the cut column is never used because
        // the test skips GbkLeft for this row.
        QTest::newRow("no limit") << "很长很长的名字" << 0 << 14 << true << "";
        // A lone surrogate is written as one '?', like a pair.
        QTest::newRow("lone high surrogate at the end")
            << QStringLiteral("ab") + QChar(0xd83d) << 3 << 3 << false << QStringLiteral("ab") + QChar(0xd83d);
        // The lone surrogate counts 1 byte and 张 counts 2, so 3 in all; a limit of 2 cuts before 张
        // and keeps the surrogate alone.
        QTest::newRow("lone high surrogate before a letter")
            << QString(QChar(0xd83d)) + QStringLiteral("张") << 2 << 3 << false << QString(QChar(0xd83d));
    }

    // For each row this checks the byte count, then the validator verdict, then the cut. When
    // IsGbkText holds, it also checks that the real encoding is as long as GbkByteLength says.
    void gbkLimits()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(int, bytes);
        QFETCH(bool, accepted);
        QFETCH(QString, cut);
        QCOMPARE(GbkByteLength(text), bytes);
        GbkValidator validator(limit);
        // validate takes the text and the cursor position by reference and may change them, so it
        // is given copies and the row's text stays intact for the later checks.
        int pos = 0;
        QString input = text;
        QCOMPARE(validator.validate(input, pos) == QValidator::Acceptable, accepted);
        if (limit > 0)
            QCOMPARE(GbkLeft(text, limit), cut);
        // Rows whose text has characters outside GBK skip this step, since there is no encoding to
        // measure.
        if (IsGbkText(text))
            QCOMPARE(GbkEncode(text).size(), bytes);
    }

    // Typed one character at a time into a box limited to 4 bytes, a and b take 2 bytes and 张
    // brings the total to 4. The key for 三 would make 6, so it is refused and the box ends as
    // "ab张".
    void validatorOnEditBox()
    {
        QLineEdit edit;
        LimitGbkInput(&edit, 4);
        for (QChar c : QStringLiteral("ab张三"))
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(edit.text(), QStringLiteral("ab张"));
    }

    // The section and key are looked up without regard to case ("school"/"NAME" finds [School]
    // Name), and the spaces around the value are not part of it. Save must still write back the
    // exact original bytes, with the comment line, the spacing and the blank line.
    void iniRoundTripsByteForByte()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config.ini"));
        const QByteArray original = GbkEncode(QStringLiteral("; 注释\r\n[School]\r\nName = 阳光幼儿园 \r\n\r\n"
                                                             "[Wages]\r\n工资表一=教员工资表\r\n"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(original);
        }
        IniFile ini(path);
        QCOMPARE(ini.Value(QStringLiteral("school"), QStringLiteral("NAME")), QStringLiteral("阳光幼儿园"));
        QCOMPARE(ini.Value(QStringLiteral("WAGES"), QStringLiteral("工资表一")), QStringLiteral("教员工资表"));
        // A key the section does not hold gives back the third argument.
        QCOMPARE(ini.Value(QStringLiteral("Wages"), QStringLiteral("工资表二"), QStringLiteral("默认")),
                 QStringLiteral("默认"));
        QVERIFY(ini.Save(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), original);
    }

    // Hand-edited files: any line end, mixed; an editor's UTF-8 byte order
    // mark; bytes that are no GBK. Each line is read whatever it ends with,
    // and a write changes the line of the value set and nothing else.
    void iniKeepsWhatItDoesNotChange_data()
    {
        // Each row holds a file's raw bytes, the [School] Name read from it, the key then set, and
        // the exact bytes expected in the file afterwards.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name"); // [School] Name as read
        QTest::addColumn<QString>("key");  // [School] key then set to 乙
        QTest::addColumn<QByteArray>("written");
        // clang-format off
        QTest::newRow("CRLF") << QByteArray("[School]\r\nName=A\r\n[Interface]\r\nStyle=2\r\n") << "A" << "Name" << QByteArray("[School]\r\nName=\xD2\xD2\r\n[Interface]\r\nStyle=2\r\n");
        QTest::newRow("LF") << QByteArray("[School]\nName=A\n[Interface]\nStyle=2") << "A" << "Name" << QByteArray("[School]\nName=\xD2\xD2\n[Interface]\nStyle=2");
        QTest::newRow("CR") << QByteArray("[School]\rName=A\r[Interface]\rStyle=2\r") << "A" << "Name" << QByteArray("[School]\rName=\xD2\xD2\r[Interface]\rStyle=2\r");
        // The key is given as "name" in lower case: the existing "Name" line is changed, and it
        // keeps its own spelling and its CRLF end while the lines around it keep LF and CR.
        QTest::newRow("mixed") << QByteArray("[School]\nName=A\r\n[Interface]\rStyle=2\n") << "A" << "name" << QByteArray("[School]\nName=\xD2\xD2\r\n[Interface]\rStyle=2\n");
        // The mark stays at the start of the written file, and the value read is the name column's
        // text, so the mark decides how the lines after it are read.
        QTest::newRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF[School]\r\nName=\xE7\x94\xB2\r\n") << "甲" << "Name" << QByteArray("\xEF\xBB\xBF[School]\r\nName=\xE4\xB9\x99\r\n");
        // The bytes in [Other] are not valid GBK; that line is never touched and comes through
        // unchanged.
        QTest::newRow("no GBK in an untouched line") << QByteArray("[School]\r\nName=A\r\n[Other]\r\nx=\x81\x20\xFF\x80\r\n") << "A" << "Name" << QByteArray("[School]\r\nName=\xD2\xD2\r\n[Other]\r\nx=\x81\x20\xFF\x80\r\n");
        // A key the section lacks is added after the section's last line. That line had no end, so
        // CRLF is put after it, and the new line also ends with CRLF, though the file used LF.
        QTest::newRow("key added after a last line without end") << QByteArray("[School]\nName=A") << "A" << "Other" << QByteArray("[School]\nName=A\r\nOther=\xD2\xD2\r\n");
        // The "\r\r\n" after the section line is kept exactly as it was, whichever way it is read.
        QTest::newRow("CR CR LF") << QByteArray("[School]\r\r\nName=A\r\n") << "A" << "Name" << QByteArray("[School]\r\r\nName=\xD2\xD2\r\n");
        // clang-format on
    }
    // Writes the row's bytes, reads [School] Name, sets the row's key through WriteIniText, and
    // compares the whole file with the expected bytes. A last read checks that the new value reads
    // back.
    void iniKeepsWhatItDoesNotChange()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QByteArray, written);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config.ini"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QCOMPARE(ReadIniText(path, QStringLiteral("School"), QStringLiteral("Name")), name);
        QVERIFY(WriteIniText(path, QStringLiteral("School"), key, QStringLiteral("乙")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), written);
        QCOMPARE(ReadIniText(path, QStringLiteral("School"), key), QStringLiteral("乙"));
    }

    // A value with a line break would add lines (a section) of its own; no
    // other control character belongs in a line either.
    void iniRefusesControlCharacters_data()
    {
        QTest::addColumn<QString>("value");
        // Written raw, this value would start an [Interface] section with Style=3; the Contains
        // check in the test shows no such key ever lands.
        QTest::newRow("LF") << "甲园\n[Interface]\nStyle=3";
        QTest::newRow("CR") << "甲园\r[Interface]";
        QTest::newRow("line separator") << QStringLiteral("甲园") + QChar(QChar::LineSeparator) + QStringLiteral("乙");
        QTest::newRow("tab") << "甲\t园";
        QTest::newRow("escape") << "甲\x1b[2J";
        QTest::newRow("zero") << QStringLiteral("甲") + QChar(0) + QStringLiteral("园");
        QTest::newRow("delete") << "甲\x7f";
        QTest::newRow("C1 control") << QStringLiteral("甲") + QChar(0x85);
    }
    // After one good write, each row's text is refused as a value, as a key and as a section name.
    // The file must still give the first value.
    void iniRefusesControlCharacters()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config.ini"));
        QVERIFY(WriteIniText(path, QStringLiteral("School"), QStringLiteral("Name"), QStringLiteral("阳光")));
        QVERIFY(!WriteIniText(path, QStringLiteral("School"), QStringLiteral("Name"), value));
        QVERIFY(!WriteIniText(path, QStringLiteral("School"), value, QStringLiteral("1")));
        QVERIFY(!WriteIniText(path, value, QStringLiteral("Name"), QStringLiteral("1")));
        IniFile ini(path);
        QCOMPARE(ini.Value(QStringLiteral("School"), QStringLiteral("Name")), QStringLiteral("阳光"));
        QVERIFY(!ini.Contains(QStringLiteral("Interface"), QStringLiteral("Style")));
        // One refused value keeps the whole document from being written.
        QVERIFY(ini.SetValue(QStringLiteral("School"), QStringLiteral("Other"), QStringLiteral("1")));
        QVERIFY(!ini.SetValue(QStringLiteral("Wages"), QStringLiteral("工资表一"), value));
        QVERIFY(!ini.Save(path));
        QVERIFY(!IniFile(path).Contains(QStringLiteral("School"), QStringLiteral("Other")));
    }

    // What a one-line box keeps of typed or pasted text.
    void oneLineBoxInput_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        // Line and paragraph breaks are dropped and the pieces joined. Any other control
        // character, or a character outside GBK, refuses the whole paste, so the box stays empty.
        QTest::newRow("plain") << "阳光幼儿园"
                               << "阳光幼儿园";
        QTest::newRow("LF stripped") << "甲园\n[Interface]\nStyle=3"
                                     << "甲园[Interface]Style=3";
        QTest::newRow("CRLF stripped") << "甲\r\n乙\r\n"
                                       << "甲乙";
        QTest::newRow("paragraph separator stripped")
            << QStringLiteral("甲") + QChar(QChar::ParagraphSeparator) + QStringLiteral("乙") << "甲乙";
        QTest::newRow("tab refused") << "甲\t乙"
                                     << "";
        QTest::newRow("bell refused") << "甲\a乙"
                                      << "";
        QTest::newRow("delete refused") << "甲\x7f"
                                        << "";
        QTest::newRow("C1 control refused") << QStringLiteral("甲") + QChar(0x85) << "";
        QTest::newRow("outside GBK refused") << QString::fromUtf8("甲😀") << "";
    }
    // The limit of 40 bytes holds every row's text, so only the content rules decide what the box
    // keeps. The text goes in through the clipboard, as a real paste would.
    void oneLineBoxInput()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QLineEdit edit;
        LimitGbkInput(&edit, 40);
        QGuiApplication::clipboard()->setText(pasted);
        edit.paste();
        QCOMPARE(edit.text(), kept);
    }

    // Four writes into a new file. 名称2 is added to its own section after [其他] already exists, and
    // rewriting 名称1 changes its line in place. The file is made with CRLF line ends and in GBK, so
    // it is decoded as GBK here.
    void iniWritesKeepOtherLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        QVERIFY(WriteIniText(path, QStringLiteral("名称设置"), QStringLiteral("名称1"), QStringLiteral("学费")));
        QVERIFY(WriteIniText(path, QStringLiteral("其他"), QStringLiteral("x"), QStringLiteral("1")));
        QVERIFY(WriteIniText(path, QStringLiteral("名称设置"), QStringLiteral("名称2"), QStringLiteral("管理费")));
        QVERIFY(WriteIniText(path, QStringLiteral("名称设置"), QStringLiteral("名称1"), QStringLiteral("保育费")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(GbkDecode(f.readAll()),
                 QStringLiteral("[名称设置]\r\n名称1=保育费\r\n名称2=管理费\r\n[其他]\r\nx=1\r\n"));
    }

    // The path's folder does not exist, so the write fails. LogCapture collects what is logged
    // during the call, and the line must name the file but not hold the value.
    void iniWriteFailureIsLogged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("no-folder/a.ini"));
        LogCapture log;
        QVERIFY(!WriteIniText(path, QStringLiteral("名称设置"), QStringLiteral("名称1"), QStringLiteral("学费")));
        const QString expected = QStringLiteral("kg.platform: INI file ") + path + QStringLiteral(": write failed");
        QVERIFY2(log.text().contains(expected), qPrintable(log.text()));
        QVERIFY(!log.text().contains(QStringLiteral("学费"))); // the value stays out of the log
    }

    // DateText writes the month and day without leading zeros: 1 July 2010 gives "2010年7月1日".
    void dateText_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("single digits") << QDate(2010, 7, 1) << "2010年7月1日";
        QTest::newRow("double digits") << QDate(2026, 12, 14) << "2026年12月14日";
    }

    // Checks the round trip both ways. A dash-separated date and a month of 13 both give an
    // invalid QDate.
    void dateText()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(DateText(date), text);
        QCOMPARE(ParseDateText(text), date);
        QVERIFY(!ParseDateText(QStringLiteral("2010-07-01")).isValid());
        QVERIFY(!ParseDateText(QStringLiteral("2010年13月1日")).isValid());
    }

    // As the rows show, WeekdayText starts with two spaces before the weekday name. The rows cover
    // a weekday and both days of the weekend.
    void dateWithWeekday_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("ending");
        QTest::newRow("Monday") << QDate(2026, 12, 14) << "2026年12月14日  星期一";
        QTest::newRow("Wednesday") << QDate(2026, 12, 16) << "2026年12月16日  星期三";
        QTest::newRow("Saturday") << QDate(2026, 12, 19) << "2026年12月19日  星期六";
        QTest::newRow("Sunday") << QDate(2026, 12, 20) << "2026年12月20日  星期日";
    }

    void dateWithWeekday()
    {
        QFETCH(QDate, date);
        QFETCH(QString, ending);
        QCOMPARE(DateText(date) + WeekdayText(date), ending);
    }
};

// The class is declared in this .cpp file, so its moc output is included below for the Q_OBJECT
// slots to work.
KG_TEST(TextTest)
#include "TextTest.moc"

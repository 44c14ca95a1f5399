#include "TestRegistry.h"
#include "TestSupport.h"

#include "app/Program.h"
#include "platform/DateText.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// GBK limits, the INI file, and date texts.
class TextTest : public QObject
{
    Q_OBJECT

private slots:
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
        QTest::newRow("odd limit cuts whole characters") << "a张三" << 4 << 5 << false << "a张";
        QTest::newRow("outside GBK refused") << QString::fromUtf8("a😀") << 10 << 2 << false << "a😀";
        QTest::newRow("no limit") << "很长很长的名字" << 0 << 14 << true << "";
    }

    void gbkLimits()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(int, bytes);
        QFETCH(bool, accepted);
        QFETCH(QString, cut);
        QCOMPARE(GbkByteLength(text), bytes);
        GbkValidator validator(limit);
        int pos = 0;
        QString input = text;
        QCOMPARE(validator.validate(input, pos) == QValidator::Acceptable, accepted);
        if (limit > 0)
            QCOMPARE(GbkLeft(text, limit), cut);
        if (IsGbkText(text))
            QCOMPARE(GbkEncode(text).size(), bytes);
    }

    void validatorOnEditBox()
    {
        QLineEdit edit;
        LimitGbkInput(&edit, 4);
        for (QChar c : QStringLiteral("ab张三"))
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(edit.text(), QStringLiteral("ab张"));
    }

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
        QCOMPARE(ini.Value(QStringLiteral("Wages"), QStringLiteral("工资表二"), QStringLiteral("默认")),
                 QStringLiteral("默认"));
        QVERIFY(ini.Save(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), original);
    }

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

    void dateText_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("single digits") << QDate(2010, 7, 1) << "2010年7月1日";
        QTest::newRow("double digits") << QDate(2026, 12, 14) << "2026年12月14日";
    }

    void dateText()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(DateText(date), text);
        QCOMPARE(ParseDateText(text), date);
        QVERIFY(!ParseDateText(QStringLiteral("2010-07-01")).isValid());
        QVERIFY(!ParseDateText(QStringLiteral("2010年13月1日")).isValid());
    }

    void greeting_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("ending");
        QTest::newRow("Monday") << QDate(2026, 12, 14) << "2026年12月14日  星期一";
        QTest::newRow("Wednesday") << QDate(2026, 12, 16) << "2026年12月16日  星期三";
        QTest::newRow("Saturday") << QDate(2026, 12, 19) << "2026年12月19日  星期六";
        QTest::newRow("Sunday") << QDate(2026, 12, 20) << "2026年12月20日  星期日";
    }

    void greeting()
    {
        QFETCH(QDate, date);
        QFETCH(QString, ending);
        QCOMPARE(GreetingText(date), QStringLiteral("        欢迎使用校务管理系统！ 今天是") + ending);
    }
};

KG_TEST(TextTest)
#include "TextTest.moc"

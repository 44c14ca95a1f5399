/*
 * Checks the interface style window against the [Interface] Style key of config.ini and against
 * the application's palette and style. tickFromConfig stores a value in a fresh run directory and
 * checks which of the four radio buttons the window ticks. chooseAppliesAndWrites clicks a radio
 * and then 按钮1, and checks the key written and the palette and style applied. In
 * cancelWritesNothing, 按钮2 closes the window with nothing written. ApplyInterfaceStyle(0) is
 * called after each change and again in cleanupTestCase, so the application ends with style 0.
 */
#include "common/TestRegistry.h"
#include "common/TestSupport.h"

#include "core/Configuration.h"
#include "platform/IniFile.h"
#include "school/InterfaceStyleWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

// The interface style: the tick that config.ini gives, and the choice
// written and applied at once.
class InterfaceStyleTest : public QObject
{
    Q_OBJECT

private slots:
    // Leaves the application with style 0 once every test of the class has run.
    void cleanupTestCase() { ApplyInterfaceStyle(0); }

    void tickFromConfig_data()
    {
        QTest::addColumn<QString>("stored"); // "<none>": no Style key
        QTest::addColumn<int>("ticked");     // 1 .. 4
        // A stored 0 to 3 ticks radio button n + 1. Anything else ticks the first: a value out of
        // range (7), an empty text, a text that is no number, or no key at all.
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("1") << "1" << 2;
        QTest::newRow("2") << "2" << 3;
        QTest::newRow("3") << "3" << 4;
        QTest::newRow("7") << "7" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("not a number") << "x" << 1;
        QTest::newRow("no key") << "<none>" << 1;
    }

    void tickFromConfig()
    {
        QFETCH(QString, stored);
        QFETCH(int, ticked);
        // Each row starts in its own TempRunDirectory, so no row sees another's config.
        TempRunDirectory run;
        if (stored != QStringLiteral("<none>"))
            QVERIFY(WriteIniText(ConfigFilePath(), QStringLiteral("Interface"), QStringLiteral("Style"), stored));
        InterfaceStyleWindow w;
        const QRadioButton *radios[] = {w.单选框1, w.单选框2, w.单选框3, w.单选框4};
        // Exactly one button is ticked: the one at the row's number.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(radios[i]->isChecked(), i + 1 == ticked);
    }

    void chooseAppliesAndWrites_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("blue") << 1;
        QTest::newRow("green") << 2;
        QTest::newRow("silver") << 3;
        QTest::newRow("default") << 0;
    }

    void chooseAppliesAndWrites()
    {
        QFETCH(int, style);
        TempRunDirectory run;
        WriteDefaultConfigIfMissing();
        // The style is recorded before the window opens, so style 0 can be checked against it.
        const QString platformStyle = QApplication::style()->name();
        InterfaceStyleWindow w;
        w.show();
        QRadioButton *radios[] = {w.单选框1, w.单选框2, w.单选框3, w.单选框4};
        // radios[style] picks the button for the style: style 0 is 单选框1 and style 3 is 单选框4.
        QTest::mouseClick(radios[style], Qt::LeftButton);
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(ReadIniText(ConfigFilePath(), QStringLiteral("Interface"), QStringLiteral("Style")),
                 QString::number(style));
        // The window colour must be the one InterfaceStylePalette gives for the style. Any style
        // but 0 also switches to Fusion, while style 0 keeps the style recorded before.
        QCOMPARE(QApplication::palette().color(QPalette::Window), InterfaceStylePalette(style).color(QPalette::Window));
        if (style != 0)
            QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
        else
            QCOMPARE(QApplication::style()->name(), platformStyle);
        ApplyInterfaceStyle(0);
    }

    // The three schemes give three different window colours, and the blue and green ones lean
    // towards their names.
    void schemesDiffer()
    {
        const QColor blue = InterfaceStylePalette(1).color(QPalette::Window);
        const QColor green = InterfaceStylePalette(2).color(QPalette::Window);
        const QColor silver = InterfaceStylePalette(3).color(QPalette::Window);
        QVERIFY(blue != green && green != silver && blue != silver);
        QVERIFY(blue.blue() > blue.red());
        QVERIFY(green.green() > green.blue());
    }

    void cancelWritesNothing()
    {
        TempRunDirectory run;
        // The default config holds Style 0, which the check after the cancel expects.
        WriteDefaultConfigIfMissing();
        const QColor before = QApplication::palette().color(QPalette::Window);
        InterfaceStyleWindow w;
        w.show();
        QTest::mouseClick(w.单选框3, Qt::LeftButton);
        QTest::mouseClick(w.按钮2, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // Ticking a button alone applies nothing: the key still reads 0 and the palette is
        // unchanged.
        QCOMPARE(ReadIniText(ConfigFilePath(), QStringLiteral("Interface"), QStringLiteral("Style")),
                 QStringLiteral("0"));
        QCOMPARE(QApplication::palette().color(QPalette::Window), before);
    }
};

KG_TEST(InterfaceStyleTest)
#include "InterfaceStyleTest.moc"

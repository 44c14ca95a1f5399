#include "ProgramProcess.h"
#include "TestRegistry.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The real program from start to exit, in its own process, so that what runs
// after main returns (static destructors, Qt's post routines, the sanitizers'
// exit checks) is part of the test. Each row starts the program several
// times on one data folder: the first start writes the data files, later
// starts open them.
class ProgramExitTest : public QObject
{
    Q_OBJECT

private slots:
    void endsNormally_data()
    {
        QTest::addColumn<QStringList>("scenarios");
        // A file damaged before the last start: that start fails with a message.
        // "folder" puts a file where the data folder should be.
        QTest::addColumn<QString>("damaged");
        QTest::newRow("login exit, twice") << QStringList{"login-exit", "login-exit"} << QString();
        QTest::newRow("exit from the menu") << QStringList{"login-exit", "menu-exit"} << QString();
        QTest::newRow("close box") << QStringList{"menu-exit", "close-box"} << QString();
        QTest::newRow("school database damaged")
            << QStringList{"login-exit", "login-exit"} << QStringLiteral("006.xsk");
        QTest::newRow("teacher database damaged")
            << QStringList{"login-exit", "login-exit"} << QStringLiteral("007.xsk");
        QTest::newRow("data folder is a file") << QStringList{"login-exit"} << QStringLiteral("folder");
    }

    void endsNormally()
    {
        QFETCH(QStringList, scenarios);
        QFETCH(QString, damaged);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QProcessEnvironment env = OffscreenProgramEnvironment(home.path());
        for (const QString &scenario : scenarios) {
            if (damaged == QLatin1String("folder")) {
                QFile file(home.path() + QStringLiteral("/kindergarten"));
                QVERIFY(file.open(QIODevice::WriteOnly));
            } else if (!damaged.isEmpty() && &scenario == &scenarios.last()) {
                QFile file(home.path() + QStringLiteral("/kindergarten/data/") + damaged);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(QByteArray(4096, 'x'));
            }
            QProcess program;
            program.setProcessEnvironment(env);
            program.start(QStringLiteral(KG_PROGRAM_DRIVER), {scenario});
            // The driver ends a scenario that hangs; this wait is a guard only.
            QVERIFY2(program.waitForFinished(12 * 60 * 1000), qPrintable(scenario));
            const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
            QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(scenario + u'\n' + errors));
            QVERIFY2(program.exitCode() == 0, qPrintable(scenario + u'\n' + errors));
            QVERIFY2(!errors.contains(QLatin1String("Sanitizer")), qPrintable(errors));
            QVERIFY2(!errors.contains(QLatin1String("runtime error")), qPrintable(errors));
            if (damaged == QLatin1String("folder"))
                QVERIFY2(errors.contains(QLatin1String("cannot be used: ")), qPrintable(errors));
        }
    }
};

KG_TEST(ProgramExitTest)
#include "ProgramExitTest.moc"

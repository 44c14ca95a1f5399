/*
 * Installs the build tree with cmake into a temporary prefix. It then checks the installed layout:
 * an executable, exactly four OTF fonts, a desktop entry with the required lines, and a readable
 * scalable icon. Next it starts the installed program offscreen with a temporary home as its
 * working directory. It collects the program's standard error until the program reports where it
 * loads its fonts from, and that report must name the installed fonts folder. The program is
 * killed afterwards.
 */
#include "ProgramProcess.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The program installed as a desktop program: `cmake --install` into a
// temporary prefix, then the installed program started from there.
class InstalledProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void installedProgramUsesItsOwnFonts()
    {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        QProcess install;
        install.start(
            QStringLiteral(KG_CMAKE_COMMAND),
            {QStringLiteral("--install"), QStringLiteral(KG_BUILD_DIR), QStringLiteral("--prefix"), prefix.path()});
        // Allows the install up to five minutes; its standard error becomes the failure message
        // when it exits nonzero.
        QVERIFY(install.waitForFinished(5 * 60 * 1000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());

        const QString program = prefix.filePath(QStringLiteral("bin/kindergarten"));
        const QDir fonts(prefix.filePath(QStringLiteral("share/kindergarten/fonts")));
        QVERIFY(QFileInfo(program).isExecutable());
        QCOMPARE(fonts.entryList({QStringLiteral("*.otf")}, QDir::Files).size(), 4);
        QFile entry(prefix.filePath(QStringLiteral("share/applications/kindergarten.desktop")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // Splitting on newlines means each required entry must match a whole line exactly.
        const QList<QByteArray> lines = entry.readAll().split('\n');
        for (const QByteArray &line : {QByteArray("Exec=kindergarten"), QByteArray("Icon=kindergarten"),
                                       QByteArray("Type=Application"), QByteArray("Name=财务校务管理系统")})
            QVERIFY2(lines.contains(line), line.constData());
        const QImage icon(prefix.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/kindergarten.svg")));
        QVERIFY(!icon.isNull());

        // Started from its installed place, away from the build tree.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = OffscreenProgramEnvironment(home.path());
        // Turns on info messages for the kg.platform logging category, which carry the font report
        // this test waits for.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kg.platform.info=true"));
        QProcess started;
        started.setProcessEnvironment(env);
        started.setWorkingDirectory(home.path());
        QString errors;
        // Standard error is gathered as it arrives because the program keeps running. The signal
        // fires only while an event loop runs, which QTRY_VERIFY2_WITH_TIMEOUT provides.
        connect(&started, &QProcess::readyReadStandardError, this,
                [&] { errors += QString::fromLocal8Bit(started.readAllStandardError()); });
        started.start(program, {});
        QVERIFY(started.waitForStarted());
        // The program says at its start where its fonts come from.
        const QString said = QStringLiteral("print fonts from ");
        // Counts the report only once a newline follows it, so the path after it is complete
        // before it is compared.
        const auto saidWhole = [&] {
            const qsizetype at = errors.indexOf(said);
            return at >= 0 && errors.indexOf(u'\n', at) > at;
        };
        // Waits up to two minutes and stops early if the program says it found no font files or
        // has exited; the gathered errors are shown on failure.
        QTRY_VERIFY2_WITH_TIMEOUT(saidWhole() || errors.contains(QStringLiteral("no font files"))
                                      || started.state() == QProcess::NotRunning,
                                  qPrintable(errors), 2 * 60 * 1000);
        // The expected path is the canonical form of the installed fonts folder, followed by the
        // line end.
        QVERIFY2(errors.contains(said + fonts.canonicalPath() + u'\n'), qPrintable(errors));
        // The program would keep running, so it is killed and reaped.
        started.kill();
        started.waitForFinished();
    }
};

KG_TEST(InstalledProgramTest)
#include "InstalledProgramTest.moc"

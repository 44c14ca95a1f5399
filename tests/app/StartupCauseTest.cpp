#include "ProgramProcess.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "app/Program.h"
#include "platform/QtTranslations.h"
#include "platform/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace {

// Whether this process may mount a file system of its own in a private
// namespace (unshare as a user namespace's root).
bool CanMountPrivately()
{
    static const bool can =
        QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")}) == 0;
    return can;
}

// The standard output and error of the real program, started on
// XDG_DATA_HOME `home` and left at its first window; with `mountOptions`
// a small tmpfs is mounted on `home` first (in a private namespace).
struct Run
{
    int exitCode = -1;
    QString output;
    QString errors;
};

Run RunProgram(const QString &home, const QString &mountOptions, qint64 fileSizeLimit = -1)
{
    QProcess program;
    program.setProcessEnvironment(OffscreenProgramEnvironment(home));
    const QString driver = QStringLiteral(KG_PROGRAM_DRIVER);
    {
        const std::unique_ptr<FileSizeLimit> limit(fileSizeLimit >= 0 ? new FileSizeLimit(fileSizeLimit) : nullptr);
        if (mountOptions.isEmpty())
            program.start(driver, {QStringLiteral("login-exit")});
        else
            program.start(
                QStringLiteral("unshare"),
                {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount -t tmpfs -o %1 tmpfs \"$0\" && exec \"$1\" login-exit").arg(mountOptions), home,
                 driver});
        program.waitForStarted();
    }
    // The driver ends a scenario that hangs; this wait is a guard only.
    program.waitForFinished(12 * 60 * 1000);
    Run run;
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.output = QString::fromUtf8(program.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

} // namespace

// A start that cannot use its data folder names the real cause, in Chinese,
// and ends normally once the message is answered.
class StartupCauseTest : public QObject
{
    Q_OBJECT

private slots:
    // The expected reasons read as the program reads them, with Qt's texts.
    void initTestCase() { InstallQtChineseTranslations(); }

    void causeIsNamed_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("folder"); // named in the message, under the data home
        QTest::newRow("disk too full for the fresh set") << "full"
                                                         << "kindergarten/data";
        // Room for more than a fixed probe of 128 KB would find missing.
        QTest::newRow("disk nearly full") << "nearly full"
                                          << "kindergarten/data";
        QTest::newRow("lock path is a folder") << "lock folder"
                                               << "kindergarten";
        QTest::newRow("read-only folder") << "read-only"
                                          << "kindergarten";
        QTest::newRow("file in place of the folder") << "file"
                                                     << "kindergarten";
    }
    void causeIsNamed()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, folder);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString run = home.filePath(QStringLiteral("kindergarten"));
        QString reason;
        QString mount;
        qint64 fileSizeLimit = -1;
        if (setUp == QLatin1String("full") || setUp == QLatin1String("nearly full")) {
            // Room for the folders, the lock and the note, not for the set.
            if (CanMountPrivately()) {
                mount = setUp == QLatin1String("full") ? QStringLiteral("size=64k") : QStringLiteral("size=140k");
                reason = SystemErrorText(ENOSPC);
            } else {
                fileSizeLimit = 16 * 1024;
                reason = SystemErrorText(EFBIG);
            }
        } else if (setUp == QLatin1String("lock folder")) {
            QVERIFY(QDir().mkpath(run + QStringLiteral("/kindergarten.lock")));
            reason = QStringLiteral("锁文件 kindergarten.lock 是一个文件夹。请将它移出数据文件夹或改名。");
        } else if (setUp == QLatin1String("read-only")) {
            if (CanMountPrivately()) {
                mount = QStringLiteral("ro,size=64k");
                reason = SystemErrorText(EROFS);
            } else if (::geteuid() != 0) {
                QVERIFY(QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::ExeOwner));
                reason = SystemErrorText(EACCES);
            } else {
                QSKIP("the superuser writes into a read-only folder, and no private mount is allowed here");
            }
        } else {
            QFile file(run);
            QVERIFY(file.open(QIODevice::WriteOnly));
            reason = SystemErrorText(ENOTDIR);
        }
        const Run result = RunProgram(home.path(), mount, fileSizeLimit);
        (void)QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY2(result.exitCode == 0, qPrintable(result.errors));
        const QString message = FolderProblemMessage({home.filePath(folder), reason});
        QVERIFY2(result.output.contains(message), qPrintable(result.output + u'\n' + result.errors));
        // A write that failed names its file.
        if (folder.endsWith(QLatin1String("/data")))
            QVERIFY2(result.output.contains(QStringLiteral("文件：") + home.filePath(folder) + u'/'),
                     qPrintable(result.output));
        // The reason is Chinese: no word of another language.
        static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
        QVERIFY2(!QString(reason).remove(QStringLiteral("kindergarten.lock")).contains(latinWord), qPrintable(reason));
        QVERIFY(!result.output.contains(AlreadyRunningMessage().left(8)));
        QVERIFY(!result.output.contains(QStringLiteral("载入系统数据")));
    }

    // A relative XDG_DATA_HOME is ignored, as the XDG rules say: the data
    // folder is the one under the home folder, wherever the program starts.
    void relativeDataHomeIsIgnored()
    {
        QTemporaryDir home;
        QTemporaryDir workingFolder;
        QVERIFY(home.isValid() && workingFolder.isValid());
        QProcessEnvironment env = OffscreenProgramEnvironment(QStringLiteral("relative/share"));
        env.insert(QStringLiteral("HOME"), home.path());
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(workingFolder.path());
        program.start(QStringLiteral(KG_PROGRAM_DRIVER), {QStringLiteral("login-exit")});
        QVERIFY(program.waitForFinished(12 * 60 * 1000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QFile::exists(home.filePath(QStringLiteral(".local/share/kindergarten/data/006.xsk"))));
        QVERIFY(!QDir(workingFolder.filePath(QStringLiteral("relative"))).exists());
    }
};

KG_TEST(StartupCauseTest)
#include "StartupCauseTest.moc"

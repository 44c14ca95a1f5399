/*
 * Drives MainWindow::OnMainCreated in a fresh temporary run directory and checks both what the
 * user sees and what is left on disk. Most tests build a TempRunDirectory and call
 * PrepareRunDirectory to lay down the data files. A MessageRecorder catches each message box
 * instead of showing it, and can answer it. Whether the program has ended is process-wide state,
 * so it is reset around every test. The state of the two databases is read through SchoolDatabase
 * and TeacherDatabase after the window has run.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "core/AppState.h"
#include "core/Configuration.h"
#include "core/DataStore.h"
#include "core/RunDirectory.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <cerrno>
#include <optional>

// Start-up of the main window: first-start data, config.ini defaults, the
// failure of either database, and the exit question.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    // Resetting before and after each test keeps one test's end of program, such as a Yes in
    // exitQuestion or a failed database, from leaking into the next.
    void init() { ResetProgramEnded(); }
    void cleanup() { ResetProgramEnded(); }

    void firstStartWritesDataAndConfig()
    {
        TempRunDirectory run;
        // The temporary directory starts empty, so any config.ini found later was written by
        // start-up.
        QVERIFY(!QFile::exists(run.file(QStringLiteral("config.ini"))));
        QVERIFY(PrepareRunDirectory());
        for (const char *file : {"data/006.xsk", "data/007.xsk", "data/008.xsk", "data/datsj.edb"})
            QVERIFY2(QFile::exists(run.file(QString::fromLatin1(file))), file);
        // Created before the window, so that every box raised during OnMainCreated is recorded; an
        // empty list means a clean first start.
        MessageRecorder boxes;
        MainWindow window;
        window.OnMainCreated();
        QVERIFY(!ProgramHasEnded());
        QVERIFY(boxes.shown().isEmpty());
        QVERIFY(SchoolDatabase().IsOpen());
        QVERIFY(TeacherDatabase().IsOpen());
        QCOMPARE(window.windowTitle(), QStringLiteral("财务校务管理系统"));
        QCOMPARE(State().SchoolName, QStringLiteral("(请设置学校名称)"));
        QCOMPARE(window.首页校名标签->text(), QStringLiteral("(请设置学校名称)财务校务管理系统"));
        QCOMPARE(window.StatusText(2), QStringLiteral("    当前状态：请选择操作"));
        // Status field 3 holds the dated greeting for today; the fixed date below pins its format,
        // e.g. 14 December 2026 must give the weekday 星期一.
        QCOMPARE(window.StatusText(3), GreetingText(QDate::currentDate()));
        QCOMPARE(GreetingText(QDate(2026, 12, 14)),
                 QStringLiteral("        欢迎使用校务管理系统！ 今天是2026年12月14日  星期一"));

        // Read back from disk rather than from State(), so this checks what was actually written:
        // the placeholder school name, Style 0, and the same table name for all five wage keys.
        const IniFile ini(ConfigFilePath());
        QCOMPARE(ini.Value(QStringLiteral("School"), QStringLiteral("Name")), QStringLiteral("(请设置学校名称)"));
        QCOMPARE(ini.Value(QStringLiteral("Interface"), QStringLiteral("Style")), QStringLiteral("0"));
        for (const char *key : {"工资表一", "工资表二", "工资表三", "工资表四", "工资表五"})
            QCOMPARE(ini.Value(QStringLiteral("Wages"), QString::fromUtf8(key)), QStringLiteral("教员工资表"));
    }

    void runDirectoryIsPrivate()
    {
        TempRunDirectory run;
        // A folder above that exists keeps its mode; the folders made are
        // private from the start.
        const QString home = run.path() + QStringLiteral("/home");
        QVERIFY(QDir().mkpath(home));
        // Group and other get read and execute, so any change EnsureRunDirectory makes to this
        // existing folder would show in the last compare.
        const QFile::Permissions homeMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
            | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(home, homeMode));
        const QString dir = home + QStringLiteral("/share/kindergarten");
        // Neither share nor kindergarten exists yet, so EnsureRunDirectory must create both as
        // well as data.
        SetRunDirectory(dir);
        QVERIFY(EnsureRunDirectory());
        QVERIFY(QFileInfo(dir + QStringLiteral("/data")).isDir());
        // The User bits describe the running user's access and are masked out; what remains must
        // be exactly owner read, write and execute, with nothing for group or other.
        for (const QString &made : {home + QStringLiteral("/share"), dir, dir + QStringLiteral("/data")})
            QCOMPARE(QFile::permissions(made) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(QFile::permissions(home), homeMode);
    }

    void existingConfigIsKept()
    {
        TempRunDirectory run;
        QVERIFY(PrepareRunDirectory());
        // Only the Interface section is present, with no School/Name key, and it is encoded in GBK
        // with CRLF line ends.
        const QByteArray config = GbkEncode(QStringLiteral("[Interface]\r\nStyle=2\r\n"));
        QFile f(ConfigFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(config);
        f.close();
        MainWindow window;
        window.OnMainCreated();
        // With no school name the label shows the system title alone, without the placeholder
        // prefix.
        QCOMPARE(window.首页校名标签->text(), QStringLiteral("财务校务管理系统"));
        // Reading the raw bytes back checks that the file is untouched, encoding and line ends
        // included.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), config); // missing keys are not added
    }

    // A data file that does not open at the start: the box names the file
    // and the cause; a damaged file gets the way to its backup, a read error
    // is never called damage.
    void databaseFailures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // empty: the file is removed
        QTest::addColumn<bool>("readError");     // the disk fails to read it
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("damaged");
        const QByteArray kept("kept"); // the fresh file stays as written
        // A removed file reports the system text for ENOENT and is not called damaged, while a
        // zero-byte file and 4096 bytes of 'x' are both damaged but give different cause texts.
        QTest::newRow("school missing") << "data/006.xsk" << QByteArray() << false << "载入系统数据A失败！"
                                        << SystemErrorText(ENOENT) << false;
        QTest::newRow("school zero bytes")
            << "data/006.xsk" << QByteArray("") << false << "载入系统数据A失败！" << DamagedFileText() << true;
        QTest::newRow("school garbage") << "data/006.xsk" << QByteArray(4096, 'x') << false << "载入系统数据A失败！"
                                        << ForeignOrDamagedFileText() << true;
        QTest::newRow("school read error")
            << "data/006.xsk" << kept << true << "载入系统数据A失败！" << SystemErrorText(EIO) << false;
        QTest::newRow("teacher missing") << "data/007.xsk" << QByteArray() << false << "载入系统数据B失败！"
                                         << SystemErrorText(ENOENT) << false;
        QTest::newRow("teacher read error")
            << "data/007.xsk" << kept << true << "载入系统数据B失败！" << SystemErrorText(EIO) << false;
    }

    void databaseFailures()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(bool, readError);
        QFETCH(QString, message);
        QFETCH(QString, cause);
        QFETCH(bool, damaged);
        TempRunDirectory run;
        QVERIFY(PrepareRunDirectory());
        const QString path = run.file(file);
        // For a read error the prepared file stays as it is and reads of it are made to fail;
        // otherwise the file is removed and, unless content is null, written again.
        if (!readError) {
            QFile::remove(path);
            // Null and empty differ here: QByteArray() is null, so the missing rows leave no file,
            // while QByteArray("") is empty but not null and gives a zero-byte file.
            if (!content.isNull()) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(content);
            }
        }
        QVERIFY(PrepareRunDirectory()); // only one file missing: nothing is recreated
        QCOMPARE(QFile::exists(path), !content.isNull());
        QFile written(path);
        // Bytes before start-up; an absent file gives an empty array, and those rows skip the
        // final compare.
        const QByteArray before = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
        written.close();

        // Held in an optional so that reads of the named file, e.g. 006.xsk, fail only from before
        // the window is built until the reset right after OnMainCreated.
        std::optional<FailingReads> failing;
        if (readError)
            failing.emplace(QFileInfo(file).fileName());
        MessageRecorder boxes;
        MainWindow window;
        window.OnMainCreated();
        failing.reset();
        QVERIFY(ProgramHasEnded());
        // One box per failure; it must carry the absolute path in native separators after 文件： and
        // the expected cause after 原因：.
        QCOMPARE(boxes.shown().size(), 1);
        const QString text = boxes.lastText();
        QVERIFY2(text.startsWith(message), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("文件：") + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("原因：") + cause), qPrintable(text));
        // The damage wording and the pointer to restoring system data come together, and only in
        // the damaged rows; the ENOENT and EIO rows must contain neither.
        QCOMPARE(text.contains(QStringLiteral("损坏")), damaged);
        QCOMPARE(text.contains(QStringLiteral("还原系统数据")), damaged);
        QCOMPARE(boxes.shown().first().title, QStringLiteral("错误"));
        QCOMPARE(boxes.shown().first().icon, MessageIcon::Stop);
        // Neither database is left open, even in the teacher rows, where the school file itself is
        // sound.
        QVERIFY(!SchoolDatabase().IsOpen());
        QVERIFY(!TeacherDatabase().IsOpen());
        QVERIFY(window.windowTitle() != QStringLiteral("财务校务管理系统"));
        if (!content.isNull()) {
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readAll(), before); // a file that does not open is never overwritten
        }
    }

    void exitQuestion_data()
    {
        // Both ways of leaving, the menu item and the window's close box, each with both answers.
        QTest::addColumn<bool>("viaCloseBox");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("menu, No") << false << MessageAnswer::No;
        QTest::newRow("menu, Yes") << false << MessageAnswer::Yes;
        QTest::newRow("close box, No") << true << MessageAnswer::No;
        QTest::newRow("close box, Yes") << true << MessageAnswer::Yes;
    }

    void exitQuestion()
    {
        QFETCH(bool, viaCloseBox);
        QFETCH(MessageAnswer, answer);
        TempRunDirectory run;
        QVERIFY(PrepareRunDirectory());
        MessageRecorder boxes;
        MainWindow window;
        window.OnMainCreated();
        window.show();
        // Queued before exit is asked, so the recorder has the answer ready when the question box
        // comes up.
        boxes.queueAnswer(answer);
        if (viaCloseBox)
            window.close();
        else
            window.OnMainMenuExit();
        // Exactly one box with this text, whichever way exit was asked.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("确定要退出校务管理系统吗？")});
        QCOMPARE(boxes.shown().first().title, QStringLiteral("询问"));
        const bool yes = answer == MessageAnswer::Yes;
        // Yes ends the program and closes both databases; No leaves everything as it was.
        QCOMPARE(ProgramHasEnded(), yes);
        QCOMPARE(SchoolDatabase().IsOpen(), !yes);
        QCOMPARE(TeacherDatabase().IsOpen(), !yes);
        // A No to the close box must keep the window shown, so the close is refused rather than
        // carried out.
        if (viaCloseBox)
            QCOMPARE(window.isVisible(), !yes);
    }
};

KG_TEST(StartupTest)
#include "StartupTest.moc"

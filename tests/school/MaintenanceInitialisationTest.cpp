/*
 * Tests the data-initialisation command against a MaintenanceFixture that FillSchool fills with a
 * class, advanced counters, an administrator, a textbook record and INI settings. The tests cover
 * refusal without full rights, cancelling at the warning, a full run that replaces the data set
 * and restarts the program, and runs cut short at each swap step. Program starts are counted
 * through SetProgramStarter, swap steps are steered through SetSwapStepProbe, and file calls are
 * failed through SetFileFault. Each test that sets one of these hooks resets it to empty before
 * its checks. Counts and file bytes taken before the command are compared with those after it.
 */
#include "MaintenanceFixture.h"
#include "common/TestRegistry.h"
#include "core/Administrators.h"
#include "core/DataEvents.h"
#include "core/DataSwap.h"
#include "core/RunDirectory.h"
#include "platform/FileCalls.h"
#include "platform/IniFile.h"
#include "school/DataInitialisation.h"

#include <QTest>

#include <cerrno>

class MaintenanceInitialisationTest : public QObject
{
    Q_OBJECT

    // A school in use: a class, a counter moved on, an administrator, a
    // textbook record, settings in the INI files.
    static void FillSchool(MaintenanceFixture &f)
    {
        QVERIFY(MaintenanceFixture::AddClass(QStringLiteral("小班")));
        // The counter is moved from its fresh value so the full run can show it reset to 0
        // afterwards.
        QVERIFY(SchoolDatabase().ExecuteSql(QStringLiteral("UPDATE 记号表 SET 学号=41")));
        QVERIFY(TeacherDatabase().ExecuteSql(QStringLiteral("UPDATE 记号表 SET 教员编号=9")));
        QVERIFY(OpenAdministratorDatabase());
        QVERIFY(InsertAdministrator(AdministratorDatabase(), QStringLiteral("王园长"), QStringLiteral("secret1"),
                                    QStringLiteral("1111")));
        // The store is closed after the append so its file can be read as bytes and compared
        // before and after the command.
        QVERIFY(OpenBookIssueStore());
        QVERIFY(BookIssueStore().AppendRecord({QStringLiteral("张三"), QStringLiteral("语文")}));
        BookIssueStore().Close();
        QVERIFY(WriteIniText(RunPath(QStringLiteral("config.ini")), QStringLiteral("School"), QStringLiteral("Name"),
                             QStringLiteral("阳光幼儿园")));
        QVERIFY(WriteIniText(RunPath(QStringLiteral("data/sjpz.edb")), QStringLiteral("教材名称"),
                             QStringLiteral("教材1"), QStringLiteral("语文")));
    }

private slots:
    // Each row lacks at least one of the four rights, so each must be refused.
    void refusedWithoutAllRights_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::newRow("administrator only") << "0001";
        QTest::newRow("all but one") << "1110";
        QTest::newRow("none") << "";
    }

    void refusedWithoutAllRights()
    {
        QFETCH(QString, rights);
        MaintenanceFixture f;
        FillSchool(f);
        SetRightsString(rights);
        int starts = 0;
        // Any call would make starts positive, so the later compare with 0 shows that no restart
        // was tried.
        SetProgramStarter([&] { return ++starts > 0; });
        InitializeDataCommand();
        // Reset before the checks so the lambda, which refers to this frame's local, is not left
        // installed for later tests.
        SetProgramStarter({});
        // The no-right message is the only box: the rights check comes before the warning box is
        // ever shown.
        QCOMPARE(f.messages.texts(), QStringList{NoRightMessage()});
        QCOMPARE(starts, 0);
        QVERIFY(!ProgramHasEnded());
        // The class added by FillSchool is still there, so nothing was removed.
        QCOMPARE(MaintenanceFixture::Count(SchoolDatabase(), QStringLiteral("班级表")), 1);
    }

    void cancelledAtTheWarning()
    {
        MaintenanceFixture f;
        FillSchool(f);
        // The queued Cancel answers the first box shown, which is the warning.
        f.messages.queueAnswer(MessageAnswer::Cancel);
        InitializeDataCommand();
        // Cancelling ends the command at once: no second box follows the warning.
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().first().title,
                 QStringLiteral("警告：系统数据初始化将会删除系统内当前的所有数据！！！"));
        QCOMPARE(f.messages.shown().first().icon, MessageIcon::Warning);
        QVERIFY(f.messages.shown().first().text.startsWith(QStringLiteral("★★★注意：")));
        // The database is left open, so the program goes on with its current data.
        QVERIFY(SchoolDatabase().IsOpen());
        QVERIFY(!ProgramHasEnded());
        QCOMPARE(MaintenanceFixture::Count(SchoolDatabase(), QStringLiteral("班级表")), 1);
    }

    void initialisationWritesFreshDataAndStartsAgain()
    {
        MaintenanceFixture f;
        FillSchool(f);
        // The row count of 评语表 is kept so it can be checked after initialisation, which must leave
        // that table's rows in place.
        const qint64 library = MaintenanceFixture::Count(SchoolDatabase(), QStringLiteral("评语表"));
        const QByteArray config = f.Read(QStringLiteral("config.ini"));
        const QByteArray textbooks = f.Read(QStringLiteral("data/sjpz.edb"));
        // Byte snapshots of the INI files and the textbook record store, compared at the end to
        // show they were not rewritten.
        const QByteArray textbookRecords = f.Read(QStringLiteral("data/datsj.edb"));
        int starts = 0;
        SetProgramStarter([&] {
            ++starts;
            return true;
        });
        // The program is restarting: no window is told that its records
        // went, so nothing is announced.
        DeliverChanges();
        // Counts every Changed notice that is delivered while the command runs.
        int notices = 0;
        const QMetaObject::Connection listening =
            QObject::connect(&Events(), &DataEvents::Changed, [&](const DataChanges &) { ++notices; });
        InitializeDataCommand();
        // Delivering after the command flushes anything it queued, so a notice count of 0 shows
        // that none was queued at all.
        DeliverChanges();
        QObject::disconnect(listening);
        SetProgramStarter({});
        QCOMPARE(notices, 0);
        QCOMPARE(f.messages.lastText(), QStringLiteral("系统数据初始化完成，即将重新启动本系统！"));
        QCOMPARE(starts, 1);
        // After success the program is marked as ended and the restart is tried once.
        QVERIFY(ProgramHasEnded());
        QVERIFY(!SchoolDatabase().IsOpen());

        // Reopened only to inspect the new files; initialisation left the school database closed.
        QVERIFY(OpenSchoolDatabase());
        QVERIFY(OpenTeacherDatabase());
        QVERIFY(OpenAdministratorDatabase());
        QCOMPARE(MaintenanceFixture::Count(SchoolDatabase(), QStringLiteral("班级表")), 0);
        QCOMPARE(MaintenanceFixture::Count(SchoolDatabase(), QStringLiteral("评语表")), library);
        // Counter 学号 goes from 41, set by FillSchool, back to 0.
        QCOMPARE(SchoolDatabase().QueryRecordSet(QStringLiteral("SELECT 学号 FROM 记号表")).ReadField(1).toLongLong(),
                 0);
        QCOMPARE(
            TeacherDatabase().QueryRecordSet(QStringLiteral("SELECT 教员编号 FROM 记号表")).ReadField(1).toLongLong(),
            0);
        // The administrator inserted by FillSchool is gone: the user table starts empty.
        QCOMPARE(MaintenanceFixture::Count(AdministratorDatabase(), QStringLiteral("用户表")), 0);
        // The textbook records and the INI files stay as they were.
        QVERIFY(OpenBookIssueStore());
        QCOMPARE(BookIssueStore().RecordCount(), 1);
        QCOMPARE(f.Read(QStringLiteral("data/datsj.edb")), textbookRecords);
        QCOMPARE(f.Read(QStringLiteral("config.ini")), config);
        QCOMPARE(f.Read(QStringLiteral("data/sjpz.edb")), textbooks);
    }

    // Initialisation replaces the whole set or nothing: a failure at any
    // step leaves the old set as it was, and so does an end of the process
    // there once the next start has run. The textbook records are never
    // rewritten.
    void cutShortKeepsTheOldSet_data()
    {
        // Each row names one swap step and whether that step fails or the process ends there.
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("stop");
        // The names are the strings the swap passes to its probe. Each gets two rows, so there are
        // 22 in all.
        for (const char *step : {"write 006.xsk", "write 007.xsk", "write 008.xsk", "write 001.xsk", "list",
                                 "out 006.xsk", "in 006.xsk", "out 007.xsk", "in 008.xsk", "in 005.xsk", "commit"}) {
            QTest::addRow("%s fails", step) << QString::fromLatin1(step) << false;
            QTest::addRow("%s, process ends", step) << QString::fromLatin1(step) << true;
        }
    }
    void cutShortKeepsTheOldSet()
    {
        QFETCH(QString, step);
        QFETCH(bool, stop);
        MaintenanceFixture f;
        FillSchool(f);
        // The databases are closed before DataSet so the bytes read are the ones settled on disk.
        // They are reopened below for the command.
        CloseDatabases();
        const QMap<QString, QByteArray> before = f.DataSet();
        const QByteArray textbooks = f.Read(QStringLiteral("data/datsj.edb"));
        QVERIFY(OpenSchoolDatabase() && OpenTeacherDatabase());
        QStringList steps;
        SetSwapStepProbe([&](const QString &s) {
            steps.append(s);
            // Every step but the chosen one goes ahead. The chosen one answers Stop or Fail
            // according to the row.
            return s != step ? SwapStepAnswer::Go : stop ? SwapStepAnswer::Stop : SwapStepAnswer::Fail;
        });
        SetProgramStarter([] { return true; });
        InitializeDataCommand();
        SetProgramStarter({});
        SetSwapStepProbe({});
        // The chosen step must really have been reached; on failure the message lists the steps
        // that were.
        QVERIFY2(steps.contains(step), qPrintable(steps.join(u',')));
        // An ended process is finished by FinishInterruptedSwap, which stands for the next start.
        // A plain failure instead shows a box titled 错误.
        if (stop)
            QVERIFY(FinishInterruptedSwap());
        else
            QCOMPARE(f.messages.shown().last().title, QStringLiteral("错误"));
        QCOMPARE(f.DataSet(), before);
        QCOMPARE(f.Read(QStringLiteral("data/datsj.edb")), textbooks);
        // Neither working copy, data.new nor data.old, is left behind in either case.
        QVERIFY(!QFile::exists(f.run.file(QStringLiteral("data.new"))));
        QVERIFY(!QFile::exists(f.run.file(QStringLiteral("data.old"))));
        QVERIFY(OpenSchoolDatabase());
        QCOMPARE(MaintenanceFixture::Count(SchoolDatabase(), QStringLiteral("班级表")), 1);
        QVERIFY(OpenBookIssueStore());
        QCOMPARE(BookIssueStore().RecordCount(), 1);
    }

    // A failure whose undo fails in turn (the disk refuses the renames
    // back) does not claim the old data unchanged: the message names the
    // files not back, and the start that follows puts the old set back.
    void failedUndoIsNamed()
    {
        MaintenanceFixture f;
        FillSchool(f);
        CloseDatabases();
        const QMap<QString, QByteArray> before = f.DataSet();
        QVERIFY(OpenSchoolDatabase() && OpenTeacherDatabase());
        bool failing = false;
        SetSwapStepProbe([&failing](const QString &s) {
            // The flag latches once "in 007.xsk" is reached, so every rename after it, including
            // those of the undo, fails with EIO.
            failing = failing || s == QLatin1String("in 007.xsk");
            return s == QLatin1String("in 007.xsk") ? SwapStepAnswer::Fail : SwapStepAnswer::Go;
        });
        SetFileFault(
            [&failing](FileCall call, const QString &) { return failing && call == FileCall::Rename ? EIO : 0; });
        SetProgramStarter([] { return true; });
        InitializeDataCommand();
        SetProgramStarter({});
        SetSwapStepProbe({});
        SetFileFault({});
        // value() on size()-1 yields an empty string when nothing was shown, so the check fails
        // with the list printed instead of crashing.
        const QString shown = f.messages.texts().value(f.messages.texts().size() - 1);
        QVERIFY2(shown.startsWith(QStringLiteral("系统数据文件未能恢复原状！")),
                 qPrintable(f.messages.texts().join(u'|')));
        // The message names data/006.xsk in native separators as a file that was not put back.
        QVERIFY(shown.contains(QDir::toNativeSeparators(f.run.file(QStringLiteral("data/006.xsk")))));
        // With the old set not restored, the school database stays closed.
        QVERIFY(!SchoolDatabase().IsOpen());
        QVERIFY(FinishInterruptedSwap());
        QCOMPARE(f.DataSet(), before);
    }

    void aFailedStartIsReported()
    {
        MaintenanceFixture f;
        // The starter reports failure; no school data is needed because the start comes after the
        // data work.
        SetProgramStarter([] { return false; });
        InitializeDataCommand();
        SetProgramStarter({});
        QCOMPARE(f.messages.lastText(), QStringLiteral("无法重新启动本系统，请手动启动！"));
        // Even when the restart fails, the program is still marked as ended.
        QVERIFY(ProgramHasEnded());
    }
};

// Registers the test class with the project's test runner; the moc include below supplies its
// Q_OBJECT code.
KG_TEST(MaintenanceInitialisationTest)
#include "MaintenanceInitialisationTest.moc"

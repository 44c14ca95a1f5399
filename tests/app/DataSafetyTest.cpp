#include "TestRegistry.h"
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "app/Program.h"
#include "core/AppState.h"
#include "core/DataFileMessages.h"
#include "core/DataStore.h"
#include "core/DataSwap.h"
#include "core/Rights.h"
#include "core/RunDirectory.h"
#include "core/Settings.h"
#include "platform/FileCalls.h"
#include "platform/SystemErrors.h"
#include "school/DataInitialisation.h"
#include "school/DataMaintenanceWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a lock file of this program holds, with the process number of a
// process that has ended.
QByteArray DeadCopyLockContents()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    (void)waitpid(child, nullptr, 0);
    QTemporaryDir dir;
    QLockFile probe(dir.filePath(QStringLiteral("probe.lock")));
    if (!probe.tryLock(0))
        return {};
    QFile file(dir.filePath(QStringLiteral("probe.lock")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray contents = file.readAll();
    return QByteArray::number(child) + contents.mid(contents.indexOf('\n'));
}

// Every folder and file under `root` (and `root` itself) whose mode is not
// owner-only, with its mode in octal.
QStringList NotPrivate(const QString &root)
{
    QStringList wrong;
    const auto check = [&](const QString &path) {
        const QFileInfo info(path);
        const QFileDevice::Permissions expected = info.isDir()
            ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // Qt reports the owner bits also as the user bits.
        const QFileDevice::Permissions mode =
            info.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        if (mode != expected)
            wrong.append(QStringLiteral("%1 %2").arg(path).arg(int(mode), 4, 16, QLatin1Char('0')));
    };
    check(root);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        check(it.next());
    return wrong;
}

void SetMode(const QString &path, int mode)
{
    QFile::setPermissions(path,
                          QFileDevice::Permissions::fromInt(
                              (mode & 0400 ? QFileDevice::ReadOwner | QFileDevice::ReadUser : 0)
                              | (mode & 0200 ? QFileDevice::WriteOwner | QFileDevice::WriteUser : 0)
                              | (mode & 0100 ? QFileDevice::ExeOwner | QFileDevice::ExeUser : 0)
                              | (mode & 040 ? QFileDevice::ReadGroup : 0) | (mode & 010 ? QFileDevice::ExeGroup : 0)
                              | (mode & 04 ? QFileDevice::ReadOther : 0) | (mode & 01 ? QFileDevice::ExeOther : 0)));
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("could not write %s", qPrintable(path));
}

// Another copy of the program holding the lock of the run directory: a
// child process that takes the lock and waits to be killed.
class OtherCopy
{
public:
    OtherCopy()
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            QLockFile lock(RunPath(QStringLiteral("kindergarten.lock")));
            const char answer = lock.tryLock(0) ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char answer = 0;
        m_locked = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~OtherCopy() { Kill(); }
    bool locked() const { return m_locked; }
    // Ends the copy as kill -9 does: its lock file stays behind.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_locked = false;
};

} // namespace

// The files at the edges: the lock against a second copy of the program,
// and the modes of the data folder's files.
class DataSafetyTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetProgramEnded();
        UnlockRunDirectory();
    }
    void cleanup()
    {
        UnlockRunDirectory();
        ResetProgramEnded();
    }

    void secondCopyIsRefused()
    {
        TempRunDirectory run;
        OtherCopy other;
        QVERIFY(other.locked());
        // The second copy stops before it writes or opens anything.
        QString message;
        QVERIFY(!PrepareRunDirectory(&message));
        QCOMPARE(message, AlreadyRunningMessage());
        QVERIFY(DataFilesAbsent());
        QVERIFY(!LockRunDirectory());
        QVERIFY(QFileInfo::exists(run.file(QStringLiteral("kindergarten.lock"))));
    }

    void lockOfAKilledCopyIsTakenOver()
    {
        TempRunDirectory run;
        OtherCopy other;
        QVERIFY(other.locked());
        other.Kill();
        QVERIFY(QFileInfo::exists(run.file(QStringLiteral("kindergarten.lock"))));
        QVERIFY(PrepareRunDirectory());
        QVERIFY(!DataFilesAbsent());
        // Now this copy holds it against the next one.
        OtherCopy third;
        QVERIFY(!third.locked());
        UnlockRunDirectory();
        QVERIFY(!QFileInfo::exists(run.file(QStringLiteral("kindergarten.lock"))));
    }

    // A start that cannot use its folder says which folder and why, and
    // writes nothing; only a live holder of the lock is a second copy.
    void unusableFolderIsNamed_data()
    {
        QTest::addColumn<QString>("runDirectory"); // under the temporary folder, or absolute
        QTest::addColumn<QString>("file");         // made as a file first
        QTest::addColumn<QString>("folder");       // named in the message
        QTest::addColumn<int>("error");            // 0: the system's reason varies
        QTest::addColumn<qint64>("room");          // -1: no file size limit
        // clang-format off
        QTest::newRow("data folder is a file") << "run" << "run/data" << "run/data" << ENOTDIR << qint64(-1);
        QTest::newRow("run directory is a file") << "run" << "run" << "run" << ENOTDIR << qint64(-1);
        QTest::newRow("a file above the run directory") << "home/kindergarten" << "home" << "home" << ENOTDIR << qint64(-1);
        QTest::newRow("run directory cannot be made") << "/proc/kindergarten-test/kindergarten" << "" << "/proc/kindergarten-test" << 0 << qint64(-1);
        QTest::newRow("parent folder read-only") << "locked/kindergarten" << "" << "locked/kindergarten" << EACCES << qint64(-1);
        QTest::newRow("disk full") << "run" << "" << "run/data" << EFBIG << qint64(0);
        // clang-format on
    }
    void unusableFolderIsNamed()
    {
        QFETCH(QString, runDirectory);
        QFETCH(QString, file);
        QFETCH(QString, folder);
        QFETCH(int, error);
        QFETCH(qint64, room);
        TempRunDirectory temp;
        const auto place = [&](const QString &path) { return path.startsWith(u'/') ? path : temp.file(path); };
        if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("parent folder read-only")) {
            if (::geteuid() == 0)
                QSKIP("the superuser writes into a read-only folder");
            QVERIFY(QDir().mkpath(place(QStringLiteral("locked"))));
            SetMode(place(QStringLiteral("locked")), 0500);
        }
        if (!file.isEmpty()) {
            QDir(place(file)).removeRecursively();
            QVERIFY(QDir().mkpath(QFileInfo(place(file)).absolutePath()));
            WriteFile(place(file), "not a folder");
        }
        SetRunDirectory(place(runDirectory));
        QString message;
        bool prepared = true;
        {
            const std::unique_ptr<FileSizeLimit> full(room >= 0 ? new FileSizeLimit(room) : nullptr);
            prepared = PrepareRunDirectory(&message);
        }
        SetMode(place(QStringLiteral("locked")), 0700);
        SetRunDirectory(temp.path());
        QVERIFY(!prepared);
        const QString named = FolderProblemMessage({place(folder), QString()});
        QVERIFY2(message.startsWith(named) && message.size() > named.size(), qPrintable(message));
        if (error != 0)
            QCOMPARE(message, FolderProblemMessage({place(folder), SystemErrorText(error)}));
        QVERIFY(message != AlreadyRunningMessage());
        if (!file.isEmpty())
            QCOMPARE(QFileInfo(place(file)).isFile(), true);
    }

    // A copy killed between making a lock file and writing into it leaves
    // an empty file; once it is older than a start takes, it is taken over.
    // That happens to the lock itself, and to the file through which Qt
    // takes over the lock of a copy that is gone.
    void abandonedLockFilesAreTakenOver_data()
    {
        QTest::addColumn<bool>("duringTakeover");
        QTest::newRow("empty lock file") << false;
        QTest::newRow("empty takeover file beside a dead copy's lock") << true;
    }
    void abandonedLockFilesAreTakenOver()
    {
        QFETCH(bool, duringTakeover);
        TempRunDirectory run;
        const QString lock = run.file(QStringLiteral("kindergarten.lock"));
        const QString left = duringTakeover ? lock + QStringLiteral(".rmlock") : lock;
        if (duringTakeover)
            WriteFile(lock, DeadCopyLockContents());
        WriteFile(left, QByteArray());
        QVERIFY(!LockRunDirectory());
        QFile file(left);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Older than a start takes to write a lock file, younger than Qt's
        // own 30 s.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-10), QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(LockRunDirectory());
        UnlockRunDirectory();
    }

    // Folders 0700 and files 0600 after the first start, a backup, a
    // restore and an initialisation, also where the folders were there
    // before with the modes a umask gives.
    void filesStayPrivate_data()
    {
        QTest::addColumn<bool>("premade");
        QTest::newRow("fresh folder") << false;
        QTest::newRow("folders made before, 0755 and 0644") << true;
    }
    void filesStayPrivate()
    {
        QFETCH(bool, premade);
        TempRunDirectory run;
        if (premade) {
            QVERIFY(QDir().mkpath(run.file(QStringLiteral("backup"))));
            WriteFile(run.file(QStringLiteral("config.ini")), "[School]\r\nName=甲\r\n");
            WriteFile(run.file(QStringLiteral("backup/006.xsk")), "old copy");
            for (const char *path : {"", "data", "backup"})
                SetMode(run.file(QString::fromLatin1(path)), 0755);
            for (const char *path : {"config.ini", "backup/006.xsk"})
                SetMode(run.file(QString::fromLatin1(path)), 0644);
            QVERIFY(!NotPrivate(run.path()).isEmpty());
        }
        MessageRecorder boxes;
        QVERIFY(PrepareRunDirectory());
        auto main = std::make_unique<MainWindow>();
        main->OnMainCreated();
        QVERIFY(!ProgramHasEnded());
        QCOMPARE(NotPrivate(run.path()), QStringList());

        SetRightsString(QStringLiteral("1111"));
        {
            DataMaintenanceWindow window(main.get());
            QTest::mouseClick(window.备份系统数据按钮, Qt::LeftButton);
            QCOMPARE(boxes.lastText(), QStringLiteral("备份系统数据完成！"));
            QCOMPARE(NotPrivate(run.path()), QStringList());
            QTest::mouseClick(window.还原系统数据按钮, Qt::LeftButton);
            QCOMPARE(boxes.lastText(), QStringLiteral("还原系统数据完成！"));
            QCOMPARE(NotPrivate(run.path()), QStringList());
        }
        SetProgramStarter([] { return true; });
        InitializeDataCommand();
        SetProgramStarter({});
        QCOMPARE(boxes.shown().at(boxes.shown().size() - 1).text,
                 QStringLiteral("系统数据初始化完成，即将重新启动本系统！"));
        QCOMPARE(NotPrivate(run.path()), QStringList());
        SetRightsString(QString());
        main.reset();
        CloseDatabases();
    }

    // A start that finds a replacement of the data files cut short puts the
    // old set back before it opens anything. When that fails (here the
    // disk fails the first rename, or the sync of data/) the start ends
    // with a message that names the files and the reason, and opens
    // nothing; the next start, the disk mended, puts the old set back.
    void failedRollBackOpensNothing_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<QString>("path"); // the end of the path whose call fails
        QTest::newRow("rename") << int(FileCall::Rename) << "data/006.xsk";
        QTest::newRow("folder sync") << int(FileCall::SyncFolder) << "data";
        QTest::newRow("list write") << int(FileCall::Write) << "swap.list";
        QTest::newRow("list sync") << int(FileCall::Sync) << "swap.list";
    }
    void failedRollBackOpensNothing()
    {
        QFETCH(int, call);
        QFETCH(QString, path);
        TempRunDirectory run;
        QVERIFY(run.writeFreshData());
        const QStringList files{SchoolDatabaseFile(), TeacherDatabaseFile(), AdministratorDatabaseFile()};
        QMap<QString, QByteArray> old;
        for (const QString &file : files)
            old.insert(file, ReadAll(run.file(file)));
        QVERIFY(StartStaging());
        for (const QString &file : files)
            QVERIFY(QFile::copy(run.file(file), run.file(StagedFile(file))));
        WriteFile(run.file(StagedFile(TeacherDatabaseFile())), "a newer teacher file");
        SetSwapStepProbe([](const QString &step) {
            return step == QLatin1String("in 008.xsk") ? SwapStepAnswer::Stop : SwapStepAnswer::Go;
        });
        QVERIFY(!SwapInStagedFiles(files));
        SetSwapStepProbe({});
        QCOMPARE(ReadAll(run.file(TeacherDatabaseFile())), QByteArray("a newer teacher file"));

        SetFileFault(
            [call, path](FileCall c, const QString &p) { return int(c) == call && p.endsWith(path) ? EIO : 0; });
        QString message;
        const bool started = PrepareRunDirectory(&message);
        SetFileFault({});
        QVERIFY(!started);
        QVERIFY2(message.startsWith(QStringLiteral("系统数据文件未能恢复原状！")), qPrintable(message));
        QVERIFY(message.contains(QDir::toNativeSeparators(run.file(TeacherDatabaseFile()))));
        QVERIFY(message.contains(QStringLiteral("原因：") + SystemErrorText(EIO)));
        QVERIFY(message.contains(QStringLiteral("请腾出磁盘空间或排除磁盘故障后，重新启动本系统。")));
        QVERIFY(QFile::exists(run.file(ReplacedFolder() + QStringLiteral("/swap.list"))));
        QVERIFY(!SchoolDatabase().IsOpen() && !TeacherDatabase().IsOpen());

        UnlockRunDirectory();
        QVERIFY(PrepareRunDirectory());
        for (const QString &file : files)
            QCOMPARE(ReadAll(run.file(file)), old.value(file));
        QVERIFY(!QFile::exists(run.file(ReplacedFolder())));
    }

    // The temporary PDF of a print that a kill cut short is removed at the
    // next start; a print under way (here or in another copy of the
    // program) keeps its file, and so does every other file.
    void startRemovesThePdfsOfKilledPrints()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        const QString killed = temp.filePath(QStringLiteral("kindergarten-print-Ab12Cd.pdf"));
        const QString underWay = temp.filePath(QStringLiteral("kindergarten-print-Zz09aa.pdf"));
        const QStringList others{temp.filePath(QStringLiteral("kindergarten-print-notes.pdf")),
                                 temp.filePath(QStringLiteral("other-print-Ab12Cd.pdf"))};
        for (const QString &file : QStringList{killed, underWay} + others)
            WriteFile(file, "%PDF-1.4 cut short");
        // A print under way holds its file locked, as PaintSheetOnPrinter does.
        const int held = ::open(QFile::encodeName(underWay).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        QCOMPARE(flock(held, LOCK_EX | LOCK_NB), 0);
        TempRunDirectory run;
        QVERIFY(run.writeFreshData());
        QVERIFY(PrepareRunDirectory());
        ::close(held);
        if (oldTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTemp);
        QVERIFY(!QFile::exists(killed));
        QVERIFY(QFile::exists(underWay));
        for (const QString &file : others)
            QVERIFY2(QFile::exists(file), qPrintable(file));
    }

    // Temporary files of writes a kill cut short (the write check's, a
    // data file's, a backup copy's) are removed at the next start.
    void startRemovesTheFilesOfKilledWrites()
    {
        TempRunDirectory run;
        QVERIFY(run.writeFreshData());
        QVERIFY(QDir().mkpath(run.file(QStringLiteral("backup"))));
        const QStringList left{QStringLiteral("data/.write-check.Ab12Cd"), QStringLiteral("data/001.xsk.x9Y8z7"),
                               QStringLiteral("backup/006.xsk.QWErty"), QStringLiteral("config.ini.000aaa")};
        for (const QString &file : left)
            WriteFile(run.file(file), "cut short");
        const QStringList kept{QStringLiteral("data/notes.txt"), QStringLiteral("data/001.xsk.old")};
        for (const QString &file : kept)
            WriteFile(run.file(file), "the user's");
        QVERIFY(PrepareRunDirectory());
        for (const QString &file : left)
            QVERIFY2(!QFile::exists(run.file(file)), qPrintable(file));
        for (const QString &file : kept)
            QVERIFY2(QFile::exists(run.file(file)), qPrintable(file));
    }

    // The open reads only a file's first pages; a page damaged further on
    // is met by a later statement, and the user is told which data file is
    // damaged once that step is over: once for the step, however many
    // statements and connections meet it, and again by each later step that
    // meets it, also after the file was opened afresh (a restore, a
    // reopen). A checked copy elsewhere (a backup or a restore's) reports
    // its own damage and is not named here. The administrator file cannot
    // be restored by a user who cannot log in: its box says to move it.
    void damageIsToldOncePerStep_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("inUse");
        QTest::newRow("the school database in use") << SchoolDatabaseFile() << true;
        QTest::newRow("the administrator file in use") << AdministratorDatabaseFile() << true;
        QTest::newRow("a copy being checked") << SchoolDatabaseFile() << false;
    }
    void damageIsToldOncePerStep()
    {
        QFETCH(QString, file);
        QFETCH(bool, inUse);
        TempRunDirectory run;
        QVERIFY(run.writeFreshData());
        const QString password =
            file == SchoolDatabaseFile() ? Settings().SchoolDatabasePassword : Settings().AdministratorDatabasePassword;
        QString path = run.file(file);
        if (!inUse) {
            QVERIFY(QDir().mkpath(run.file(QStringLiteral("backup"))));
            const QString copy = run.file(QStringLiteral("backup/") + QFileInfo(file).fileName());
            QVERIFY(QFile::copy(path, copy));
            path = copy;
        }
        // A table written last: the last page of the file is one of its.
        const QString filler = QStringLiteral("SELECT max(hex(x)) FROM 填充");
        {
            MdbDatabase db;
            QVERIFY(db.OpenMdbDatabase(path, password));
            QVERIFY(db.ExecuteSql(QStringLiteral("CREATE TABLE 填充 (x)")));
            QVERIFY(db.ExecuteSql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                 "WHERE i < 2000) INSERT INTO 填充 SELECT randomblob(200) FROM n")));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(f.size() / 2));
        QCOMPARE(f.write(QByteArray(16, '\x5a')), qint64(16));
        f.close();
        const QString shownPath = QFileInfo(path).absoluteFilePath();
        RegisterDamageNotice();
        MessageRecorder boxes;
        // The list's connection and the score sheet's.
        MdbDatabase db(QStringLiteral("外部数据库1"));
        MdbDatabase other(QStringLiteral("成绩数据提供者"));
        const auto open = [&] { return db.OpenMdbDatabase(path, password) && other.OpenMdbDatabase(path, password); };
        const auto step = [&] {
            // One step: three statements on the two connections meet the damage.
            bool met = !db.QueryRecordSet(filler).IsValid();
            met = !other.QueryRecordSet(filler).IsValid() && met;
            met = !db.QueryRecordSet(filler).IsValid() && met;
            return met && boxes.shown().isEmpty(); // never in the middle of the step
        };
        QVERIFY(open());
        QVERIFY(step());
        QApplication::processEvents();
        const QStringList once = inUse ? QStringList{DamagedFileMessage(shownPath)} : QStringList();
        QCOMPARE(boxes.texts(), once);
        // The next step meets it again on the same connections: told again.
        boxes.clear();
        QVERIFY(step());
        QApplication::processEvents();
        QCOMPARE(boxes.texts(), once);
        // Opened afresh, as after a restore: told again.
        boxes.clear();
        QVERIFY(open());
        QVERIFY(step());
        QApplication::processEvents();
        MdbDatabase::SetDamageHandler({});
        QCOMPARE(boxes.texts(), once);
        if (!inUse)
            return;
        QCOMPARE(boxes.shown().last().icon, MessageIcon::Stop);
        QVERIFY(boxes.lastText().contains(QDir::toNativeSeparators(shownPath)));
        const bool administrator = file == AdministratorDatabaseFile();
        QCOMPARE(boxes.lastText().contains(QStringLiteral("还原系统数据")), !administrator);
        QCOMPARE(boxes.lastText().contains(QStringLiteral("把数据文件夹中的 008.xsk 移到别处")), administrator);
    }
};

KG_TEST(DataSafetyTest)
#include "DataSafetyTest.moc"

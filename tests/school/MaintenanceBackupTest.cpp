/*
 * Drives DataMaintenanceWindow's backup and restore of the eight maintenance items, which are
 * three databases and five salary tables, inside a MaintenanceFixture run directory. The fixture
 * captures every message box in f.messages. Faults come in through hooks: SetFileFault fails
 * chosen reads and writes, SetMaintenanceStepHook runs at each progress step so a test can cancel
 * mid-file, and SetSwapStepProbe fails or stops the folder swap at a named step. Each test
 * compares the backup or data folder byte for byte with a snapshot taken before the faulty run,
 * and checks the log in 显示编辑框 and the box texts. Each hook is cleared right after its click, so
 * later steps run unhooked.
 */
#include "MaintenanceFixture.h"
#include "common/TestRegistry.h"
#include "core/DataSwap.h"
#include "core/RunDirectory.h"
#include "core/Schema.h"
#include "core/Settings.h"
#include "platform/SystemErrors.h"
#include "platform/ui/ModalRunner.h"
#include "school/DataMaintenanceWindow.h"

#include "platform/FileCalls.h"
#include "platform/SafeFileWriter.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each run's log opens with one of these intros, as it appears in the plain text.
const QString BackupIntro =
    QStringLiteral("正在准备备份系统数据...\n备份系统数据可能需要几分钟的时间，请稍侯...    \n\n");
const QString RestoreIntro = QStringLiteral("正在准备还原系统数据...\n这一过程可能需要几分钟的时间，请稍侯...    \n\n");

// A text as the log shows it.
QString AsLogged(QString text)
{
    // The log shows line ends as "\n", so a text from MaintenanceText such as "正在备份学生数据文件...\r\n"
    // becomes "正在备份学生数据文件...\n" before it is compared.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void Untick(QCheckBox *box)
{
    // Clicks only a ticked box, so calling it again leaves the box unticked rather than ticking it
    // back. The click lands 4 pixels from the left edge at half the height.
    if (box->isChecked())
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
}

// Leaves only the items `keep` (indexes of MaintenanceItems()) ticked.
void TickOnly(DataMaintenanceWindow &w, const QList<int> &keep)
{
    // Items 0 to 2 have their own boxes. Unticking 备份或还原全部工资表 unticks every salary box, as
    // openingAndTheSalaryBoxes shows, and item n + 2 is ticked again through 工资表[n]. Example: keep
    // {4} ticks only 工资表[2].
    QCheckBox *first[] = {w.备份或还原学生数据, w.备份或还原教员数据, w.备份或还原管理员数据};
    for (int i = 0; i < 3; ++i)
        if (!keep.contains(i))
            Untick(first[i]);
    Untick(w.备份或还原全部工资表);
    for (int n = 1; n <= 5; ++n)
        if (keep.contains(n + 2))
            QTest::mouseClick(w.工资表[n], Qt::LeftButton, {}, QPoint(4, w.工资表[n]->height() / 2));
}

// The bytes of a backup file of `item` spoilt as `damage` says: cut short,
// overwritten, or a sound file of another kind made with the item's own
// password or key.
QByteArray DamagedBackup(QByteArray bytes, const QString &damage, int item)
{
    // "truncated" keeps the first half. "random" gives a file of the same size filled with one
    // repeated byte.
    if (damage == QLatin1String("truncated"))
        return bytes.left(bytes.size() / 2);
    if (damage == QLatin1String("random"))
        return QByteArray(bytes.size(), char(0x5a));
    // A sheet sealed the way salary tables are, whose content is no salary table; the result is
    // empty if sealing fails.
    if (damage == QLatin1String("other sheet")) {
        Sheet sheet;
        sheet.SetSheetSize(3, 3);
        sheet.SetCellText(1, 1, QStringLiteral("不是工资表"));
        QByteArray sealed;
        return SealSalarySheet(sheet, &sealed) ? sealed : QByteArray();
    }
    // The other kinds build a database from a schema: the teacher tables, or the school tables
    // unchanged, with a table more, or with the last column of table 3 removed.
    QStringList statements =
        damage == QLatin1String("teacher tables") ? TeacherDatabaseSchema() : SchoolDatabaseSchema();
    if (damage == QLatin1String("table more"))
        statements.append(QStringLiteral("CREATE TABLE 其他表 (名称 TEXT)"));
    if (damage == QLatin1String("column less")) {
        QVector<TableDef> tables = SchoolDatabaseTables();
        tables[3].columns.removeLast();
        statements.clear();
        for (const TableDef &t : tables)
            statements.append(CreateTableSql(t.name, t.columns));
    }
    // Item 0 takes the school password, item 1 the teacher password and any other the
    // administrator password. The made file thus has the password a check of that item uses, and
    // only its tables are wrong.
    const QString password = item == 0 ? Settings().SchoolDatabasePassword
        : item == 1                    ? Settings().TeacherDatabasePassword
                                       : Settings().AdministratorDatabasePassword;
    const QString file = RunPath(QStringLiteral("other-kind.db"));
    // The database is made in the run directory and read back as bytes; any failure gives an empty
    // array.
    if (!MdbDatabase::CreateDatabaseFile(file, password, statements))
        return {};
    QFile made(file);
    return made.open(QIODevice::ReadOnly) ? made.readAll() : QByteArray();
}

} // namespace

class MaintenanceBackupTest : public QObject
{
    Q_OBJECT
private slots:
    // Checks the window title and a 175-pixel height that still holds the exit button and the tick
    // group. All eight items start ticked. While 备份或还原全部工资表 is ticked, 分组框1 and the salary boxes
    // are disabled. Unticking it enables the group and unticks items 3 to 7. Ticking it again
    // ticks them and disables the group.
    void openingAndTheSalaryBoxes()
    {
        MaintenanceFixture f;
        DataMaintenanceWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("系统数据维护"));
        // A client area 175 pixels high that holds every unit.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.height(), 175);
        const QRect exit(w.退出数据维护按钮->mapTo(&w, QPoint(0, 0)), w.退出数据维护按钮->size());
        QVERIFY(w.rect().contains(exit));
        const QRect ticks(w.分组框0->mapTo(&w, QPoint(0, 0)), w.分组框0->size());
        QVERIFY(w.rect().contains(ticks));
        // The group is at least as high as its own minimum size hint, so no row in it is squeezed.
        QVERIFY(w.分组框0->minimumSizeHint().height() <= w.分组框0->height());
        for (int i = 0; i < 8; ++i)
            QVERIFY(w.IsTicked(i));
        QVERIFY(!w.分组框1->isEnabled());
        QVERIFY(!w.工资表[3]->isEnabled());
        Untick(w.备份或还原全部工资表);
        QVERIFY(w.分组框1->isEnabled());
        for (int i = 3; i < 8; ++i)
            QVERIFY(!w.IsTicked(i));
        QTest::mouseClick(w.备份或还原全部工资表, Qt::LeftButton, {}, QPoint(4, 5));
        QVERIFY(w.IsTicked(5));
        QVERIFY(!w.分组框1->isEnabled());
    }

    void texts_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("text");
        // The rows show that item 5 is 教员工资表3 and item 7 is 教员工资表5. A failure line is framed by
        // ★★★ with a blank line before it, while a summary line has no stars.
        QTest::newRow("children start") << 0 << int(MaintenanceStep::BackupStart) << "正在备份学生数据文件...\r\n";
        QTest::newRow("admins done") << 2 << int(MaintenanceStep::RestoreDone) << "√完成管理员数据文件的还原\r\n";
        QTest::newRow("salary failed") << 5 << int(MaintenanceStep::BackupFailed)
                                       << "\r\n★★★备份教员工资表3数据失败！★★★\r\n";
        QTest::newRow("salary summary") << 7 << int(MaintenanceStep::RestoreSummary) << "还原教员工资表5数据失败！\r\n";
        QTest::newRow("teachers restore start")
            << 1 << int(MaintenanceStep::RestoreStart) << "正在还原教员数据文件...\r\n";
    }

    void texts()
    {
        QFETCH(int, item);
        QFETCH(int, step);
        QFETCH(QString, text);
        QCOMPARE(MaintenanceText(MaintenanceStep(step), MaintenanceItems().at(item)), text);
    }

    // The first backup makes the backup folder, shows one information box, and copies every data
    // file exactly. 选择夹1 turns to page 1, where the log is. A second backup after the data changes
    // replaces the copies, and 返回按钮 turns back to page 0.
    void backupCopiesEveryFileAndOverwrites()
    {
        MaintenanceFixture f;
        QVERIFY(!QDir(f.run.file(QStringLiteral("backup"))).exists());
        DataMaintenanceWindow w;
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.lastText(), QStringLiteral("备份系统数据完成！"));
        QCOMPARE(f.messages.shown().last().icon, MessageIcon::Information);
        for (const MaintenanceItem &item : MaintenanceItems())
            QCOMPARE(f.Read(item.backupFile), f.Read(item.dataFile));
        QCOMPARE(w.选择夹1->currentIndex(), 1);
        const QString log = w.显示编辑框->toPlainText();
        QVERIFY(log.startsWith(BackupIntro + QStringLiteral("正在备份学生数据文件...\n√完成学生数据文件的备份\n")));
        QVERIFY(log.endsWith(QStringLiteral("√完成教员工资表5数据的备份\n备份系统数据完成！")));
        QVERIFY(w.返回按钮->isEnabled() && w.退出数据维护按钮->isEnabled());

        // A second backup replaces the copies.
        QVERIFY(MaintenanceFixture::AddClass(QStringLiteral("小班")));
        const QByteArray changed = MaintenanceFixture::SalaryBytes(QStringLiteral("新"));
        f.Write(QStringLiteral("data/002.xsk"), changed);
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        QCOMPARE(f.Read(QStringLiteral("backup/002.xsk")), changed);
        QCOMPARE(f.Read(QStringLiteral("backup/006.xsk")), f.Read(QStringLiteral("data/006.xsk")));
        // The second run's log starts again with the intro, so each run begins a fresh log.
        QVERIFY(w.显示编辑框->toPlainText().startsWith(BackupIntro));
        QTest::mouseClick(w.返回按钮, Qt::LeftButton);
        QCOMPARE(w.选择夹1->currentIndex(), 0);
    }

    // With nothing ticked, the log holds only the intro and the closing line, and the completion
    // box is still shown.
    void backupWithNothingTicked()
    {
        MaintenanceFixture f;
        DataMaintenanceWindow w;
        TickOnly(w, {});
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        QCOMPARE(w.显示编辑框->toPlainText(), BackupIntro + QStringLiteral("备份系统数据完成！"));
        QCOMPARE(f.messages.lastText(), QStringLiteral("备份系统数据完成！"));
    }

    // A backup is all or nothing: a file that cannot be backed up (damaged,
    // missing, a read the system fails, a full disk at its copy), at the
    // first, a middle or the last file, leaves the earlier backup byte for
    // byte, with no copy left behind; the box names every such file and
    // its cause, calls only damage damage, and says the earlier backup is
    // kept whole. The record store is no part of the backup: its damage
    // stops nothing.
    void failedBackupKeepsTheEarlierSet_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fault");
        // In the cause column, "%1" is later filled with the native path of the faulty file.
        QTest::addColumn<QString>("cause"); // the lines after the summary line; empty: the backup is whole
        const auto add = [](const QString &file, const QString &fault, const QString &cause) {
            QTest::addRow("%s %s", qPrintable(file), qPrintable(fault)) << file << fault << cause;
        };
        for (const MaintenanceItem &item : MaintenanceItems())
            add(item.dataFile, QStringLiteral("damaged"), QStringLiteral("系统数据文件已损坏：%1\r\n"));
        // A damaged data/datsj.edb gets an empty cause, so this row expects a whole backup.
        add(QStringLiteral("data/datsj.edb"), QStringLiteral("damaged"), QString());
        // A missing 003.xsk reports the system's text for ENOENT.
        add(QStringLiteral("data/003.xsk"), QStringLiteral("missing"),
            QStringLiteral("系统数据文件读取失败：%1\r\n原因：") + SystemErrorText(ENOENT) + QStringLiteral("\r\n"));
        // At the open (the first read) or during the check (a later read).
        for (const char *file : {"data/006.xsk", "data/008.xsk"})
            add(QString::fromLatin1(file), QStringLiteral("read error"),
                QStringLiteral("系统数据文件读取失败：%1\r\n原因：") + SystemErrorText(EIO) + QStringLiteral("\r\n"));
        // Fails one read after those that opening the file makes, so the fault falls inside the
        // check.
        add(QStringLiteral("data/006.xsk"), QStringLiteral("read error later"),
            QStringLiteral("系统数据文件读取失败：%1\r\n原因：") + SystemErrorText(EIO) + QStringLiteral("\r\n"));
        // The writes to the file's staged copy fail with ENOSPC, and the cause holds no path line.
        for (const char *file : {"data/006.xsk", "data/003.xsk", "data/005.xsk"})
            add(QString::fromLatin1(file), QStringLiteral("disk full"),
                QStringLiteral("原因：") + SystemErrorText(ENOSPC) + QStringLiteral("\r\n"));
    }
    void failedBackupKeepsTheEarlierSet()
    {
        QFETCH(QString, file);
        QFETCH(QString, fault);
        QFETCH(QString, cause);
        MaintenanceFixture f;
        DataMaintenanceWindow w;
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        // The first backup's files, for comparison after the faulty run.
        const QMap<QString, QByteArray> earlier = f.Backups();
        // The data moves on after the backup, so that any file replaced shows.
        QVERIFY(MaintenanceFixture::AddClass(QStringLiteral("小班")));
        for (int n = 1; n <= 5; ++n)
            f.Write(QStringLiteral("data/00%1.xsk").arg(n), MaintenanceFixture::SalaryBytes(QStringLiteral("新")));
        const QString path = f.run.file(file);
        if (fault == QLatin1String("damaged")) {
            QByteArray bytes = f.Read(file);
            QVERIFY(!bytes.isEmpty());
            // Flipping one bit of the middle byte damages the file without changing its size.
            bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x10);
            f.Write(file, bytes);
        } else if (fault == QLatin1String("missing")) {
            QVERIFY(QFile::remove(path));
        }
        // A passing read error: one read of the file fails, the first (in the
        // open) or one in the check.
        const bool readError = fault.startsWith(QLatin1String("read error"));
        // reads counts the reads of the faulty file, and failing is the number of the read to
        // fail; 1 is the first read, made by the open.
        int reads = 0;
        int failing = 1;
        if (fault == QLatin1String("read error later")) {
            // The reads an open makes; the check's come after them.
            SetFileFault([&](FileCall call, const QString &target) {
                reads += call == FileCall::Read && target == path;
                return 0;
            });
            MdbDatabase opened;
            QVERIFY(opened.OpenForCheck(path, Settings().SchoolDatabasePassword));
            failing = reads + 2;
            reads = 0;
        }
        // The staged copy of this file in the backup folder: the target of the disk-full fault.
        const QString copy = f.run.file(StagedFile(QStringLiteral("backup/") + QFileInfo(file).fileName()));
        SetFileFault([&](FileCall call, const QString &target) {
            // The read fault fires once, at read number failing, and every later read passes; that
            // is why the repeated backup at the end succeeds.
            if (readError && call == FileCall::Read && target == path && ++reads == failing)
                return EIO;
            return fault == QLatin1String("disk full") && call == FileCall::Write && target == copy ? ENOSPC : 0;
        });
        f.messages.clear();
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        SetFileFault({});
        // No backup.new or backup.old folder remains, and backup holds exactly 8 files counting
        // hidden ones, so no staged copy is left behind.
        QVERIFY(!QFile::exists(f.run.file(QStringLiteral("backup.new"))));
        QVERIFY(!QFile::exists(f.run.file(QStringLiteral("backup.old"))));
        QCOMPARE(QDir(f.run.file(QStringLiteral("backup"))).entryList(QDir::Files | QDir::Hidden).size(), 8);
        // An empty cause means only the record store was damaged: the backup must succeed, with
        // one completion box.
        if (cause.isEmpty()) {
            QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("备份系统数据完成！")});
            for (const MaintenanceItem &item : MaintenanceItems())
                QCOMPARE(f.Read(item.backupFile), f.Read(item.dataFile));
            return;
        }
        const QList<MaintenanceItem> items = MaintenanceItems();
        // Each row with a cause names a data file from MaintenanceItems, so the search always
        // finds its item.
        const MaintenanceItem item =
            *std::find_if(items.cbegin(), items.cend(), [&](const MaintenanceItem &i) { return i.dataFile == file; });
        const QString problem = cause.contains(QLatin1String("%1")) ? cause.arg(QDir::toNativeSeparators(path)) : cause;
        // One box holds the failure line, the item's summary line, the cause, and the note that no
        // backup file was replaced.
        QCOMPARE(f.messages.texts(),
                 QStringList{QStringLiteral("备份系统数据失败！\r\n\r\n")
                             + MaintenanceText(MaintenanceStep::BackupSummary, item) + problem
                             + QStringLiteral("\r\n没有替换任何备份文件，原来的备份文件全部保持不变。")});
        QCOMPARE(f.messages.shown().last().title, QStringLiteral("错误"));
        QCOMPARE(f.messages.shown().last().icon, MessageIcon::Stop);
        const QString log = w.显示编辑框->toPlainText();
        QVERIFY(log.contains(AsLogged(MaintenanceText(MaintenanceStep::BackupFailed, item) + problem)));
        QVERIFY(log.endsWith(QStringLiteral("\n★★★备份系统数据失败！★★★\n")));
        QCOMPARE(f.Backups(), earlier);
        QVERIFY(w.返回按钮->isEnabled() && w.退出数据维护按钮->isEnabled());
        if (!readError)
            return;
        // The count shows the fault actually fired during the run.
        QVERIFY2(reads >= failing, qPrintable(QString::number(reads)));
        // The file was sound: once the disk reads again, the backup is made.
        f.messages.clear();
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("备份系统数据完成！")});
        for (const MaintenanceItem &i : MaintenanceItems())
            QCOMPARE(f.Read(i.backupFile), f.Read(i.dataFile));
    }

    // The checks and copies run off the window's thread while the bar moves,
    // also during a file's check; a cancel, at the first, a middle or the
    // last file, during its check or its copy, is taken at the step it was
    // pressed at and leaves the earlier backup byte for byte, with no copy
    // left behind. The test acts at the work's own steps (a step hook), and
    // the work between two steps is bounded in bytes, so a cancel is
    // answered within a small, fixed amount of work.
    void backupShowsProgressAndCancels_data()
    {
        QTest::addColumn<int>("item");      // -1: no cancel
        QTest::addColumn<QString>("phase"); // when: "check", "checked" (between the check and the copy), "copy"
        QTest::newRow("to the end") << -1 << QString();
        QTest::newRow("first file, during its check") << 0 << "check";
        QTest::newRow("first file, during its copy") << 0 << "copy";
        QTest::newRow("a middle file, during its check") << 1 << "check";
        QTest::newRow("a middle file, during its copy") << 1 << "copy";
        QTest::newRow("a salary table, checked") << 4 << "checked";
        QTest::newRow("a salary table, during its copy") << 4 << "copy";
        QTest::newRow("last file, checked") << 7 << "checked";
        QTest::newRow("last file, during its copy") << 7 << "copy";
    }
    void backupShowsProgressAndCancels()
    {
        QFETCH(int, item);
        QFETCH(QString, phase);
        MaintenanceFixture f;
        DataMaintenanceWindow w;
        // The first backup makes an earlier set for the cancelled run to leave intact.
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        // Files of a few MB: a photo each for four children and four teachers.
        for (int n = 1; n <= 4; ++n) {
            QVERIFY(
                SchoolDatabase().ExecuteSql(QStringLiteral("INSERT INTO 学籍表 (学号, 姓名, 照片) VALUES (?, ?, ?)"),
                                            {n, QStringLiteral("孩子%1").arg(n), QByteArray(1 << 20, char('a' + n))}));
            QVERIFY(
                TeacherDatabase().ExecuteSql(QStringLiteral("INSERT INTO 教员表 (编号, 姓名, 照片) VALUES (?, ?, ?)"),
                                             {n, QStringLiteral("老师%1").arg(n), QByteArray(1 << 20, char('k' + n))}));
        }
        // Changes 005.xsk, so a copy that wrongly replaced it would differ from the snapshot.
        f.Write(QStringLiteral("data/005.xsk"), MaintenanceFixture::SalaryBytes(QStringLiteral("新")));
        const QMap<QString, QByteArray> earlier = f.Backups();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Records, at each step, the item, the bytes done and the total the hook reports, and the
        // bar's value at that moment.
        struct Step
        {
            int item;
            qint64 done, total;
            int bar;
        };
        QList<Step> steps;
        int stepsAfterCancel = 0;
        bool cancelled = false;
        // Runs at each step of the work. Once cancelled, any further call counts as a step after
        // the cancel, and that count must stay 0.
        SetMaintenanceStepHook([&](int at, qint64 done, qint64 total) {
            if (cancelled) {
                ++stepsAfterCancel;
                return;
            }
            steps.append({at, done, total, w.进度条->value()});
            // Half the item's total splits its check from its copy: done below it is during the
            // check, equal to it is between the two, and above it is during the copy.
            const qint64 size = total / 2;
            const bool now = at == item
                && (phase == QLatin1String("check")         ? done < size && done >= 2 * MdbDatabase::CheckReportBytes
                        : phase == QLatin1String("checked") ? done == size
                                                            : done > size);
            if (now) {
                QVERIFY(w.进度条->isVisible() && w.取消按钮->isEnabled());
                QTest::mouseClick(w.取消按钮, Qt::LeftButton);
                cancelled = true;
            }
        });
        f.messages.clear();
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        SetMaintenanceStepHook({});
        QCOMPARE(cancelled, item >= 0);
        QCOMPARE(stepsAfterCancel, 0);
        // Each step is at most a piece of the copy (1 MB) past the one before.
        for (int i = 0; i < steps.size(); ++i) {
            const bool first = i == 0 || steps.at(i - 1).item != steps.at(i).item;
            QVERIFY(steps.at(i).done - (first ? 0 : steps.at(i - 1).done) <= (1 << 20));
        }
        QVERIFY(!w.进度条->isVisible());
        QVERIFY(!w.取消按钮->isEnabled());
        QVERIFY(w.返回按钮->isEnabled() && w.退出数据维护按钮->isEnabled());
        QVERIFY(!QFile::exists(f.run.file(QStringLiteral("backup.new"))));
        const QStringList backupFolder =
            QDir(f.run.file(QStringLiteral("backup"))).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(backupFolder.size(), 8); // no temporary copy left
        // Without a cancel the bar never goes back, and during item 0's check it shows at least
        // two steps and rises between the first and the last.
        if (item < 0) {
            // The bar moves all along, within the check of a file too.
            QList<int> bars, checking;
            for (const Step &step : steps) {
                bars.append(step.bar);
                if (step.item == 0 && step.done < step.total / 2)
                    checking.append(step.bar);
            }
            QVERIFY(std::is_sorted(bars.cbegin(), bars.cend()));
            QVERIFY2(checking.size() >= 2 && checking.first() < checking.last(),
                     qPrintable(QString::number(checking.size())));
            QCOMPARE(f.messages.lastText(), QStringLiteral("备份系统数据完成！"));
            for (const MaintenanceItem &i : MaintenanceItems())
                QCOMPARE(f.Read(i.backupFile), f.Read(i.dataFile));
            return;
        }
        // A cancelled run shows one box and ends its log with the cancel line, and the backup
        // folder matches the snapshot.
        QCOMPARE(f.messages.texts(),
                 QStringList{QStringLiteral("备份系统数据已取消！\r\n\r\n原来的备份文件全部保持不变。")});
        QVERIFY(w.显示编辑框->toPlainText().endsWith(QStringLiteral("\n★★★备份系统数据已取消！★★★\n")));
        QCOMPARE(f.Backups(), earlier);
    }

    // A backup's copies replace the earlier backup through the same swap as
    // a restore: a failure at any step of it puts the earlier set back at
    // once, and one cut short there (the process ends) is undone at the next
    // start; either way the earlier backup is whole again.
    void backupCutShortKeepsTheEarlierSet_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("stop");
        // The probe's step names: "list", "out" and "in" with a file name, and "commit".
        for (const char *step : {"list", "out 006.xsk", "in 006.xsk", "out 003.xsk", "in 005.xsk", "commit"}) {
            QTest::addRow("%s fails", step) << QString::fromLatin1(step) << false;
            QTest::addRow("%s, process ends", step) << QString::fromLatin1(step) << true;
        }
    }
    void backupCutShortKeepsTheEarlierSet()
    {
        QFETCH(QString, step);
        QFETCH(bool, stop);
        MaintenanceFixture f;
        DataMaintenanceWindow w;
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        const QMap<QString, QByteArray> earlier = f.Backups();
        QVERIFY(MaintenanceFixture::AddClass(QStringLiteral("小班")));
        for (int n = 1; n <= 5; ++n)
            f.Write(QStringLiteral("data/00%1.xsk").arg(n), MaintenanceFixture::SalaryBytes(QStringLiteral("新")));
        QStringList steps;
        SetSwapStepProbe([&](const QString &s) {
            steps.append(s);
            // Every other step goes on. At the row's step the probe answers Fail, an error the
            // backup handles at once, or Stop, as if the process ended there.
            return s != step ? SwapStepAnswer::Go : stop ? SwapStepAnswer::Stop : SwapStepAnswer::Fail;
        });
        f.messages.clear();
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        SetSwapStepProbe({});
        QVERIFY2(steps.contains(step), qPrintable(steps.join(u',')));
        if (stop) {
            // What the next start finds; a restore would undo it first too.
            QVERIFY(FinishInterruptedSwap(nullptr, BackupFolder()));
        } else {
            QCOMPARE(f.messages.texts(),
                     QStringList{
                         QStringLiteral("备份系统数据失败！\r\n\r\n替换备份文件失败，原来的备份文件全部保持不变。")});
        }
        QCOMPARE(f.Backups(), earlier);
        QVERIFY(!QFile::exists(f.run.file(QStringLiteral("backup.new"))));
        QVERIFY(!QFile::exists(f.run.file(QStringLiteral("backup.old"))));
        // The school database is open after the backup, whichever way it ended.
        QVERIFY(SchoolDatabase().IsOpen());
    }

    // A backup killed while it copied leaves its temporary copy (here a
    // writer in a process that ends before it commits); the next backup
    // removes it, and keeps the copies of a writer still under way.
    void backupRemovesTheCopiesOfAKilledBackup()
    {
        // A forked child opens a SafeFileWriter on backup/006.xsk, writes 1 MB and ends, leaving
        // one temporary "*.xsk.*" file. A writer on 007.xsk opened in this process is one still
        // under way. The next backup removes the first file and keeps the second, which its own
        // Cancel then removes.
        MaintenanceFixture f;
        DataMaintenanceWindow w;
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        const pid_t child = fork();
        if (child == 0) {
            SafeFileWriter copy(f.run.file(QStringLiteral("backup/006.xsk")));
            const bool written = copy.Open() && copy.Write(QByteArray(1 << 20, 'x'));
            // _exit skips destructors and exit handlers. Status 0 tells the parent that the open
            // and the write succeeded.
            _exit(written ? 0 : 1); // killed: no destructor, no cancel
        }
        int status = -1;
        // The parent waits for the child and checks that it ended with status 0.
        QCOMPARE(waitpid(child, &status, 0), child);
        QCOMPARE(status, 0);
        const auto temporaries = [&f] {
            return QDir(f.run.file(QStringLiteral("backup"))).entryList({QStringLiteral("*.xsk.*")}, QDir::Files);
        };
        QCOMPARE(temporaries().size(), 1);
        SafeFileWriter live(f.run.file(QStringLiteral("backup/007.xsk")));
        QVERIFY(live.Open());
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        QCOMPARE(f.messages.lastText(), QStringLiteral("备份系统数据完成！"));
        const QStringList left = temporaries();
        QCOMPARE(left.size(), 1);
        QVERIFY(left.first().startsWith(QStringLiteral("007.xsk.")));
        live.Cancel();
        QCOMPARE(temporaries(), QStringList());
    }

    // After a backup, the data changes and the main window shows page 3. The restore asks with an
    // OK/Cancel box, goes on, and completes. It leaves page 0, the school and teacher databases
    // open and the administrator one closed, no class row, and 001.xsk as backed up, with no
    // data.new or data.old folder.
    void restoreBringsBackTheBackup()
    {
        MaintenanceFixture f;
        DataMaintenanceWindow w;
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        const QByteArray table1 = f.Read(QStringLiteral("backup/001.xsk"));
        QVERIFY(MaintenanceFixture::AddClass(QStringLiteral("小班")));
        f.Write(QStringLiteral("data/001.xsk"), MaintenanceFixture::SalaryBytes(QStringLiteral("新")));
        f.main->ShowPage(3);
        f.messages.clear();
        QTest::mouseClick(w.还原系统数据按钮, Qt::LeftButton);
        QCOMPARE(f.messages.shown().first().text, QStringLiteral("确定要用备份数据替换当前的系统数据吗？"));
        // No answer was queued and the restore went on, as the completion box shows.
        QCOMPARE(f.messages.shown().first().buttons, MessageButtons::OkCancel);
        QCOMPARE(f.messages.lastText(), QStringLiteral("还原系统数据完成！"));
        QCOMPARE(f.main->CurrentPage(), 0);
        QVERIFY(SchoolDatabase().IsOpen());
        QVERIFY(TeacherDatabase().IsOpen());
        QVERIFY(!AdministratorDatabase().IsOpen());
        QCOMPARE(MaintenanceFixture::Count(SchoolDatabase(), QStringLiteral("班级表")), 0);
        QCOMPARE(f.Read(QStringLiteral("data/001.xsk")), table1);
        QVERIFY(!QFile::exists(f.run.file(QStringLiteral("data.new"))));
        QVERIFY(!QFile::exists(f.run.file(QStringLiteral("data.old"))));
        const QString log = w.显示编辑框->toPlainText();
        QVERIFY(log.startsWith(RestoreIntro + QStringLiteral("正在还原学生数据文件...\n√完成学生数据文件的还原\n")));
        QVERIFY(log.endsWith(QStringLiteral("还原系统数据完成！")));
    }

    // With Cancel queued for the question, the page stays 3 and the added class row stays.
    void restoreCancelledChangesNothing()
    {
        MaintenanceFixture f;
        DataMaintenanceWindow w;
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        QVERIFY(MaintenanceFixture::AddClass(QStringLiteral("小班")));
        f.main->ShowPage(3);
        f.messages.queueAnswer(MessageAnswer::Cancel);
        QTest::mouseClick(w.还原系统数据按钮, Qt::LeftButton);
        QCOMPARE(f.main->CurrentPage(), 3);
        QCOMPARE(MaintenanceFixture::Count(SchoolDatabase(), QStringLiteral("班级表")), 1);
    }

    // Only item 4, 工资表[2], is ticked: 002.xsk comes back while the class row stays, and the
    // connection text is unchanged.
    void restoreOfSalaryTablesClosesNoDatabase()
    {
        MaintenanceFixture f;
        DataMaintenanceWindow w;
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        const QByteArray table2 = f.Read(QStringLiteral("backup/002.xsk"));
        TickOnly(w, {4});
        const QString connection = SchoolDatabase().GetConnectionText();
        QVERIFY(MaintenanceFixture::AddClass(QStringLiteral("小班")));
        f.Write(QStringLiteral("data/002.xsk"), "newer");
        QTest::mouseClick(w.还原系统数据按钮, Qt::LeftButton);
        QCOMPARE(f.Read(QStringLiteral("data/002.xsk")), table2);
        QCOMPARE(MaintenanceFixture::Count(SchoolDatabase(), QStringLiteral("班级表")), 1);
        QCOMPARE(SchoolDatabase().GetConnectionText(), connection);
    }

    // A missing backup stops the restore before any file is replaced.
    void restoreStopsAtAMissingBackup()
    {
        // Items 3, 5 and 6 are ticked, and the backup of 003.xsk is missing. The run stops at
        // 003.xsk before 001.xsk or 004.xsk is replaced: the log lists tables 1 and 3 only, and
        // two boxes show, the question and the error.
        MaintenanceFixture f;
        DataMaintenanceWindow w;
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        QFile::remove(f.run.file(QStringLiteral("backup/003.xsk")));
        TickOnly(w, {3, 5, 6});
        f.Write(QStringLiteral("data/001.xsk"), "newer 1");
        f.Write(QStringLiteral("data/004.xsk"), "newer 4");
        f.messages.clear();
        QTest::mouseClick(w.还原系统数据按钮, Qt::LeftButton);
        const QString path = QDir::toNativeSeparators(f.run.file(QStringLiteral("backup/003.xsk")));
        QCOMPARE(f.messages.lastText(),
                 QStringLiteral("还原数据操作非正常终止！\r\n\r\n找不到备份数据文件：\r\n") + path);
        QCOMPARE(f.messages.shown().size(), 2);
        QCOMPARE(f.Read(QStringLiteral("data/001.xsk")), QByteArray("newer 1"));
        QCOMPARE(f.Read(QStringLiteral("data/004.xsk")), QByteArray("newer 4"));
        QCOMPARE(w.显示编辑框->toPlainText(),
                 RestoreIntro
                     + QStringLiteral("正在还原教员工资表1的数据...\n正在还原教员工资表3的数据...\n"
                                      "\n★★★还原数据操作非正常终止！找不到备份数据文件：\n")
                     + path + QStringLiteral("\n"));
        QVERIFY(w.返回按钮->isEnabled() && w.退出数据维护按钮->isEnabled());
    }

    // Every file of the backup is checked before anything is replaced: one
    // damaged file (cut short or overwritten), or a sound file of another
    // kind (a database with other tables, a sealed sheet that is no salary
    // table), is named and nothing changes.
    void damagedBackupReplacesNothing_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("problem");
        // Every item gets a truncated and an overwritten backup. The rows after the loop give
        // sound files of the wrong kind, each named with the kind of file expected.
        for (int item = 0; item < 8; ++item) {
            const QString file = MaintenanceItems().at(item).backupFile;
            QTest::addRow("%s truncated", qPrintable(file)) << item << "truncated"
                                                            << "备份数据文件已损坏：";
            QTest::addRow("%s random", qPrintable(file)) << item << "random"
                                                         << "备份数据文件已损坏：";
        }
        // clang-format off
        QTest::newRow("006.xsk holding the teacher tables") << 0 << "teacher tables" << "备份数据文件不是本系统的学生数据文件：";
        QTest::newRow("006.xsk with a column less") << 0 << "column less" << "备份数据文件不是本系统的学生数据文件：";
        QTest::newRow("006.xsk with a table more") << 0 << "table more" << "备份数据文件不是本系统的学生数据文件：";
        QTest::newRow("007.xsk holding the school tables") << 1 << "school tables" << "备份数据文件不是本系统的教员数据文件：";
        QTest::newRow("008.xsk holding the teacher tables") << 2 << "teacher tables" << "备份数据文件不是本系统的管理员数据文件：";
        QTest::newRow("001.xsk a sealed sheet of another kind") << 3 << "other sheet" << "备份数据文件不是本系统的教员工资表1数据文件：";
        QTest::newRow("005.xsk a sealed sheet of another kind") << 7 << "other sheet" << "备份数据文件不是本系统的教员工资表5数据文件：";
        // clang-format on
    }
    void damagedBackupReplacesNothing()
    {
        QFETCH(int, item);
        QFETCH(QString, damage);
        QFETCH(QString, problem);
        MaintenanceFixture f;
        DataMaintenanceWindow w;
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        const QString backup = MaintenanceItems().at(item).backupFile;
        f.Write(backup, DamagedBackup(f.Read(backup), damage, item));
        // The data moves on after the backup.
        QVERIFY(MaintenanceFixture::AddClass(QStringLiteral("小班")));
        f.Write(QStringLiteral("data/005.xsk"), MaintenanceFixture::SalaryBytes(QStringLiteral("新")));
        // The data folder before the restore, which must be unchanged after it.
        const QMap<QString, QByteArray> before = f.DataSet();
        f.messages.clear();
        QTest::mouseClick(w.还原系统数据按钮, Qt::LeftButton);
        const QString path = QDir::toNativeSeparators(f.run.file(backup));
        QCOMPARE(f.messages.lastText(),
                 QStringLiteral("还原数据操作非正常终止！\r\n\r\n") + problem + QStringLiteral("\r\n") + path
                     + QStringLiteral("\r\n\r\n当前的系统数据没有改变。"));
        QCOMPARE(f.messages.shown().last().icon, MessageIcon::Stop);
        QVERIFY(w.显示编辑框->toPlainText().endsWith(problem + u'\n' + path + QStringLiteral("\n")));
        // The program goes on with both databases open, the class row kept, the data unchanged,
        // and no data.new left.
        QVERIFY(!ProgramHasEnded());
        QVERIFY(SchoolDatabase().IsOpen() && TeacherDatabase().IsOpen());
        QCOMPARE(MaintenanceFixture::Count(SchoolDatabase(), QStringLiteral("班级表")), 1);
        QCOMPARE(f.DataSet(), before);
        QVERIFY(!QFile::exists(f.run.file(QStringLiteral("data.new"))));
    }

    // A restore cancelled during the integrity check of a staged copy (a
    // step inside one statement of SQLite's) stops at that step and changes
    // nothing.
    void restoreCancelledDuringACheckChangesNothing()
    {
        MaintenanceFixture f;
        // Four 1 MB photos make the school file large enough that its check spans several steps.
        for (int n = 1; n <= 4; ++n)
            QVERIFY(
                SchoolDatabase().ExecuteSql(QStringLiteral("INSERT INTO 学籍表 (学号, 姓名, 照片) VALUES (?, ?, ?)"),
                                            {n, QStringLiteral("孩子%1").arg(n), QByteArray(1 << 20, char('a' + n))}));
        DataMaintenanceWindow w;
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        QVERIFY(MaintenanceFixture::AddClass(QStringLiteral("小班")));
        const qint64 school = QFileInfo(f.run.file(QStringLiteral("backup/006.xsk"))).size();
        // The snapshot is taken with the databases closed, which are then opened again for the
        // run.
        CloseDatabases();
        const QMap<QString, QByteArray> before = f.DataSet();
        QVERIFY(OpenSchoolDatabase() && OpenTeacherDatabase());
        bool cancelled = false;
        int stepsAfterCancel = 0;
        // done counts on across the work. Example: with a 4 MB school backup, the cancel falls
        // when done is between 6 MB and 8 MB.
        SetMaintenanceStepHook([&](int, qint64 done, qint64) {
            stepsAfterCancel += cancelled;
            // The school file's copy is done and its check half way.
            if (!cancelled && done > school + school / 2 && done < 2 * school) {
                QTest::mouseClick(w.取消按钮, Qt::LeftButton);
                cancelled = true;
            }
        });
        f.messages.clear();
        QTest::mouseClick(w.还原系统数据按钮, Qt::LeftButton);
        SetMaintenanceStepHook({});
        QVERIFY(cancelled);
        QCOMPARE(stepsAfterCancel, 0);
        QCOMPARE(f.messages.lastText(), QStringLiteral("还原系统数据已取消！\r\n\r\n当前的系统数据没有改变。"));
        QCOMPARE(MaintenanceFixture::Count(SchoolDatabase(), QStringLiteral("班级表")), 1);
        CloseDatabases();
        QCOMPARE(f.DataSet(), before);
        QVERIFY(!QFile::exists(f.run.file(QStringLiteral("data.new"))));
    }

    // A restore that fails at any step of the swap puts the old set back at
    // once; one cut short there (the process ends) is undone at the next
    // start.
    void restoreCutShortKeepsTheOldSet_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("stop");
        // A restore first makes staged copies ("copy" steps), then runs the same list, out, in and
        // commit steps as a backup.
        for (const char *step : {"copy 006.xsk", "copy 005.xsk", "list", "out 006.xsk", "in 006.xsk", "out 008.xsk",
                                 "in 003.xsk", "in 005.xsk", "commit"}) {
            QTest::addRow("%s fails", step) << QString::fromLatin1(step) << false;
            QTest::addRow("%s, process ends", step) << QString::fromLatin1(step) << true;
        }
    }
    void restoreCutShortKeepsTheOldSet()
    {
        QFETCH(QString, step);
        QFETCH(bool, stop);
        MaintenanceFixture f;
        DataMaintenanceWindow w;
        QTest::mouseClick(w.备份系统数据按钮, Qt::LeftButton);
        QVERIFY(MaintenanceFixture::AddClass(QStringLiteral("小班")));
        for (int n = 1; n <= 5; ++n)
            f.Write(QStringLiteral("data/00%1.xsk").arg(n), MaintenanceFixture::SalaryBytes(QStringLiteral("新")));
        CloseDatabases();
        const QMap<QString, QByteArray> before = f.DataSet();
        QVERIFY(OpenSchoolDatabase() && OpenTeacherDatabase());
        QStringList steps;
        SetSwapStepProbe([&](const QString &s) {
            steps.append(s);
            return s != step ? SwapStepAnswer::Go : stop ? SwapStepAnswer::Stop : SwapStepAnswer::Fail;
        });
        f.messages.clear();
        QTest::mouseClick(w.还原系统数据按钮, Qt::LeftButton);
        SetSwapStepProbe({});
        QVERIFY2(steps.contains(step), qPrintable(steps.join(u',')));
        // The databases are closed before the recovery and the byte comparison.
        CloseDatabases();
        if (stop) {
            // What the next start finds.
            QVERIFY(FinishInterruptedSwap());
        } else {
            QVERIFY(f.messages.lastText().startsWith(QStringLiteral("还原数据操作非正常终止！")));
            QVERIFY(!ProgramHasEnded());
        }
        QCOMPARE(f.DataSet(), before);
        QVERIFY(!QFile::exists(f.run.file(QStringLiteral("data.new"))));
        QVERIFY(!QFile::exists(f.run.file(QStringLiteral("data.old"))));
        // Reopening shows the class row, so the old data is back in use.
        QVERIFY(OpenSchoolDatabase());
        QCOMPARE(MaintenanceFixture::Count(SchoolDatabase(), QStringLiteral("班级表")), 1);
    }

    void closingIsRefusedWhileARunIsBusy()
    {
        MaintenanceFixture f;
        DataMaintenanceWindow w;
        w.show();
        // While 返回按钮 is disabled, as during a run, close() is refused and the window stays
        // visible.
        w.返回按钮->setEnabled(false);
        w.close();
        QVERIFY(w.isVisible());
        w.返回按钮->setEnabled(true);
        QTest::mouseClick(w.退出数据维护按钮, Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }

    void theCommandNeedsTheAdministratorRight_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("opens");
        // Only "0001" opens the window; "1110" and a five-character string do not.
        QTest::newRow("administrator") << "0001" << true;
        QTest::newRow("all but administrator") << "1110" << false;
        QTest::newRow("malformed") << "11111" << false;
    }

    void theCommandNeedsTheAdministratorRight()
    {
        QFETCH(QString, rights);
        QFETCH(bool, opens);
        MaintenanceFixture f;
        SetRightsString(rights);
        bool opened = false;
        // Takes the place of running the dialog and returns 0 at once. It records whether the
        // dialog was a DataMaintenanceWindow whose parent is the fixture's main window.
        SetModalHandler([&](QDialog *dialog) {
            opened = qobject_cast<DataMaintenanceWindow *>(dialog) != nullptr && dialog->parentWidget() == f.main.get();
            return 0;
        });
        DataMaintenanceCommand();
        SetModalHandler({});
        QCOMPARE(opened, opens);
        // A refusal shows NoRightMessage.
        if (!opens)
            QCOMPARE(f.messages.lastText(), NoRightMessage());
    }
};

// The class is declared in this .cpp file, so its moc output is included below.
KG_TEST(MaintenanceBackupTest)
#include "MaintenanceBackupTest.moc"

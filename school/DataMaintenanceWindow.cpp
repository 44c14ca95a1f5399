/*
 * Builds the 系统数据维护 dialog and runs backups and restores from it. Page 0 of a tab widget with a
 * hidden tab bar holds the ticks and the run buttons; a run switches to the log page and disables
 * 返回 and 退出, which Busy, reject and closeEvent read to keep the window open until EndRun. Each
 * piece of file work runs on its own thread inside RunOffThread, whose local event loop keeps this
 * window painting and taking the cancel click. The worker's progress callback from FileProgress
 * shares the atomic m_stop and m_barValue with the window, and reads m_doneBefore and m_total to
 * turn bytes into thousandths of the whole run. A backup checks and copies every ticked item
 * before swapping the copies in; a restore stages every ticked backup before any data file is
 * replaced.
 */
#include "DataMaintenanceWindow.h"

#include "core/DataStore.h"
#include "core/DataSwap.h"
#include "core/MainFrame.h"
#include "core/ProgramEnd.h"
#include "core/Rights.h"
#include "core/RunDirectory.h"
#include "platform/SafeFileWriter.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

QString MaintenanceText(MaintenanceStep step, const MaintenanceItem &item)
{
    // Per step: the text before and after the name of a database item, and
    // before and after the number of a salary table.
    struct Fragments
    {
        const char16_t *before, *after, *salaryBefore, *salaryAfter;
    };
    // The rows must stay in MaintenanceStep's order, because the lookup below indexes this table
    // by int(step); a new step needs a new row at the same place.
    static const Fragments texts[] = {
        {u"正在备份", u"...\r\n", u"正在备份教员工资表", u"的数据...\r\n"},
        {u"√完成", u"的备份\r\n", u"√完成教员工资表", u"数据的备份\r\n"},
        {u"\r\n★★★备份", u"失败！★★★\r\n", u"\r\n★★★备份教员工资表", u"数据失败！★★★\r\n"},
        {u"备份", u"失败！\r\n", u"备份教员工资表", u"数据失败！\r\n"},
        {u"正在还原", u"...\r\n", u"正在还原教员工资表", u"的数据...\r\n"},
        {u"√完成", u"的还原\r\n", u"√完成教员工资表", u"数据的还原\r\n"},
        {u"\r\n★★★还原", u"失败！★★★\r\n", u"\r\n★★★还原教员工资表", u"数据失败！★★★\r\n"},
        {u"还原", u"失败！\r\n", u"还原教员工资表", u"数据失败！\r\n"},
    };
    const Fragments &t = texts[int(step)];
    // A nonzero salaryTable picks the salary fragments around the table's number, e.g. BackupDone
    // for table 3 gives "√完成教员工资表3数据的备份\r\n".
    if (item.salaryTable != 0)
        return QString::fromUtf16(t.salaryBefore) + QString::number(item.salaryTable)
            + QString::fromUtf16(t.salaryAfter);
    // Any other item puts its name between the step's fragments, e.g. BackupStart gives "正在备份" +
    // name + "...\r\n".
    return QString::fromUtf16(t.before) + item.name + QString::fromUtf16(t.after);
}

namespace {

// What the item's file is: "学生数据文件", "教员工资表3数据文件".
QString RestoredFileKind(const MaintenanceItem &item)
{
    // A salary item is named by its number, e.g. table 3 gives 教员工资表3数据文件; any other item is named
    // by its own name as it stands.
    return item.salaryTable != 0 ? QStringLiteral("教员工资表%1数据文件").arg(item.salaryTable) : item.name;
}

// Sets the object name as well as the caption, so findChild can look the box up by name; every
// caller here passes the same text for both.
QCheckBox *MakeCheck(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// The log and summary lines of a backup that did not copy the item's file:
// the file named as damaged, or as not read with the system's reason (a
// failed read is no damage: the file may be sound, and a restore would
// throw away what changed since), or the reason the copy failed.
QString BackupProblemText(const MaintenanceItem &item, const BackupOutcome &outcome)
{
    // The data file's path is resolved against the run directory and shown with the platform's
    // separators.
    const QString file = QDir::toNativeSeparators(RunPath(item.dataFile));
    // An empty reason adds no "原因：" line at all, so a failure without system text shows only its
    // file line.
    const QString reason =
        outcome.reason.isEmpty() ? QString() : QStringLiteral("原因：") + outcome.reason + QStringLiteral("\r\n");
    if (outcome.kind == BackupOutcome::Damaged)
        return QStringLiteral("系统数据文件已损坏：") + file + QStringLiteral("\r\n");
    if (outcome.kind == BackupOutcome::ReadFailed)
        return QStringLiteral("系统数据文件读取失败：") + file + QStringLiteral("\r\n") + reason;
    // Any other kind (the copy itself failed) gives only the reason line, which is empty when no
    // reason came back; callers put the step's own failure text before it.
    return reason;
}

// The ending of every backup message in which no backup file was replaced, on the failure and on
// the cancel path alike.
const QString KeptWhole = QStringLiteral("原来的备份文件全部保持不变。");

// A function-local static, so SetMaintenanceStepHook and the workers' progress callback reach the
// same object; an empty function means no hook.
MaintenanceStepHook &StepHook()
{
    static MaintenanceStepHook hook;
    return hook;
}

// Texts are built with \r\n line ends for the message boxes; the log editor gets them with \n
// only.
QString Display(const QString &text)
{
    QString shown = text;
    return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

// Two pages share the tab widget and are switched only by setCurrentIndex: page 0 the choices and
// run buttons, page 1 the log, progress bar, 取消 and 返回. 退出数据维护 sits below the tab widget, so it
// shows on both pages.
DataMaintenanceWindow::DataMaintenanceWindow(QWidget *parent) : QDialog(parent)
{
    KeepEnterFromButtons(this);
    setWindowTitle(QStringLiteral("系统数据维护"));
    setObjectName(QStringLiteral("DataMaintenanceWindow"));

    // Tight margins: the four ticks, their group and the exit button fit a
    // client area 175 pixels high.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    选择夹1 = new QTabWidget(this);
    选择夹1->setObjectName(QStringLiteral("选择夹1"));
    HideTabBar(选择夹1);
    layout->addWidget(选择夹1, 1);

    auto *options = new QWidget;
    auto *optionsLayout = new QGridLayout(options);
    optionsLayout->setContentsMargins(4, 2, 4, 2);
    optionsLayout->setVerticalSpacing(2);
    分组框0 = new QGroupBox(QStringLiteral("选择要备份或还原的系统数据资料"), options);
    分组框0->setObjectName(QStringLiteral("分组框0"));
    auto *data = new QVBoxLayout(分组框0);
    data->setContentsMargins(8, 2, 8, 2);
    data->setSpacing(0);
    备份或还原学生数据 = MakeCheck(分组框0, QStringLiteral("备份或还原学生数据"), QStringLiteral("备份或还原学生数据"));
    备份或还原教员数据 = MakeCheck(分组框0, QStringLiteral("备份或还原教员数据"), QStringLiteral("备份或还原教员数据"));
    备份或还原管理员数据 =
        MakeCheck(分组框0, QStringLiteral("备份或还原管理员数据"), QStringLiteral("备份或还原管理员数据"));
    备份或还原全部工资表 =
        MakeCheck(分组框0, QStringLiteral("备份或还原全部工资表"), QStringLiteral("备份或还原全部工资表"));
    for (QCheckBox *box : {备份或还原学生数据, 备份或还原教员数据, 备份或还原管理员数据, 备份或还原全部工资表})
        data->addWidget(box);
    分组框1 = new QGroupBox(QStringLiteral("选择要备份或还原的工资表数据"), options);
    分组框1->setObjectName(QStringLiteral("分组框1"));
    auto *salary = new QGridLayout(分组框1);
    salary->setContentsMargins(8, 2, 8, 2);
    salary->setVerticalSpacing(0);
    // Salary boxes fill indices 1..5 in two columns: row (n-1)/2, column (n-1)%2, so 工资表5 sits
    // alone at row 2, column 0. Index 0 of the array stays null.
    for (int n = 1; n <= 5; ++n) {
        工资表[n] = MakeCheck(分组框1, QStringLiteral("工资表%1").arg(n), QStringLiteral("工资表%1").arg(n));
        salary->addWidget(工资表[n], (n - 1) / 2, (n - 1) % 2);
    }
    备份系统数据按钮 = new QPushButton(QStringLiteral("备份系统数据"), options);
    备份系统数据按钮->setObjectName(QStringLiteral("备份系统数据按钮"));
    还原系统数据按钮 = new QPushButton(QStringLiteral("还原系统数据"), options);
    还原系统数据按钮->setObjectName(QStringLiteral("还原系统数据按钮"));
    // The data-set group spans both rows of column 0; the salary group and the two run buttons
    // share column 1.
    optionsLayout->addWidget(分组框0, 0, 0, 2, 1);
    optionsLayout->addWidget(分组框1, 0, 1);
    auto *runButtons = new QHBoxLayout;
    runButtons->addWidget(备份系统数据按钮);
    runButtons->addWidget(还原系统数据按钮);
    optionsLayout->addLayout(runButtons, 1, 1);
    选择夹1->addTab(options, QString());

    auto *logPage = new QWidget;
    auto *logLayout = new QGridLayout(logPage);
    logLayout->setContentsMargins(4, 4, 4, 4);
    logLayout->setVerticalSpacing(2);
    显示编辑框 = new QPlainTextEdit(logPage);
    显示编辑框->setObjectName(QStringLiteral("显示编辑框"));
    显示编辑框->setReadOnly(true);
    进度条 = new QProgressBar(logPage);
    进度条->setObjectName(QStringLiteral("进度条"));
    // A range of 0..1000 makes the value the share done in thousandths, as FileProgress computes
    // it.
    进度条->setRange(0, 1000);
    进度条->setTextVisible(false);
    进度条->setMaximumHeight(10);
    // Hidden until StartProgress shows it for a run's file work.
    进度条->hide();
    取消按钮 = new QPushButton(QStringLiteral("取  消"), logPage);
    取消按钮->setObjectName(QStringLiteral("取消按钮"));
    // Off until StartProgress enables it; a click outside file work could not stop anything.
    取消按钮->setEnabled(false);
    返回按钮 = new QPushButton(QStringLiteral("返  回"), logPage);
    返回按钮->setObjectName(QStringLiteral("返回按钮"));
    logLayout->addWidget(显示编辑框, 0, 0, 2, 1);
    logLayout->addWidget(进度条, 2, 0);
    logLayout->addWidget(取消按钮, 0, 1, Qt::AlignBottom);
    logLayout->addWidget(返回按钮, 1, 1, Qt::AlignBottom);
    logLayout->setRowStretch(0, 1);
    选择夹1->addTab(logPage, QString());

    退出数据维护按钮 = new QPushButton(QStringLiteral("退出数据维护"), this);
    退出数据维护按钮->setObjectName(QStringLiteral("退出数据维护按钮"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(退出数据维护按钮);
    layout->addLayout(bottom);

    // Opening: everything ticked, the single salary tables follow the
    // "all salary tables" box.
    for (QCheckBox *box : {备份或还原学生数据, 备份或还原教员数据, 备份或还原管理员数据, 备份或还原全部工资表})
        box->setChecked(true);
    // Called directly because setChecked does not emit clicked; with the box ticked this ticks and
    // disables the five single tables and their group.
    OnDataMaintenanceAllSalaryTablesClicked();
    // The tab bar is hidden, yet the tab control still counts its height.
    选择夹1->setMinimumHeight(选择夹1->minimumSizeHint().height() - 选择夹1->tabBar()->sizeHint().height());
    resize(460, 175);

    // Bound to clicked, which a user's click emits but setChecked does not.
    connect(备份或还原全部工资表, &QCheckBox::clicked, this, [this] { OnDataMaintenanceAllSalaryTablesClicked(); });
    connect(备份系统数据按钮, &QPushButton::clicked, this, [this] { OnDataMaintenanceBackupClicked(); });
    connect(还原系统数据按钮, &QPushButton::clicked, this, [this] { OnDataMaintenanceRestoreClicked(); });
    connect(返回按钮, &QPushButton::clicked, this, [this] { OnDataMaintenanceReturnClicked(); });
    connect(退出数据维护按钮, &QPushButton::clicked, this, [this] { OnDataMaintenanceExitClicked(); });
    connect(取消按钮, &QPushButton::clicked, this, [this] { OnDataMaintenanceCancelClicked(); });
}

// While 全部工资表 is ticked each single table is ticked and locked; unticking it unticks all five as
// well, so the single choices start from none.
void DataMaintenanceWindow::OnDataMaintenanceAllSalaryTablesClicked()
{
    const bool all = 备份或还原全部工资表->isChecked();
    for (int n = 1; n <= 5; ++n) {
        工资表[n]->setChecked(all);
        工资表[n]->setEnabled(!all);
    }
    分组框1->setEnabled(!all);
}

// Items 0..2 are the three data-set boxes and items 3..7 the salary boxes 1..5 (item minus 2),
// e.g. item 5 reads 工资表[3]. Any other index, negative or above 7, reads as unticked, so it is
// never backed up or restored.
bool DataMaintenanceWindow::IsTicked(int item) const
{
    switch (item) {
    case 0: return 备份或还原学生数据->isChecked();
    case 1: return 备份或还原教员数据->isChecked();
    case 2: return 备份或还原管理员数据->isChecked();
    default: return item >= 3 && item <= 7 && 工资表[item - 2]->isChecked();
    }
}

// A run is under way while either button StartRun disabled is still off; EndRun enables both
// again.
bool DataMaintenanceWindow::Busy() const
{
    return !返回按钮->isEnabled() || !退出数据维护按钮->isEnabled();
}

void DataMaintenanceWindow::Log(const QString &text)
{
    // Moves to the end first so that a click that placed the cursor inside the log cannot make the
    // text land mid-log.
    显示编辑框->moveCursor(QTextCursor::End);
    显示编辑框->insertPlainText(Display(text));
    // Lets the log repaint between two copies; user input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The captures of `work` stay valid because this returns only after the thread has ended: wait()
// makes sure it has stopped before delete.
void DataMaintenanceWindow::RunOffThread(const std::function<void()> &work)
{
    QEventLoop loop;
    QThread *thread = QThread::create(work);
    // Queued, so a finish that comes before exec starts is posted to this loop and still quits it,
    // rather than being lost and leaving exec waiting.
    connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    // While this loop runs, this thread handles paints, the queued bar updates, the blocking hook
    // calls and the cancel click.
    loop.exec();
    thread->wait();
    delete thread;
}

// The returned callback runs on the worker thread; it only reads m_doneBefore and m_total, which
// change while no work runs, and shares m_stop and m_barValue atomically. Its false asks the work
// to stop.
MaintenanceProgress DataMaintenanceWindow::FileProgress(int item)
{
    return [this, item](qint64 done, qint64 total) {
        // The bar is moved on the window's thread, each time it would show
        // another value; the work does not wait for it.
        const int shown = int(std::min<qint64>(m_doneBefore + done, m_total) * 1000 / m_total);
        // exchange stores the new value and returns the old, so a repaint is posted only when the
        // thousandths change, not for every piece.
        if (m_barValue.exchange(shown) != shown)
            QMetaObject::invokeMethod(
                this, [this, shown] { 进度条->setValue(shown); }, Qt::QueuedConnection);
        // Blocking, so the worker waits on its own thread until the hook returns on the window's
        // thread; a test can act at a fixed point of the work.
        if (StepHook())
            QMetaObject::invokeMethod(
                this, [item, done, total] { StepHook()(item, done, total); }, Qt::BlockingQueuedConnection);
        // Checked at each piece, so after a cancel the work stops at its next progress call.
        return !m_stop;
    };
}

// A zero total becomes 1 so the division in FileProgress cannot divide by zero; m_stop is cleared
// so that an earlier run's cancel does not stop this one.
void DataMaintenanceWindow::StartProgress(qint64 total)
{
    m_stop = false;
    m_doneBefore = 0;
    m_total = std::max<qint64>(total, 1);
    m_barValue = 0;
    进度条->setValue(0);
    进度条->show();
    取消按钮->setEnabled(true);
}

void DataMaintenanceWindow::StopProgress()
{
    取消按钮->setEnabled(false);
    进度条->hide();
}

// Only sets the flag; the worker sees it at its next progress call. The button goes off at once,
// so a second click does nothing.
void DataMaintenanceWindow::OnDataMaintenanceCancelClicked()
{
    m_stop = true;
    取消按钮->setEnabled(false);
}

// Clears the previous run's log, and disables the two buttons Busy reads, so the window cannot be
// closed until EndRun.
void DataMaintenanceWindow::StartRun(const QString &firstLines)
{
    选择夹1->setCurrentIndex(1);
    显示编辑框->clear();
    返回按钮->setEnabled(false);
    退出数据维护按钮->setEnabled(false);
    Log(firstLines);
}

void DataMaintenanceWindow::EndRun()
{
    返回按钮->setEnabled(true);
    退出数据维护按钮->setEnabled(true);
}

void DataMaintenanceWindow::StopRestore(const QString &logText, const QString &message)
{
    Log(logText);
    ShowMessage(message, QStringLiteral("错误"), MessageIcon::Stop, MessageButtons::Ok, this);
    EndRun();
}

void DataMaintenanceWindow::FinishRun(const QString &finished, const QString &summary)
{
    Log(finished);
    // A summary of only whitespace counts as none and gives the plain information message.
    if (!summary.trimmed().isEmpty())
        ShowMessage(finished + QStringLiteral("但有错误！！！\r\n\r\n") + summary, QStringLiteral("错误"),
                    MessageIcon::Stop, MessageButtons::Ok, this);
    else
        ShowMessage(finished, {}, MessageIcon::Information, MessageButtons::Ok, this);
    EndRun();
}

void DataMaintenanceWindow::BackupFailed(const QString &details)
{
    const QString text = QStringLiteral("备份系统数据失败！");
    // The log gets only the short starred line; the details appear in the message box.
    Log(QStringLiteral("\r\n★★★") + text + QStringLiteral("★★★\r\n"));
    ShowMessage(text + QStringLiteral("\r\n\r\n") + details, QStringLiteral("错误"), MessageIcon::Stop,
                MessageButtons::Ok, this);
    EndRun();
}

// The work of all ticked items is summed before any is started, so one bar covers the whole run;
// items are then backed up one at a time, each on the worker thread.
void DataMaintenanceWindow::OnDataMaintenanceBackupClicked()
{
    StartRun(QStringLiteral("正在准备备份系统数据...\r\n备份系统数据可能需要几分钟的时间，请稍侯...    \r\n\r\n"));
    // Copies that a killed backup left half-made.
    RemoveAbandonedTemporaries(RunPath(BackupFolder()));
    const QList<MaintenanceItem> items = MaintenanceItems();
    QList<int> ticked;
    qint64 total = 0;
    for (int i = 0; i < items.size(); ++i) {
        if (IsTicked(i)) {
            ticked.append(i);
            total += BackupWork(items.at(i));
        }
    }
    // Every ticked file is checked and copied beside the earlier backup;
    // the copies replace it together once all are made.
    QString reason;
    // The backup folder cannot be used: nothing has been copied yet, so the run ends before the
    // progress bar appears.
    if (!StartBackup(&reason)) {
        BackupFailed(QStringLiteral("不能使用备份文件夹：") + QDir::toNativeSeparators(RunPath(BackupFolder()))
                     + QStringLiteral("\r\n原因：") + reason + QStringLiteral("\r\n\r\n") + KeptWhole);
        return;
    }
    QString summary;
    bool stopped = false;
    StartProgress(total);
    for (int i : ticked) {
        const MaintenanceItem &item = items.at(i);
        Log(MaintenanceText(MaintenanceStep::BackupStart, item));
        BackupOutcome outcome;
        const MaintenanceProgress progress = FileProgress(i);
        // The lambda captures outcome, item and progress by reference; RunOffThread returns only
        // after the thread has ended.
        RunOffThread([&] { outcome = BackupItem(item, progress); });
        // Added in full even when the item failed, so the next item's share starts after this
        // one's and the bar never steps back.
        m_doneBefore += BackupWork(item);
        // A cancel ends the loop at once; the items not reached are neither logged nor copied.
        if (outcome.kind == BackupOutcome::Stopped) {
            stopped = true;
            break;
        }
        if (outcome.kind == BackupOutcome::Done) {
            Log(MaintenanceText(MaintenanceStep::BackupDone, item));
            continue;
        }
        // The others are still checked, so that every file that cannot be
        // backed up is named at once.
        Log(MaintenanceText(MaintenanceStep::BackupFailed, item) + BackupProblemText(item, outcome));
        summary += MaintenanceText(MaintenanceStep::BackupSummary, item) + BackupProblemText(item, outcome);
    }
    StopProgress();
    if (stopped) {
        // Drops the copies made so far; the earlier backup files stay as they were.
        DiscardBackupCopies();
        const QString text = QStringLiteral("备份系统数据已取消！");
        Log(QStringLiteral("\r\n★★★") + text + QStringLiteral("★★★\r\n"));
        ShowMessage(text + QStringLiteral("\r\n\r\n") + KeptWhole, {}, MessageIcon::Information, MessageButtons::Ok,
                    this);
        EndRun();
        return;
    }
    // Any failed item drops every copy, so the backup folder never holds a mix of old and new
    // files.
    if (!summary.isEmpty()) {
        DiscardBackupCopies();
        BackupFailed(summary + QStringLiteral("\r\n没有替换任何备份文件，") + KeptWhole);
        return;
    }
    SwapProblem unfinished;
    // A failed swap with no files listed left the earlier backup whole; a non-empty list names
    // files of the earlier backup that could not be put back.
    if (!SwapInBackupCopies(ticked, &unfinished)) {
        if (unfinished.files.isEmpty()) {
            BackupFailed(QStringLiteral("替换备份文件失败，") + KeptWhole);
            return;
        }
        // The next start puts the earlier backup back; until then no
        // restore uses the folder.
        QString files;
        for (const QString &file : unfinished.files)
            files += QDir::toNativeSeparators(file) + QStringLiteral("\r\n");
        BackupFailed(QStringLiteral("替换备份文件失败，放回原来的备份文件时出错，以下文件未能放回：\r\n") + files
                     + QStringLiteral("原因：")
                     + (unfinished.reason.isEmpty() ? QStringLiteral("未知") : unfinished.reason)
                     + QStringLiteral("\r\n\r\n原来的备份文件仍保存在文件夹")
                     + QDir::toNativeSeparators(RunPath(ReplacedFolder(BackupFolder())))
                     + QStringLiteral("中，下次启动本系统时放回。"));
        return;
    }
    // Reached only after every ticked copy has replaced its backup.
    MakeBackupPrivate();
    FinishRun(QStringLiteral("备份系统数据完成！"), QString());
}

// The restore stages every ticked backup in a single piece of work, reported under item -1, and
// only then swaps them in; any problem found while staging ends the run with no data file
// replaced.
void DataMaintenanceWindow::OnDataMaintenanceRestoreClicked()
{
    if (ShowMessage(QStringLiteral("确定要用备份数据替换当前的系统数据吗？"), QStringLiteral("询问"),
                    MessageIcon::Question, MessageButtons::OkCancel, this)
        != MessageAnswer::Ok)
        return;
    // TheMainFrame may give null; then no page is reset.
    if (MainFrame *main = TheMainFrame())
        main->ResetToHomePage();
    StartRun(QStringLiteral("正在准备还原系统数据...\r\n这一过程可能需要几分钟的时间，请稍侯...    \r\n\r\n"));
    const QList<MaintenanceItem> items = MaintenanceItems();
    QList<int> ticked;
    for (int i = 0; i < items.size(); ++i) {
        if (IsTicked(i))
            ticked.append(i);
    }
    // Every backup is copied and checked before any data file is replaced.
    qint64 total = 0;
    // One total for all ticked items, as the whole staging is a single run of work.
    for (int i : ticked)
        total += RestoreWork(items.at(i));
    StartProgress(total);
    RestoreProblem problem;
    const MaintenanceProgress progress = FileProgress(-1);
    RunOffThread([&] { problem = StageBackups(ticked, progress); });
    StopProgress();
    if (problem.kind == RestoreProblem::Stopped) {
        const QString text = QStringLiteral("还原系统数据已取消！");
        Log(QStringLiteral("\r\n★★★") + text + QStringLiteral("★★★\r\n"));
        ShowMessage(text + QStringLiteral("\r\n\r\n当前的系统数据没有改变。"), {}, MessageIcon::Information,
                    MessageButtons::Ok, this);
        EndRun();
        return;
    }
    if (problem.kind != RestoreProblem::None) {
        const MaintenanceItem &item = items.at(problem.item);
        const QString path = QDir::toNativeSeparators(problem.backupPath);
        // The log names each ticked item up to and including the failed one, e.g. with ticked 0,
        // 2, 4 and a problem in item 2 it shows the start lines of items 0 and 2.
        for (int i : ticked.mid(0, ticked.indexOf(problem.item) + 1))
            Log(MaintenanceText(MaintenanceStep::RestoreStart, items.at(i)));
        if (problem.kind == RestoreProblem::Missing)
            StopRestore(QStringLiteral("\r\n★★★还原数据操作非正常终止！找不到备份数据文件：\r\n") + path
                            + QStringLiteral("\r\n"),
                        QStringLiteral("还原数据操作非正常终止！\r\n\r\n找不到备份数据文件：\r\n") + path);
        else if (problem.kind == RestoreProblem::Damaged || problem.kind == RestoreProblem::WrongKind) {
            const QString what = problem.kind == RestoreProblem::Damaged
                ? QStringLiteral("备份数据文件已损坏：")
                : QStringLiteral("备份数据文件不是本系统的") + RestoredFileKind(item) + u'：';
            StopRestore(QStringLiteral("\r\n★★★还原数据操作非正常终止！") + what + QStringLiteral("\r\n") + path
                            + QStringLiteral("\r\n"),
                        QStringLiteral("还原数据操作非正常终止！\r\n\r\n") + what + QStringLiteral("\r\n") + path
                            + QStringLiteral("\r\n\r\n当前的系统数据没有改变。"));
        } else
            StopRestore(MaintenanceText(MaintenanceStep::RestoreFailed, item),
                        QStringLiteral("还原数据操作非正常终止！\r\n\r\n")
                            + MaintenanceText(MaintenanceStep::RestoreSummary, item)
                            + QStringLiteral("\r\n当前的系统数据没有改变。"));
        return;
    }
    SwapProblem unfinished;
    const RestoreSwap swap = RestoreStagedBackups(ticked, &unfinished);
    if (swap == RestoreSwap::Unfinished) {
        // data/ may hold a mixed set: the program ends, and the next start
        // puts the old set back before anything opens it.
        ShowMessage(UnfinishedSwapMessage(unfinished), QStringLiteral("错误"), MessageIcon::Stop, MessageButtons::Ok,
                    this);
        // The buttons are enabled again before the program is ended and the dialog is closed as
        // rejected.
        EndRun();
        EndProgram();
        done(QDialog::Rejected);
        return;
    }
    if (swap == RestoreSwap::ReopenFailed) {
        // Student data are named when SchoolDatabase is not open, otherwise teacher data; the
        // program then ends as for an unfinished swap.
        ShowMessage(!SchoolDatabase().IsOpen() ? QStringLiteral("载入学生数据失败！")
                                               : QStringLiteral("载入教员数据失败！"),
                    QStringLiteral("错误"), MessageIcon::Stop, MessageButtons::Ok, this);
        EndRun();
        EndProgram();
        done(QDialog::Rejected);
        return;
    }
    // Nothing was replaced, so the window stays open for another try.
    if (swap == RestoreSwap::SwapFailed) {
        StopRestore(QStringLiteral("\r\n★★★还原数据操作非正常终止！替换数据文件失败！★★★\r\n"),
                    QStringLiteral("还原数据操作非正常终止！\r\n\r\n替换数据文件失败，当前的系统数据没有改变。"));
        return;
    }
    // The start and done lines are logged only after the swap, so each item's pair appears
    // together.
    for (int i : ticked) {
        Log(MaintenanceText(MaintenanceStep::RestoreStart, items.at(i)));
        Log(MaintenanceText(MaintenanceStep::RestoreDone, items.at(i)));
    }
    FinishRun(QStringLiteral("还原系统数据完成！"), QString());
}

void DataMaintenanceWindow::OnDataMaintenanceReturnClicked()
{
    // Only switches back to the choices page; the log stays until the next run clears it.
    选择夹1->setCurrentIndex(0);
}

void DataMaintenanceWindow::OnDataMaintenanceExitClicked()
{
    close();
}

void DataMaintenanceWindow::reject()
{
    // Escape and any other reject are ignored while a run is under way.
    if (!Busy())
        QDialog::reject();
}

void DataMaintenanceWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window by its frame is refused in the same way during a run.
    if (Busy())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void SetMaintenanceStepHook(MaintenanceStepHook hook)
{
    // An empty function clears the hook.
    StepHook() = std::move(hook);
}

void DataMaintenanceCommand()
{
    if (!HasRight(Right::Administrator)) {
        ShowMessage(NoRightMessage());
        return;
    }
    // Parented to the main frame and run as a modal dialog; it lives only for this call.
    DataMaintenanceWindow window(MainFrameWidget());
    ExecModal(&window);
}

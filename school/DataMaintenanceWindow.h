#pragma once
// 系统数据维护: the window of the backup and the restore (DataBackup).
#include "core/DataBackup.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <atomic>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

// The four steps of a restore follow those of a backup in the same order.
enum class MaintenanceStep {
    BackupStart,
    BackupDone,
    BackupFailed,
    BackupSummary,
    RestoreStart,
    RestoreDone,
    RestoreFailed,
    RestoreSummary
};
// The log or summary text of one step for one item.
QString MaintenanceText(MaintenanceStep step, const MaintenanceItem &item);

class DataMaintenanceWindow : public QDialog
{
    Q_OBJECT
public:
    explicit DataMaintenanceWindow(QWidget *parent = nullptr);

    void OnDataMaintenanceAllSalaryTablesClicked();
    void OnDataMaintenanceBackupClicked();
    void OnDataMaintenanceRestoreClicked();
    void OnDataMaintenanceReturnClicked();
    void OnDataMaintenanceExitClicked();
    // Stops the backup or the restore's copies at the next piece; what is
    // under way is dropped, nothing half-written stays.
    void OnDataMaintenanceCancelClicked();

    // Item i of MaintenanceItems() is ticked.
    bool IsTicked(int item) const;

    QTabWidget *选择夹1 = nullptr; // tab bar hidden; page 0 the choices and the run buttons, page 1 the log of a run
    QGroupBox *分组框0 = nullptr;  // "选择要备份或还原的系统数据资料": the four data-set boxes
    QCheckBox *备份或还原学生数据 = nullptr;
    QCheckBox *备份或还原教员数据 = nullptr;
    QCheckBox *备份或还原管理员数据 = nullptr;
    QCheckBox *备份或还原全部工资表 = nullptr;
    QGroupBox *分组框1 = nullptr; // "选择要备份或还原的工资表数据": single salary tables; off while all are ticked
    std::array<QCheckBox *, 6> 工资表{}; // 工资表1 .. 工资表5 at 1 .. 5
    QPushButton *备份系统数据按钮 = nullptr;
    QPushButton *还原系统数据按钮 = nullptr;
    QPlainTextEdit *显示编辑框 = nullptr;
    QProgressBar *进度条 = nullptr;  // the bytes checked and copied of all ticked files
    QPushButton *取消按钮 = nullptr; // enabled while the files are checked and copied
    QPushButton *返回按钮 = nullptr;
    QPushButton *退出数据维护按钮 = nullptr;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void StartRun(const QString &firstLines);
    void EndRun();
    // Logs the failure text of a restore that replaced nothing, shows
    // `message` and ends the run.
    void StopRestore(const QString &logText, const QString &message);
    // The closing log line, the closing message (with the summary when a
    // copy failed), the buttons enabled again.
    void FinishRun(const QString &finished, const QString &summary);
    void Log(const QString &text);
    bool Busy() const;
    // Runs `work` (the checks and copies of one file) on a thread of its
    // own while this window goes on repainting, moving the progress bar and
    // taking the cancel; returns when the work is done.
    void RunOffThread(const std::function<void()> &work);
    // The progress callback of the work on item `item` (-1: a restore's
    // copies): adds to the bar and asks whether to go on.
    MaintenanceProgress FileProgress(int item);
    // Logs and shows a backup that replaced no backup file.
    void BackupFailed(const QString &details);
    void StartProgress(qint64 total);
    void StopProgress();

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_barValue{0}; // the bar's value, in thousandths
    // Set on the window's thread while no work runs; read by the work.
    qint64 m_doneBefore = 0; // bytes of the files done
    qint64 m_total = 0;
};

// For tests: called on the window's thread at each step of a backup's or a
// restore's work, while the work waits, with the item under way (an index
// into MaintenanceItems(); -1 for a restore's copies), the work done of it
// and its total.
using MaintenanceStepHook = std::function<void(int item, qint64 done, qint64 total)>;
void SetMaintenanceStepHook(MaintenanceStepHook hook);

// Menu item "系统数据维护": needs the administrator right.
void DataMaintenanceCommand();

#include "Program.h"

#include "Log.h"
#include "MainWindow.h"
#include "children/CommentLibrary.h"
#include "core/Administrators.h"
#include "core/AppState.h"
#include "core/DataBackup.h"
#include "core/DataStore.h"
#include "core/DataSwap.h"
#include "core/RunDirectory.h"
#include "core/Settings.h"
#include "finance/TuitionSettingsWindow.h"
#include "platform/CjkFonts.h"
#include "platform/DateText.h"
#include "platform/QtTranslations.h"
#include "platform/SafeFileWriter.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFit.h"
#include "staff/SalaryTable.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <memory>

QString GreetingText(const QDate &today)
{
    return QStringLiteral("        欢迎使用校务管理系统！ 今天是") + DateText(today) + WeekdayText(today);
}

QString AlreadyRunningMessage()
{
    return QStringLiteral(
        "本系统已经在运行中！\r\n\r\n同一份系统数据不能同时由两个本系统使用，请先退出正在运行的本系统。");
}

QString DamagedFileMessage(const QString &file)
{
    return QStringLiteral("系统数据文件已损坏：\r\n") + QDir::toNativeSeparators(file)
        + QStringLiteral("\r\n\r\n请用“系统数据维护”中的“还原系统数据”恢复备份的数据。");
}

void RegisterDamageNotice()
{
    MdbDatabase::SetDamageHandler([](const QString &, const QString &file) {
        // Only the files in use: a backup or a restore that checks a copy
        // reports a damaged copy itself.
        if (QFileInfo(file).absolutePath() != QFileInfo(RunPath(QStringLiteral("data"))).absoluteFilePath())
            return;
        // Shown after the statement's caller has finished, never in the
        // middle of a list fill or a transaction; once for each damaged
        // file, whichever connection met it.
        QTimer::singleShot(0, qApp, [file] {
            static QSet<QString> shown;
            if (ProgramHasEnded() || shown.contains(file))
                return;
            shown.insert(file);
            ShowMessage(DamagedFileMessage(file), QStringLiteral("错误"), MessageIcon::Stop);
        });
    });
}

void RegisterFreshDataContents()
{
    RegisterCommentLibrarySeed();
    RegisterEmptySalaryTable();
}

QString FolderProblemMessage(const FolderProblem &problem)
{
    return QStringLiteral("本系统不能使用数据文件夹！\r\n\r\n文件夹：") + QDir::toNativeSeparators(problem.folder)
        + QStringLiteral("\r\n原因：") + problem.reason;
}

bool UndoInterruptedSwap(QString *message)
{
    SwapProblem problem;
    if (FinishInterruptedSwap(&problem)) {
        // A backup cut short while it replaced the backups: the earlier set
        // is put back. When that fails the data is still whole; no restore
        // uses the backups until a start has put them back.
        SwapProblem backups;
        if (!FinishInterruptedSwap(&backups, BackupFolder()))
            qCWarning(kgLogApp).noquote()
                << QStringLiteral("start-up: the interrupted backup cannot be undone: %1 (%2)")
                       .arg(backups.files.join(QStringLiteral(", ")), backups.reason);
        // A write or a backup cut short leaves its temporary file behind.
        for (const QString &folder : {RunDirectory(), RunPath(QStringLiteral("data")), RunPath(BackupFolder())})
            RemoveAbandonedTemporaries(folder);
        return true;
    }
    // data/ may hold a mixed set: it is not opened until a start puts the
    // old set back.
    qCWarning(kgLogApp).noquote() << QStringLiteral("start-up: the interrupted swap cannot be undone: %1 (%2)")
                                         .arg(problem.files.join(QStringLiteral(", ")), problem.reason);
    if (message)
        *message = UnfinishedSwapMessage(problem);
    return false;
}

namespace {

// What a fresh data set takes on disk, rounded up.
constexpr qint64 FreshDataSetBytes = 128 * 1024;

FolderProblem FreshDataSetProblem()
{
    // The writes of the set log their own failures; a probe file of the
    // set's size finds the system's reason to show (a full disk, most often).
    FolderProblem cause{RunPath(QStringLiteral("data")), QStringLiteral("无法写入新的系统数据文件")};
    (void)FolderTakesFiles(cause.folder, &cause, FreshDataSetBytes);
    return cause;
}

} // namespace

bool PrepareRunDirectory(QString *message)
{
    FolderProblem problem;
    // The lock is taken before any data file is opened or written.
    if (!EnsureRunDirectory(&problem) || !LockRunDirectory(&problem)) {
        if (!problem.folder.isEmpty())
            qCWarning(kgLogApp).noquote()
                << QStringLiteral("start-up: the folder %1 cannot be used: %2").arg(problem.folder, problem.reason);
        if (message)
            *message = problem.folder.isEmpty() ? AlreadyRunningMessage() : FolderProblemMessage(problem);
        return false;
    }
    if (!UndoInterruptedSwap(message))
        return false;
    if (!WriteRecoveryNote())
        qCWarning(kgLogApp).noquote() << "start-up: cannot write" << RunPath(QStringLiteral("readme.txt"));
    LoadSettings();
    // First start: an empty data folder gets the complete fresh set of files.
    // When only some are missing, nothing is written: the start-up reports
    // the missing database instead.
    if (DataFilesAbsent() && !WriteFreshDataSet()) {
        const FolderProblem cause = FreshDataSetProblem();
        qCWarning(kgLogApp).noquote() << QStringLiteral("start-up: the fresh data set cannot be written in %1: %2")
                                             .arg(cause.folder, cause.reason);
        if (message)
            *message = FolderProblemMessage(cause);
        return false;
    }
    return true;
}

int StartProgram()
{
    InitializeGlobals();
    qAddPostRoutine(FreeGlobals);
    QApplication::setQuitOnLastWindowClosed(false);

    if (!InitializeSodium())
        qCWarning(kgLogApp) << "start-up: libsodium does not start; no password can be checked";
    KeepWindowsOnScreen();
    LetTabLeaveTextBoxes();
    RegisterCjkFontSubstitutes();
    InstallQtChineseTranslations();
    RegisterTuitionSettingsOpener();
    RegisterFreshDataContents();
    RegisterDamageNotice();
    QString refusal;
    if (!PrepareRunDirectory(&refusal)) {
        ShowMessage(refusal, QStringLiteral("错误"), MessageIcon::Stop);
        EndProgram();
        return 0;
    }

    auto window = std::make_unique<MainWindow>();
    window->OnMainCreated();
    if (ProgramHasEnded())
        return 0;
    // The start-up timer opens the login, which shows the window.
    QApplication::exec();
    CloseDatabases();
    return 0;
}

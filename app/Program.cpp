#include "Program.h"

#include "Log.h"
#include "MainWindow.h"
#include "children/CommentLibrary.h"
#include "core/Administrators.h"
#include "core/AppState.h"
#include "core/DataBackup.h"
#include "core/DataFileMessages.h"
#include "core/DataStore.h"
#include "core/DataSwap.h"
#include "core/RunDirectory.h"
#include "core/Settings.h"
#include "finance/TuitionSettingsWindow.h"
#include "platform/CjkFonts.h"
#include "platform/DateText.h"
#include "platform/PrintService.h"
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

void RegisterDamageNotice()
{
    MdbDatabase::SetDamageHandler([](const QString &, const QString &file) {
        // Only the files in use: a backup or a restore that checks a copy
        // reports a damaged copy itself.
        if (QFileInfo(file).absolutePath() != QFileInfo(RunPath(QStringLiteral("data"))).absoluteFilePath())
            return;
        // Shown after the statement's caller has finished, never in the
        // middle of a list fill or a transaction. Each operation that meets
        // the damage is told, whichever connection met it, but only once:
        // a file stays named here from its first meeting until its box is
        // closed, and the statements of the same operation (and the
        // refreshes it sets off meanwhile) add nothing.
        static QSet<QString> told;
        if (told.contains(file))
            return;
        told.insert(file);
        QTimer::singleShot(0, qApp, [file] {
            if (!ProgramHasEnded())
                ShowMessage(DamagedFileMessage(file), QStringLiteral("错误"), MessageIcon::Stop);
            told.remove(file);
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
        // So does a print cut short.
        RemoveAbandonedPrintFiles();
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

QString FreshDataSetMessage(const WriteProblem &problem)
{
    const FolderProblem cause{RunPath(QStringLiteral("data")),
                              problem.reason.isEmpty() ? QStringLiteral("无法写入新的系统数据文件") : problem.reason};
    QString message = FolderProblemMessage(cause);
    if (!problem.file.isEmpty() && !QFileInfo(problem.file).isDir())
        message += QStringLiteral("\r\n文件：") + QDir::toNativeSeparators(problem.file);
    return message;
}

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
    WriteProblem written;
    if (DataFilesAbsent() && !WriteFreshDataSet(true, nullptr, &written)) {
        qCWarning(kgLogApp).noquote() << QStringLiteral("start-up: the fresh data set cannot be written: %1 (%2)")
                                             .arg(written.file, written.reason);
        if (message)
            *message = FreshDataSetMessage(written);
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

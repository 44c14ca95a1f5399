/*
 * Runs the data initialisation command. After a rights check and a confirmed warning, it closes
 * every database and the textbook-issue store and writes a fresh data set, carrying the existing
 * issue store across unchanged. It then reports the result, starts a new instance of the program
 * and ends this one. The starter can be replaced with SetProgramStarter; otherwise the program's
 * own executable is started detached with no arguments.
 */
#include "DataInitialisation.h"

#include "core/ProgramEnd.h"
#include "core/DataStore.h"
#include "core/Rights.h"
#include "core/RunDirectory.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSaveFile>

namespace {

ProgramStarter &Starter()
{
    static ProgramStarter starter;
    return starter;
}

bool StartOwnProgram()
{
    if (Starter())
        return Starter()();
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}

const QString Warning = QStringLiteral(
    "★★★注意：系统数据初始化将会删除系统内当前的所有数据！！！    \r\n\r\n"
    "由于本操作不可逆转，建议先备份当前数据后再进行本操作！\r\n\r\n您确定要清空系统当前的所有数据吗？");

// The fresh set also holds a new textbook-issue store; the issue records
// are not part of what the initialisation clears, so an existing store is
// put back as it was.
bool WriteFreshDataKeepingBookIssues()
{
    const QString storePath = RunPath(BookIssueStoreFile());
    QFile store(storePath);
    const bool hadStore = store.exists();
    QByteArray kept;
    if (hadStore) {
        // The old store's bytes must be held before the fresh set replaces the store, so a store
        // that cannot be read stops here, before any file is written.
        if (!store.open(QIODevice::ReadOnly))
            return false;
        kept = store.readAll();
        store.close();
    }
    bool ok = WriteFreshDataSet();
    if (hadStore) {
        QSaveFile restore(storePath);
        // ok is last in the chain, so the old store is written back even when the fresh set
        // failed. A failure of either makes the result false.
        ok = restore.open(QIODevice::WriteOnly) && restore.write(kept) == kept.size() && restore.commit() && ok;
    }
    return ok;
}

} // namespace

void SetProgramStarter(ProgramStarter starter)
{
    Starter() = std::move(starter);
}

void InitializeDataCommand()
{
    if (!HasAllRights()) {
        ShowMessage(NoRightMessage());
        return;
    }
    if (ShowMessage(Warning, QStringLiteral("警告：系统数据初始化将会删除系统内当前的所有数据！！！"),
                    MessageIcon::Warning, MessageButtons::OkCancel)
        != MessageAnswer::Ok)
        return;
    CloseDatabases();
    BookIssueStore().Close();
    if (WriteFreshDataKeepingBookIssues())
        ShowMessage(QStringLiteral("系统数据初始化完成，即将重新启动本系统！"));
    else
        ShowMessage(QStringLiteral("系统数据初始化未能全部完成！未能写入的数据文件保持原样。\r\n\r\n即将重新启动本系统！"),
                    QStringLiteral("错误"), MessageIcon::Stop);
    // The restart is tried whatever the initialisation's outcome, and this instance ends either
    // way.
    if (!StartOwnProgram())
        ShowMessage(QStringLiteral("无法重新启动本系统，请手动启动！"), QStringLiteral("错误"), MessageIcon::Stop);
    EndProgram();
}

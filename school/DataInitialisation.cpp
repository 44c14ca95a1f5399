#include "DataInitialisation.h"

#include "core/DataFileMessages.h"
#include "core/DataStore.h"
#include "core/DataSwap.h"
#include "core/ProgramEnd.h"
#include "core/Rights.h"
#include "core/RunDirectory.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QProcess>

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

const QString Warning =
    QStringLiteral("★★★注意：系统数据初始化将会删除系统内当前的所有数据！！！    \r\n\r\n"
                   "由于本操作不可逆转，建议先备份当前数据后再进行本操作！\r\n\r\n您确定要清空系统当前的所有数据吗？");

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
    // The fresh set replaces the old one whole or not at all; the
    // textbook-issue store is not part of it.
    SwapProblem unfinished;
    WriteProblem problem;
    const bool written = WriteFreshDataSet(false, &unfinished, &problem);
    // The fresh files are opened again for the little that runs before the
    // restart. The windows still open are not told of a change: the program
    // ends once the clerk has read the box below, and a notice would only
    // have them say that their records were deleted elsewhere.
    if (written) {
        (void)OpenSchoolDatabase();
        (void)OpenTeacherDatabase();
    }
    if (written) {
        ShowMessage(QStringLiteral("系统数据初始化完成，即将重新启动本系统！"));
    } else if (!unfinished.files.isEmpty())
        // The old set could not be put back whole: the next start tries again
        // before it opens anything.
        ShowMessage(UnfinishedSwapMessage(unfinished), QStringLiteral("错误"), MessageIcon::Stop);
    else
        ShowMessage(QStringLiteral("系统数据初始化失败！原有的系统数据没有改变。")
                        + FileAndCauseText(problem.file, problem.reason)
                        + QStringLiteral("\r\n\r\n即将重新启动本系统！"),
                    QStringLiteral("错误"), MessageIcon::Stop);
    // The new copy takes the lock of the run directory at its start.
    UnlockRunDirectory();
    if (!StartOwnProgram())
        ShowMessage(QStringLiteral("无法重新启动本系统，请手动启动！"), QStringLiteral("错误"), MessageIcon::Stop);
    EndProgram();
}

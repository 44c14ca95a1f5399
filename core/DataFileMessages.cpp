/*
 * Builds the texts for a data file that could not be opened or read: lines with the file's full
 * native path and the cause, and advice chosen by which file it is. Most files are restored from a
 * backup; the administrator file is moved aside and its accounts are added again.
 */
#include "DataFileMessages.h"

#include "DataStore.h"
#include "RunDirectory.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool IsAdministratorFile(const QString &file)
{
    // Absolute paths are compared, so a relative or differently written path to the administrator
    // file still matches.
    return QFileInfo(file).absoluteFilePath() == QFileInfo(RunPath(AdministratorDatabaseFile())).absoluteFilePath();
}

QString Advice(const QString &file)
{
    if (!IsAdministratorFile(file))
        return QStringLiteral("请用“系统数据维护”中的“还原系统数据”恢复备份的数据。");
    const QString name = QFileInfo(file).fileName();
    return QStringLiteral("请退出本系统，把数据文件夹中的 ") + name
        + QStringLiteral(" 移到别处保存（或改名），然后重新启动本系统。\r\n"
                         "本系统会建立一个空的管理员数据文件，用系统内置的管理员登录后，"
                         "在“管理员设置”中重新添加管理员。\r\n学生、教员、工资表等其他数据都不受影响。");
}

} // namespace

QString FileAndCauseText(const QString &file, const QString &cause)
{
    if (file.isEmpty())
        return cause.isEmpty() ? QString() : QStringLiteral("\r\n\r\n原因：") + cause;
    QString text = QStringLiteral("\r\n\r\n文件：") + QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    if (!cause.isEmpty())
        text += QStringLiteral("\r\n原因：") + cause;
    return text;
}

QString DamagedFileMessage(const QString &file)
{
    return QStringLiteral("系统数据文件已损坏：\r\n") + QDir::toNativeSeparators(file) + QStringLiteral("\r\n\r\n")
        + Advice(file);
}

QString UnreadableFileMessage(const QString &headline, const QString &file, const MdbDatabase &db)
{
    if (!db.LastFailureIsDamage())
        return headline + FileAndCauseText(file, db.LastCause());
    // Damage met on a file that is still open gives an empty text. Damage found while opening gets
    // the full damage message.
    return db.IsOpen() ? QString() : DamagedFileMessage(QFileInfo(file).absoluteFilePath());
}

QString OpenFailureMessage(const QString &headline, const QString &file, const MdbDatabase &db)
{
    QString text = headline + FileAndCauseText(file, db.LastCause());
    if (db.LastFailureIsDamage())
        text += QStringLiteral("\r\n\r\n") + Advice(file);
    return text;
}

/*
 * Turns system error numbers into the Chinese texts shown in messages by searching a fixed table,
 * and gives fixed texts for damaged or foreign data files. For a table entry with an English Qt
 * text, Qt's translation from its loaded catalogue is preferred; otherwise the table's own Chinese
 * text is used.
 */
#include "SystemErrors.h"

#include <QCoreApplication>

#include <cerrno>

namespace {

struct ErrorText
{
    int error;
    // The text Qt gives this error (context "QIODevice"), which its Chinese
    // catalogue translates; null when Qt has none of its own.
    const char *qtText;
    // The program's own text, used when Qt supplies no translation.
    const char16_t *text;
};

// clang-format off
constexpr ErrorText kErrorTexts[] = {
    {EACCES,       "Permission denied",         u"没有权限"},
    {EPERM,        nullptr,                     u"不允许的操作"},
    {ENOENT,       "No such file or directory", u"没有那个文件或文件夹"},
    {ENOTDIR,      nullptr,                     u"路径中的一项是文件，不是文件夹"},
    {EISDIR,       nullptr,                     u"这是一个文件夹，不是文件"},
    {EROFS,        nullptr,                     u"磁盘是只读的，不能写入"},
    {ENOSPC,       "No space left on device",   u"磁盘已满"},
    {EDQUOT,       nullptr,                     u"超出了磁盘配额"},
    {EFBIG,        nullptr,                     u"文件太大"},
    {EMFILE,       "Too many open files",       u"打开的文件太多"},
    {ENFILE,       nullptr,                     u"系统中打开的文件太多"},
    {EIO,          nullptr,                     u"磁盘读写错误"},
    {ELOOP,        nullptr,                     u"符号链接的层数太多"},
    {ENAMETOOLONG, nullptr,                     u"文件名太长"},
    {EEXIST,       nullptr,                     u"文件已存在"},
    {ENOTEMPTY,    nullptr,                     u"文件夹不是空的"},
    {EBUSY,        nullptr,                     u"设备或文件正忙"},
    {ETXTBSY,      nullptr,                     u"文件正在使用"},
    {EXDEV,        nullptr,                     u"不能在两个磁盘之间移动文件"},
    {ENOMEM,       nullptr,                     u"内存不足"},
    {EINVAL,       nullptr,                     u"无效的参数"},
    {EAGAIN,       nullptr,                     u"资源暂时不可用"},
    {EINTR,        nullptr,                     u"操作被中断"},
    {ENODEV,       nullptr,                     u"没有那个设备"},
    {ENXIO,        nullptr,                     u"没有那个设备或地址"},
    {ESTALE,       nullptr,                     u"网络文件已失效"},
};
// clang-format on

} // namespace

QString SystemErrorText(int error)
{
    // A linear search of a small table in which the first entry with a matching number decides the
    // result.
    for (const ErrorText &entry : kErrorTexts) {
        if (entry.error != error)
            continue;
        if (entry.qtText) {
            const QString translated = QCoreApplication::translate("QIODevice", entry.qtText);
            // QCoreApplication::translate hands back the source text unchanged when no loaded
            // catalogue translates it, so an equal result means no translation and falls through
            // to the table's text.
            if (translated != QLatin1String(entry.qtText))
                return translated;
        }
        return QString::fromUtf16(entry.text);
    }
    // A number missing from the table is named by its number, so 999 gives "系统错误（错误号 999）".
    return QStringLiteral("系统错误（错误号 %1）").arg(error);
}

QString DamagedFileText()
{
    return QStringLiteral("文件已损坏");
}

QString ForeignOrDamagedFileText()
{
    return QStringLiteral("文件已损坏，或不是本系统的数据文件");
}

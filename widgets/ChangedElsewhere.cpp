#include "ChangedElsewhere.h"

#include "core/FieldBaseline.h"
#include "platform/ui/MessageBox.h"

bool ConfirmOverwriteChangedElsewhere(QWidget *parent)
{
    return ShowMessage(QStringLiteral("  您修改的资料已在其他窗口中被修改，确定要用您输入的内容覆盖吗？  "),
                       QStringLiteral("询问"), MessageIcon::Question, MessageButtons::YesNo, parent)
        == MessageAnswer::Yes;
}

void ReportDeletedElsewhere(QWidget *parent)
{
    ShowMessage(QStringLiteral("  该资料已在其他窗口中被删除，修改没有保存！  "), QStringLiteral("提示"),
                MessageIcon::None, MessageButtons::Ok, parent);
}

ColumnWrite ColumnsToWrite(QVector<int> changed, const QVector<int> &conflicts, const QStringList &all,
                           const SqlValues &now, QWidget *parent)
{
    if (!conflicts.isEmpty()
        && !AskYesNo(ColumnListText(all, conflicts)
                         + QStringLiteral("已在其他窗口中被修改！\r\n您要用本窗口中的内容覆盖吗？"),
                     QStringLiteral("询问"), parent))
        changed.removeIf([&](int i) { return conflicts.contains(i); });
    ColumnWrite write;
    for (int i : changed) {
        write.columns.append(all.at(i));
        write.values.append(now.at(i));
    }
    return write;
}

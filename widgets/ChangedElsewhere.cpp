#include "ChangedElsewhere.h"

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

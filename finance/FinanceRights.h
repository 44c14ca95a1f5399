#pragma once
// The fee settings and the finance lists open only for users with the
// administrator right; others see "您没有操作权限！".
#include "core/Rights.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"

// Opens a new window of type `Window` modally without owner when the user
// has the administrator right; shows the refusal otherwise.
template <typename Window>
void ExecWithAdministratorRight()
{
    if (!HasRight(Right::Administrator)) {
        ShowMessage(QStringLiteral("您没有操作权限！"));
        return;
    }
    Window window;
    ExecModal(&window);
}

/*
 * ExecModal hands the dialog to the handler from SetModalHandler when one is set, else runs its
 * own exec.
 */
#include "ModalRunner.h"

#include <QDialog>

namespace {
ModalHandler &Handler()
{
    static ModalHandler handler;
    return handler;
}
} // namespace

void SetModalHandler(ModalHandler handler)
{
    Handler() = std::move(handler);
}

int ExecModal(QDialog *dialog)
{
    if (Handler())
        return Handler()(dialog);
    return dialog->exec();
}

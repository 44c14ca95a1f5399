#pragma once
// Modal windows are opened through ExecModal, so that tests can drive a
// window and close it instead of entering its event loop.
#include <functional>

class QDialog;

int ExecModal(QDialog *dialog);

using ModalHandler = std::function<int(QDialog *)>;
void SetModalHandler(ModalHandler handler);

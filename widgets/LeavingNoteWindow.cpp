/*
 * A modal dialog whose one text page fills the window and shows the main window's home note after
 * a leading line break; ShowLeavingNote builds it, fills it, then runs it.
 */
#include "LeavingNoteWindow.h"

#include "core/MainFrame.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/ModalRunner.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

LeavingNoteWindow::LeavingNoteWindow(QWidget *parent) : QDialog(parent)
{
    KeepEnterFromButtons(this);
    setObjectName(QStringLiteral("LeavingNoteWindow"));
    setWindowTitle(QStringLiteral("离开本校的说明"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    编辑框1 = new QPlainTextEdit(this);
    编辑框1->setObjectName(QStringLiteral("编辑框1"));
    layout->addWidget(编辑框1);
}

void LeavingNoteWindow::OnLeavingNoteCreated()
{
    resize(286, 80);
    const QString note = TheMainFrame() ? TheMainFrame()->HomeNote() : QString();
    // With no main window the page shows only the leading line break.
    编辑框1->setPlainText(QStringLiteral("\r\n") + note);
}

void ShowLeavingNote()
{
    LeavingNoteWindow window(MainFrameWidget());
    window.OnLeavingNoteCreated();
    ExecModal(&window);
}

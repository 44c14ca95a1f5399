#pragma once
// The small window that shows the leaving note of a child or teacher (the
// note the main window keeps on its home page).
#include <QDialog>

class QPlainTextEdit;

class LeavingNoteWindow : public QDialog
{
    Q_OBJECT
public:
    explicit LeavingNoteWindow(QWidget *parent = nullptr);
    void OnLeavingNoteCreated();
    QPlainTextEdit *编辑框1 = nullptr; // the leaving note of the child or teacher shown
};

// Opens the window modal over the main window.
void ShowLeavingNote();

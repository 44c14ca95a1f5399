#pragma once
// The small dialog in which an example comment is written (add mode) or
// changed (modify mode) for the example list of the comment entry window.
#include "core/EditMode.h"

#include <QDialog>

class CommentEntryWindow;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

class CommentExampleWindow : public QDialog
{
    Q_OBJECT
public:
    CommentExampleWindow(CommentEntryWindow *owner, EditMode mode);

    void OnCommentExampleCreated();
    void OnCommentExampleTextChanged();
    void OnCommentExampleOkClicked();
    void OnCommentExampleCancelClicked();

    QGroupBox *分组框1 = nullptr;      // its title says whether an example is added or modified
    QPlainTextEdit *编辑框1 = nullptr; // the text of the example, at most 14 lines
    QPushButton *按钮1 = nullptr;      // "确 定": adds or rewrites the example and closes
    QPushButton *按钮2 = nullptr;      // "取 消": closes without saving

private:
    CommentEntryWindow *m_owner;
    bool m_trimming = false;
    EditMode m_mode;
};

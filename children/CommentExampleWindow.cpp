/*
 * Runs the small example editor of the comment entry window. The constructor builds a fixed layout
 * and wires the box and the two buttons; OnCommentExampleCreated must then fill the box and set
 * the group title for the mode. In modify mode the text comes from the owner's detail box. On 确 定
 * the example is either added under the owner's highlighted kind or rewritten under the owner's
 * current example number, and the owner is then told to list it again. Each text change is held to
 * the same line limit as the owner's term comment box.
 */
#include "CommentExampleWindow.h"

#include "ChildEditWindow.h"
#include "CommentEntryWindow.h"
#include "CommentLibrary.h"
#include "core/AppState.h"
#include "platform/ui/DialogKeys.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {
const QString AddCaption = QStringLiteral("添加评语范例");
const QString ModifyCaption = QStringLiteral("修改评语范例");
} // namespace

CommentExampleWindow::CommentExampleWindow(CommentEntryWindow *owner, EditMode mode)
    : QDialog(owner), m_owner(owner), m_mode(mode)
{
    KeepEnterFromButtons(this);
    setObjectName(QStringLiteral("CommentExampleWindow"));
    setWindowTitle(QStringLiteral("编辑评语范例"));
    分组框1 = new QGroupBox(this);
    分组框1->setObjectName(QStringLiteral("分组框1"));
    分组框1->setGeometry(3, 9, 393, 201);
    编辑框1 = new QPlainTextEdit(分组框1);
    编辑框1->setObjectName(QStringLiteral("编辑框1"));
    编辑框1->setGeometry(6, 18, 380, 176);
    按钮1 = new QPushButton(QStringLiteral("确 定"), this);
    按钮1->setObjectName(QStringLiteral("按钮1"));
    按钮1->setGeometry(222, 222, 72, 24);
    按钮2 = new QPushButton(QStringLiteral("取 消"), this);
    按钮2->setObjectName(QStringLiteral("按钮2"));
    按钮2->setGeometry(310, 222, 72, 24);
    // The font of the owner's boxes, so that the line limit counts alike.
    编辑框1->setFont(owner->本学期评语编辑框->font());

    connect(编辑框1, &QPlainTextEdit::textChanged, this, [this] { OnCommentExampleTextChanged(); });
    connect(按钮1, &QPushButton::clicked, this, [this] { OnCommentExampleOkClicked(); });
    connect(按钮2, &QPushButton::clicked, this, [this] { OnCommentExampleCancelClicked(); });
}

void CommentExampleWindow::OnCommentExampleCreated()
{
    setFixedSize(406, 260);
    // The box is filled with the busy flag set, so the text-changed handler does not check or cut
    // the loaded text; the rollback clears the flag on return.
    const QScopedValueRollback guard(m_trimming, true);
    if (m_mode == EditMode::Modify) {
        // The detail box shows the example with a four-space indent; UpdateExample strips leading
        // blanks again, so the indent does not pile up on each modify.
        编辑框1->setPlainText(m_owner->详细评语编辑框->toPlainText());
        分组框1->setTitle(ModifyCaption);
    } else {
        编辑框1->clear();
        分组框1->setTitle(AddCaption);
    }
    编辑框1->moveCursor(QTextCursor::End);
}

void CommentExampleWindow::OnCommentExampleTextChanged()
{
    KeepCommentBoxInLimits(编辑框1, TermCommentLineLimit, QStringLiteral("评语最多输入14行内容！"), m_trimming);
}

void CommentExampleWindow::OnCommentExampleOkClicked()
{
    const QString library = m_owner->选择范例库组合框->currentText();
    const QString text = 编辑框1->toPlainText();
    // Both the mode and the group title must agree before anything is written. A failed add shows
    // an error and the dialog still closes; the add fails when no kind caption is highlighted or
    // when the library refuses the row.
    if (m_mode == EditMode::Add && 分组框1->title() == AddCaption) {
        const QString kind = m_owner->ChosenExampleKind();
        if (!kind.isEmpty() && AddExample(library, kind, text))
            m_owner->ShowAddedExample(kind);
        else
            ShowMessage(QStringLiteral("添加评语范例失败！"), QStringLiteral("错误"), MessageIcon::Stop);
        accept();
        return;
    }
    if (m_mode == EditMode::Modify && 分组框1->title() == ModifyCaption) {
        // With no current example row there is no number, and the update is reported as failed;
        // UpdateExample also fails unless exactly one row changed.
        const std::optional<qint64> number = m_owner->CurrentExampleNumber();
        if (number && UpdateExample(*number, text))
            m_owner->ShowModifiedExample();
        else
            ShowMessage(QStringLiteral("修改评语范例失败！"), QStringLiteral("错误"), MessageIcon::Stop);
        accept();
    }
}

void CommentExampleWindow::OnCommentExampleCancelClicked()
{
    reject();
}

#include "DialogKeys.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

void ClearAutoDefaults(QWidget *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        // Buttons of a window opened from this one are that window's own.
        if (button->window() == dialog)
            button->setAutoDefault(false);
    }
}

// Clears the automatic defaults as the dialog is shown (a dialog chooses its
// automatic default after its show event), and lets Enter press the button
// that has the focus: a button that is not a default ignores Enter, which
// then reaches the dialog.
class DialogKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent())
            return false;
        auto *dialog = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show)
            ClearAutoDefaults(dialog);
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QPushButton *>(dialog->focusWidget());
        if (!button || button->window() != dialog || !button->isEnabled() || !button->isVisible())
            return false;
        button->click();
        return true;
    }
};

} // namespace

void KeepEnterFromButtons(QDialog *dialog)
{
    ClearAutoDefaults(dialog);
    dialog->installEventFilter(new DialogKeyFilter(dialog));
}

namespace {

// Makes each multi-line box pass Tab to the focus chain as it is first
// shown (its polish), and types a tab for Ctrl+Tab, which a box would
// otherwise hand up to a tab widget.
class TextBoxTabFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *plain = qobject_cast<QPlainTextEdit *>(watched))
                plain->setTabChangesFocus(true);
            else if (auto *rich = qobject_cast<QTextEdit *>(watched))
                rich->setTabChangesFocus(true);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::ControlModifier)
            return false;
        if (auto *plain = qobject_cast<QPlainTextEdit *>(watched); plain && !plain->isReadOnly()) {
            plain->insertPlainText(QStringLiteral("\t"));
            return true;
        }
        if (auto *rich = qobject_cast<QTextEdit *>(watched); rich && !rich->isReadOnly()) {
            rich->insertPlainText(QStringLiteral("\t"));
            return true;
        }
        return false;
    }
};

} // namespace

void LetTabLeaveTextBoxes()
{
    static QPointer<TextBoxTabFilter> filter;
    if (!filter && qApp)
        qApp->installEventFilter(filter = new TextBoxTabFilter(qApp));
}

void HideTabBar(QTabWidget *tabs)
{
    tabs->tabBar()->hide();
    tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    tabs->setFocusPolicy(Qt::NoFocus);
}

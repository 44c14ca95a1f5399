#include "DialogKeys.h"

#include <QDialog>
#include <QEvent>
#include <QPushButton>

namespace {

void ClearAutoDefaults(QWidget *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        // Buttons of a window opened from this one are that window's own.
        if (button->window() == dialog)
            button->setAutoDefault(false);
    }
}

// A dialog chooses its automatic default as it is shown, after its show event.
class AutoDefaultClearer : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            ClearAutoDefaults(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void KeepEnterFromButtons(QDialog *dialog)
{
    ClearAutoDefaults(dialog);
    dialog->installEventFilter(new AutoDefaultClearer(dialog));
}

/*
 * Shows a message through the handler set by SetMessageHandler or, when none is set, as a modal
 * QMessageBox. Both calls share one function-local handler, so the last one set applies to every
 * later message. The real box maps the icon and button enums onto Qt's, widens itself for its
 * title, runs its own loop and maps the pressed button back.
 */
#include "MessageBox.h"

#include "WindowFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {
MessageHandler &Handler()
{
    static MessageHandler handler;
    return handler;
}

// A box sizes itself to its text; a longer title would be cut by the window
// manager. The box is made as wide as its title and the title bar's buttons
// need, within the available area.
void WidenForTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    // Pixels allowed for the title bar's own buttons.
    const int titleBarButtons = 120;
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + titleBarButtons;
    // Kept 20 pixels inside the available area; a 900-pixel title on an 800-pixel area gives 780.
    const int width = qMin(wanted, AvailableArea(&box).width() - 20);
    // A zero-height spacer across every column in a new bottom row makes the layout at least that
    // wide.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

void SetMessageHandler(MessageHandler handler)
{
    Handler() = std::move(handler);
}

MessageAnswer ShowMessage(const QString &text, const QString &title, MessageIcon icon, MessageButtons buttons,
                          QWidget *parent)
{
    // With a handler set, no box is made and the handler's answer is returned as it stands.
    if (Handler())
        return Handler()(ShownMessage{text, title, icon, buttons, parent});

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    // Plain text, so markup-like text is shown literally.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(title.isEmpty() ? QStringLiteral(" ") : title);
    switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Stop: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    WidenForTitle(box);
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    // Any result other than Yes, No or Cancel, Ok included, comes back as Ok.
    default: return MessageAnswer::Ok;
    }
}

bool AskYesNo(const QString &text, const QString &title, QWidget *parent)
{
    return ShowMessage(text, title, MessageIcon::Question, MessageButtons::YesNo, parent) == MessageAnswer::Yes;
}

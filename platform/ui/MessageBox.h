#pragma once
// Every message box of the program goes through ShowMessage, so that tests
// can answer boxes in advance and read back what was shown.
#include <QString>
#include <functional>

class QWidget;

enum class MessageIcon { None, Information, Warning, Stop, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct ShownMessage
{
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    QWidget *parent = nullptr; // the window the box stands over; none: the active one
};

MessageAnswer ShowMessage(const QString &text, const QString &title = {}, MessageIcon icon = MessageIcon::None,
                          MessageButtons buttons = MessageButtons::Ok, QWidget *parent = nullptr);

// A yes/no question with the question icon; true for Yes.
bool AskYesNo(const QString &text, const QString &title, QWidget *parent = nullptr);

// Replaces the real boxes (tests); an empty handler restores them.
using MessageHandler = std::function<MessageAnswer(const ShownMessage &)>;
void SetMessageHandler(MessageHandler handler);

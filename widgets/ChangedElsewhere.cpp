#include "ChangedElsewhere.h"

#include "platform/ui/MessageBox.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <utility>

QVector<int> FieldsToWrite(const FieldBaseline &baseline, const SqlValues &now, const SqlValues &storedNow,
                           const QStringList &captions, QWidget *parent)
{
    QVector<int> changed = baseline.Changed(now);
    const QVector<int> conflicts = baseline.Conflicts(now, storedNow);
    if (!conflicts.isEmpty()
        && !AskYesNo(TextsAt(captions, conflicts).join(QStringLiteral("、"))
                         + QStringLiteral("已在其他窗口中被修改！\r\n您要用本窗口中的内容覆盖吗？"),
                     QStringLiteral("询问"), parent))
        changed.removeIf([&](int i) { return conflicts.contains(i); });
    return changed;
}

void ReportNothingSaved(QWidget *parent)
{
    ShowMessage(QStringLiteral("没有要保存的修改！"), QStringLiteral("提示"), MessageIcon::None, MessageButtons::Ok,
                parent);
}

void RecordWhereabouts::Watch(QWidget *window)
{
    m_window = window;
    // The box comes after the activation has been handled, not inside it.
    class ActivationFilter : public QObject
    {
    public:
        ActivationFilter(QWidget *window, RecordWhereabouts *whereabouts) : QObject(window), m_whereabouts(whereabouts)
        {
            window->installEventFilter(this);
        }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::WindowActivate && !m_whereabouts->Waiting().isEmpty())
                QMetaObject::invokeMethod(
                    watched, [whereabouts = m_whereabouts] { whereabouts->TellWaiting(); }, Qt::QueuedConnection);
            return false;
        }

    private:
        RecordWhereabouts *m_whereabouts;
    };
    new ActivationFilter(window, this);
}

void RecordWhereabouts::Tell(const QString &text)
{
    if (text == m_told)
        return;
    m_told = text;
    m_waiting = text;
    // The user is in the window already: told as soon as the notice has
    // been handled.
    if (!m_waiting.isEmpty() && m_window && m_window->isActiveWindow())
        QMetaObject::invokeMethod(
            m_window, [this] { TellWaiting(); }, Qt::QueuedConnection);
}

void RecordWhereabouts::TellWaiting()
{
    if (m_waiting.isEmpty() || !m_window || !m_window->isActiveWindow())
        return;
    const QString text = std::exchange(m_waiting, QString());
    // The user turned to the window to go on where they were (often by
    // clicking into a box); the box takes the activation, and an edit window
    // may move its focus when it loses it. The focus goes back, so that what
    // the user types next lands where they meant it to.
    const QPointer<QWidget> focus = m_window->focusWidget();
    ShowMessage(text, QStringLiteral("提示"), MessageIcon::None, MessageButtons::Ok, m_window);
    if (focus && m_window && focus->window() == m_window && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::OtherFocusReason);
}

void ReportDeletedElsewhere(QWidget *parent)
{
    ShowMessage(QStringLiteral("  该资料已在其他窗口中被删除，修改没有保存！  "), QStringLiteral("提示"),
                MessageIcon::None, MessageButtons::Ok, parent);
}

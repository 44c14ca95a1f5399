#include "ChangedElsewhere.h"

#include "platform/ui/MessageBox.h"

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

void RecordWhereabouts::Tell(const QString &text, QWidget *parent)
{
    if (text == m_told)
        return;
    m_told = text;
    if (!text.isEmpty())
        ShowMessage(text, QStringLiteral("提示"), MessageIcon::None, MessageButtons::Ok, parent);
}

void ReportDeletedElsewhere(QWidget *parent)
{
    ShowMessage(QStringLiteral("  该资料已在其他窗口中被删除，修改没有保存！  "), QStringLiteral("提示"),
                MessageIcon::None, MessageButtons::Ok, parent);
}

/*
 * Fills a class combo from 班级表, keeping the head teachers in a parallel list, and tells a failed
 * read apart from an empty one; the reload puts back the shown class by its text. The combo
 * changes with its signals blocked.
 */
#include "widgets/ClassCombo.h"

#include "core/DataStore.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QSignalBlocker>

LoadedClasses LoadClassCombo(QComboBox *combo)
{
    const RecordSet set =
        SchoolDatabase().QueryRecordSet(QStringLiteral("SELECT 所在班级, 班主任 FROM 班级表 ORDER BY rowid"));
    if (!set)
        return {};
    QStringList classes;
    LoadedClasses loaded;
    // Empty until a row arrives, while the early return above keeps the default Failed.
    loaded.result = ReadResult::Empty;
    for (RecordSet rs = set; !rs.IsPastLastRecord(); rs.MoveToNextRecord()) {
        classes.append(rs.ReadText(1));
        loaded.headTeachers.append(rs.ReadText(2));
    }
    const QSignalBlocker blockCombo(combo);
    combo->clear();
    combo->addItems(classes);
    combo->setCurrentIndex(classes.isEmpty() ? -1 : 0);
    if (!classes.isEmpty())
        loaded.result = ReadResult::Rows;
    return loaded;
}

void ShowClassReadFailed(QWidget *parent)
{
    ShowMessage(QStringLiteral("班级数据载入失败！"), QStringLiteral("错误"), MessageIcon::Stop, MessageButtons::Ok,
                parent);
}

bool ReloadClassComboKeepingShown(QComboBox *combo)
{
    const QString shown = combo->currentText();
    (void)LoadClassCombo(combo); // a failed query leaves the combo as it was
    const int index = combo->findText(shown);
    // An empty shown text means no class was shown, so it never counts as kept.
    if (index < 0 || shown.isEmpty())
        return false;
    const QSignalBlocker blockCombo(combo);
    combo->setCurrentIndex(index);
    return true;
}

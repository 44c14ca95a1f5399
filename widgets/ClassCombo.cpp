#include "widgets/ClassCombo.h"

#include "core/DataStore.h"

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
    for (RecordSet rs = set; !rs.IsPastLastRecord(); rs.MoveToNextRecord()) {
        classes.append(rs.ReadText(1));
        loaded.headTeachers.append(rs.ReadText(2));
    }
    const QSignalBlocker blockCombo(combo);
    combo->clear();
    combo->addItems(classes);
    combo->setCurrentIndex(classes.isEmpty() ? -1 : 0);
    loaded.any = !classes.isEmpty();
    return loaded;
}

bool ReloadClassComboKeepingShown(QComboBox *combo)
{
    const QString shown = combo->currentText();
    (void)LoadClassCombo(combo); // a failed query leaves the combo as it was
    const int index = combo->findText(shown);
    if (index < 0 || shown.isEmpty())
        return false;
    const QSignalBlocker blockCombo(combo);
    combo->setCurrentIndex(index);
    return true;
}

/*
 * Fills the class combo and the main window's head-teacher combo side by side from one query of
 * 班级表, so that item i of each belongs to the same class.
 */
#include "ClassCombo.h"

#include "DataStore.h"
#include "app/MainWindow.h"

#include <QComboBox>
#include <QSignalBlocker>

bool LoadClassCombo(QComboBox *combo)
{
    const RecordSet set =
        SchoolDatabase().QueryRecordSet(QStringLiteral("SELECT 所在班级, 班主任 FROM 班级表 ORDER BY rowid"));
    if (!set)
        return false;
    QStringList classes;
    QStringList teachers;
    for (RecordSet rs = set; !rs.IsPastLastRecord(); rs.MoveToNextRecord()) {
        classes.append(rs.ReadText(1));
        teachers.append(rs.ReadText(2));
    }
    // With no main window only the class combo is filled, and the return value still follows the
    // classes alone.
    QComboBox *holder = TheMainWindow() ? TheMainWindow()->班主任组合框 : nullptr;
    {
        // While signals are blocked, clearing and refilling fire no handlers. Index -1 leaves
        // nothing selected when the table is empty.
        const QSignalBlocker blockCombo(combo);
        combo->clear();
        combo->addItems(classes);
        combo->setCurrentIndex(classes.isEmpty() ? -1 : 0);
    }
    if (holder) {
        const QSignalBlocker blockHolder(holder);
        holder->clear();
        holder->addItems(teachers);
        holder->setCurrentIndex(teachers.isEmpty() ? -1 : 0);
    }
    return !classes.isEmpty();
}

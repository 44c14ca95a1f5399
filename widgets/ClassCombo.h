#pragma once
#include <QStringList>

class QComboBox;

// The classes put into a combo, with the head teacher of each: item i of the
// combo belongs to headTeachers[i]. True (as a condition) when any class
// exists.
struct LoadedClasses
{
    QStringList headTeachers;
    bool any = false;
    explicit operator bool() const { return any; }
};

// Empties `combo`, then fills it from 班级表 in database order and selects
// item 0, with its signals blocked: the caller loads the chosen class
// itself. Returns the head teachers of the classes; when the query fails
// returns no class and leaves `combo` as it was.
LoadedClasses LoadClassCombo(QComboBox *combo);

// Fills `combo` again from 班级表 (as LoadClassCombo, signals blocked) and
// keeps the class it showed when that class is still there; otherwise
// item 0 is chosen. True when the shown class stayed (a failed query leaves
// the combo as it was).
bool ReloadClassComboKeepingShown(QComboBox *combo);

#pragma once
#include "platform/Database.h"

#include <QStringList>

class QComboBox;
class QWidget;

// The classes put into a combo, with the head teacher of each: item i of the
// combo belongs to headTeachers[i]. A failed read is told apart from a
// school without classes: only the latter sends the user to type classes in.
struct LoadedClasses
{
    QStringList headTeachers;
    ReadResult result = ReadResult::Failed;
    bool Failed() const { return result == ReadResult::Failed; }
    bool Any() const { return result == ReadResult::Rows; }
};

// Empties `combo`, then fills it from 班级表 in database order and selects
// item 0, with its signals blocked: the caller loads the chosen class
// itself. Returns the head teachers of the classes; when the query fails
// returns Failed and leaves `combo` as it was.
LoadedClasses LoadClassCombo(QComboBox *combo);

// The box that says the class list could not be read ("班级数据载入失败！",
// stop icon, title "错误"), over `parent` when given.
void ShowClassReadFailed(QWidget *parent = nullptr);

// Fills `combo` again from 班级表 (as LoadClassCombo, signals blocked) and
// keeps the class it showed when that class is still there; otherwise
// item 0 is chosen. True when the shown class stayed (a failed query leaves
// the combo as it was).
bool ReloadClassComboKeepingShown(QComboBox *combo);

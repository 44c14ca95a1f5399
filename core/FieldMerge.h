#pragma once
// What an edit window writes back when it saves a record it loaded earlier:
// only the fields its user changed, so that a change made elsewhere in the
// meantime stays. Works on the fields as texts, in a fixed order per window.
#include <QList>
#include <QStringList>

struct FieldMerge
{
    QStringList values;   // what to store: typed where the user changed a field, stored otherwise
    QList<int> conflicts; // fields the user changed that were also changed elsewhere, to other texts
};

class LoadedFields
{
public:
    // The record was loaded: every box shows the stored value.
    void Load(const QStringList &stored) { m_loaded = stored; }
    const QStringList &Loaded() const { return m_loaded; }
    // True when the box of field `i` holds something other than what was loaded.
    bool Touched(const QStringList &shown, int i) const { return shown.value(i) != m_loaded.value(i); }

    // After a change elsewhere: what the boxes show from now on. Untouched
    // fields, and those that hold the stored text, take the stored value
    // (which becomes their loaded value);
    // touched ones keep what was typed and the value they were loaded with,
    // so that a save still sees the change made elsewhere.
    QStringList Refresh(const QStringList &shown, const QStringList &stored);

    // At save time: the values to store and the fields in conflict.
    FieldMerge Merge(const QStringList &shown, const QStringList &stored) const;

private:
    QStringList m_loaded;
};

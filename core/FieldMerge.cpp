/*
 * Keeps the texts each box was loaded with. Refresh advances them from a fresh read while sparing
 * typed boxes. Merge builds the record to save from typed and stored texts and flags typed fields
 * that the store changed to another text.
 */
#include "FieldMerge.h"

QStringList LoadedFields::Refresh(const QStringList &shown, const QStringList &stored)
{
    QStringList result = shown;
    for (int i = 0; i < stored.size(); ++i) {
        // A shown list shorter than the stored one grows with empty texts.
        if (i >= result.size())
            result.append(QString());
        // A box that holds the stored text counts as untouched from now on.
        if (!Touched(shown, i) || shown.value(i) == stored.at(i)) {
            result[i] = stored.at(i);
            if (i < m_loaded.size())
                m_loaded[i] = stored.at(i);
            else
                m_loaded.append(stored.at(i));
        }
    }
    return result;
}

FieldMerge LoadedFields::Merge(const QStringList &shown, const QStringList &stored) const
{
    FieldMerge merge;
    for (int i = 0; i < stored.size(); ++i) {
        const QString now = stored.at(i);
        if (!Touched(shown, i)) {
            merge.values.append(now);
            continue;
        }
        merge.values.append(shown.value(i));
        // Loaded "A", typed "B": stored "C" conflicts; stored "A" or "B" does not.
        if (now != m_loaded.value(i) && now != shown.value(i))
            merge.conflicts.append(i);
    }
    return merge;
}

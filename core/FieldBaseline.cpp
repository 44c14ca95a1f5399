/*
 * Keeps two snapshots of a loaded record: the values as stored and the values as the boxes gave
 * them back. A field counts as changed when the boxes now give something other than the shown
 * snapshot. Conflicts checks each changed field against a fresh read of the store. Refresh and
 * Follow move both snapshots forward after a change elsewhere, except in changed fields.
 * UpdateRowColumns then writes only the picked columns of one keyed row.
 */
#include "FieldBaseline.h"

void FieldBaseline::Load(const SqlValues &stored, const SqlValues &shown)
{
    m_stored = stored;
    m_shown = shown;
}

void FieldBaseline::Clear()
{
    m_stored.clear();
    m_shown.clear();
}

bool FieldBaseline::IsChanged(const SqlValues &now, int index) const
{
    // An index past either list counts as unchanged, so an empty baseline (before Load or after
    // Clear) reports no change at all.
    return index < m_shown.size() && index < now.size() && now.at(index) != m_shown.at(index);
}

QVector<int> FieldBaseline::Changed(const SqlValues &now) const
{
    QVector<int> changed;
    for (int i = 0; i < m_shown.size(); ++i) {
        if (IsChanged(now, i))
            changed.append(i);
    }
    return changed;
}

QVector<int> FieldBaseline::Conflicts(const SqlValues &now, const SqlValues &storedNow) const
{
    QVector<int> conflicts;
    for (int i : Changed(now)) {
        // All three must hold: the user changed field i, the store moved since the load, and it
        // moved to something other than what is typed. Example: loaded "A", typed "B", stored now
        // "C" gives a conflict; stored now "B" gives none.
        if (i < storedNow.size() && storedNow.at(i) != m_stored.at(i) && storedNow.at(i) != now.at(i))
            conflicts.append(i);
    }
    return conflicts;
}

void FieldBaseline::Follow(const SqlValues &before, const SqlValues &storedNow, const SqlValues &shownNow)
{
    if (!IsLoaded()) {
        Load(storedNow, shownNow);
        return;
    }
    for (int i = 0; i < m_shown.size() && i < storedNow.size() && i < shownNow.size(); ++i) {
        // A changed field keeps its old baseline so that a later Conflicts still sees the other
        // writer; where the typed value equals the new stored value, the baseline moves on.
        if (IsChanged(before, i) && before.at(i) != storedNow.at(i))
            continue;
        m_stored[i] = storedNow.at(i);
        m_shown[i] = shownNow.at(i);
    }
}

SqlValues FieldBaseline::Refresh(const SqlValues &now, const SqlValues &storedNow)
{
    SqlValues shown = storedNow;
    for (int i = 0; i < shown.size() && i < now.size(); ++i) {
        if (IsChanged(now, i))
            shown[i] = now.at(i);
    }
    Follow(now, storedNow, shown);
    return shown;
}

SqlValues TextValues(const QStringList &texts)
{
    SqlValues values;
    for (const QString &text : texts)
        values.append(text);
    return values;
}

QStringList ValueTexts(const SqlValues &values)
{
    QStringList texts;
    for (const QVariant &value : values)
        texts.append(value.toString());
    return texts;
}

SqlValues ValuesAt(const SqlValues &values, const QVector<int> &indexes)
{
    SqlValues picked;
    // QVector::value gives an empty QVariant for an index out of range, so a bad index picks an
    // empty value.
    for (int i : indexes)
        picked.append(values.value(i));
    return picked;
}

QStringList TextsAt(const QStringList &texts, const QVector<int> &indexes)
{
    QStringList picked;
    for (int i : indexes)
        picked.append(texts.value(i));
    return picked;
}

RowWrite UpdateRowColumns(MdbDatabase &db, const QString &table, const QString &keyColumn, qint64 key,
                          const QStringList &columns, const SqlValues &values)
{
    // A failed query gives Failed; a count of exactly one gives Written; any other count gives
    // Missing.
    if (columns.isEmpty()) {
        const RecordSet rs =
            db.QueryRecordSet(QStringLiteral("SELECT 1 FROM %1 WHERE %2=?").arg(table, keyColumn), {key});
        if (!rs)
            return RowWrite::Failed;
        return rs.RecordCount() == 1 ? RowWrite::Written : RowWrite::Missing;
    }
    QStringList sets;
    for (const QString &column : columns)
        sets.append(column + QStringLiteral("=?"));
    SqlValues bound = values;
    bound.append(key);
    int rows = -1;
    // More than one row would be a fault of the table: rolled back with the rest.
    const bool written = db.RunInTransaction([&] {
        if (!db.ExecuteSql(QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(table, sets.join(u','), keyColumn), bound))
            return false;
        rows = db.ChangedRows();
        return rows == 1;
    });
    if (written)
        return RowWrite::Written;
    // rows stays -1 when the UPDATE failed and exceeds 1 when the transaction was undone for too
    // many rows; only 0 means the key is gone.
    return rows == 0 ? RowWrite::Missing : RowWrite::Failed;
}

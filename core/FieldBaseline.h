#pragma once
// What an edit window loaded of one stored record and what its boxes showed
// of it, column by column, so that a save writes only the columns its user
// changed, a refresh leaves typed text alone, and a column another window
// changed meanwhile is noticed before it is overwritten.
#include "platform/Database.h"

#include <QStringList>
#include <QVector>

class FieldBaseline
{
public:
    // A record was loaded: `stored` as read, `shown` as the boxes give it back.
    void Load(const SqlValues &stored, const SqlValues &shown);
    void Clear();
    bool IsLoaded() const { return !m_stored.isEmpty(); }

    // True when the user changed column `index`: the boxes give another value
    // than they showed when it was loaded.
    bool IsChanged(const SqlValues &now, int index) const;
    // The columns the user changed.
    QVector<int> Changed(const SqlValues &now) const;
    // The changed columns whose stored value another writer changed since it
    // was loaded, to a value other than the one the boxes give now.
    QVector<int> Conflicts(const SqlValues &now, const SqlValues &storedNow) const;
    // A refresh took `storedNow` into the boxes for the columns the user had
    // not changed (judged by `before`, the boxes' values before the refresh);
    // `shownNow` is what the boxes give after it. A changed column keeps what
    // it was loaded from, so that a later save still sees the other writer.
    void Follow(const SqlValues &before, const SqlValues &storedNow, const SqlValues &shownNow);

private:
    SqlValues m_stored;
    SqlValues m_shown;
};

enum class RowWrite { Written, Missing, Failed };
// Sets `columns` to `values` in the one row of `table` whose `keyColumn` is
// `key`, in one statement. Table and column names come from the program's
// fixed lists. Missing when no row has that key (deleted or moved meanwhile);
// nothing is written then. No columns: only checks that the row is there.
RowWrite UpdateRowColumns(MdbDatabase &db, const QString &table, const QString &keyColumn, qint64 key,
                          const QStringList &columns, const SqlValues &values);

// The names of `columns` at `indexes`, joined with "、" for a message.
QString ColumnListText(const QStringList &columns, const QVector<int> &indexes);

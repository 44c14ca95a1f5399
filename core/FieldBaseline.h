#pragma once
// What an edit window loaded of the stored data it shows, field by field, so
// that a save writes only the fields its user changed, a refresh leaves typed
// text alone, and a field another window changed meanwhile is noticed before
// it is overwritten. Every value is in stored form: the window hands in what
// its boxes give normalised as its writer would store it (trimmed, a number
// as its digits, a text as its bytes), so a value the writer stores
// differently from how it was typed is no change and no conflict.
#include "platform/Database.h"

#include <QStringList>
#include <QVector>
#include <initializer_list>
#include <optional>

class FieldBaseline
{
public:
    // A record was loaded: `stored` as read, `shown` as the boxes give it
    // back (they may differ where a box cannot show the stored value).
    void Load(const SqlValues &stored, const SqlValues &shown);
    // A record whose boxes give back exactly what was stored.
    void Load(const SqlValues &stored) { Load(stored, stored); }
    void Clear();
    bool IsLoaded() const { return !m_stored.isEmpty(); }
    const SqlValues &Stored() const { return m_stored; }

    // True when the user changed field `index`: the boxes give another value
    // than they showed when it was loaded.
    bool IsChanged(const SqlValues &now, int index) const;
    // The fields the user changed.
    QVector<int> Changed(const SqlValues &now) const;
    // The changed fields whose stored value another writer changed since it
    // was loaded, to a value other than the one the boxes give now.
    QVector<int> Conflicts(const SqlValues &now, const SqlValues &storedNow) const;

    // After a change elsewhere, for boxes that give back what they are given:
    // the values the boxes are to show (stored ones where the user changed
    // nothing, typed ones otherwise); the baseline follows the stored values.
    SqlValues Refresh(const SqlValues &now, const SqlValues &storedNow);
    // The same in two steps, for boxes that may show a stored value in
    // another form: `before` is what the boxes gave before the refresh,
    // `shownNow` what they give after the unchanged ones took `storedNow`.
    // A changed field keeps what it was loaded from, so that a later save
    // still sees the other writer; one typed to the stored value counts as
    // unchanged from now on.
    void Follow(const SqlValues &before, const SqlValues &storedNow, const SqlValues &shownNow);
    // The record the boxes are to show after a change elsewhere: `typed`
    // (the boxes' record, `before` its values) with every field the user has
    // not changed taken from `stored` by `copy(from, index, to)`.
    template <class Record, class Copy>
    Record KeepTyped(const SqlValues &before, Record typed, const Record &stored, Copy copy) const
    {
        for (int i = 0; i < before.size(); ++i) {
            if (!IsChanged(before, i))
                copy(stored, i, &typed);
        }
        return typed;
    }

private:
    SqlValues m_stored;
    SqlValues m_shown;
};

// The texts of `texts` as values, for windows whose fields are plain texts.
SqlValues TextValues(const QStringList &texts);
QStringList ValueTexts(const SqlValues &values);
// The values at `indexes` of `values`, in that order.
SqlValues ValuesAt(const SqlValues &values, const QVector<int> &indexes);
QStringList TextsAt(const QStringList &texts, const QVector<int> &indexes);

enum class RowWrite { Written, Missing, Failed };
// Sets `columns` to `values` in the one row of `table` whose `keyColumn` is
// `key`, in one statement. Table and column names come from the program's
// fixed lists. Missing when no row has that key (deleted or moved meanwhile);
// nothing is written then. No columns: only checks that the row is there.
RowWrite UpdateRowColumns(MdbDatabase &db, const QString &table, const QString &keyColumn, qint64 key,
                          const QStringList &columns, const SqlValues &values);

// A record found by its key in one of the tables that share its columns (at
// school, graduated, left; on duty, retired, transferred).
template <class Table, class Record>
struct FoundRecord
{
    Table table{};
    Record record;
};

// The first of `tables` in which `load(table, &ok)` finds the record; nothing
// when none does (deleted) or a read failed (`queryOk` tells which).
template <class Record, class Table, class Load>
std::optional<FoundRecord<Table, Record>> FindInTables(std::initializer_list<Table> tables, Load load, bool *queryOk)
{
    *queryOk = true;
    for (Table table : tables) {
        bool ok = false;
        if (std::optional<Record> record = load(table, &ok))
            return FoundRecord<Table, Record>{table, std::move(*record)};
        if (!ok) {
            *queryOk = false;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

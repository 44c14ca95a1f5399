#pragma once
// What the children's and the teachers' registers share below their own
// rules: the fields of a record named once with their columns, the three
// tables that keep records of one layout with the list modes that show them,
// and the read and delete of one row by its number.
#include "platform/Database.h"
#include "platform/Gbk.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <initializer_list>
#include <optional>

// One stored column of a record and the member that holds it: a text as it
// is, bytes (a photo), or a text stored as its GBK bytes (GbkTextField).
template <class Record>
struct RecordField
{
    RecordField(const char16_t *column, QString Record::*text) : column(QString::fromUtf16(column)), text(text) {}
    RecordField(const char16_t *column, QByteArray Record::*bytes) : column(QString::fromUtf16(column)), bytes(bytes) {}

    QString column;
    QString Record::*text = nullptr;
    QByteArray Record::*bytes = nullptr;
    bool gbk = false;
};

// A text member stored as GBK bytes (the comments, a teacher's long texts).
template <class Record>
RecordField<Record> GbkTextField(const char16_t *column, QString Record::*text)
{
    RecordField<Record> field(column, text);
    field.gbk = true;
    return field;
}

// Fields of a record in table order. Their columns, their values in stored
// form, the read of a row and the copy of one field between two records all
// follow from this one list.
template <class Record>
class RecordFields
{
public:
    RecordFields(std::initializer_list<RecordField<Record>> fields) : m_fields(fields)
    {
        for (const RecordField<Record> &field : m_fields)
            m_columns.append(field.column);
    }

    const QStringList &Columns() const { return m_columns; }

    // The column that keeps the text member `text`; empty when none does.
    QString ColumnOf(QString Record::*text) const
    {
        for (const RecordField<Record> &field : m_fields) {
            if (field.text == text)
                return field.column;
        }
        return {};
    }

    // The values to store: bytes are never NULL (absent ones are zero
    // bytes), GBK texts are their bytes.
    SqlValues Values(const Record &record) const
    {
        SqlValues values;
        values.reserve(m_fields.size());
        for (const RecordField<Record> &field : m_fields) {
            if (field.bytes) {
                const QByteArray &bytes = record.*field.bytes;
                values.append(bytes.isNull() ? QByteArray("", 0) : bytes);
            } else if (field.gbk) {
                values.append(GbkStoredBytes(record.*field.text));
            } else {
                values.append(record.*field.text);
            }
        }
        return values;
    }

    // Sets the fields of `record` from the current row of `row`.
    void Read(const RecordSet &row, Record *record) const
    {
        for (const RecordField<Record> &field : m_fields) {
            if (field.bytes)
                record->*field.bytes = row.ReadBytes(field.column);
            else if (field.gbk)
                record->*field.text = GbkDecode(row.ReadBytes(field.column));
            else
                record->*field.text = row.ReadText(field.column);
        }
    }

    // Copies field `index` (into Columns()) from `from` to `to`; nothing for
    // an index out of range.
    void Copy(const Record &from, int index, Record *to) const
    {
        if (index < 0 || index >= m_fields.size())
            return;
        const RecordField<Record> &field = m_fields.at(index);
        if (field.bytes)
            to->*field.bytes = from.*field.bytes;
        else
            to->*field.text = from.*field.text;
    }

private:
    QVector<RecordField<Record>> m_fields;
    QStringList m_columns;
};

// The three tables that keep records of one layout (at school, graduated,
// left; on duty, retired, transferred), each with the list mode that shows
// it. The first holds the current records: a list mode that names none of
// them shows it.
template <class Table>
class RegisterTables
{
public:
    struct Entry
    {
        Table table;
        const char16_t *name;
        const char16_t *listMode;
    };
    constexpr explicit RegisterTables(std::array<Entry, 3> entries) : m_entries(entries) {}

    QString Name(Table table) const { return QString::fromUtf16(Find(table).name); }
    QString ListMode(Table table) const { return QString::fromUtf16(Find(table).listMode); }
    Table ForListMode(const QString &listMode) const
    {
        for (const Entry &entry : m_entries) {
            if (listMode == QString::fromUtf16(entry.listMode))
                return entry.table;
        }
        return m_entries.front().table;
    }
    // The table names in their order.
    QStringList Names() const
    {
        QStringList names;
        for (const Entry &entry : m_entries)
            names.append(QString::fromUtf16(entry.name));
        return names;
    }

private:
    const Entry &Find(Table table) const
    {
        for (const Entry &entry : m_entries) {
            if (entry.table == table)
                return entry;
        }
        return m_entries.front();
    }

    std::array<Entry, 3> m_entries;
};

// The row of `table` whose `keyColumn` is `key`, made by `read(row)`;
// nothing when it is missing or the query failed (`queryOk` tells which).
// Table and column names come from the program's fixed lists.
template <class Read>
auto LoadKeyedRow(MdbDatabase &db, const QString &table, const QString &keyColumn, qint64 key, Read read, bool *queryOk)
    -> std::optional<decltype(read(std::declval<const RecordSet &>()))>
{
    const RecordSet row = db.QueryRecordSet(QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(table, keyColumn), {key});
    if (queryOk)
        *queryOk = row.IsValid();
    if (row.IsPastLastRecord())
        return std::nullopt;
    return read(row);
}

// Deletes the row of `table` whose `keyColumn` is `key`; false unless
// exactly one row went.
[[nodiscard]] bool DeleteKeyedRow(MdbDatabase &db, const QString &table, const QString &keyColumn, qint64 key);

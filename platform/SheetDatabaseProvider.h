#pragma once
// A sheet filled from a query on one of the program's databases, whose
// edited cells can be written back.
//
// The sheet holds one row per record (from row 1) and one column per query
// column, as text (NULL reads as an empty cell). CommitSheet writes every
// cell whose text differs from what was read, column by column, as
//   UPDATE <table> SET <column> = ? WHERE <key column> = ?
// with both values bound: the table, the columns and the key column come
// from the provider's own write-back configuration, the key value from the
// record as it was read; no cell text ever becomes part of the SQL. A cleared
// cell is written as NULL.
#include "platform/Database.h"
#include "platform/Sheet.h"

#include <QString>
#include <QVector>
#include <limits>

struct ProviderColumn
{
    enum Kind { Text, Integer };
    QString tableColumn; // empty: the query column is never written
    Kind kind = Text;
    // An Integer cell must hold a whole number in this range.
    qint64 minimum = std::numeric_limits<qint64>::min();
    qint64 maximum = std::numeric_limits<qint64>::max();
};

class SheetDatabaseProvider
{
public:
    SheetDatabaseProvider() = default;
    SheetDatabaseProvider(const SheetDatabaseProvider &) = delete;
    SheetDatabaseProvider &operator=(const SheetDatabaseProvider &) = delete;

    // The connection text of an open database unit (MdbDatabase::GetConnectionText).
    void SetConnectionText(const QString &text);
    QString ConnectionText() const { return m_connectionText; }

    // Runs the query and fills the sheet with its records; an empty text
    // empties the sheet. False when the query fails (the sheet is then empty).
    [[nodiscard]] bool SetQueryText(const QString &sql, const SqlValues &values = {});
    QString QueryText() const { return m_queryText; }

    // Where edited cells go: the table, its key column, the query column
    // (from 1) that holds each record's key, and per query column the table
    // column it is written to. False for a name that is no plain identifier.
    bool SetWriteBack(const QString &table, const QString &keyColumn, int keyQueryColumn,
                      const QVector<ProviderColumn> &columns);

    Sheet &DataSheet() { return m_sheet; }
    const Sheet &DataSheet() const { return m_sheet; }

    // Writes the edited cells in one transaction, each to exactly one row.
    // On failure nothing is written, the edited cells return to what was
    // read, and false is returned. Cells of columns without a table column
    // are left as edited and never written.
    [[nodiscard]] bool CommitSheet();

    // Closes the provider's own connection (the next query opens it again).
    void CloseConnection();
    QString LastError() const { return m_lastError; }

private:
    [[nodiscard]] bool Connect();

    QString m_connectionText;
    QString m_queryText;
    MdbDatabase m_db{QStringLiteral("SheetDatabaseProvider")};
    QString m_openedConnection;
    Sheet m_sheet;
    QVector<QStringList> m_readTexts;   // the texts as read, per record
    QVector<QVariantList> m_readValues; // the fields as read, per record
    QString m_table;
    QString m_keyColumn;
    int m_keyQueryColumn = 0;
    QVector<ProviderColumn> m_columns;
    QString m_lastError;
};

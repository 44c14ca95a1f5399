/*
 * Fills a Sheet with the records of a query and writes edited cells back, one bound UPDATE per
 * cell. SetQueryText fills m_sheet and keeps each record's texts and raw fields. SetWriteBack
 * names the table, the key and the target columns. CommitSheet compares the sheet with the kept
 * texts to find the edits, then writes or reverts them. Connect reopens m_db only when the
 * connection text has changed since the last successful open.
 */
#include "SheetDatabaseProvider.h"

namespace {

// Table and column names of the write-back configuration: letters, digits
// and underscores only, so that they can stand in SQL text as they are.
bool IsPlainIdentifier(const QString &name)
{
    // Examples: an empty name or "1st" is refused; "score_1" passes.
    if (name.isEmpty() || name.at(0).isDigit())
        return false;
    for (const QChar ch : name)
        if (!ch.isLetterOrNumber() && ch != u'_')
            return false;
    return true;
}

// Gives the cell text of one field. NULL and byte fields both become an empty cell, so they show
// nothing.
QString FieldText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QByteArray)
        return {}; // pictures and other bytes have no text
    return value.toString();
}

} // namespace

void SheetDatabaseProvider::SetConnectionText(const QString &text)
{
    m_connectionText = text;
}

bool SheetDatabaseProvider::Connect()
{
    if (m_db.IsOpen() && m_openedConnection == m_connectionText)
        return true;
    // Cleared first, so a failed open leaves no record of an opened connection and the next
    // Connect tries again.
    m_openedConnection.clear();
    if (!m_db.OpenConnection(m_connectionText)) {
        m_lastError = m_db.LastError();
        return false;
    }
    m_openedConnection = m_connectionText;
    return true;
}

void SheetDatabaseProvider::CloseConnection()
{
    m_db.CloseDatabase();
    m_openedConnection.clear();
}

bool SheetDatabaseProvider::SetQueryText(const QString &sql, const SqlValues &values)
{
    m_queryText = sql;
    // The sheet and the kept reads are emptied before anything can fail, so every failure below
    // leaves an empty sheet.
    m_sheet.SetSheetSize(0, 0);
    m_readTexts.clear();
    m_readValues.clear();
    if (sql.isEmpty())
        return true;
    if (!Connect())
        return false;
    RecordSet records = m_db.QueryRecordSet(sql, values);
    if (!records) {
        m_lastError = m_db.LastError();
        return false;
    }
    const int columns = records.ColumnCount();
    // SetSheetSize refuses counts past the sheet's limits, for example more than SheetMaxRows
    // records.
    if (!m_sheet.SetSheetSize(records.RecordCount(), columns)) {
        m_lastError = QStringLiteral("too many records");
        m_sheet.SetSheetSize(0, 0);
        return false;
    }
    int row = 1;
    for (records.MoveToFirstRecord(); !records.IsPastLastRecord(); records.MoveToNextRecord(), ++row) {
        QStringList texts;
        QVariantList fields;
        for (int c = 1; c <= columns; ++c) {
            fields.append(records.ReadField(c));
            texts.append(FieldText(fields.last()));
            m_sheet.SetCellText(row, c, texts.last());
        }
        // The texts are the baseline for finding edits; the raw fields give the key values.
        m_readTexts.append(texts);
        m_readValues.append(fields);
    }
    return true;
}

bool SheetDatabaseProvider::SetWriteBack(const QString &table, const QString &keyColumn, int keyQueryColumn,
                                         const QVector<ProviderColumn> &columns)
{
    // The old configuration is dropped first, so a refused call leaves no write-back at all.
    m_table.clear();
    m_keyColumn.clear();
    m_columns.clear();
    m_keyQueryColumn = 0;
    if (!IsPlainIdentifier(table) || !IsPlainIdentifier(keyColumn) || keyQueryColumn < 1)
        return false;
    // An empty table column is allowed and means the query column is never written.
    for (const ProviderColumn &column : columns)
        if (!column.tableColumn.isEmpty() && !IsPlainIdentifier(column.tableColumn))
            return false;
    m_table = table;
    m_keyColumn = keyColumn;
    m_keyQueryColumn = keyQueryColumn;
    m_columns = columns;
    return true;
}

bool SheetDatabaseProvider::CommitSheet()
{
    struct Edit
    {
        int row;
        int column;
    };
    QVector<Edit> edits;
    QVector<SqlStep> steps;
    bool valid = true;
    // Rows beyond the records read have nothing to compare with and are skipped.
    const int rows = std::min<int>(m_sheet.SheetRowCount(), int(m_readTexts.size()));
    for (int c = 1; c <= std::min<int>(m_sheet.SheetColumnCount(), int(m_columns.size())); ++c) {
        const ProviderColumn &column = m_columns[c - 1];
        if (column.tableColumn.isEmpty())
            continue;
        for (int r = 1; r <= rows; ++r) {
            const QString text = m_sheet.GetCellText(r, c);
            // Only changed cells count. An edit stays in the list even if its value is refused, so
            // that it is reverted below.
            if (c > m_readTexts[r - 1].size() || text == m_readTexts[r - 1][c - 1])
                continue;
            edits.append({r, c});
            QVariant value;
            if (!text.isEmpty() && column.kind == ProviderColumn::Integer) {
                bool ok = false;
                // Example: " 42 " becomes 42 and must lie in minimum .. maximum; "4.5" is refused.
                const qint64 number = text.trimmed().toLongLong(&ok);
                if (!ok || number < column.minimum || number > column.maximum) {
                    valid = false;
                    continue;
                }
                value = number;
            } else if (!text.isEmpty()) {
                // An emptied cell leaves value as a null QVariant, which is written as NULL.
                value = text;
            }
            steps.append(
                {QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(m_table, column.tableColumn, m_keyColumn),
                 {value, m_readValues[r - 1].value(m_keyQueryColumn - 1)},
                 true});
        }
    }
    // With no edits, true is returned without connecting.
    if (edits.isEmpty())
        return true;
    bool written = false;
    // One bad cell stops every step, so nothing is written.
    if (!valid)
        m_lastError = QStringLiteral("a cell holds no whole number of its column's range");
    else if (m_table.isEmpty() || m_keyQueryColumn < 1)
        m_lastError = QStringLiteral("no table to write to");
    else if (Connect()) {
        written = m_db.ExecuteSteps(steps);
        if (!written)
            m_lastError = m_db.LastError();
    }
    // On success the kept texts take the new values, so the next commit does not write them again;
    // on failure the cells get back the text that was read.
    for (const Edit &e : std::as_const(edits)) {
        QString &read = m_readTexts[e.row - 1][e.column - 1];
        if (written)
            read = m_sheet.GetCellText(e.row, e.column);
        else
            m_sheet.SetCellText(e.row, e.column, read);
    }
    return written;
}

/*
 * The delete counts as done only when the statement succeeds and ChangedRows reports exactly one;
 * zero or several rows both fail.
 */
#include "RegisterTables.h"

bool DeleteKeyedRow(MdbDatabase &db, const QString &table, const QString &keyColumn, qint64 key)
{
    return db.ExecuteSql(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(table, keyColumn), {key})
        && db.ChangedRows() == 1;
}

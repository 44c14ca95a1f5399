/*
 * Wraps an MdbDatabase holding one table whose rows have a record number and FieldCount text
 * columns, and keeps m_current as a 1-based cursor. The navigation methods only move m_current,
 * while ReadField and WriteField query or update the row whose number equals it. Column names are
 * built from field numbers by FieldColumn, and values travel as bound parameters. CreateStoreFile
 * writes the schema for a new file; Open resets the cursor and opens it.
 */
#include "RecordStore.h"

#include "Log.h"

namespace {
QString FieldColumn(int field)
{
    return QStringLiteral("字段%1").arg(field);
}
} // namespace

bool RecordStore::Open(const QString &file, const QString &password)
{
    // The cursor is reset even when opening then fails.
    m_current = 1;
    return m_db.OpenMdbDatabase(file, password);
}

void RecordStore::Close()
{
    m_db.CloseDatabase();
}

int RecordStore::RecordCount()
{
    RecordSet set = m_db.QueryRecordSet(QStringLiteral("SELECT count(*) FROM 记录"));
    set.MoveToFirstRecord();
    // The single selected column holds count(*); every call runs this query again.
    return int(set.ReadField(1).toLongLong());
}

bool RecordStore::GoTo(int recordNumber)
{
    // Checked against the live count: with 5 records, GoTo(6) returns false and the cursor stays
    // where it was.
    if (recordNumber < 1 || recordNumber > RecordCount())
        return false;
    m_current = recordNumber;
    return true;
}

QString RecordStore::ReadField(int field)
{
    // Refusing out-of-range numbers also keeps FieldColumn naming only columns that exist.
    if (field < 1 || field > FieldCount)
        return {};
    // The column name comes from the field number, never from outside text.
    RecordSet set = m_db.QueryRecordSet(QStringLiteral("SELECT %1 FROM 记录 WHERE 记录号 = ?").arg(FieldColumn(field)),
                                        {m_current});
    set.MoveToFirstRecord();
    return set.ReadText(1);
}

QList<QPair<int, QString>> RecordStore::ReadFieldOfAll(int field)
{
    QList<QPair<int, QString>> rows;
    if (field < 1 || field > FieldCount)
        return rows;
    RecordSet set =
        m_db.QueryRecordSet(QStringLiteral("SELECT 记录号, %1 FROM 记录 ORDER BY 记录号").arg(FieldColumn(field)));
    rows.reserve(set.RecordCount());
    for (set.MoveToFirstRecord(); !set.IsPastLastRecord(); set.MoveToNextRecord())
        rows.append({int(set.ReadInt(QStringLiteral("记录号"))), set.ReadText(2)});
    return rows;
}

bool RecordStore::WriteField(int field, const QString &text)
{
    if (field < 1 || field > FieldCount) {
        qCWarning(kgLogPlatform) << "record store" << m_db.FileName() << ": write: no field" << field;
        return false;
    }
    if (!m_db.ExecuteSql(QStringLiteral("UPDATE 记录 SET %1 = ? WHERE 记录号 = ?").arg(FieldColumn(field)),
                         {text, m_current}))
        return false;
    // An UPDATE whose WHERE matches nothing still succeeds, so the row count is what tells a
    // cursor past the last record from a real write.
    if (m_db.ChangedRows() == 1)
        return true;
    qCWarning(kgLogPlatform) << "record store" << m_db.FileName() << ": write: no record" << m_current;
    return false;
}

bool RecordStore::AppendRecord(const QStringList &fields)
{
    SqlValues values;
    // The new number is count + 1; with 3 records it is 4. This class offers no delete, so numbers
    // run from 1 to count without gaps.
    values.append(RecordCount() + 1);
    for (int i = 0; i < FieldCount; ++i)
        values.append(i < fields.size() ? fields[i] : QString(QLatin1String("")));
    if (!m_db.ExecuteSql(InsertRowSql(QStringLiteral("记录"), values.size()), values))
        return false;
    m_current = values.first().toInt();
    return true;
}

bool RecordStore::CreateStoreFile(const QString &file, const QString &password, QString *cause)
{
    // The schema is the integer primary key followed by FieldCount TEXT columns named by
    // FieldColumn, in field order.
    QStringList columns{QStringLiteral("记录号 INTEGER PRIMARY KEY")};
    for (int i = 1; i <= FieldCount; ++i)
        columns.append(FieldColumn(i) + QStringLiteral(" TEXT"));
    return MdbDatabase::CreateDatabaseFile(
        file, password, {QStringLiteral("CREATE TABLE 记录 (%1)").arg(columns.join(QStringLiteral(", ")))}, cause);
}

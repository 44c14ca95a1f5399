#pragma once
// A small store of numbered records of text fields (the textbook-issue
// records): records are appended, addressed by their number (1 for the first
// appended) and rewritten field by field; they are never deleted.
#include "Database.h"

#include <QList>
#include <QPair>

class RecordStore
{
public:
    static constexpr int FieldCount = 11;

    [[nodiscard]] bool Open(const QString &file, const QString &password);
    void Close();
    bool IsOpen() const { return m_db.IsOpen(); }

    int RecordCount();
    void GoFirst() { m_current = 1; }
    void Skip() { ++m_current; }
    [[nodiscard]] bool GoTo(int recordNumber);
    int RecordNumber() const { return m_current; }
    bool IsEof() { return m_current < 1 || m_current > RecordCount(); }

    // Field n (1 .. 11) of the current record; empty text when there is none.
    QString ReadField(int field);
    [[nodiscard]] bool WriteField(int field, const QString &text);
    // Record number and field `field` of every record, in record order, read
    // in one query (for lists).
    QList<QPair<int, QString>> ReadFieldOfAll(int field);
    // Appends a record and makes it current; missing fields are empty.
    [[nodiscard]] bool AppendRecord(const QStringList &fields);

    // False when that fails, with the cause (as MdbDatabase::LastCause) in `cause`.
    [[nodiscard]] static bool CreateStoreFile(const QString &file, const QString &password, QString *cause = nullptr);

private:
    MdbDatabase m_db{QStringLiteral("BookIssueStore")};
    int m_current = 1;
};

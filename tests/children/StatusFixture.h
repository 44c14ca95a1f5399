#pragma once
// The children's fixture with page 2 installed and helpers that put children
// into the history tables.
#include "ChildFixture.h"
#include "children/GraduatePages.h"

struct StatusFixture : ChildFixture
{
    StatusFixture() { InstallGraduateLeaverPage(main.get()); }

    // A child of `table` (毕业表 or 转退表) with a leaving date and reason.
    static void AddFormerChild(const QString &table, const ChildRecord &c, const QString &date,
                               const QString &reason = QStringLiteral("毕业"))
    {
        AddChild(c);
        Exec(QStringLiteral("INSERT INTO %1 SELECT * FROM 学籍表 WHERE 学号=?").arg(table), {c.学号});
        Exec(QStringLiteral("UPDATE %1 SET 离校时间=?, 离校原因=? WHERE 学号=?").arg(table), {date, reason, c.学号});
        Exec(QStringLiteral("DELETE FROM 学籍表 WHERE 学号=?"), {c.学号});
    }
    static void AddGraduationDate(const QString &date)
    {
        Exec(QStringLiteral("INSERT INTO 毕业时间表 (毕业时间) VALUES (?)"), {date});
    }
    static qint64 Rows(const QString &table, qint64 number)
    {
        return Count(QStringLiteral("SELECT count(*) FROM %1 WHERE 学号=?").arg(table), {number});
    }
    static QString Field(const QString &table, const QString &column, qint64 number)
    {
        const RecordSet rs = SchoolDatabase().QueryRecordSet(
            QStringLiteral("SELECT %1 FROM %2 WHERE 学号=?").arg(column, table), {number});
        return rs.ReadText(1);
    }
};

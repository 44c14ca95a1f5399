#pragma once
// A fresh run directory with the school database open, the given rights and
// helpers that put classes, children and ledger rows straight into the tables.
#include "common/TestSupport.h"
#include "core/AppState.h"
#include "core/DataStore.h"
#include "core/Rights.h"
#include "core/Schema.h"
#include "platform/ui/ModalRunner.h"

#include <QDialog>
#include <QtTest>
#include <functional>

class FinanceFixture
{
public:
    explicit FinanceFixture(const QString &rights = QStringLiteral("1111"))
    {
        InitializeGlobals();
        SetRightsString(rights);
        // Only the school database: finance touches no other file, and the full
        // set (salary files with their key derivation) is slow to write.
        QVERIFY(WriteSchoolDatabaseTemplate());
        QVERIFY(OpenSchoolDatabase());
    }
    ~FinanceFixture()
    {
        SetRightsString(QString());
        SetModalHandler({});
        FreeGlobals();
    }

    static void addClass(const QString &name, const QString &teacher = QStringLiteral("王老师"))
    {
        QVERIFY(SchoolDatabase().ExecuteSql(QStringLiteral("INSERT INTO 班级表 (所在班级, 班主任) VALUES (?, ?)"),
                                            {name, teacher}));
    }

    static void addFees(const QString &className, qint64 a, qint64 b, qint64 c, qint64 d)
    {
        QVERIFY(SchoolDatabase().ExecuteSql(
            QStringLiteral("INSERT INTO 收费表 (所在班级, 学费, 管理费, 伙食费, 保教费) VALUES (?, ?, ?, ?, ?)"),
            {className, a, b, c, d}));
    }

    // One child of 学籍表 with its 46 columns; the rest stay empty.
    static void addChild(qint64 number, const QString &name, const QString &className,
                         const QString &paidUp = QString())
    {
        const int columns = int(ChildColumns().size());
        QVERIFY(columns == 46);
        SqlValues values(columns);
        values[0] = number;
        values[1] = name;
        values[2] = QStringLiteral("男");
        values[5] = QStringLiteral("2023年9月1日");
        values[6] = className;
        values[7] = paidUp;
        QVERIFY(SchoolDatabase().ExecuteSql(InsertRowSql(QStringLiteral("学籍表"), values.size()), values));
    }

    // Runs `open` with modal windows intercepted (closed at once); the title
    // of the window it opened, empty when none; its class in `className`.
    static QString openedModalTitle(const std::function<void()> &open, QString *className = nullptr)
    {
        QString opened;
        SetModalHandler([&](QDialog *d) {
            opened = d->windowTitle();
            if (className)
                *className = QString::fromLatin1(d->metaObject()->className());
            return 0;
        });
        open();
        SetModalHandler({});
        return opened;
    }

    // All rows of a query as lists of texts.
    static QList<QStringList> rows(const QString &sql, const SqlValues &values = {})
    {
        QList<QStringList> result;
        for (RecordSet rs = SchoolDatabase().QueryRecordSet(sql, values); !rs.IsPastLastRecord();
             rs.MoveToNextRecord()) {
            QStringList row;
            for (int i = 1; i <= rs.ColumnCount(); ++i)
                row.append(rs.ReadText(i));
            result.append(row);
        }
        return result;
    }

    TempRunDirectory run;
    MessageRecorder messages;
};

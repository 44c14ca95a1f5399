#pragma once
// A run directory with fresh data files, the school database open, a main
// window holding the school name and the administrator's rights, and every
// message box recorded.
#include "common/TestSupport.h"

#include "core/AppState.h"
#include "core/ClassSettings.h"
#include "core/Configuration.h"
#include "core/DataStore.h"
#include "core/Rights.h"
#include "core/RunDirectory.h"
#include "platform/ui/ModalRunner.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

struct SchoolSettingsFixture
{
    TempRunDirectory run;
    MessageRecorder boxes;
    std::unique_ptr<FakeMainFrame> main;

    SchoolSettingsFixture()
    {
        InitializeGlobals();
        WriteFreshSchoolDatabase();
        WriteDefaultConfigIfMissing();
        if (!OpenSchoolDatabase())
            qWarning("the school database does not open");
        main = std::make_unique<FakeMainFrame>();
        State().SchoolName = ReadSchoolName();
        SetRightsString(QStringLiteral("1111"));
    }
    ~SchoolSettingsFixture()
    {
        SetModalHandler({});
        main.reset();
        SetRightsString({});
        FreeGlobals();
    }

    // Only the school database is used here. Writing it from the template
    // derives its key, which is slow under the sanitizers: the first fixture
    // writes it, later ones copy its bytes.
    static void WriteFreshSchoolDatabase()
    {
        static QByteArray fresh;
        const QString path = RunPath(SchoolDatabaseFile());
        if (fresh.isEmpty()) {
            QVERIFY(WriteSchoolDatabaseTemplate());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            fresh = file.readAll();
            return;
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fresh);
    }

    static qint64 Count(const QString &sql, const SqlValues &values = {})
    {
        return SchoolDatabase().QueryRecordSet(sql, values).ReadField(1).toLongLong();
    }
    static QString Text(const QString &sql, const SqlValues &values = {})
    {
        return SchoolDatabase().QueryRecordSet(sql, values).ReadText(1);
    }
};

// Runs `handler` for every modal window opened while it lives.
struct ModalScript
{
    explicit ModalScript(ModalHandler handler) { SetModalHandler(std::move(handler)); }
    ~ModalScript() { SetModalHandler({}); }
};

// Types `text` into `edit` key by key (Chinese characters included), as a
// person would: the box's validator sees every key.
inline void TypeText(QLineEdit *edit, const QString &text)
{
    edit->clear();
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

#include "TestSupport.h"

#include "core/DataStore.h"
#include "core/RunDirectory.h"
#include "core/Settings.h"

TempRunDirectory::TempRunDirectory()
{
    // Test files need no costly key derivation.
    MdbDatabase::SetKeyDerivationRounds(64);
    SetRunDirectory(m_dir.path());
    EnsureRunDirectory();
    LoadSettings();
}

TempRunDirectory::~TempRunDirectory()
{
    CloseDatabases();
    BookIssueStore().Close();
    SetRunDirectory(QString());
}

QString TempRunDirectory::file(const QString &relative) const
{
    return RunPath(relative);
}

bool TempRunDirectory::writeFreshData() const
{
    return WriteFreshDataSet();
}

MessageRecorder::MessageRecorder()
{
    SetMessageHandler([this](const ShownMessage &message) {
        m_shown.append(message);
        if (!m_answers.isEmpty())
            return m_answers.dequeue();
        return message.buttons == MessageButtons::Ok || message.buttons == MessageButtons::OkCancel
                   ? MessageAnswer::Ok
                   : MessageAnswer::Yes;
    });
}

MessageRecorder::~MessageRecorder()
{
    SetMessageHandler({});
}

QStringList MessageRecorder::texts() const
{
    QStringList list;
    for (const ShownMessage &m : m_shown)
        list.append(m.text);
    return list;
}

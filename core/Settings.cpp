/*
 * Holds one program-wide ProgramSettings and replaces it from settings.ini in the run directory.
 * LoadSettings fills a fresh copy that starts from the defaults, reads each key over it, and
 * assigns the result. Until LoadSettings runs, Settings() returns the defaults.
 */
#include "Settings.h"

#include "RunDirectory.h"
#include "platform/IniFile.h"

namespace {
ProgramSettings &Current()
{
    static ProgramSettings settings;
    return settings;
}
} // namespace

const ProgramSettings &Settings()
{
    return Current();
}

void LoadSettings()
{
    ProgramSettings s;
    const IniFile ini(RunPath(QStringLiteral("settings.ini")));
    const QString section = QStringLiteral("Settings");
    // The field's current value, its default, is passed as the fallback, so a key missing from the
    // file keeps the default.
    auto read = [&](const char *key, QString &value) { value = ini.Value(section, QLatin1String(key), value); };
    read("SchoolDatabasePassword", s.SchoolDatabasePassword);
    read("TeacherDatabasePassword", s.TeacherDatabasePassword);
    read("AdministratorDatabasePassword", s.AdministratorDatabasePassword);
    read("BookIssueStorePassword", s.BookIssueStorePassword);
    read("SalaryFileKey", s.SalaryFileKey);
    read("BuiltInAdministratorName", s.BuiltInAdministratorName);
    read("BuiltInAdministratorPassword", s.BuiltInAdministratorPassword);
    read("ReceiptHandlerName", s.ReceiptHandlerName);
    // The settings in force change in one assignment, after every key has been read.
    Current() = s;
}

/*
 * Keeps config.ini in the run directory. It writes defaults once, then reads and writes the school
 * name and the interface style. On a name change, the program state, the main frame and the
 * listeners are updated only after the file write has succeeded.
 */
#include "Configuration.h"

#include "AppState.h"
#include "DataEvents.h"
#include "MainFrame.h"
#include "RunDirectory.h"
#include "platform/IniFile.h"

#include <QFile>

QString ConfigFilePath()
{
    return RunPath(QStringLiteral("config.ini"));
}

void WriteDefaultConfigIfMissing()
{
    const QString path = ConfigFilePath();
    if (QFile::exists(path))
        return;
    IniFile ini;
    ini.SetValue(QStringLiteral("School"), QStringLiteral("Name"), QStringLiteral("(请设置学校名称)"));
    ini.SetValue(QStringLiteral("Interface"), QStringLiteral("Style"), QStringLiteral("0"));
    // Each of the five salary-table keys under [Wages] gets the same default title.
    for (const char *key : {"工资表一", "工资表二", "工资表三", "工资表四", "工资表五"})
        ini.SetValue(QStringLiteral("Wages"), QString::fromUtf8(key), QStringLiteral("教员工资表"));
    (void)ini.Save(path); // a failed write is logged, and silent as every INI write at start-up
}

QString ReadSchoolName()
{
    return ReadIniText(ConfigFilePath(), QStringLiteral("school"), QStringLiteral("Name"));
}

int ReadInterfaceStyle()
{
    return ReadIniText(ConfigFilePath(), QStringLiteral("Interface"), QStringLiteral("Style")).toInt();
}

bool WriteSchoolName(const QString &name)
{
    return WriteIniText(ConfigFilePath(), QStringLiteral("School"), QStringLiteral("Name"), name);
}

bool ChangeSchoolName(const QString &name)
{
    if (!WriteSchoolName(name))
        return false;
    State().SchoolName = name;
    // Without a main frame the program state still takes the new name and the change is still
    // announced.
    if (MainFrame *main = TheMainFrame())
        main->ShowSchoolName(name);
    AnnounceChange(DataKind::SchoolSettings);
    return true;
}

bool WriteInterfaceStyle(int style)
{
    // The style is stored as decimal text, so style 2 is written as "2" and read back by toInt.
    return WriteIniText(ConfigFilePath(), QStringLiteral("Interface"), QStringLiteral("Style"), QString::number(style));
}

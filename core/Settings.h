#pragma once
// Program settings: database passwords, the salary-file key, the built-in
// administrator and the receipt's handler name. Each has a fixed default; a
// site may override any of them in settings.ini ([Settings] section) in the
// run directory.
#include <QString>

struct ProgramSettings
{
    QString SchoolDatabasePassword = QStringLiteral("5140896-mqa");
    QString TeacherDatabasePassword = QStringLiteral("5140896-mqb");
    QString AdministratorDatabasePassword = QStringLiteral("5140896-mqc");
    QString BookIssueStorePassword = QStringLiteral("wxpt40795");
    QString SalaryFileKey = QStringLiteral("Q5TW");
    QString BuiltInAdministratorName = QStringLiteral("系统维护者");
    QString BuiltInAdministratorPassword = QStringLiteral("38383");
    QString ReceiptHandlerName;
};

// The settings in force; LoadSettings replaces them.
const ProgramSettings &Settings();
// Reads settings.ini of the run directory over the defaults.
void LoadSettings();

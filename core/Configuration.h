#pragma once
// config.ini of the run directory: school name, interface style and the
// titles of the five salary tables.
#include <QString>

QString ConfigFilePath();
// Writes the seven default values when config.ini does not exist; an
// existing file is left as it is, missing keys included.
void WriteDefaultConfigIfMissing();
// [School] Name, empty when missing.
QString ReadSchoolName();
// [Interface] Style as a number; empty or non-numeric text gives 0.
int ReadInterfaceStyle();

// [School] Name := name; false when config.ini could not be written.
[[nodiscard]] bool WriteSchoolName(const QString &name);
// Writes the school name and takes it as the program's (AppState::SchoolName)
// and the home page's (the name followed by "校务管理系统"). Nothing changes
// when the write fails.
[[nodiscard]] bool ChangeSchoolName(const QString &name);
// [Interface] Style := "0" .. "3".
[[nodiscard]] bool WriteInterfaceStyle(int style);

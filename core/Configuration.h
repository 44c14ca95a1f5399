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

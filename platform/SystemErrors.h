#pragma once
// The system's error numbers (errno) as the Chinese texts the program shows
// in its messages. Logs keep the system's own text.
#include <QString>

// The Chinese text of `error`: Qt's own translation where its catalogue has
// one (when loaded), the program's own text otherwise; an error number the
// table does not hold is named by its number.
QString SystemErrorText(int error);

// The causes a data file gives beyond the system's error numbers: its pages
// fail their checks (damage), or it does not open as a database of this
// program at all (its first pages damaged, or another file in its place).
QString DamagedFileText();
QString ForeignOrDamagedFileText();

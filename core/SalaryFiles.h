#pragma once
// The five salary table files (data/001.xsk .. data/005.xsk): their names
// and a table sheet sealed with the salary-file key setting. What a table
// holds is the salary page's business; this part only keeps the files.
#include "platform/Sheet.h"

#include <QByteArray>
#include <QString>

inline constexpr int SalaryTableCount = 5;
inline constexpr int SalaryColumnCount = 10;

// "data/001.xsk" .. "data/005.xsk" for tables 1 .. 5 (relative to the run
// directory); empty for any other number.
QString SalaryTableFile(int table);

// A sheet sealed with the salary-file key setting, and opened again; on
// failure the sheet is unchanged.
[[nodiscard]] bool SealSalarySheet(const Sheet &sheet, QByteArray *fileBytes);
[[nodiscard]] bool OpenSalarySheet(const QByteArray &fileBytes, Sheet &sheet);

// True when `sheet` has the shape of a salary table: at least ten columns
// and two rows, one fixed row.
bool IsSalarySheet(const Sheet &sheet);

// Reads and opens the file `relativePath`; false (and `sheet` unchanged)
// when it is missing, unreadable, sealed with another key or changed.
[[nodiscard]] bool ReadSalaryFile(const QString &relativePath, Sheet &sheet);
// Seals `sheet` and replaces the file whole, readable by its owner only; a
// failed write leaves the old file in place and returns false.
[[nodiscard]] bool WriteSalaryFile(const QString &relativePath, const Sheet &sheet);
// Writes `table`, sealed once, into the five files under `folder` (relative
// to the run directory); false when any write failed, with the first file
// that failed and the system's reason in `failedFile` and `reason`.
[[nodiscard]] bool WriteAllSalaryFiles(const Sheet &table, const QString &folder, QString *failedFile = nullptr,
                                       QString *reason = nullptr);

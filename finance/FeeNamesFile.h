#pragma once
// The display names of the four fee items (学费, 管理费, 伙食费, 保教费 in
// this order), kept in data/cwmc.gcc: a GBK INI file, section 名称设置, keys
// 名称1 .. 名称4. Nothing creates the file before the first save.
#include <QString>
#include <QStringList>

// Longest fee name in GBK bytes (ten Chinese characters).
constexpr int kFeeNameMaxBytes = 20;

QString FeeNamesFilePath();

// The four names; a missing or unreadable file or key reads as an empty name.
QStringList ReadFeeNames();

// Writes the four names (missing entries as empty names). Line breaks and
// other control characters are dropped, since a value is one line of the file.
// False when the file could not be written.
[[nodiscard]] bool WriteFeeNames(const QStringList &names);

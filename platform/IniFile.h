#pragma once
// INI files in GBK. Section and key names match without regard to case,
// values are trimmed, and every line the program does not change is kept as
// it stood. Lines may end in CR LF or LF, mixed within one file (a file
// edited by hand); the file is written with CR LF.
#include <QString>
#include <QStringList>

class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const QString &path);

    // Reads the file; a missing or unreadable file gives an empty document.
    [[nodiscard]] bool Load(const QString &path);
    // Writes the document through a temporary file renamed over the old one.
    // Refused (false, the file untouched) after a refused SetValue.
    [[nodiscard]] bool Save(const QString &path) const;
    [[nodiscard]] bool Save() const { return Save(m_path); }

    bool Contains(const QString &section, const QString &key) const;
    QString Value(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // A value, key or section holding a line break would add lines of its
    // own: it is refused (false), nothing changes and Save fails.
    bool SetValue(const QString &section, const QString &key, const QString &value);

    QByteArray ToBytes() const;
    void FromBytes(const QByteArray &bytes);

private:
    int FindSection(const QString &section) const;
    int FindKey(int sectionLine, const QString &key) const;

    QString m_path;
    QStringList m_lines;
    bool m_finalNewline = true;
    bool m_refused = false;
};

// One-shot helpers that read or write a single value.
QString ReadIniText(const QString &path, const QString &section, const QString &key, const QString &defaultValue = {});
[[nodiscard]] bool WriteIniText(const QString &path, const QString &section, const QString &key, const QString &value);

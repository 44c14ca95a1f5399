#pragma once
// INI files in GBK. Section and key names match without regard to case,
// values are trimmed, and every line the program does not change is kept as
// it stood, so a file round-trips byte for byte.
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
    [[nodiscard]] bool Save(const QString &path) const;
    [[nodiscard]] bool Save() const { return Save(m_path); }

    bool Contains(const QString &section, const QString &key) const;
    QString Value(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    void SetValue(const QString &section, const QString &key, const QString &value);

    QByteArray ToBytes() const;
    void FromBytes(const QByteArray &bytes);

private:
    int FindSection(const QString &section) const;
    int FindKey(int sectionLine, const QString &key) const;

    QString m_path;
    QStringList m_lines;
    QString m_newline = QStringLiteral("\r\n");
    bool m_finalNewline = true;
};

// One-shot helpers that read or write a single value.
QString ReadIniText(const QString &path, const QString &section, const QString &key,
                    const QString &defaultValue = {});
[[nodiscard]] bool WriteIniText(const QString &path, const QString &section, const QString &key,
                                const QString &value);

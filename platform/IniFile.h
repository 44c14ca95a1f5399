#pragma once
// INI files in GBK. Section and key names match without regard to case,
// values are trimmed, and every line the program does not change is written
// back byte for byte, its line end included (also bytes that are no GBK).
// Lines may end in CR LF, LF or CR, mixed within one file (a file edited by
// hand); a line the program adds ends in CR LF. A file that starts with the
// UTF-8 byte order mark (saved so by an editor) is read and written in UTF-8,
// the mark kept.
#include <QByteArray>
#include <QString>
#include <QVector>

class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const QString &path);

    // Reads the file; a missing or unreadable file gives an empty document.
    [[nodiscard]] bool Load(const QString &path);
    // Replaces the file whole (SafeFileWriter); false, and the file as it
    // was, when that fails or after a refused SetValue.
    [[nodiscard]] bool Save(const QString &path) const;
    [[nodiscard]] bool Save() const { return Save(m_path); }

    bool Contains(const QString &section, const QString &key) const;
    QString Value(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // A value, key or section holding a line break would add lines of its
    // own: it is refused (false), nothing changes and Save fails. So is one
    // holding any other control character.
    bool SetValue(const QString &section, const QString &key, const QString &value);

    QByteArray ToBytes() const;
    void FromBytes(const QByteArray &bytes);

private:
    struct Line
    {
        QByteArray bytes; // as read, without the line end
        QByteArray end;   // "\r\n", "\n", "\r" or empty (the last line)
        QString text;     // decoded
    };
    int FindSection(const QString &section) const;
    int FindKey(int sectionLine, const QString &key) const;
    QByteArray Encode(const QString &text) const;
    Line MakeLine(const QByteArray &bytes, const QByteArray &end) const;

    QString m_path;
    QVector<Line> m_lines;
    bool m_utf8 = false; // the file starts with the UTF-8 byte order mark
    bool m_refused = false;
};

// One-shot helpers that read or write a single value.
QString ReadIniText(const QString &path, const QString &section, const QString &key, const QString &defaultValue = {});
[[nodiscard]] bool WriteIniText(const QString &path, const QString &section, const QString &key, const QString &value);

/*
 * Keeps an INI file as a list of lines, each holding its raw bytes, its line end and its decoded
 * text, so lookups work on the text while ToBytes writes back the bytes of untouched lines.
 * FromBytes splits and decodes; SetValue rewrites or inserts whole lines, encoding only the new
 * text in the file's own encoding. A refused SetValue sets m_refused, which makes every later Save
 * fail until Load or FromBytes clears it. ReadIniText and WriteIniText read the file anew on each
 * call.
 */
#include "IniFile.h"

#include "Gbk.h"
#include "Log.h"
#include "SafeFileWriter.h"

#include <QFile>

namespace {

// The name between the brackets is trimmed again, so "[ Staff ]" gives "Staff"; a line that is no
// section line gives an empty name.
QString SectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']'))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool IsSectionLine(const QString &line)
{
    const QString t = line.trimmed();
    return t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']');
}

bool IsComment(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(u';') || t.startsWith(u'#');
}

const QByteArray Utf8Mark("\xEF\xBB\xBF");

// Would add a line of its own, or is no text for one line.
bool HasControl(const QString &text)
{
    // Other_Control covers CR, LF and tab, so a tab in a value is refused as well.
    for (QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

} // namespace

IniFile::IniFile(const QString &path)
{
    (void)Load(path); // a missing file is an empty document
}

bool IniFile::Load(const QString &path)
{
    m_path = path;
    // The old lines go first, so a file that cannot be opened leaves an empty document, never the
    // one loaded before.
    FromBytes({});
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    FromBytes(file.readAll());
    return true;
}

QByteArray IniFile::Encode(const QString &text) const
{
    return m_utf8 ? text.toUtf8() : GbkEncode(text);
}

IniFile::Line IniFile::MakeLine(const QByteArray &bytes, const QByteArray &end) const
{
    return {bytes, end, m_utf8 ? QString::fromUtf8(bytes) : GbkDecode(bytes)};
}

void IniFile::FromBytes(const QByteArray &bytes)
{
    m_lines.clear();
    m_refused = false;
    // Clearing the flag here is what lets Save work again after a refused SetValue.
    m_utf8 = bytes.startsWith(Utf8Mark);
    // CR and LF never occur inside a GBK character (its second byte is 0x40
    // or above), so the bytes split into lines before decoding.
    qsizetype at = m_utf8 ? Utf8Mark.size() : 0;
    while (at < bytes.size()) {
        qsizetype stop = at;
        while (stop < bytes.size() && bytes[stop] != '\r' && bytes[stop] != '\n')
            ++stop;
        qsizetype next = stop;
        // CR then LF makes one line end. For "a\r\n\nb" this gives "a" ending "\r\n", "" ending
        // "\n", then "b" with an empty end; empty input gives no lines.
        if (next < bytes.size() && bytes[next] == '\r')
            ++next;
        if (next < bytes.size() && bytes[next] == '\n')
            ++next;
        m_lines.append(MakeLine(bytes.mid(at, stop - at), bytes.mid(stop, next - stop)));
        at = next;
    }
}

QByteArray IniFile::ToBytes() const
{
    // The byte order mark is written back only when the file was read with one.
    QByteArray bytes = m_utf8 ? Utf8Mark : QByteArray();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        bytes += line.bytes;
        // A line that was last and now has lines after it gets an end.
        bytes += line.end.isEmpty() && i + 1 < m_lines.size() ? QByteArray("\r\n") : line.end;
    }
    return bytes;
}

bool IniFile::Save(const QString &path) const
{
    if (m_refused)
        return false;
    QString reason;
    if (WriteFileWhole(path, ToBytes(), &reason))
        return true;
    qCWarning(kgLogPlatform).noquote() << QStringLiteral("INI file %1: write failed: %2").arg(path, reason);
    return false;
}

int IniFile::FindSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines[i].text;
        // The first section of that name wins; FindKey stops at the next section line, so keys in
        // a repeated section of the same name are never found.
        if (IsSectionLine(line) && SectionName(line).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::FindKey(int sectionLine, const QString &key) const
{
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        const QString &line = m_lines[i].text;
        if (IsSectionLine(line))
            break;
        if (IsComment(line))
            continue;
        // eq > 0 skips lines without '=' and lines that start with it; the first '=' splits, so a
        // value may itself hold '='.
        const int eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::Contains(const QString &section, const QString &key) const
{
    const int s = FindSection(section);
    return s >= 0 && FindKey(s, key) >= 0;
}

QString IniFile::Value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int s = FindSection(section);
    if (s < 0)
        return defaultValue;
    const int k = FindKey(s, key);
    if (k < 0)
        return defaultValue;
    const QString &line = m_lines[k].text;
    // Everything after the first '=' is the value, trimmed, so "Name = a=b " gives "a=b".
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

bool IniFile::SetValue(const QString &section, const QString &key, const QString &value)
{
    if (HasControl(section) || HasControl(key) || HasControl(value)) {
        m_refused = true;
        return false;
    }
    const QByteArray newLine("\r\n");
    const int s = FindSection(section);
    if (s < 0) {
        // A new section goes at the end of the file; if the last line had no end, ToBytes gives it
        // CR LF.
        m_lines.append(MakeLine(Encode(u'[' + section + u']'), newLine));
        m_lines.append(MakeLine(Encode(key + u'=' + value), newLine));
        return true;
    }
    const int k = FindKey(s, key);
    if (k >= 0) {
        // The key keeps its bytes; '=' is never part of a GBK or UTF-8
        // character, so the first '=' byte is the one the text found.
        Line &line = m_lines[k];
        // For "Name = old" the kept bytes are "Name =" and the result is "Name =new": spacing
        // before '=' stays, the space after goes.
        line = MakeLine(line.bytes.left(line.bytes.indexOf('=') + 1) + Encode(value), line.end);
        return true;
    }
    // Insert after the last non-empty line of the section.
    int insertAt = s + 1;
    for (int i = s + 1; i < m_lines.size() && !IsSectionLine(m_lines[i].text); ++i) {
        if (!m_lines[i].text.trimmed().isEmpty())
            insertAt = i + 1;
    }
    m_lines.insert(insertAt, MakeLine(Encode(key + u'=' + value), newLine));
    return true;
}

QString ReadIniText(const QString &path, const QString &section, const QString &key, const QString &defaultValue)
{
    return IniFile(path).Value(section, key, defaultValue);
}

bool WriteIniText(const QString &path, const QString &section, const QString &key, const QString &value)
{
    IniFile ini(path);
    // A refused SetValue stops here and the file is not written.
    return ini.SetValue(section, key, value) && ini.Save(path);
}

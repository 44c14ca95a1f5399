#include "IniFile.h"

#include "Gbk.h"
#include "Log.h"
#include "PrivateFiles.h"

#include <QFile>
#include <QSaveFile>

namespace {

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

} // namespace

IniFile::IniFile(const QString &path)
{
    (void)Load(path); // a missing file is an empty document
}

bool IniFile::Load(const QString &path)
{
    m_path = path;
    m_lines.clear();
    m_refused = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    FromBytes(file.readAll());
    return true;
}

void IniFile::FromBytes(const QByteArray &bytes)
{
    m_lines.clear();
    m_refused = false;
    const QString text = GbkDecode(bytes);
    m_finalNewline = text.isEmpty() || text.endsWith(u'\n');
    if (text.isEmpty())
        return;
    m_lines = text.split(u'\n');
    if (m_finalNewline)
        m_lines.removeLast();
    for (QString &line : m_lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
}

QByteArray IniFile::ToBytes() const
{
    const QString newline = QStringLiteral("\r\n");
    QString text = m_lines.join(newline);
    if (m_finalNewline && !m_lines.isEmpty())
        text += newline;
    return GbkEncode(text);
}

bool IniFile::Save(const QString &path) const
{
    if (m_refused)
        return false;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(ToBytes()) >= 0 && file.commit() && MakeOwnerOnly(path))
        return true;
    qCWarning(kgLogPlatform).noquote() << QStringLiteral("INI file %1: write failed: %2").arg(path, file.errorString());
    return false;
}

int IniFile::FindSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        if (IsSectionLine(m_lines[i]) && SectionName(m_lines[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::FindKey(int sectionLine, const QString &key) const
{
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        const QString &line = m_lines[i];
        if (IsSectionLine(line))
            break;
        if (IsComment(line))
            continue;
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
    const QString &line = m_lines[k];
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

bool IniFile::SetValue(const QString &section, const QString &key, const QString &value)
{
    const auto breaksLine = [](const QString &text) {
        return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar::LineSeparator)
            || text.contains(QChar::ParagraphSeparator);
    };
    if (breaksLine(section) || breaksLine(key) || breaksLine(value)) {
        m_refused = true;
        return false;
    }
    int s = FindSection(section);
    if (s < 0) {
        m_lines.append(u'[' + section + u']');
        m_lines.append(key + u'=' + value);
        return true;
    }
    const int k = FindKey(s, key);
    if (k >= 0) {
        const QString &line = m_lines[k];
        m_lines[k] = line.left(line.indexOf(u'=')) + u'=' + value;
        return true;
    }
    // Insert after the last non-empty line of the section.
    int insertAt = s + 1;
    for (int i = s + 1; i < m_lines.size() && !IsSectionLine(m_lines[i]); ++i) {
        if (!m_lines[i].trimmed().isEmpty())
            insertAt = i + 1;
    }
    m_lines.insert(insertAt, key + u'=' + value);
    return true;
}

QString ReadIniText(const QString &path, const QString &section, const QString &key, const QString &defaultValue)
{
    return IniFile(path).Value(section, key, defaultValue);
}

bool WriteIniText(const QString &path, const QString &section, const QString &key, const QString &value)
{
    IniFile ini(path);
    return ini.SetValue(section, key, value) && ini.Save(path);
}

/*
 * Reads and writes the four fee item names as keys 名称1 to 名称4 of one INI section in the run
 * directory's data folder. A successful save announces a Fees change.
 */
#include "FeeNamesFile.h"

#include "core/DataEvents.h"
#include "core/RunDirectory.h"
#include "platform/IniFile.h"

namespace {

const QString kSection = QStringLiteral("名称设置");

QString NameKey(int item)
{
    return QStringLiteral("名称%1").arg(item);
}

QString OneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (QChar c : text) {
        // Keeps characters from the space upward except DEL, dropping tabs, line breaks and other
        // control characters; the result is then trimmed of surrounding blanks.
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            line += c;
    }
    return line.trimmed();
}

} // namespace

QString FeeNamesFilePath()
{
    return RunPath(QStringLiteral("data/cwmc.gcc"));
}

QStringList ReadFeeNames()
{
    const IniFile ini(FeeNamesFilePath());
    QStringList names;
    for (int item = 1; item <= 4; ++item)
        names.append(ini.Value(kSection, NameKey(item)));
    return names;
}

bool WriteFeeNames(const QStringList &names)
{
    const QString path = FeeNamesFilePath();
    IniFile ini(path);
    // names.value gives an empty text for a missing entry, so a shorter list writes empty names
    // for the rest.
    for (int item = 1; item <= 4; ++item)
        ini.SetValue(kSection, NameKey(item), OneLine(names.value(item - 1)));
    return AnnounceIfStored(ini.Save(path), DataKind::Fees);
}

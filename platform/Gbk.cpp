#include "Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

QByteArray GbkEncode(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QString GbkDecode(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

QByteArray GbkStoredBytes(const QString &text)
{
    const QByteArray bytes = GbkEncode(text);
    return bytes.isEmpty() ? QByteArray("", 0) : bytes;
}

namespace {

// The characters of `text` one by one, a surrogate pair as one character;
// `visit` gets the position and the length (1 or 2) of each.
template <typename Visit>
void ForEachCharacter(const QString &text, Visit visit)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        if (!visit(i, width))
            return;
        i += width;
    }
}

// GBK bytes of one character: one for ASCII and for what GBK cannot hold
// (a surrogate pair or a lone surrogate, written as '?'), two otherwise.
int CharacterBytes(const QString &text, qsizetype at, qsizetype width)
{
    const QChar c = text.at(at);
    return width == 2 || c.unicode() < 0x80 || c.isSurrogate() ? 1 : 2;
}

bool BreaksLine(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

int GbkByteLength(const QString &text)
{
    int bytes = 0;
    ForEachCharacter(text, [&](qsizetype at, qsizetype width) {
        bytes += CharacterBytes(text, at, width);
        return true;
    });
    return bytes;
}

bool IsGbkText(const QString &text)
{
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return true;
    // The encoder waits for the second half of a pair instead of failing
    // on a surrogate that stands alone.
    bool loneSurrogate = false;
    ForEachCharacter(text, [&](qsizetype at, qsizetype width) {
        loneSurrogate = width == 1 && text.at(at).isSurrogate();
        return !loneSurrogate;
    });
    QStringEncoder encoder("GBK");
    const QByteArray encoded = encoder.encode(text);
    return !loneSurrogate && !encoder.hasError();
}

QString GbkLeft(const QString &text, int maxBytes)
{
    int bytes = 0;
    qsizetype end = 0;
    ForEachCharacter(text, [&](qsizetype at, qsizetype width) {
        bytes += CharacterBytes(text, at, width);
        if (bytes > maxBytes)
            return false;
        end = at + width;
        return true;
    });
    return text.left(end);
}

QString WithoutNonGbk(const QString &text)
{
    if (IsGbkText(text))
        return text;
    QString kept;
    ForEachCharacter(text, [&](qsizetype at, qsizetype width) {
        const QString character = text.mid(at, width);
        if (IsGbkText(character))
            kept += character;
        return true;
    });
    return kept;
}

GbkValidator::GbkValidator(int maxBytes, QObject *parent) : QValidator(parent), m_maxBytes(maxBytes)
{}

QValidator::State GbkValidator::validate(QString &input, int &pos) const
{
    // A pasted line break would reach an INI file or a one-line field.
    for (qsizetype i = input.size() - 1; i >= 0; --i) {
        if (BreaksLine(input.at(i))) {
            input.remove(i, 1);
            if (pos > i)
                --pos;
        }
    }
    if (std::any_of(input.cbegin(), input.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return Invalid;
    if (!IsGbkText(input))
        return Invalid;
    if (m_maxBytes > 0 && GbkByteLength(input) > m_maxBytes)
        return Invalid;
    return Acceptable;
}

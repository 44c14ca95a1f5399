#include "Gbk.h"

#include <QLineEdit>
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

int GbkByteLength(const QString &text)
{
    int bytes = 0;
    for (QChar c : text) {
        // A surrogate pair is one character outside GBK; count it once as '?'.
        if (c.isLowSurrogate())
            continue;
        bytes += c.unicode() < 0x80 || c.isHighSurrogate() ? 1 : 2;
    }
    return bytes;
}

bool IsGbkText(const QString &text)
{
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return true;
    QStringEncoder encoder("GBK");
    const QByteArray encoded = encoder.encode(text);
    return !encoder.hasError();
}

QString GbkLeft(const QString &text, int maxBytes)
{
    int bytes = 0;
    int i = 0;
    while (i < text.size()) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        const int width = text.at(i).unicode() < 0x80 || pair ? 1 : 2;
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

GbkValidator::GbkValidator(int maxBytes, QObject *parent)
    : QValidator(parent), m_maxBytes(maxBytes)
{
}

QValidator::State GbkValidator::validate(QString &input, int &) const
{
    if (!IsGbkText(input))
        return Invalid;
    if (m_maxBytes > 0 && GbkByteLength(input) > m_maxBytes)
        return Invalid;
    return Acceptable;
}

void LimitGbkInput(QLineEdit *edit, int maxBytes)
{
    edit->setValidator(new GbkValidator(maxBytes, edit));
}

#pragma once
// GBK (code page 936) at the program's edges: INI files, texts stored as
// bytes, and every length limit, which counts GBK bytes.
#include <QByteArray>
#include <QString>
#include <QValidator>

QByteArray GbkEncode(const QString &text);
QString GbkDecode(const QByteArray &bytes);

// A text as stored in a byte column: its GBK bytes, zero bytes (never NULL)
// when empty.
QByteArray GbkStoredBytes(const QString &text);

// Bytes that `text` takes in GBK: one for ASCII, two for every other character.
int GbkByteLength(const QString &text);

// True when every character of `text` exists in GBK.
bool IsGbkText(const QString &text);

// The longest leading part of `text` that fits in `maxBytes` GBK bytes,
// cut between whole characters (counted as GbkByteLength counts them).
QString GbkLeft(const QString &text, int maxBytes);

// `text` without the characters that GBK cannot hold.
QString WithoutNonGbk(const QString &text);

// Edit-box validator of a one-line box: line breaks in typed or pasted text
// are taken out; control characters, characters outside GBK and input
// longer than the box's limit in GBK bytes (0 = no limit) are refused.
class GbkValidator : public QValidator
{
    Q_OBJECT
public:
    explicit GbkValidator(int maxBytes, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;
    int maxBytes() const { return m_maxBytes; }

private:
    int m_maxBytes;
};

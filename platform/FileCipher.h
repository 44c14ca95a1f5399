#pragma once
// Byte arrays enciphered with a key text, for the files the program keeps
// sealed (the salary tables).
//
// Algorithm 1: libsodium crypto_secretbox (XSalsa20-Poly1305) with a key
// derived from the key text by crypto_pwhash (Argon2id) and a random salt.
// A sealed array is
//   "KGSB", u8 version (1), u8 algorithm (1), u16 0,
//   16-byte salt, 24-byte nonce, then the box (16-byte tag and the bytes).
// Every seal takes a fresh nonce. A wrong key, a changed byte or a foreign
// array fails to open.
#include "platform/Sheet.h"

#include <QByteArray>
#include <QString>

inline constexpr int CipherAlgorithmSecretBox = 1;

[[nodiscard]] bool EncryptBytes(const QByteArray &plain, const QString &keyText, QByteArray *sealed,
                                int algorithm = CipherAlgorithmSecretBox);
// On failure `plain` is left empty.
[[nodiscard]] bool DecryptBytes(const QByteArray &sealed, const QString &keyText, QByteArray *plain,
                                int algorithm = CipherAlgorithmSecretBox);

// A whole sheet (SheetData) sealed with a key text, and opened again; on
// failure the sheet is unchanged.
[[nodiscard]] bool SealSheet(const Sheet &sheet, const QString &keyText, QByteArray *sealed);
[[nodiscard]] bool OpenSealedSheet(const QByteArray &sealed, const QString &keyText, Sheet &sheet);

// The salary tables: the same with the salary-file key setting.
[[nodiscard]] bool SealSalarySheet(const Sheet &sheet, QByteArray *fileBytes);
[[nodiscard]] bool OpenSalarySheet(const QByteArray &fileBytes, Sheet &sheet);

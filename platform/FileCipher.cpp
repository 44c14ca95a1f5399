/*
 * Seals bytes under a password and opens them again: the key is derived with Argon2id
 * (crypto_pwhash) from the UTF-8 key text and a salt, then used for a secretbox. A sealed buffer
 * is an 8-byte header (four magic bytes, version, algorithm, two zero bytes), the 16-byte salt,
 * the 24-byte nonce, then the box. A shared cache keeps the keys of the last eight key-text and
 * salt pairs, most recent first. Sealing reuses the salt of the key text's latest use, so repeated
 * saves derive once. SealSheet and OpenSealedSheet wrap these around a sheet's byte form.
 */
#include "FileCipher.h"

#include "Log.h"
#include "SheetData.h"

#include <QList>
#include <QMutex>
#include <sodium.h>

#include <array>
#include <cstring>

namespace {

constexpr char Magic[4] = {'K', 'G', 'S', 'B'};
constexpr quint8 Version = 1;
constexpr int HeaderBytes = 8;
constexpr int SaltBytes = crypto_pwhash_SALTBYTES;
constexpr int NonceBytes = crypto_secretbox_NONCEBYTES;
constexpr int KeyBytes = crypto_secretbox_KEYBYTES;
// 8 + 16 + 24 = 48: the box starts here, so n plain bytes seal to 48 + MACBYTES + n bytes.
constexpr int PrefixBytes = HeaderBytes + SaltBytes + NonceBytes;

// The stored layout fixes these sizes; a library with other sizes fails to build rather than
// writing another layout.
static_assert(SaltBytes == 16 && NonceBytes == 24);

using Key = std::array<unsigned char, KeyBytes>;

// Deriving a key is slow on purpose; the keys of the last few salts are kept
// so that saving a table after each edit stays quick.
struct DerivedKey
{
    QByteArray keyText; // UTF-8
    QByteArray salt;
    Key key{};
};

// The cache is shared by every thread that seals or opens (the window's,
// and the backup's and restore's workers): each use holds the lock, which
// is never held during a derivation.
QList<DerivedKey> &KeyCache()
{
    static QList<DerivedKey> cache;
    return cache;
}
QMutex &KeyCacheLock()
{
    static QMutex lock;
    return lock;
}

// Logs why sealing or opening failed; the caller logs the file. Keys and
// contents are never logged.
bool Failed(const char *operation, const char *reason)
{
    qCWarning(kgLogPlatform, "file cipher: %s: %s", operation, reason);
    return false;
}

bool Ready()
{
    // C++ runs a local static's initializer once, even when several threads arrive together.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool DeriveKey(const QByteArray &keyText, const QByteArray &salt, Key *key)
{
    {
        const QMutexLocker locker(&KeyCacheLock());
        auto &cache = KeyCache();
        for (int i = 0; i < cache.size(); ++i) {
            if (cache[i].keyText == keyText && cache[i].salt == salt) {
                *key = cache[i].key;
                // A hit moves to the front, so the list stays most recently used first and
                // trimming drops the oldest.
                cache.move(i, 0);
                return true;
            }
        }
    }
    // The lock is released for the slow derivation; two threads missing on the same pair each
    // derive and each prepend an entry.
    DerivedKey entry{keyText, salt, {}};
    if (crypto_pwhash(entry.key.data(), entry.key.size(), keyText.constData(),
                      static_cast<unsigned long long>(keyText.size()),
                      reinterpret_cast<const unsigned char *>(salt.constData()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                      crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return false;
    *key = entry.key;
    const QMutexLocker locker(&KeyCacheLock());
    auto &cache = KeyCache();
    cache.prepend(entry);
    while (cache.size() > 8) {
        // A dropped key is zeroed before its memory is freed.
        sodium_memzero(cache.last().key.data(), cache.last().key.size());
        cache.removeLast();
    }
    return true;
}

// The salt for a new seal: the one of the key text's last derivation, so
// that repeated saves derive once; fresh and random otherwise.
QByteArray SaltForSealing(const QByteArray &keyText)
{
    {
        const QMutexLocker locker(&KeyCacheLock());
        // The first match is the salt of the key text's latest use, because the cache is most
        // recent first.
        for (const DerivedKey &entry : KeyCache())
            if (entry.keyText == keyText)
                return entry.salt;
    }
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    randombytes_buf(salt.data(), size_t(salt.size()));
    return salt;
}

} // namespace

bool EncryptBytes(const QByteArray &plain, const QString &keyText, QByteArray *sealed, int algorithm)
{
    // Cleared first, so every failure leaves the output empty.
    sealed->clear();
    if (algorithm != CipherAlgorithmSecretBox)
        return Failed("seal", "unknown algorithm");
    if (!Ready())
        return Failed("seal", "libsodium does not start");
    const QByteArray keyBytes = keyText.toUtf8();
    const QByteArray salt = SaltForSealing(keyBytes);
    Key key;
    if (!DeriveKey(keyBytes, salt, &key))
        return Failed("seal", "key derivation failed");
    QByteArray out(PrefixBytes + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto *p = reinterpret_cast<unsigned char *>(out.data());
    std::memcpy(p, Magic, 4);
    p[4] = Version;
    p[5] = quint8(algorithm);
    p[6] = 0;
    p[7] = 0;
    std::memcpy(p + HeaderBytes, salt.constData(), SaltBytes);
    unsigned char *nonce = p + HeaderBytes + SaltBytes;
    // The salt, and with it the key, repeats across saves; a fresh random nonce keeps each box
    // distinct.
    randombytes_buf(nonce, NonceBytes);
    const int rc = crypto_secretbox_easy(p + PrefixBytes, reinterpret_cast<const unsigned char *>(plain.constData()),
                                         static_cast<unsigned long long>(plain.size()), nonce, key.data());
    sodium_memzero(key.data(), key.size());
    if (rc != 0)
        return Failed("seal", "encryption failed");
    *sealed = out;
    return true;
}

bool DecryptBytes(const QByteArray &sealed, const QString &keyText, QByteArray *plain, int algorithm)
{
    plain->clear();
    if (algorithm != CipherAlgorithmSecretBox)
        return Failed("open", "unknown algorithm");
    if (!Ready())
        return Failed("open", "libsodium does not start");
    // An empty plain text seals to exactly this length, so shorter input cannot hold a box.
    if (sealed.size() < PrefixBytes + int(crypto_secretbox_MACBYTES))
        return Failed("open", "too short for a sealed file");
    const auto *p = reinterpret_cast<const unsigned char *>(sealed.constData());
    // The two reserved bytes must be zero as sealing writes them.
    if (std::memcmp(p, Magic, 4) != 0 || p[4] != Version || p[5] != algorithm || p[6] || p[7])
        return Failed("open", "not a sealed file of this version and algorithm");
    // The file's own salt is used, and deriving caches it; the next seal with the same key text
    // then reuses it.
    const QByteArray salt = sealed.mid(HeaderBytes, SaltBytes);
    Key key;
    if (!DeriveKey(keyText.toUtf8(), salt, &key))
        return Failed("open", "key derivation failed");
    // The length check above keeps boxBytes at least MACBYTES, so the plain size is never
    // negative.
    const qsizetype boxBytes = sealed.size() - PrefixBytes;
    QByteArray out(boxBytes - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    const int rc =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(out.data()), p + PrefixBytes,
                                   static_cast<unsigned long long>(boxBytes), p + HeaderBytes + SaltBytes, key.data());
    sodium_memzero(key.data(), key.size());
    // A failed MAC check cannot tell a wrong key from altered bytes, so both give this one reason.
    if (rc != 0)
        return Failed("open", "wrong key or changed bytes");
    *plain = out;
    return true;
}

bool SealSheet(const Sheet &sheet, const QString &keyText, QByteArray *sealed)
{
    return EncryptBytes(GetSheetData(sheet), keyText, sealed);
}

bool OpenSealedSheet(const QByteArray &sealed, const QString &keyText, Sheet &sheet)
{
    QByteArray plain;
    if (!DecryptBytes(sealed, keyText, &plain))
        return false;
    // A success short-circuits; bytes that do not form a sheet log and return false through
    // Failed.
    return SetSheetData(sheet, plain) || Failed("open", "the opened bytes are no sheet");
}

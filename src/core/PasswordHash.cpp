/*
 * Hashes and verifies passwords in libsodium's crypto_pwhash string form, starting the library
 * once on first use. Any failure gives an empty hash or no match.
 */
#include "PasswordHash.h"

#include <sodium.h>

namespace {

bool sodiumReady()
{
    // A function-local static, so sodium_init runs once and every later call reuses its result.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

namespace PasswordHash {

QString hash(const QString& password)
{
    if (!sodiumReady())
        return {};
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    // The hash string is ASCII, so Latin-1 keeps it byte for byte.
    return QString::fromLatin1(out);
}

bool verify(const QString& storedHash, const QString& password)
{
    if (storedHash.isEmpty() || !sodiumReady())
        return false;
    const QByteArray stored = storedHash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(
               stored.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size()))
        == 0;
}

} // namespace PasswordHash

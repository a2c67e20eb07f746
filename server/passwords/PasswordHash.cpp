/*
 * Hashes passwords with libsodium's Argon2id string API and checks a password against a stored
 * hash string, starting libsodium before each use. verify turns down any stored value that isHash
 * rejects, without calling libsodium, so a clear-text or overlong value simply fails to match.
 */
#include "PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace jianjie::server {

namespace {

void initialise()
{
    // sodium_init() is itself safe to call from several threads and more than once.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
}

} // namespace

QString PasswordHash::make(const QString &password)
{
    initialise();
    const QByteArray bytes = password.toUtf8();
    // libsodium fills this with NUL-terminated ASCII text, which fromLatin1 reads up to the
    // terminator.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.constData(), quint64(bytes.size()), opsLimit, memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("not enough memory to hash a password");
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString &stored, const QString &password)
{
    if (!isHash(stored))
        return false;
    initialise();
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), quint64(bytes.size())) == 0;
}

bool PasswordHash::isHash(const QString &stored)
{
    // The size must be strictly below STRBYTES, so the text plus its terminator fits the buffer
    // size libsodium works with.
    return stored.startsWith(QStringLiteral("$argon2")) && stored.size() < int(crypto_pwhash_STRBYTES);
}

} // namespace jianjie::server

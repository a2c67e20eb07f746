#pragma once

#include <QString>

namespace jianjie::server {

// Argon2id password hashes in libsodium's string form ("$argon2id$v=19$m=…"), which carries
// its own salt and limits, so hashes made with other limits still verify. Any thread.
class PasswordHash {
public:
    // Work per hash: about 0.1 s and 64 MiB on a small server, so a login stays quick while
    // every guess against a stolen table costs the same.
    static constexpr unsigned long long opsLimit = 2;
    static constexpr size_t memLimit = 64u * 1024 * 1024;
    // Longest hash text, with room for larger limits chosen later.
    static constexpr int maxLength = 128;

    // Throws std::runtime_error when the memory for the hash cannot be had.
    static QString make(const QString &password);
    static bool verify(const QString &stored, const QString &password);
    // Whether the stored value is a hash at all, rather than a password kept in clear text.
    static bool isHash(const QString &stored);
};

} // namespace jianjie::server

#pragma once

#include <QString>

namespace jianjie::data {

// What became of setting or changing a password, and what the user is told about it.
class PasswordChange {
public:
    enum class Outcome {
        Changed,
        WrongOldPassword,
        NotPermitted,     // only an administrator may set another account's password
        TooManyAttempts,  // wrong old passwords are slowed like failed logins
        Failed,           // no server, no such account, or a password the server refused
    };

    // Why a new password typed twice cannot be taken; empty when it can.
    static QString problemWith(const QString &newPassword, const QString &repeated);
    static QString message(Outcome outcome);
    // The default password every new database starts with, which no account should keep.
    static QString defaultPassword() { return QStringLiteral("1"); }
};

} // namespace jianjie::data

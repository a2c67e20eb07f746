#pragma once

#include "Backend.h"

#include <optional>

namespace jianjie::server {

// The passwords of 员工账号 as the server keeps them: Argon2id hashes, found by account
// name only and never compared in SQL. Used by the thread that holds the connection.
class AccountPasswords {
public:
    explicit AccountPasswords(Connection &connection) : m_connection(connection) {}

    // Why a password may not become an account's new one, in the user's words; empty when it may.
    static QString refusal(const QString &newPassword);

    // Makes room for hashes where the database holds 密码 to a shorter length and hashes
    // every password still kept in clear text, in one transaction; returns how many.
    int upgrade();
    // Whether the account exists, belongs to an existing group and has this password.
    bool verify(const QString &user, const QString &password);
    // Whether the account's group holds 管理员.
    bool isAdministrator(const QString &user);
    // Stores the password's hash; false when there is no such account.
    bool set(const QString &user, const QString &password);

private:
    // The account's first row joined with its group: 密码 and 管理员.
    std::optional<ValueRow> account(const QString &user);
    void widenColumn();

    Connection &m_connection;
};

} // namespace jianjie::server

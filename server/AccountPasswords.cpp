/*
 * Keeps 员工账号's passwords as hashes through the connection's native SQL, with quoted identifiers,
 * mapped table names and parameters for values. account joins each account with 组权限 on its group
 * and picks the exact name match in code. verify and isAdministrator both read that row. upgrade
 * widens 密码 where needed and hashes the clear-text passwords inside one transaction.
 */
#include "AccountPasswords.h"

#include "PasswordHash.h"

using namespace Qt::StringLiterals;

namespace jianjie::server {

namespace {

const QString accounts = u"员工账号"_s;
const QString passwordColumn = u"密码"_s;

// Integers become decimal text and strings stay as they are; any other value gives an empty
// string.
QString textOf(const Value &value)
{
    if (const auto *n = std::get_if<qint64>(&value))
        return QString::number(*n);
    const auto *text = std::get_if<QString>(&value);
    return text ? *text : QString();
}

// Only a true bool or a non-zero integer counts; text such as "1" is false.
bool isTrue(const Value &value)
{
    if (const auto *b = std::get_if<bool>(&value))
        return *b;
    if (const auto *n = std::get_if<qint64>(&value))
        return *n != 0;
    return false;
}

// Longer passwords only cost hashing time; nobody types this much.
constexpr qsizetype longestPassword = 256;

} // namespace

QString AccountPasswords::refusal(const QString &newPassword)
{
    if (newPassword.isEmpty())
        return u"新密码不能为空"_s;
    // Measured in UTF-16 code units: 257 of them are refused, 256 are allowed.
    if (newPassword.size() > longestPassword)
        return u"新密码太长"_s;
    return {};
}

std::optional<ValueRow> AccountPasswords::account(const QString &user)
{
    Connection &c = m_connection;
    // The inner join on 组名 = 所属组名 drops an account whose group is missing, so such an account
    // neither verifies nor counts as an administrator.
    auto cursor = c.queryNative(u"SELECT %1, %2, %3 FROM %4, %5 WHERE %1 = %6 AND %7 = %8"_s
                                    .arg(c.quoteIdentifier(u"用户名称"_s), c.quoteIdentifier(passwordColumn),
                                         c.quoteIdentifier(u"管理员"_s), c.nativeTableName(accounts),
                                         c.nativeTableName(u"组权限"_s), c.parameter(1),
                                         c.quoteIdentifier(u"组名"_s), c.quoteIdentifier(u"所属组名"_s)),
                                {user});
    QList<ValueRow> rows;
    cursor->fetch(0, rows);
    // The database may compare names without case; the account must match exactly.
    for (const ValueRow &row : std::as_const(rows)) {
        // Under a case-blind collation a lookup of "admin" may also return "Admin"; only the exact
        // spelling is kept, and the first one found wins.
        if (textOf(row.at(0)) == user)
            return row;
    }
    return std::nullopt;
}

bool AccountPasswords::verify(const QString &user, const QString &password)
{
    const std::optional<ValueRow> row = account(user);
    // The hash is checked in code; a missing account gives false without hashing.
    return row && PasswordHash::verify(textOf(row->at(1)), password);
}

bool AccountPasswords::isAdministrator(const QString &user)
{
    const std::optional<ValueRow> row = account(user);
    return row && isTrue(row->at(2));
}

bool AccountPasswords::set(const QString &user, const QString &password)
{
    Connection &c = m_connection;
    const QString hash = PasswordHash::make(password);
    // The affected row count is 0 when no account has that name, so set returns false.
    return c.executeNative(u"UPDATE %1 SET %2 = %3 WHERE %4 = %5"_s.arg(c.nativeTableName(accounts),
                                                                       c.quoteIdentifier(passwordColumn), c.parameter(1),
                                                                       c.quoteIdentifier(u"用户名称"_s), c.parameter(2)),
                           {hash, user})
        > 0;
}

void AccountPasswords::widenColumn()
{
    Connection &c = m_connection;
    // 1 = 0 fetches no rows, only the column description; a missing column reads as size 0.
    auto cursor = c.queryNative(u"SELECT %1 FROM %2 WHERE 1 = 0"_s.arg(c.quoteIdentifier(passwordColumn),
                                                                      c.nativeTableName(accounts)),
                                {});
    const int size = cursor->columns().value(0).size;
    // The cursor is released before any ALTER runs on the same table.
    cursor.reset();
    // SQLite keeps text of any length whatever the column declares.
    if (size == 0 || size >= PasswordHash::maxLength || c.dialect() != dialect::Target::Postgres)
        return;
    c.executeNative(u"ALTER TABLE %1 ALTER COLUMN %2 TYPE varchar(%3)"_s.arg(c.nativeTableName(accounts),
                                                                              c.quoteIdentifier(passwordColumn))
                        .arg(PasswordHash::maxLength),
                    {});
}

int AccountPasswords::upgrade()
{
    Connection &c = m_connection;
    c.begin();
    try {
        widenColumn();
        auto cursor = c.queryNative(u"SELECT %1, %2 FROM %3"_s.arg(c.quoteIdentifier(u"ID"_s),
                                                                   c.quoteIdentifier(passwordColumn),
                                                                   c.nativeTableName(accounts)),
                                    {});
        QList<ValueRow> rows;
        // All rows are read and the cursor is released before the first UPDATE runs.
        cursor->fetch(0, rows);
        cursor.reset();
        const QString update = u"UPDATE %1 SET %2 = %3 WHERE %4 = %5"_s.arg(
            c.nativeTableName(accounts), c.quoteIdentifier(passwordColumn), c.parameter(1),
            c.quoteIdentifier(u"ID"_s), c.parameter(2));
        int hashed = 0;
        for (const ValueRow &row : std::as_const(rows)) {
            const QString stored = textOf(row.at(1));
            // An empty password never logged in; hashing it would let it.
            if (stored.isEmpty() || PasswordHash::isHash(stored))
                continue;
            // Updated by ID, so accounts whose names differ only in case are each hashed on their
            // own.
            c.executeNative(update, {PasswordHash::make(stored), row.at(0)});
            ++hashed;
        }
        c.commit();
        return hashed;
    } catch (...) {
        c.rollback();
        throw;
    }
}

} // namespace jianjie::server

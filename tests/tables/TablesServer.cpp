/*
 * Starts and stops the served database for the table tests, and adds accounts and counts indexes
 * on it. start creates a ServerFixture and a ScriptedPrompter, installs the prompter as the
 * Prompter instance, and gives the clerk a group with seven rights. stop clears the instance
 * before destroying the prompter, so the instance never points at a destroyed object.
 */
#include "TablesServer.h"

#include "AppTestSupport.h"
#include "SqlText.h"

namespace jianjie::test {

void TablesServer::start()
{
    m_server = std::make_unique<ServerFixture>();
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    platform::Prompter::setInstance(m_prompter.get());
    addAccount(clerk, QStringLiteral("财务"),
               {QStringLiteral("创建新表"), QStringLiteral("删除旧表"), QStringLiteral("修改结构"),
                QStringLiteral("录入数据"), QStringLiteral("修改数据"), QStringLiteral("修改他人数据"),
                QStringLiteral("修改一列字段内容")});
}

// Inserts one 组权限 row, holding the group name and a '1' for each right, then a 员工账号 row tying the
// user to that group. The SQL runs as administrator, and only after that is the password set.
void TablesServer::addAccount(const QString &user, const QString &group, const QStringList &rights) const
{
    using data::SqlText::quoted;
    QStringList columns{QStringLiteral("组名")};
    QStringList values{quoted(group)};
    for (const QString &right : rights) {
        columns << right;
        // A quoted 1 is true in a bit column of SQLite and a boolean of PostgreSQL alike.
        values << QStringLiteral("'1'");
    }
    runAsAdministrator(host(), {QStringLiteral("insert into 组权限 (%1) values (%2)").arg(columns.join(u','), values.join(u',')),
                                QStringLiteral("insert into 员工账号 (用户名称, 所属组名) values (%1, %2)")
                                    .arg(quoted(user), quoted(group))});
    setAccountPassword(host(), user, password);
}

void TablesServer::stop()
{
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
    m_server.reset();
}

// Opens its own connection to the fixture's database and counts the indexes of table. The table
// name is a bound parameter. On PostgreSQL the count covers the current schema and leaves out
// names ending in pkey. On SQLite it keeps only rows whose sql is not NULL, which excludes
// automatic indexes. std::get throws if the first value of the first row is not a qint64.
qint64 TablesServer::indexCount(const QString &table) const
{
    const ServerFixture::Database &database = m_server->database();
    auto backend = database.open();
    auto connection = backend->connect();
    const QString sql = database.isPostgres()
                            ? QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() "
                                             "AND tablename = $1 AND indexname NOT LIKE '%pkey'")
                            : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 "
                                             "AND sql IS NOT NULL");
    QList<server::ValueRow> rows;
    connection->queryNative(sql, {table})->fetch(0, rows);
    return std::get<qint64>(rows.constFirst().constFirst());
}

} // namespace jianjie::test

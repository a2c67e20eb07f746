/*
 * Answers the named methods clients call besides the providers, and recognizes provider names from
 * a fixed list. getDateTime returns the server's local date and time as two strings; GetAllTables
 * and GetAllTables1 both list the record tables, found by reading each table's columns through a
 * query that returns no rows.
 */
#include "ServerMethods.h"

#include <QDateTime>

#include <stdexcept>

namespace jianjie::server {

namespace {

// The columns a table must carry, matched without case, to count as a record table.
const QStringList &systemFields()
{
    static const QStringList fields{
        QStringLiteral("ID"),     QStringLiteral("录入"),     QStringLiteral("录入组"),
        QStringLiteral("录入日期"), QStringLiteral("修改"),     QStringLiteral("修改日期"),
        QStringLiteral("密级"),   QStringLiteral("权限组"),   QStringLiteral("对勾"),
    };
    return fields;
}

} // namespace

bool isKnownProvider(const QString &provider)
{
    static const QStringList providers{
        QStringLiteral("khzl_dp"),   QStringLiteral("me_dp"),     QStringLiteral("s1_dp"),
        QStringLiteral("s2_dp"),     QStringLiteral("s3_dp"),     QStringLiteral("s4_dp"),
        QStringLiteral("zh_dp"),     QStringLiteral("zidian_dp"), QStringLiteral("ygqx_dp"),
        QStringLiteral("zqx_dp"),    QStringLiteral("runsql_dp"), QStringLiteral("fwjl_dp"),
        QStringLiteral("hydm_dp"),   QStringLiteral("Table_set_dp"), QStringLiteral("post_dp"),
        QStringLiteral("dyjl_dp"),
    };
    // The match is case-sensitive, so a provider name must be spelled exactly as listed.
    return providers.contains(provider);
}

bool ServerMethods::isKnown(const QString &method)
{
    return method == u"getDateTime" || method == u"GetAllTables" || method == u"GetAllTables1";
}

QStringList ServerMethods::recordTables(Connection &connection)
{
    QStringList tables;
    for (const QString &table : connection.tableNames()) {
        if (table == u"默认表结构")
            continue;
        // WHERE 1 = 0 makes the database return only the column list; the table name is quoted by
        // the connection.
        auto cursor = connection.queryNative(
            QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(connection.quoteIdentifier(table)), {});
        QStringList columns;
        for (const Column &column : cursor->columns())
            columns << column.name;
        // A table missing any one of these fields is left out.
        const bool isRecordTable = std::all_of(systemFields().cbegin(), systemFields().cend(), [&](const QString &f) {
            return columns.contains(f, Qt::CaseInsensitive);
        });
        if (isRecordTable)
            tables << table;
    }
    return tables;
}

QStringList ServerMethods::call(Connection &connection, const QString &method)
{
    if (method == u"getDateTime") {
        const QDateTime now = QDateTime::currentDateTime();
        return {now.toString(QStringLiteral("yyyy-MM-dd")), now.toString(QStringLiteral("HH:mm:ss"))};
    }
    if (method == u"GetAllTables" || method == u"GetAllTables1")
        return recordTables(connection);
    // Any other name, a case variant included, reaches this throw.
    throw std::invalid_argument("unknown method");
}

} // namespace jianjie::server

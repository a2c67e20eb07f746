#include "Seed.h"

#include "DemoOrders.h"
#include "PasswordHash.h"
#include "ReferenceData.h"
#include "SeedTables.h"

namespace jianjie::seed {

using namespace Qt::StringLiterals;
using server::Connection;
using server::Value;
using server::ValueRow;

namespace {

const QString defaultGroup = u"管理员组"_s;
constexpr int demoOrderCount = 300;

bool hasRows(Connection &connection, const QString &table, const QString &column = {}, const Value &value = {})
{
    QString sql = u"SELECT 1 FROM "_s + connection.nativeTableName(table);
    ValueRow parameters;
    if (!column.isEmpty()) {
        sql += u" WHERE "_s + connection.quoteIdentifier(column) + u" = "_s + connection.parameter(1);
        parameters << value;
    }
    auto cursor = connection.queryNative(sql + u" LIMIT 1"_s, parameters);
    QList<ValueRow> rows;
    cursor->fetch(1, rows);
    return !rows.isEmpty();
}

void insert(Connection &connection, const SeedRows &seed)
{
    QStringList columns;
    QStringList placeholders;
    for (qsizetype i = 0; i < seed.columns.size(); ++i) {
        columns << connection.quoteIdentifier(seed.columns.at(i));
        placeholders << connection.parameter(int(i + 1));
    }
    const QString sql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(connection.nativeTableName(seed.table),
                                                                  columns.join(u", "), placeholders.join(u", "));
    // Prepared once: the national divisions are thousands of rows.
    for (const ValueRow &row : seed.rows)
        connection.runPrepared(sql, row, nullptr);
}

void createIndexes(Connection &connection, const QString &table)
{
    for (const QStringList &columns : SeedTables::indexes(table)) {
        QStringList quoted;
        for (const QString &column : columns)
            quoted << connection.quoteIdentifier(column);
        const QString name = connection.quoteIdentifier(table + u'_' + columns.join(u'_'));
        connection.executeNative(u"CREATE INDEX %1 ON %2 (%3)"_s.arg(name, connection.nativeTableName(table),
                                                                     quoted.join(u", ")), {});
    }
    // Pages far into a record table are found by counting IDs on a narrow index rather than
    // the rows themselves; named as a table made by 新建表 names it.
    if (table == SeedTables::records)
        connection.execute(u"create index ID索引 on %1(ID)"_s.arg(table));
}

SeedRows defaultGroupRow()
{
    SeedRows seed{SeedTables::groups, {u"组名"_s}, {ValueRow{defaultGroup}}};
    for (const QString &right : SeedTables::groupRights()) {
        seed.columns << right;
        seed.rows.first() << true;
    }
    seed.columns << u"查看密级"_s << u"显示数据"_s;
    seed.rows.first() << qint64(9) << qint64(1000000);
    return seed;
}

SeedRows defaultAccountRow()
{
    return {SeedTables::accounts,
            {u"用户名称"_s, u"密码"_s, u"所属组名"_s, u"查询宽度"_s, u"查询输入"_s, u"下载速度"_s},
            {ValueRow{defaultUserName(), server::PasswordHash::make(defaultPassword()), defaultGroup, qint64(150), false, qint64(1000)}}};
}

// The rows a table starts with when this run has made it; 默认表结构, 表权限, 访问记录 and 打印记录
// start empty.
QList<SeedRows> startingRows(const QString &table)
{
    if (table == SeedTables::records)
        return {DemoOrders::rows(demoOrderCount, defaultUserName(), defaultGroup)};
    if (table == SeedTables::senders)
        return {ReferenceData::senders()};
    if (table == SeedTables::dictionary)
        return {ReferenceData::dictionary()};
    if (table == SeedTables::classifications)
        return {ReferenceData::classificationRows()};
    if (table == SeedTables::postalCodes)
        return {ReferenceData::postalCodes()};
    if (table == SeedTables::industryCodes)
        return {ReferenceData::industryCodes()};
    return {};
}

} // namespace

QList<server::TableDef> serverTables()
{
    return SeedTables::all();
}

QString defaultUserName()
{
    return u"admin"_s;
}

QString defaultPassword()
{
    return u"1"_s;
}

void prepareDatabase(Connection &connection)
{
    connection.begin();
    try {
        // Demo and reference rows go only into tables made now: a table its users
        // emptied on purpose stays empty across restarts.
        for (const server::TableDef &table : serverTables()) {
            if (connection.tableExists(table.name))
                continue;
            connection.createTable(table);
            for (const SeedRows &seed : startingRows(table.name))
                insert(connection, seed);
            createIndexes(connection, table.name);
        }
        // Nobody could log in to a database without accounts.
        if (!hasRows(connection, SeedTables::accounts)) {
            if (!hasRows(connection, SeedTables::groups, u"组名"_s, defaultGroup))
                insert(connection, defaultGroupRow());
            insert(connection, defaultAccountRow());
        }
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
}

} // namespace jianjie::seed

#include "BenchTable.h"

#include "PageQuery.h"
#include "Seed.h"
#include "SqlText.h"
#include "SqliteBackend.h"
#include "TsqlTranslator.h"

#include <QFile>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>

namespace jianjie::bench {

void fillRecordTable(const QString &path, const QString &table, int rowCount)
{
    server::SqliteBackend backend(path);
    auto connection = backend.connect();
    seed::prepareDatabase(*connection);
    connection->execute(QStringLiteral("select top 0 * into %1 from 默认表结构").arg(table));

    auto columns = connection->queryNative(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table), {})->columns();
    QStringList names, placeholders;
    QList<server::Column> filled;
    for (const auto &column : columns) {
        if (column.name.compare(u"ID", Qt::CaseInsensitive) == 0)
            continue;
        names << connection->quoteIdentifier(column.name);
        placeholders << connection->parameter(int(filled.size() + 1));
        filled << column;
    }
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), placeholders.join(u','));
    connection->begin();
    for (int i = 0; i < rowCount; ++i) {
        server::ValueRow row;
        for (const auto &column : filled) {
            switch (column.type) {
            case server::FieldType::Integer: row << qint64(i % 97); break;
            case server::FieldType::Real: row << double(i % 1000) + 0.5; break;
            case server::FieldType::Boolean: row << bool(i % 2); break;
            case server::FieldType::DateTime:
                row << server::DateTimeText{QStringLiteral("2026-11-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'))};
                break;
            default: row << QStringLiteral("%1%2").arg(column.name).arg(i); break;
            }
        }
        connection->executeNative(insert, row);
    }
    connection->commit();
}

QString pageQuery(const QString &table, int page, int pageSize)
{
    return data::SqlText::lines(records::PageQuery::lines(table, page, pageSize));
}

QString nativeSql(const QString &tsql)
{
    return dialect::translate(tsql, dialect::Target::Sqlite).statements.constFirst().sql;
}

int readAllRows(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray bytes = sql.toUtf8();
    sqlite3_prepare_v2(db, bytes.constData(), int(bytes.size()), &stmt, nullptr);
    int rows = 0;
    qint64 checksum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: checksum += sqlite3_column_int64(stmt, c); break;
            case SQLITE_FLOAT: checksum += qint64(sqlite3_column_double(stmt, c)); break;
            case SQLITE_TEXT:
                checksum += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                              sqlite3_column_bytes(stmt, c)).size();
                break;
            default: break;
            }
        }
    }
    sqlite3_finalize(stmt);
    // Keeps the reads from being optimised away.
    return checksum == 0 ? -rows : rows;
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

} // namespace jianjie::bench

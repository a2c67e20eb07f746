#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

struct sqlite3;

namespace jianjie::server {
class Connection;
class DataServer;
}

namespace jianjie::data {
class DataModule;
}

namespace jianjie::bench {

// Makes `table` on the SQLite file with the fields of 默认表结构 and fills it with
// rowCount rows of plausible values (the seed's tables come along).
void fillRecordTable(const QString &path, const QString &table, int rowCount);

// The same on PostgreSQL, the rows made by the database itself in one statement.
void fillPgRecordTable(server::Connection &connection, const QString &table, int rowCount);

// A schema of its own on a PostgreSQL server for one run of a benchmark, dropped at the end.
class PgBenchSchema {
public:
    explicit PgBenchSchema(const QString &conninfo);
    ~PgBenchSchema();
    PgBenchSchema(const PgBenchSchema &) = delete;
    PgBenchSchema &operator=(const PgBenchSchema &) = delete;

    // The connection string that works in the schema.
    QString conninfo() const;

private:
    QString m_conninfo;
    QString m_name;
};

// The page query of the record browser for page `page`, as the client sends it.
QString pageQuery(const QString &table, int page, int pageSize);

// The T-SQL text as the SQLite backend runs it (its first statement).
QString nativeSql(const QString &tsql);

// Steps through every row of a native query on sqlite3, reading every cell the way the
// server does (text decoded); returns the rows read.
int readAllRows(sqlite3 *db, const QString &sql);
// The same, ending with the rows as the client holds a page: a list of values per row.
QList<QList<QVariant>> readAllValues(sqlite3 *db, const QString &sql);

qint64 median(QList<qint64> values);
// The value below which the fraction `share` (0..1) of the values lie.
qint64 percentile(QList<qint64> values, double share);

// Runs both once, then `rounds` times in turn, and prints the median times of the way
// through the server and of `baseline`, and their ratio, after `what`.
void printComparison(const QString &what, const char *baseline, int rounds, const std::function<qint64()> &served,
                     const std::function<qint64()> &direct, double target = 1.3);

// jianjie-server on the SQLite file at `path`, started on a free loopback port.
std::unique_ptr<server::DataServer> startLoopbackServer(const QString &path);
// Its address for a client.
QString hostOf(const server::DataServer &server);

// Logs `module` in at `host` as the default account, with its rights read, as the login
// window leaves a desk.
void logInDesk(data::DataModule &module, const QString &host);

// Resident set size of this process in bytes.
qint64 residentBytes();

} // namespace jianjie::bench

// The record page and its save on PostgreSQL: a 1,000,000-row table with the fields of
// 默认表结构; the first page of 3000 rows (and one in the middle) fetched through
// jianjie-server over loopback in 500-row packets, and 500 edited rows of a page saved
// through it, each against the same SQL run straight through libpq in the same run.
// Both ways of reading end with the page in memory as the client holds it (rows of
// values: numbers parsed, text decoded); both ways of saving run the same checked
// updates in one transaction. Prints the medians and their ratios.
//
//   page_open_pg CONNINFO [ROWS]    (CONNINFO also from JIANJIE_BENCH_PG)
// The table goes into a schema of its own, dropped at the end.
#include "BenchTable.h"
#include "DataServer.h"
#include "PgBackend.h"
#include "Seed.h"
#include "ServiceConnection.h"
#include "TsqlTranslator.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <charconv>
#include <cstdio>
#include <cstring>

using namespace jianjie;

namespace {

constexpr int pageSize = 3000;
constexpr int packetSize = 500;
constexpr int savedRows = 500;
constexpr int rounds = 15;
const QString table = QStringLiteral("大表");

// The page as the client holds it: rows of values, numbers parsed, text decoded.
QList<data::RowValues> readAll(PGconn *db, const QString &sql)
{
    PGresult *result = PQexec(db, sql.toUtf8().constData());
    const int rowCount = PQntuples(result);
    const int columns = PQnfields(result);
    QList<data::RowValues> rows;
    rows.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        data::RowValues row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result, r, c)) {
                row.append(QVariant());
                continue;
            }
            const char *text = PQgetvalue(result, r, c);
            const int length = PQgetlength(result, r, c);
            switch (PQftype(result, c)) {
            case 20: case 21: case 23: {
                qint64 value = 0;
                std::from_chars(text, text + length, value);
                row.append(QVariant(qlonglong(value)));
                break;
            }
            case 700: case 701: case 1700: {
                double value = 0;
                std::from_chars(text, text + length, value);
                row.append(QVariant(value));
                break;
            }
            case 16:
                row.append(QVariant(text[0] == 't'));
                break;
            default:
                row.append(QVariant(QString::fromUtf8(text, length)));
            }
        }
        rows.append(std::move(row));
    }
    PQclear(result);
    return rows;
}

// Both ways end with the page in memory as the client holds it, freed after the clock stops.
qint64 viaServer(data::ServiceConnection &connection, const QString &sql, data::OpenResult *page = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    auto result = connection.openQuery(QStringLiteral("khzl_dp"), sql, packetSize);
    bool atEnd = result.atEnd;
    while (!atEnd) {
        auto packet = connection.fetch(result.cursor, packetSize);
        result.rows += std::move(packet.rows);
        atEnd = packet.atEnd;
    }
    const qint64 ns = timer.nsecsElapsed();
    if (result.rows.size() != pageSize)
        std::fprintf(stderr, "server returned %lld rows\n", static_cast<long long>(result.rows.size()));
    if (page)
        *page = std::move(result);
    return ns;
}

qint64 straight(PGconn *db, const QString &sql)
{
    QElapsedTimer timer;
    timer.start();
    const QList<data::RowValues> rows = readAll(db, sql);
    const qint64 ns = timer.nsecsElapsed();
    if (rows.size() != pageSize)
        std::fprintf(stderr, "libpq returned %lld rows\n", static_cast<long long>(rows.size()));
    return ns;
}

int column(const QList<data::FieldDef> &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Rows edited as a desk does: two fields each, sent with their values before the edit.
QList<data::RowChange> edits(data::OpenResult &page, int round)
{
    const int remark = column(page.fields, QStringLiteral("备注"));
    const int editor = column(page.fields, QStringLiteral("修改"));
    QList<data::RowChange> changes;
    for (int i = 0; i < savedRows; ++i) {
        data::RowValues after = page.rows.at(i);
        after[remark] = QStringLiteral("改%1-%2").arg(round).arg(i);
        after[editor] = QStringLiteral("admin");
        changes << data::RowChange{data::RowChange::Kind::Modify, page.rows.at(i), after};
        page.rows[i] = after;
    }
    return changes;
}

qint64 saveViaServer(data::ServiceConnection &connection, const QString &query, data::OpenResult &page, int round)
{
    const QList<data::RowChange> changes = edits(page, round);
    QElapsedTimer timer;
    timer.start();
    const auto result = connection.applyUpdates(QStringLiteral("khzl_dp"), query, page.fields, changes);
    const qint64 ns = timer.nsecsElapsed();
    if (result.refusedCount != 0)
        std::fprintf(stderr, "server refused %d rows\n", result.refusedCount);
    return ns;
}

// The statements the server's save runs, by ID with every stored field compared to its
// value before the edit, in one transaction.
qint64 saveStraight(PGconn *db, data::OpenResult &page, int round)
{
    const QList<data::RowChange> changes = edits(page, round);
    QElapsedTimer timer;
    timer.start();
    PQclear(PQexec(db, "BEGIN"));
    int refused = 0;
    for (const data::RowChange &change : changes) {
        QStringList conditions;
        std::vector<std::string> values;
        QStringList assignments;
        for (int i = 0; i < page.fields.size(); ++i) {
            const QString name = dialect::targetIdentifier(page.fields.at(i).name, dialect::Target::Postgres);
            if (change.before.at(i) != change.after.at(i)) {
                values.push_back(change.after.at(i).toString().toStdString());
                assignments << QStringLiteral("%1 = $%2").arg(name).arg(values.size());
            }
        }
        for (int i = 0; i < page.fields.size(); ++i) {
            const QString name = dialect::targetIdentifier(page.fields.at(i).name, dialect::Target::Postgres);
            if (change.before.at(i).isNull()) {
                conditions << name + QStringLiteral(" IS NULL");
                continue;
            }
            const QVariant &value = change.before.at(i);
            values.push_back(value.typeId() == QMetaType::Double
                                 ? QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest).toStdString()
                                 : value.toString().toStdString());
            conditions << QStringLiteral("%1 = $%2").arg(name).arg(values.size());
        }
        std::vector<const char *> pointers;
        for (const std::string &value : values)
            pointers.push_back(value.c_str());
        const QByteArray sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                   .arg(table, assignments.join(u", "), conditions.join(u" AND "))
                                   .toUtf8();
        PGresult *result = PQexecParams(db, sql.constData(), int(pointers.size()), nullptr, pointers.data(), nullptr,
                                        nullptr, 0);
        if (std::strcmp(PQcmdTuples(result), "1") != 0)
            ++refused;
        PQclear(result);
    }
    PQclear(PQexec(db, "COMMIT"));
    const qint64 ns = timer.nsecsElapsed();
    if (refused != 0)
        std::fprintf(stderr, "libpq updated no row %d times\n", refused);
    return ns;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString conninfo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("JIANJIE_BENCH_PG");
    if (conninfo.isEmpty()) {
        std::fprintf(stderr, "usage: page_open_pg CONNINFO [ROWS]   (or set JIANJIE_BENCH_PG)\n");
        return 2;
    }
    const int rowCount = argc > 2 ? QByteArray(argv[2]).toInt() : 1000000;
    try {
        bench::PgBenchSchema schema(conninfo);
        std::printf("filling %d rows...\n", rowCount);
        std::fflush(stdout);
        server::PgBackend backend(schema.conninfo());
        bench::fillPgRecordTable(*backend.connect(), table, rowCount);

        server::ServerOptions options;
        options.database = QStringLiteral("postgresql:") + schema.conninfo();
        options.listenAddress = QStringLiteral("127.0.0.1");
        options.port = 0;
        server::DataServer server(options);
        server.start();
        data::ServiceConnection connection;
        connection.setHost(QStringLiteral("127.0.0.1:%1").arg(server.boundPort()));
        connection.open(seed::defaultUserName(), seed::defaultPassword(), QString());

        PGconn *db = PQconnectdb(schema.conninfo().toUtf8().constData());
        PQclear(PQexec(db, "SET extra_float_digits = 1"));

        for (int page : {1, rowCount / pageSize / 2 + 1}) {
            const QString sql = bench::pageQuery(table, page, pageSize);
            const QString native = dialect::translate(sql, dialect::Target::Postgres).statements.constFirst().sql;
            bench::printComparison(QStringLiteral("page %1").arg(page), "libpq", rounds,
                                   [&] { return viaServer(connection, sql); }, [&] { return straight(db, native); });
        }

        // Pages 1 and 2 are saved, one through the server, one straight, so neither sees the other's edits.
        const QString query = bench::pageQuery(table, 1, pageSize);
        data::OpenResult first, second;
        viaServer(connection, query, &first);
        viaServer(connection, bench::pageQuery(table, 2, pageSize), &second);
        int servedRound = 0, directRound = 0;
        bench::printComparison(QStringLiteral("save of %1 edited rows").arg(savedRows), "libpq", rounds,
                               [&] { return saveViaServer(connection, query, first, servedRound++); },
                               [&] { return saveStraight(db, second, directRound++); });
        PQfinish(db);
        connection.close();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "page_open_pg: %s\n", e.what());
        return 1;
    }
    return 0;
}

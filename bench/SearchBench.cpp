// A multi-condition search and a four-level query tree build on a 1,000,000-row record table,
// each as the client runs it through jianjie-server (result table, count and first page;
// distinct query, tree assembled and written), against the same statements run straight on
// sqlite3 in the same run; prints both times and their ratio.
#include "BenchTable.h"
#include "DataModule.h"
#include "DataServer.h"
#include "MultiConditionSearch.h"
#include "PageQuery.h"
#include "ProgramDir.h"
#include "QueryTree.h"
#include "QueryTreeJobs.h"
#include "RecordBrowser.h"
#include "RecordSaver.h"
#include "Seed.h"
#include "TsqlTranslator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

using namespace jianjie;

namespace {

constexpr int rounds = 7;
constexpr int pageSize = 3000;
const QString table = QStringLiteral("大表");
const QStringList levels{QStringLiteral("省市"), QStringLiteral("县市"), QStringLiteral("快递公司"), QStringLiteral("订单状态")};

// Level fields with few values, as real addresses and states have.
void groupLevelFields(sqlite3 *db)
{
    const QByteArray sql = QStringLiteral("UPDATE %1 SET 省市 = '省' || (ID % 30), 县市 = '县' || (ID % 300), "
                                          "快递公司 = '快递' || (ID % 7), 订单状态 = '状态' || (ID % 4)")
                               .arg(table)
                               .toUtf8();
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

// Runs T-SQL the way the backend would, straight on sqlite3; returns the rows read.
int runNative(sqlite3 *db, const QStringList &tsql)
{
    int rows = 0;
    for (const auto &statement : dialect::translate(tsql.join(QStringLiteral("\r\n")), dialect::Target::Sqlite).statements) {
        if (statement.kind == dialect::TranslatedStatement::Kind::Query) {
            rows += bench::readAllRows(db, statement.sql);
        } else {
            const QString sql = statement.kind == dialect::TranslatedStatement::Kind::SelectInto
                                    ? QStringLiteral("CREATE TEMP TABLE %1 AS %2").arg(statement.intoTable, statement.sql)
                                    : statement.sql;
            sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        }
    }
    return rows;
}

qint64 timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    settings::ProgramDir::setRoot(dir.path());
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    // A smaller table can be asked for when profiling: search_tree ROWS
    const int rowCount = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    bench::fillRecordTable(path, table, rowCount);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    groupLevelFields(db);
    // The plain group: the baseline runs the client's statement as it is.
    sqlite3_exec(db, "UPDATE 组权限 SET 限制查询 = 0", nullptr, nullptr, nullptr);

    const auto server = bench::startLoopbackServer(path);

    data::DataModule module;
    bench::logInDesk(module, bench::hostOf(*server));
    auto &session = module.session();
    session.PageSize = pageSize;
    module.openQuery(*module.fwjl, {QStringLiteral("Select top 0 * from 访问记录")});
    records::RecordBrowser browser(module);
    records::RecordSaver saver(module, browser);
    browser.openTable(table);
    const QStringList fields = browser.fieldNames();

    // 省市 = 省7 and (县市 like %县1% or 快递公司 = 快递3): 1 row in 75, of them those up to the user's 密级.
    const QList<search::ConditionRow> rows{{-1, QStringLiteral("省市"), search::SearchOperator::Equal, QStringLiteral("省7"), -1, false},
                                           {7, QStringLiteral("县市"), search::SearchOperator::Contains, QStringLiteral("县1"), -1, false},
                                           {-1, QStringLiteral("快递公司"), search::SearchOperator::Equal, QStringLiteral("快递3"), 0, true}};
    search::MultiConditionSearch search(module, browser, saver);
    const QStringList query = search::MultiConditionSearch::queryText(table, rows, search::Viewer::of(module));
    const QStringList select = search::unionText({table}, {}, query);
    const QString result = QStringLiteral("#native");
    QStringList probe{QStringLiteral("select top 0 * from (")};
    probe << select << QStringLiteral(") as t");
    QStringList fill{QStringLiteral("select  *  into ") + result + QStringLiteral("  from "), QStringLiteral("(")};
    fill << select << QStringLiteral(") as t") << QStringLiteral("create index ID索引 on ") + result + QStringLiteral("(ID)");

    bench::printComparison(QStringLiteral("multi-condition search"), "sqlite3", rounds,
                           [&] { return timed([&] { search.search({table}, rows, fields); }); },
                           [&] {
                               return timed([&] {
                                   runNative(db, probe);
                                   runNative(db, records::PageQuery::drop(result));
                                   runNative(db, fill);
                                   runNative(db, records::PageQuery::count(result));
                                   runNative(db, records::PageQuery::lines(result, 1, pageSize));
                               });
                           });
    std::printf("result rows via the server: %lld\n", static_cast<long long>(session.RecordTotal));

    search::QueryTreeBuilder builder(module);
    search::QueryTreeData tree;
    bench::printComparison(QStringLiteral("query tree of four levels"), "sqlite3", rounds,
                           [&] { return timed([&] { builder.build(table, levels, fields, tree); }); },
                           [&] { return timed([&] { runNative(db, search::QueryTree::buildQuery(table, levels)); }); });
    std::printf("tree nodes: %lld\n", static_cast<long long>(tree.nodes.size()));
    sqlite3_close(db);
    return 0;
}

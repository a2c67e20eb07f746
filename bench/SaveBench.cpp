// Saving a page of a 1,000,000-row record table: 3000 rows of page 1 are edited in the
// record dataset and saved through the record saver (change log to the server over
// loopback, then the page read again), against the same updates and the same page read
// run straight on sqlite3 in the same run. Also moving the browser to page 200 against
// the raw page query. Prints the medians and their ratios.
#include "BenchTable.h"
#include "DataServer.h"
#include "PageQuery.h"
#include "RecordBrowser.h"
#include "RecordSaver.h"
#include "ScriptedPrompter.h"
#include "Seed.h"
#include "SqlText.h"
#include "SqliteBackend.h"
#include "DataModule.h"
#include "TsqlTranslator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

using namespace jianjie;

namespace {

constexpr int pageSize = 3000;
constexpr int rounds = 7;
const QString table = QStringLiteral("大表");


// The same writes the saver makes, by ID in one transaction, then the page read again.
qint64 rawSave(sqlite3 *db, const QList<qint64> &ids, int round, const QString &user, const QString &date,
               const QString &pageSql)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray update = QStringLiteral("UPDATE \"%1\" SET \"备注\" = ?1, \"修改\" = ?2, \"修改日期\" = ?3 WHERE \"ID\" = ?4")
                                  .arg(table).toUtf8();
    sqlite3_prepare_v2(db, update.constData(), int(update.size()), &stmt, nullptr);
    const QByteArray userBytes = user.toUtf8();
    const QByteArray dateBytes = date.toUtf8();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QByteArray remark = QStringLiteral("直写%1-%2").arg(round).arg(i).toUtf8();
        sqlite3_bind_text(stmt, 1, remark.constData(), int(remark.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, userBytes.constData(), int(userBytes.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, dateBytes.constData(), int(dateBytes.size()), SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 4, ids.at(i));
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const int rows = bench::readAllRows(db, pageSql);
    const qint64 ns = timer.nsecsElapsed();
    if (rows != pageSize)
        std::fprintf(stderr, "sqlite3 read back %d rows\n", rows);
    return ns;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rowCount = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    std::printf("filling %d rows...\n", rowCount);
    std::fflush(stdout);
    bench::fillRecordTable(path, table, rowCount);

    server::ServerOptions options;
    options.database = QStringLiteral("sqlite:") + path;
    options.listenAddress = QStringLiteral("127.0.0.1");
    options.port = 0;
    server::DataServer server(options);
    server.start();

    platform::ScriptedPrompter prompter;
    platform::Prompter::setInstance(&prompter);
    const qint64 rssStart = bench::residentBytes();
    data::DataModule module;
    auto &session = module.session();
    session.LoginUser = seed::defaultUserName();
    session.WindowNo = 1;
    module.sk().setHost(QStringLiteral("127.0.0.1:%1").arg(server.boundPort()));
    module.sk().open(session.LoginUser, seed::defaultPassword(), QString());
    module.refreshServerClock();
    module.openQuery(*module.zh, {QStringLiteral("Select * from 员工账号,组权限"),
                                  QStringLiteral("where 用户名称 =") + data::SqlText::quoted(session.LoginUser),
                                  QStringLiteral("and 组名=所属组名")});
    records::RecordBrowser browser(module);
    records::RecordSaver saver(module, browser);
    if (browser.openTable(table) != records::RecordBrowser::Open::Opened) {
        std::fprintf(stderr, "the table did not open\n");
        return 1;
    }

    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 10000);

    data::ClientDataset &khzl = *module.khzl;
    khzl.fetchAll();
    const int idColumn = khzl.fieldIndex(QStringLiteral("ID"));
    const int remarkColumn = khzl.fieldIndex(QStringLiteral("备注"));
    QList<qint64> ids;
    for (int row = 0; row < khzl.recordCount(); ++row)
        ids << khzl.value(row, idColumn).toLongLong();
    const QString pageSql = bench::nativeSql(data::SqlText::lines(records::PageQuery::lines(table, 1, pageSize)));

    QList<qint64> edits, saves, reads, raws;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int row = 0; row < khzl.recordCount(); ++row) {
            khzl.moveTo(row);
            khzl.edit();
            khzl.setFieldValue(remarkColumn, QStringLiteral("经服务%1-%2").arg(round).arg(row));
            khzl.post();
        }
        edits << timer.nsecsElapsed();
        if (khzl.changeCount() != pageSize)
            std::fprintf(stderr, "%d rows in the change log\n", khzl.changeCount());
        timer.restart();
        const auto result = saver.saveRecords();
        saves << timer.nsecsElapsed();
        if (result != records::RecordSaver::Save::Saved || khzl.recordCount() != pageSize)
            std::fprintf(stderr, "the save did not go through\n");
        raws << rawSave(db, ids, round, session.LoginUser, session.ServerDate, pageSql);
        // The direct writes changed the rows under the dataset; reading them again is the
        // read share of a save.
        timer.restart();
        browser.refresh();
        khzl.fetchAll();
        reads << timer.nsecsElapsed();
    }

    const QString page200Sql = bench::nativeSql(data::SqlText::lines(records::PageQuery::lines(table, 200, pageSize)));
    QList<qint64> moves, rawMoves;
    const bool movesPossible = browser.pageCount() >= 200;
    for (int round = 0; movesPossible && round < rounds; ++round) {
        browser.setCurrentPage(1);
        QElapsedTimer timer;
        timer.start();
        browser.setCurrentPage(200);
        khzl.fetchAll();
        moves << timer.nsecsElapsed();
        if (khzl.recordCount() != pageSize)
            std::fprintf(stderr, "page 200 holds %d rows\n", khzl.recordCount());
        timer.restart();
        bench::readAllRows(db, page200Sql);
        rawMoves << timer.nsecsElapsed();
    }
    sqlite3_close(db);

    const double edit = bench::median(edits) / 1e6;
    const double save = bench::median(saves) / 1e6;
    const double raw = bench::median(raws) / 1e6;
    std::printf("save of %d edited rows on a %d-row table over loopback: %.1f ms, of which reading the page again "
                "%.1f ms (editing them in the dataset %.1f ms); sqlite3 updates by ID + page read %.1f ms; "
                "ratio %.2f (target <= 2)\n",
                pageSize, rowCount, save, bench::median(reads) / 1e6, edit, raw, save / raw);
    if (movesPossible) {
        const double move = bench::median(moves) / 1e6;
        const double rawMove = bench::median(rawMoves) / 1e6;
        std::printf("move to page 200 and fetch it: %.1f ms, sqlite3 page query %.1f ms, ratio %.2f (target <= 1.3)\n",
                    move, rawMove, move / rawMove);
    }
    std::printf("client and server RSS grew by %.1f MB since login\n", double(bench::residentBytes() - rssStart) / (1024.0 * 1024.0));
    platform::Prompter::setInstance(nullptr);
    return 0;
}

// Saving a page of a 1,000,000-row record table: 3000 rows of page 1 are edited in the
// record dataset and saved through the record saver (change log to the server over
// loopback, then the page read again), against the same updates, each held to the row's
// stored values as the server holds them, and the same page read run straight on sqlite3
// in the same run. Also moving the browser to page 200 against
// the raw page query. Prints the medians and their ratios, and the memory the saves leave
// behind in the process, client and embedded server together.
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
#include <QThread>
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


// The rows of the page as stored, every column but ID, read before a raw save so that it
// can hold each row to the values it had, as the server holds a desk's save.
struct StoredRows {
    QStringList columns;
    QList<QList<QVariant>> rows;  // by position in `ids`
};

StoredRows storedRows(sqlite3 *db, const QList<qint64> &ids)
{
    StoredRows stored;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray select = QStringLiteral("SELECT * FROM \"%1\" WHERE \"ID\" = ?1").arg(table).toUtf8();
    sqlite3_prepare_v2(db, select.constData(), int(select.size()), &stmt, nullptr);
    for (qint64 id : ids) {
        sqlite3_bind_int64(stmt, 1, id);
        QList<QVariant> row;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const QString name = QString::fromUtf8(sqlite3_column_name(stmt, c));
                if (name.compare(u"ID", Qt::CaseInsensitive) == 0)
                    continue;
                if (stored.columns.size() < sqlite3_column_count(stmt) - 1)
                    stored.columns << name;
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER: row << QVariant(qlonglong(sqlite3_column_int64(stmt, c))); break;
                case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(stmt, c)); break;
                case SQLITE_NULL: row << QVariant(); break;
                default: row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))));
                }
            }
        }
        sqlite3_reset(stmt);
        stored.rows << row;
    }
    sqlite3_finalize(stmt);
    return stored;
}

void bind(sqlite3_stmt *stmt, int n, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        sqlite3_bind_null(stmt, n);
    else if (value.typeId() == QMetaType::LongLong)
        sqlite3_bind_int64(stmt, n, value.toLongLong());
    else if (value.typeId() == QMetaType::Double)
        sqlite3_bind_double(stmt, n, value.toDouble());
    else {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(stmt, n, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
}

// The writes the saver makes, by ID in one transaction, each row held to its stored values
// through one prepared statement, then the page read again.
qint64 rawSave(sqlite3 *db, const QList<qint64> &ids, const StoredRows &stored, int round, const QString &user,
               const QString &date, const QString &pageSql)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    QString update = QStringLiteral("UPDATE \"%1\" SET \"备注\" = ?1, \"修改\" = ?2, \"修改日期\" = ?3 WHERE \"ID\" = ?4").arg(table);
    for (qsizetype c = 0; c < stored.columns.size(); ++c)
        update += QStringLiteral(" AND \"%1\" IS ?%2").arg(stored.columns.at(c)).arg(c + 5);
    const QByteArray updateText = update.toUtf8();
    sqlite3_prepare_v2(db, updateText.constData(), int(updateText.size()), &stmt, nullptr);
    const QByteArray userBytes = user.toUtf8();
    const QByteArray dateBytes = date.toUtf8();
    int changed = 0;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QByteArray remark = QStringLiteral("直写%1-%2").arg(round).arg(i).toUtf8();
        sqlite3_bind_text(stmt, 1, remark.constData(), int(remark.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, userBytes.constData(), int(userBytes.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, dateBytes.constData(), int(dateBytes.size()), SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 4, ids.at(i));
        const QList<QVariant> &before = stored.rows.at(i);
        for (qsizetype c = 0; c < before.size(); ++c)
            bind(stmt, int(c + 5), before.at(c));
        sqlite3_step(stmt);
        changed += sqlite3_changes(db);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const int rows = bench::readAllRows(db, pageSql);
    const qint64 ns = timer.nsecsElapsed();
    if (rows != pageSize || changed != ids.size())
        std::fprintf(stderr, "sqlite3 read back %d rows, changed %d\n", rows, changed);
    return ns;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rowCount = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    bench::fillRecordTable(path, table, rowCount);

    const auto server = bench::startLoopbackServer(path);

    platform::ScriptedPrompter prompter;
    platform::Prompter::setInstance(&prompter);
    const qint64 rssStart = bench::residentBytes();
    data::DataModule module;
    bench::logInDesk(module, bench::hostOf(*server));
    const auto &session = module.session();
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

    QList<qint64> edits, saves, reads, raws, saveGrowth;
    const qint64 rssBeforeSaves = bench::residentBytes();
    qint64 rssAfterSaves = rssBeforeSaves;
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
        const qint64 rssBeforeSave = bench::residentBytes();
        timer.restart();
        const auto result = saver.saveRecords();
        saves << timer.nsecsElapsed();
        rssAfterSaves = bench::residentBytes();
        saveGrowth << rssAfterSaves - rssBeforeSave;
        if (result != records::RecordSaver::Save::Saved || khzl.recordCount() != pageSize)
            std::fprintf(stderr, "the save did not go through\n");
        const StoredRows stored = storedRows(db, ids);
        raws << rawSave(db, ids, stored, round, session.LoginUser, session.ServerDate, pageSql);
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
    // Freed memory goes back once the process has been quiet for a second.
    QThread::msleep(1500);
    const qint64 rssQuiet = bench::residentBytes();

    const double edit = bench::median(edits) / 1e6;
    const double save = bench::median(saves) / 1e6;
    const double raw = bench::median(raws) / 1e6;
    std::printf("save of %d edited rows on a %d-row table over loopback: %.1f ms, of which reading the page again "
                "%.1f ms (editing them in the dataset %.1f ms); sqlite3 updates by ID holding every stored value, + page read %.1f ms; "
                "ratio %.2f (target <= 2)\n",
                pageSize, rowCount, save, bench::median(reads) / 1e6, edit, raw, save / raw);
    if (movesPossible) {
        const double move = bench::median(moves) / 1e6;
        const double rawMove = bench::median(rawMoves) / 1e6;
        std::printf("move to page 200 and fetch it: %.1f ms, sqlite3 page query %.1f ms, ratio %.2f (target <= 1.3)\n",
                    move, rawMove, move / rawMove);
    }
    const auto megabytes = [](qint64 bytes) { return double(bytes) / (1024.0 * 1024.0); };
    std::printf("a save grew client and server RSS by %.1f MB (median; target < 30), %.1f MB held right after %d "
                "saves in a row since before the first\n",
                megabytes(bench::median(saveGrowth)), megabytes(rssAfterSaves - rssBeforeSaves), rounds);
    std::printf("once quiet for 1.5 s: %.1f MB more than before the first save (target < 30)\n",
                megabytes(rssQuiet - rssBeforeSaves));
    std::printf("client and server RSS grew by %.1f MB since login\n", megabytes(rssQuiet - rssStart));
    platform::Prompter::setInstance(nullptr);
    return 0;
}

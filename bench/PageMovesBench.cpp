// The record browser over loopback, as a clerk moves through a record table: how soon a
// table's first page shows and how long its count follows, on 10,000 and 1,000,000 rows;
// and pages 2, 167 and 333 reached from page 1 against page 1 itself, each page fetched
// whole. Prints the medians and the ratios.
//
//   page_moves [ROWS...]    (default 10000 1000000)
#include "BenchTable.h"
#include "DataModule.h"
#include "DataServer.h"
#include "RecordBrowser.h"
#include "ScriptedPrompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace jianjie;

namespace {

constexpr int rounds = 9;
const QString table = QStringLiteral("大表");

qint64 timed(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed();
}

void measure(int rowCount)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    bench::fillRecordTable(path, table, rowCount);

    const auto server = bench::startLoopbackServer(path);
    data::DataModule module;
    bench::logInDesk(module, bench::hostOf(*server));
    records::RecordBrowser browser(module);
    data::ClientDataset &khzl = *module.khzl;

    auto open = [&] {
        if (browser.openTable(table) != records::RecordBrowser::Open::Opened)
            std::fprintf(stderr, "the table did not open\n");
    };
    QList<qint64> firstPages, counts;
    for (int round = 0; round < rounds; ++round) {
        firstPages << timed(open);
        counts << timed([&] { browser.countPendingRows(); });
    }
    std::printf("%d rows: first page shown after %.2f ms, the count followed after %.2f ms more\n", rowCount,
                bench::median(firstPages) / 1e6, bench::median(counts) / 1e6);

    // Each move starts from a table just opened, so no page but the first is known.
    auto openedAtPageOne = [&] {
        open();
        browser.countPendingRows();
    };
    auto checkPage = [&](qint64 page) {
        if (browser.currentPage() != page || khzl.recordCount() == 0)
            std::fprintf(stderr, "page %lld did not come (%lld, %d rows)\n", static_cast<long long>(page),
                         static_cast<long long>(browser.currentPage()), khzl.recordCount());
    };
    for (const qint64 page : {qint64(2), qint64(167), qint64(333)}) {
        if (page > browser.pageCount())
            continue;
        QList<qint64> moves, firsts;
        for (int round = 0; round < rounds; ++round) {
            openedAtPageOne();
            moves << timed([&] {
                if (page == 2)
                    browser.nextPage();
                else
                    browser.setCurrentPage(page);
                khzl.fetchAll();
            });
            checkPage(page);
            firsts << timed([&] {
                browser.setCurrentPage(1);
                khzl.fetchAll();
            });
            checkPage(1);
        }
        const double move = bench::median(moves) / 1e6;
        const double first = bench::median(firsts) / 1e6;
        std::printf("%d rows: page %lld from page 1 %.2f ms, page 1 %.2f ms, ratio %.2f (target <= 1.5)\n", rowCount,
                    static_cast<long long>(page), move, first, move / first);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    platform::ScriptedPrompter prompter;
    platform::Prompter::setInstance(&prompter);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QByteArray(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {10000, 1000000};
    for (const int rows : sizes)
        measure(rows);
    platform::Prompter::setInstance(nullptr);
    return 0;
}

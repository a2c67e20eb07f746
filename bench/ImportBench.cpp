// 100,000 GBK order rows of 25 fields through the server into SQLite, against sqlite3's own
// .import of the same rows written as UTF-8, in one run; prints the ratio and the memory the
// import takes over an import of an empty file.
#include "BenchTable.h"
#include "ColumnMapping.h"
#include "ConsolePrompter.h"
#include "DataModule.h"
#include "LoginJob.h"
#include "OrderImport.h"
#include "ProgramDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace jianjie;

namespace {

const QStringList fields{u"数据编号"_s, u"订单编号"_s, u"买家昵称"_s, u"联系人"_s, u"公司名称"_s,
                         u"公司类型"_s, u"手机"_s, u"区号"_s, u"电话"_s, u"邮政编码"_s,
                         u"地区"_s, u"省市"_s, u"县市"_s, u"公司地址"_s, u"货号"_s,
                         u"商品名称"_s, u"数量"_s, u"单价"_s, u"运费"_s, u"金额小写"_s,
                         u"付款方式"_s, u"订单状态"_s, u"快递公司"_s, u"快递单号"_s, u"买家留言"_s};

// Builds a header line plus rows ending in CRLF, with a quoted product name containing a comma.
// For i = 7: order number 2026 followed by 0000000000000007, phone 01380000007, postal code
// 010007, quantity 1 + 7 % 5 = 3.
QString orderFile(int rows)
{
    QString text = fields.join(u',') + u"\r\n"_s;
    for (int i = 1; i <= rows; ++i) {
        text += u"D%1,%2,买家%1,收件人%1,某某商贸有限公司%1,个人,0138%3,010,6543%4,0%5,华北,北京市,海淀区,"
                u"中关村大街%1号,H%1,\"商品,%1号\",%6,12.50,8.00,33.00,在线支付,已付款,顺丰,SF%2,请尽快发货\r\n"_s
                    .arg(i)
                    .arg(u"2026%1"_s.arg(i, 16, 10, QLatin1Char('0')))
                    .arg(i % 10000000, 7, 10, QLatin1Char('0'))
                    .arg(i % 10000, 4, 10, QLatin1Char('0'))
                    .arg(10000 + i % 90000)
                    .arg(1 + i % 5);
    }
    return text;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // False when the file cannot be opened or fewer bytes are written than given.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    importtool::ConsolePrompter prompter;
    platform::Prompter::setInstance(&prompter);
    QTemporaryDir dir;
    // Rooting ProgramDir in the temporary directory keeps the program's files out of any real
    // installation.
    settings::ProgramDir::setRoot(dir.path());

    const QString text = orderFile(rows);
    const QString gbkPath = dir.filePath(u"orders.csv"_s);
    const QString utf8Path = dir.filePath(u"orders-utf8.csv"_s);
    const QString emptyPath = dir.filePath(u"empty.csv"_s);
    // The same text is written as GB18030 for the import, as UTF-8 for sqlite3, and as a
    // header-only GB18030 file for the baseline.
    QStringEncoder gbk("GB18030");
    if (!writeFile(gbkPath, gbk.encode(text)) || !writeFile(utf8Path, text.toUtf8())
        || !writeFile(emptyPath, gbk.encode(fields.join(u',') + u"\r\n"_s))) {
        std::fprintf(stderr, "cannot write the order files\n");
        return 1;
    }

    data::DataModule module;
    app::LoginJob login(module);
    // Logs in on the embedded server through the "local" host; any other outcome ends the run.
    if (login.run({u"local"_s, u"admin"_s, u"1"_s, QString()}) != app::LoginOutcome::LoggedIn) {
        std::fprintf(stderr, "cannot log in on the embedded server\n");
        return 1;
    }
    // The current table is set before the targets are loaded and the columns are matched by name
    // against them.
    module.session().CurrentTable = u"客户基本数据"_s;
    exchange::OrderImport import(module);
    import.loadTargets();
    const exchange::ColumnMapping mapping = exchange::ColumnMapping::byName(fields, import.targetNames());
    qint64 peak = 0;
    // Memory is sampled only every 1000 rows, so the sampling itself adds little to the timed
    // import.
    const exchange::OrderImport::Progress watch{[&peak](int done) {
                                                    if (done % 1000 == 0)
                                                        peak = std::max(peak, bench::residentBytes());
                                                },
                                                {}};

    import.run(emptyPath, mapping, {}, watch);
    // Importing the header-only file first puts the import's fixed allocations into the baseline,
    // so peak minus it is what the rows cost.
    const qint64 emptyResident = bench::residentBytes();
    peak = emptyResident;
    int round = 0;
    bench::printComparison(
        u"import of %1 order rows"_s.arg(rows), "sqlite3 .import", 5,
        [&] {
            QElapsedTimer timer;
            timer.start();
            const exchange::OrderImport::Report report = import.run(gbkPath, mapping, {}, watch);
            const qint64 elapsed = timer.nsecsElapsed();
            // A short store is reported, but its time is still returned and counted.
            if (report.stored != rows)
                std::fprintf(stderr, "stored %d of %d rows\n", report.stored, rows);
            return elapsed;
        },
        [&] {
            // Each baseline round writes into a new database file, so .import creates the orders
            // table afresh from the header row every time.
            const QString database = dir.filePath(u"baseline%1.db"_s.arg(++round));
            QElapsedTimer timer;
            timer.start();
            QProcess sqlite;
            sqlite.start(u"sqlite3"_s, {database, u".import --csv "_s + utf8Path + u" orders"_s});
            // With -1 there is no timeout; the wait lasts until sqlite3 exits.
            sqlite.waitForFinished(-1);
            const qint64 elapsed = timer.nsecsElapsed();
            // A failed sqlite3 run prints its error output, yet its elapsed time still enters the
            // comparison.
            if (sqlite.exitCode() != 0)
                std::fprintf(stderr, "sqlite3: %s\n", sqlite.readAllStandardError().constData());
            return elapsed;
        },
        2.0);
    std::printf("resident memory: %.1f MB after importing an empty file, at most %.1f MB while importing "
                "(%.1f MB more; target < 100 MB more)\n",
                double(emptyResident) / 1e6, double(peak) / 1e6, double(peak - emptyResident) / 1e6);
    platform::Prompter::setInstance(nullptr);
    return 0;
}

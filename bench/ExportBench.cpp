// 100,000 records of 25 fields from the server into a workbook, against a bare libxlsxwriter
// loop writing the same strings in constant-memory mode, in one run; prints the ratio and the
// memory an export takes, for a listing of a tenth of the size and for the whole one.
#include "BenchTable.h"
#include "ConsolePrompter.h"
#include "DataModule.h"
#include "ExportJob.h"
#include "Seed.h"
#include "TableFileWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace jianjie;

namespace {

// These columns are read for the bare loop, exported, and written as header row 0, so both sides
// write the same 25 columns.
const QStringList fields{u"数据编号"_s, u"订单编号"_s, u"买家昵称"_s, u"联系人"_s, u"公司名称"_s,
                         u"公司类型"_s, u"手机"_s, u"区号"_s, u"电话"_s, u"邮政编码"_s,
                         u"地区"_s, u"省市"_s, u"县市"_s, u"公司地址"_s, u"货号"_s,
                         u"商品名称"_s, u"数量"_s, u"单价"_s, u"运费"_s, u"金额小写"_s,
                         u"付款方式"_s, u"订单状态"_s, u"快递公司"_s, u"快递单号"_s, u"订单日期"_s};

// Every cell of the listing as the export writes it, read once before the clock runs.
QList<QByteArrayList> listingCells(data::DataModule &module, const QString &table)
{
    // Reads the whole table in ID order and converts each value with the export's own cellText, so
    // the bare loop writes the same bytes.
    module.openQuery(*module.s1, {u"select "_s + fields.join(u", "_s) + u" from "_s + table + u" order by ID"_s});
    module.s1->fetchAll();
    QList<QByteArrayList> rows;
    for (int row = 0; row < module.s1->recordCount(); ++row) {
        QByteArrayList cells;
        for (int column = 0; column < module.s1->fieldCount(); ++column)
            cells << exporting::TableFileWriter::cellText(module.s1->value(row, column));
        rows << cells;
    }
    module.s1->close();
    return rows;
}

qint64 bareLoop(const QString &path, const QList<QByteArrayList> &rows)
{
    QElapsedTimer timer;
    timer.start();
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter writes each row out once the next row starts, so rows
    // must be written in order.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    for (int column = 0; column < fields.size(); ++column)
        worksheet_write_string(sheet, 0, lxw_col_t(column), fields.at(column).toUtf8().constData(), nullptr);
    for (int row = 0; row < rows.size(); ++row) {
        const QByteArrayList &cells = rows.at(row);
        for (int column = 0; column < cells.size(); ++column) {
            // Empty cells are skipped and left blank in the sheet.
            if (!cells.at(column).isEmpty())
                worksheet_write_string(sheet, lxw_row_t(row + 1), lxw_col_t(column), cells.at(column).constData(), nullptr);
        }
    }
    workbook_close(workbook);
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The second table holds a tenth of this count, so the default compares 10,000 records against
    // 100,000.
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    importtool::ConsolePrompter prompter;
    // The prompter is installed for the whole run and removed before it goes out of scope at the
    // end of main.
    platform::Prompter::setInstance(&prompter);
    QTemporaryDir dir;
    const QString database = dir.filePath(u"bench.db"_s);
    bench::fillRecordTable(database, u"大表"_s, rows);
    bench::fillRecordTable(database, u"小表"_s, rows / 10);

    data::DataModule module;
    module.sk().setHost(u"local"_s);
    module.sk().setEmbeddedDatabase(database);
    module.sk().open(seed::defaultUserName(), seed::defaultPassword(), QString());

    qint64 peak = 0;
    // Each progress report samples resident memory, and peak keeps the largest sample.
    const exporting::ExportJob::Progress watch{[&peak](qint64) { peak = std::max(peak, bench::residentBytes()); }, {}};
    auto exportTable = [&](const QString &table, const QString &file) {
        exporting::ExportJob::Request request;
        request.table = request.source = table;
        request.fields = fields;
        request.path = dir.filePath(file);
        QElapsedTimer timer;
        timer.start();
        const exporting::ExportJob::Report report = exporting::ExportJob(module).run(request, watch);
        const qint64 elapsed = timer.nsecsElapsed();
        if (report.outcome != exporting::ExportJob::Outcome::Done)
            std::fprintf(stderr, "the export of %s failed\n", qPrintable(table));
        return elapsed;
    };

    // An unmeasured export absorbs one-time costs first, so they are counted in neither measured
    // peak.
    exportTable(u"小表"_s, u"warm.xlsx"_s);
    const qint64 before = bench::residentBytes();
    // Each measured export starts from the same baseline, so each peak minus before is that
    // export's own growth.
    peak = before;
    exportTable(u"小表"_s, u"small.xlsx"_s);
    const qint64 smallPeak = peak;
    peak = before;
    exportTable(u"大表"_s, u"whole.xlsx"_s);
    const qint64 wholePeak = peak;

    // The cells are read after the memory measurements, so holding them inflates neither peak.
    const QList<QByteArrayList> cells = listingCells(module, u"大表"_s);
    // Only the served export is timed on this side; the bare loop gets cells already converted.
    bench::printComparison(u"export of %1 records x %2 fields to .xlsx"_s.arg(rows).arg(fields.size()),
                           "bare libxlsxwriter loop", 3, [&] { return exportTable(u"大表"_s, u"served.xlsx"_s); },
                           [&] { return bareLoop(dir.filePath(u"bare.xlsx"_s), cells); }, 1.5);
    std::printf("resident memory before exporting %.1f MB; while exporting %d records at most %.1f MB more, "
                "%d records at most %.1f MB more\n",
                double(before) / 1e6, rows / 10, double(smallPeak - before) / 1e6, rows, double(wholePeak - before) / 1e6);
    platform::Prompter::setInstance(nullptr);
    return 0;
}

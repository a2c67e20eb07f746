#include "ExportJob.h"

#include "DataModule.h"
#include "ExportFiles.h"
#include "ExportQuery.h"
#include "ServerRows.h"
#include "SqlText.h"
#include "TableFileWriter.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace jianjie::exporting {

namespace {

// One file after the other, each starting with the header row.
class FileSequence {
public:
    FileSequence(ExportFiles &files, const QStringList &headers)
        : m_files(files), m_headers(headers)
    {
    }

    TableFileWriter::Error start()
    {
        const QString path = m_files.addFile();
        if (path.isEmpty())
            return TableFileWriter::Error::File;
        m_writer = TableFileWriter::create(m_files.format());
        return m_writer->open(path, m_headers) ? TableFileWriter::Error::None : m_writer->error();
    }

    TableFileWriter::Error finish()
    {
        return m_writer->finish() ? TableFileWriter::Error::None : m_writer->error();
    }

    TableFileWriter &writer() { return *m_writer; }

private:
    ExportFiles &m_files;
    QStringList m_headers;
    std::unique_ptr<TableFileWriter> m_writer;
};

ExportJob::Outcome outcomeOf(TableFileWriter::Error error)
{
    return error == TableFileWriter::Error::CellTooLong ? ExportJob::Outcome::CellTooLong : ExportJob::Outcome::WriteFailed;
}

} // namespace

QString ExportJob::accessContent(const QString &table) { return u"导出数据到EXCEL文件:"_s + table; }

ExportJob::ExportJob(data::DataModule &module)
    : m_module(module)
{
}

ExportJob::Report ExportJob::run(const Request &request, const Progress &progress)
{
    Report report;
    const QStringList query = ExportQuery::lines(request.source, request.fields, request.condition);
    ExportFiles files(request.path, request.limit > 0);
    FileSequence sequence(files, request.fields);
    const qint64 perFile = ExportFiles::recordsPerFile(request.limit);

    auto failed = [&](Outcome outcome) {
        report.outcome = outcome;
        files.discard();
        return report;
    };

    if (const auto error = sequence.start(); error != TableFileWriter::Error::None)
        return failed(outcomeOf(error));
    ServerRows rows(m_module);
    try {
        rows.open(query, ExportQuery::none(request.source));
        qint64 inFile = 0;
        for (QList<data::RowValues> packet = rows.next(); !packet.isEmpty(); packet = rows.next()) {
            for (const data::RowValues &row : std::as_const(packet)) {
                if (inFile == perFile) {
                    if (auto error = sequence.finish(); error != TableFileWriter::Error::None)
                        return failed(outcomeOf(error));
                    if (auto error = sequence.start(); error != TableFileWriter::Error::None)
                        return failed(outcomeOf(error));
                    inFile = 0;
                }
                QByteArrayList cells;
                cells.reserve(row.size());
                for (const QVariant &value : row)
                    cells << TableFileWriter::cellText(value);
                if (!sequence.writer().writeRow(cells)) {
                    if (sequence.writer().error() == TableFileWriter::Error::CellTooLong) {
                        report.records += 1;
                        report.field = request.fields.value(sequence.writer().errorColumn());
                    }
                    return failed(outcomeOf(sequence.writer().error()));
                }
                ++inFile;
                ++report.records;
            }
            if (progress.records)
                progress.records(report.records);
            if (progress.cancelled && progress.cancelled())
                return failed(Outcome::Cancelled);
        }
    } catch (const data::ServiceException &) {
        return failed(Outcome::ReadFailed);
    }
    if (const auto error = sequence.finish(); error != TableFileWriter::Error::None)
        return failed(outcomeOf(error));
    if (!files.commit())
        return failed(Outcome::WriteFailed);
    report.files = files.names();
    try {
        m_module.appendAccessRecord(accessContent(request.table),
                                    request.listing.isEmpty() ? data::SqlText::lines(query) : request.listing);
    } catch (const std::exception &) {
        report.accessRecordFailed = true;
    }
    return report;
}

} // namespace jianjie::exporting

/*
 * Runs one export from query to finished files. It builds the listing's query and streams the rows
 * from the server, packet by packet, into a background writer that spreads them over the export's
 * files. Cancellation, a read failure or a write failure ends with the temporaries discarded and a
 * Report saying why. Only after the files are committed is the access record appended, and a
 * failure there is flagged without undoing the files.
 */
#include "ExportJob.h"

#include "BackgroundWriter.h"
#include "DataModule.h"
#include "ExportFiles.h"
#include "ExportQuery.h"
#include "ListingWriter.h"
#include "ServerRows.h"
#include "SqlText.h"

using namespace Qt::StringLiterals;

namespace jianjie::exporting {

namespace {

// Any writer error other than CellTooLong counts as a write failure.
ExportJob::Outcome outcomeOf(TableFileWriter::Error error)
{
    return error == TableFileWriter::Error::CellTooLong ? ExportJob::Outcome::CellTooLong : ExportJob::Outcome::WriteFailed;
}

// Reads the listing and hands it to the writer packet by packet; when this returns the
// writer has finished, or has been told to stop.
ExportJob::Outcome stream(ServerRows &rows, const QStringList &query, const QStringList &none, BackgroundWriter &background,
                          const ListingWriter &writer, const ExportJob::Progress &progress)
{
    try {
        rows.open(query, none);
        for (QList<data::RowValues> packet = rows.next(); !packet.isEmpty(); packet = rows.next()) {
            // A refused push leaves the loop, and finish() below then decides the outcome from the
            // writer's error.
            if (!background.push(std::move(packet)))
                break;
            if (progress.records)
                progress.records(writer.written());
            if (progress.cancelled && progress.cancelled()) {
                background.abandon();
                return ExportJob::Outcome::Cancelled;
            }
        }
    } catch (const data::ServiceException &) {
        // Abandoned, not finished, so that no partly written export is completed.
        background.abandon();
        return ExportJob::Outcome::ReadFailed;
    }
    return background.finish() ? ExportJob::Outcome::Done : outcomeOf(writer.error());
}

} // namespace

ExportJob::ExportJob(data::DataModule &module)
    : m_module(module)
{
}

ExportJob::Report ExportJob::run(const Request &request, const Progress &progress)
{
    Report report;
    const QStringList query = ExportQuery::lines(request.source, request.fields, request.condition);
    ExportFiles files(request.path, request.limit > 0);
    ListingWriter writer(files, request.fields, ExportFiles::recordsPerFile(request.limit));
    ServerRows rows(m_module);
    {
        BackgroundWriter background(writer);
        report.outcome = stream(rows, query, ExportQuery::none(request.source), background, writer, progress);
    }
    report.records = writer.written();
    if (report.outcome == Outcome::CellTooLong) {
        // written() counts only the records before the one that did not fit, so 4,999 written
        // reports record 5,000.
        report.records += 1;
        report.field = writer.errorField();
    }
    // The count sent after the last packet may be lower, because the writer works on its own
    // thread.
    if (report.outcome == Outcome::Done && progress.records)
        progress.records(report.records);
    if (report.outcome == Outcome::Done && !files.commit())
        report.outcome = Outcome::WriteFailed;
    // A failed commit has already discarded its files, so the extra discard here has nothing left
    // to remove.
    if (report.outcome != Outcome::Done) {
        files.discard();
        return report;
    }
    report.files = files.names();
    try {
        m_module.appendAccessRecord(u"导出数据到EXCEL文件:"_s + request.table,
                                    request.listing.isEmpty() ? data::SqlText::lines(query) : request.listing);
    } catch (const std::exception &) {
        report.accessRecordFailed = true;
    }
    return report;
}

} // namespace jianjie::exporting

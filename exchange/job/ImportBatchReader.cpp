/*
 * Runs OrderSheet over the file on its own thread and checks each row with DryRun. Rows the checks
 * store are packed into InsertBatch values of m_job.batchRows inserts. handOver() blocks while two
 * batches wait, and next() takes them from the consumer's side. One mutex and condition variable
 * guard the queue, the end flag and the results written when reading ends. stop() drops waiting
 * batches and joins the thread, and the destructor calls it.
 */
#include "ImportBatchReader.h"

#include "OrderFileReader.h"
#include "OrderSheet.h"

#include <chrono>

namespace jianjie::exchange {

ImportBatchReader::ImportBatchReader(Job job, NewRecordRows rows) : m_job(std::move(job)), m_rows(std::move(rows)) {}

ImportBatchReader::~ImportBatchReader() { stop(); }

// Called only once: assigning to a thread that is still joinable ends the program.
void ImportBatchReader::start() { m_thread = std::thread([this] { read(); }); }

void ImportBatchReader::read()
{
    DryRun checks(m_job.mapping, m_job.targets, m_job.options);
    InsertBatch batch{data::PackedChangeLog(m_rows.fields())};
    int rowsRead = 0;
    QString failure;
    const auto onRow = [&](const SheetRow &row) {
        // Nothing may be thrown through the reader: a failure ends the reading instead.
        try {
            const RowVerdict verdict = checks.check(row);
            // Counts every checked row, stored or not.
            ++rowsRead;
            if (verdict.store)
                batch.rows.addInsert(m_rows.rowOf(verdict.values));
            // The limit counts only rows packed for insert, so refused rows never fill a batch.
            if (batch.rows.count() < m_job.batchRows)
                return true;
            batch.rowsRead = rowsRead;
            // The full batch goes out, and a fresh one over the same fields takes its place.
            return handOver(std::exchange(batch, InsertBatch{data::PackedChangeLog(m_rows.fields())}));
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
            return false;
        }
    };
    OrderFileReader reader;
    // Asked once per chunk, so stop() also ends the reading between chunks, not only in
    // handOver().
    reader.setCancelCheck([this] { return m_stopping.load(); });
    OrderSheet sheet([](const QStringList &, int) {}, onRow);
    const ImportError error = sheet.read(m_job.path, reader);
    // The last, partial batch is handed over only when the file was read to its end without a read
    // error or a failure.
    if (!error && failure.isEmpty() && !batch.rows.isEmpty()) {
        batch.rowsRead = rowsRead;
        handOver(std::move(batch));
    }
    std::lock_guard lock(m_mutex);
    m_readError = error;
    m_failure = failure;
    m_summary = checks.summary();
    m_ended = true;
    m_changed.notify_all();
}

bool ImportBatchReader::handOver(InsertBatch &&batch)
{
    std::unique_lock lock(m_mutex);
    // Blocks while two batches wait, until the consumer takes one or stop() is called.
    m_changed.wait(lock, [this] { return m_ready.size() < waitingBatches || m_stopping; });
    if (m_stopping)
        return false;
    m_ready.push_back(std::move(batch));
    m_changed.notify_all();
    return true;
}

std::optional<InsertBatch> ImportBatchReader::next(int waitMs)
{
    std::unique_lock lock(m_mutex);
    // Wakes early when a batch is ready or reading has ended; with the queue still empty, that is
    // a timeout or the end.
    m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !m_ready.empty() || m_ended; });
    if (m_ready.empty())
        return std::nullopt;
    InsertBatch batch = std::move(m_ready.front());
    m_ready.pop_front();
    // Wakes a producer blocked in handOver() now that there is room.
    m_changed.notify_all();
    return batch;
}

bool ImportBatchReader::isDone() const
{
    std::lock_guard lock(m_mutex);
    return m_ended && m_ready.empty();
}

void ImportBatchReader::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // Waiting batches are dropped, and the notify makes a producer blocked in handOver()
        // return false.
        m_ready.clear();
        m_changed.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace jianjie::exchange

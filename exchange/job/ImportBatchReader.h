#pragma once

#include "ColumnMapping.h"
#include "DryRun.h"
#include "ImportError.h"
#include "NewRecordRows.h"
#include "PackedChangeLog.h"
#include "TargetField.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace jianjie::exchange {

// Rows of an order file packed as inserts, ready to send.
struct InsertBatch {
    data::PackedChangeLog rows;
    int rowsRead = 0;  // rows of the file read and checked up to the end of this batch
};

// Reads, checks and packs the rows of an order file on a thread of its own, a batch at a
// time, so the file is read while the batches before are being stored. At most two
// batches wait, so memory stays flat whatever the file's size. Only full batches, and the
// last one of a file read to its end, are handed over: a file that fails to read part way
// hands over nothing from the batch it failed in.
class ImportBatchReader {
public:
    struct Job {
        QString path;
        ColumnMapping mapping;
        QList<TargetField> targets;
        DryRunOptions options;
        int batchRows = 1000;
    };

    ImportBatchReader(Job job, NewRecordRows rows);
    ~ImportBatchReader();
    ImportBatchReader(const ImportBatchReader &) = delete;
    ImportBatchReader &operator=(const ImportBatchReader &) = delete;

    void start();
    // The next batch, waiting at most `waitMs`; none when the wait ran out or the reading ended.
    std::optional<InsertBatch> next(int waitMs);
    // The reading ended and every batch was taken.
    bool isDone() const;
    // Ends the reading between rows and waits for it; batches not taken are dropped.
    void stop();

    // Once done or stopped.
    const ImportError &readError() const { return m_readError; }
    const QString &failure() const { return m_failure; }  // why the reading gave up; empty when it did not
    const DryRunSummary &summary() const { return m_summary; }

private:
    void read();
    // False once stopped.
    bool handOver(InsertBatch &&batch);

    static constexpr size_t waitingBatches = 2;

    Job m_job;
    NewRecordRows m_rows;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<InsertBatch> m_ready;
    bool m_ended = false;
    std::atomic<bool> m_stopping{false};
    ImportError m_readError;
    QString m_failure;
    DryRunSummary m_summary;
};

} // namespace jianjie::exchange

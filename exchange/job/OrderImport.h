#pragma once

#include "ColumnMapping.h"
#include "DryRun.h"
#include "ImportBatchReader.h"
#include "ImportError.h"
#include "TargetField.h"

#include <QString>

#include <functional>

#include "ServiceConnection.h"

namespace jianjie::data {
class DataModule;
}

namespace jianjie::exchange {

// Stores the rows of a marketplace order file in the open record table. Each row gets what
// the record rules stamp on a row the user adds, and the rows go to the server in batches,
// read and packed on a thread of their own while the batch before is stored. The same checks
// decide the dry run and the run, so what the dry run promises is what is stored. Called
// from the UI thread only.
class OrderImport {
public:
    static constexpr int batchRows = 1000;

    struct Progress {
        std::function<void(int rowsDone)> rows;
        // Asked between batches and while the file is read; true stops cleanly.
        std::function<bool()> cancelled;
    };

    struct Report {
        int stored = 0;            // rows the server stored
        int refusedByServer = 0;   // rows of a sent batch the server did not store
        bool cancelled = false;
        QString failure;           // why the run ended early; empty when it did not
        ImportError readError;
        DryRunSummary checks;      // the rows as the checks saw them up to the end of the run
    };

    explicit OrderImport(data::DataModule &module);

    // Reads the record table's fields a column may fill, with their types and sizes, from an
    // empty query of the open table; the checks and the run use them. Throws when the server fails.
    void loadTargets();
    // The fields loadTargets() read, in table order.
    QStringList targetNames() const;
    // Order numbers the table holds in `field`; empty when the field is empty.
    QSet<QString> ordersInTable(const QString &field);

    // The rights an import needs, in order; the first one the user lacks, or empty.
    QString missingRight() const;

    // Reads and checks every row, stores nothing.
    DryRunSummary dryRun(const QString &path, const ColumnMapping &mapping, const DryRunOptions &options,
                         const Progress &progress, ImportError *error);
    // Stores the rows the checks let through and leaves an access record of what was stored.
    // The record page is left as it is, edits not yet sent included; showing the new rows is
    // the caller's.
    Report run(const QString &path, const ColumnMapping &mapping, const DryRunOptions &options,
               const Progress &progress);

private:
    void send(InsertBatch &&batch, Report &report);
    QString emptyQuery() const;

    data::DataModule &m_module;
    QList<data::FieldDef> m_tableFields;
    QList<TargetField> m_fields;
};

} // namespace jianjie::exchange

#pragma once

#include <QStringList>

namespace jianjie::sqltool {

// Cuts a script into batches at lines that hold only "go" (any case), as the
// administrators' T-SQL tools do; blank batches are dropped.
QStringList splitBatches(const QString &script);

// True when the batch ends in a statement that returns rows. A batch the dialect
// cannot read counts as a command, so the server reports what is wrong with it.
bool batchReturnsRows(const QString &batch);

} // namespace jianjie::sqltool

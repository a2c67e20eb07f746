#pragma once

#include "ExportJob.h"

namespace jianjie::exporting {

// What the window and the command-line tool say about an export, in the system's words.
struct ExportReportText {
    static QString writing(qint64 records);
    static QString done(qint64 records);
    // Empty for a finished export.
    static QString failure(const ExportJob::Report &report);
};

} // namespace jianjie::exporting

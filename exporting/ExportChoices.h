#pragma once

#include <QStringList>

namespace jianjie::exporting {

// What the clerk chose in the field window, kept in memory from one export to the next for
// the rest of the session and never written to disk.
struct ExportChoices {
    QStringList fields;     // in the order they are written
    int limit = 0;          // records per file in units of 10,000; 0 for no limit
    bool limitTicked = false;
};

} // namespace jianjie::exporting

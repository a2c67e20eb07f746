#pragma once

#include "ColumnMapping.h"

#include <QString>

#include <optional>

namespace jianjie::exchange {

// Remembers the mapping a clerk settled on for one header row, in a list file
// set\import-<key>.map below the program folder, so the next file with the same header row
// maps itself. Field names are stored, not numbers, so fields added to the table later do
// not shift the mapping.
class MappingMemory {
public:
    // The name of the file for a header row; the key ignores letter case and stray blanks.
    static QString fileName(const QStringList &headers);

    // The remembered mapping; a remembered field the table no longer has maps by name again.
    static std::optional<ColumnMapping> recall(const QStringList &headers, const QStringList &targets);
    // recall(), else ColumnMapping::byName().
    static ColumnMapping initial(const QStringList &headers, const QStringList &targets);

    [[nodiscard]] static bool remember(const ColumnMapping &mapping, QString *error = nullptr);
};

} // namespace jianjie::exchange

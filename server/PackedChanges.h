#pragma once

#include "ChangeApplier.h"

#include <string>

namespace jianjie::server {

// Reads a save's changes from the one buffer of cells they travel in (see ApplyRequest).
// Returns false with *error naming the fault when the buffer does not hold exactly `count`
// well-formed changes; then nothing of the save is applied. A row whose width is not
// `fieldCount` is passed on as it came, for the save to refuse that row.
bool readPackedChanges(const std::string &packed, int count, int fieldCount, QList<RowChange> *changes, QString *error);

} // namespace jianjie::server

#pragma once

#include "Value.h"

#include <QStringList>

namespace jianjie::seed {

// Rows to insert into one table: the columns they fill, in order, and one value per column.
struct SeedRows {
    QString table;
    QStringList columns;
    QList<server::ValueRow> rows;
};

} // namespace jianjie::seed

#pragma once

#include "ClientDataset.h"

#include <QStringList>

namespace jianjie::test {

// The 联系人 of the rows a dataset holds, sorted: the records a search found, by name.
inline QStringList shownContacts(const data::ClientDataset &rows)
{
    QStringList names;
    for (int row = 0; row < rows.recordCount(); ++row)
        names << rows.value(row, rows.fieldIndex(QStringLiteral("联系人"))).toString();
    names.sort();
    return names;
}

} // namespace jianjie::test

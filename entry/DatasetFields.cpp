/*
 * Lists the field names of an open dataset; a closed one gives an empty list.
 */
#include "DatasetFields.h"

#include "ClientDataset.h"

namespace jianjie::entry {

QStringList fieldNames(const data::ClientDataset &dataset)
{
    QStringList names;
    if (!dataset.isOpen())
        return names;
    for (const auto &field : dataset.fields())
        names << field.name;
    return names;
}

} // namespace jianjie::entry

#pragma once

#include <QStringList>

namespace jianjie::data {
class ClientDataset;
}

namespace jianjie::entry {

// The names of the dataset's fields in its order; none while it is closed.
QStringList fieldNames(const data::ClientDataset &dataset);

} // namespace jianjie::entry

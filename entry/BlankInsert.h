#pragma once

#include <QStringList>

namespace jianjie::data {
class ClientDataset;
}

namespace jianjie::entry {

// A new record as the insert rules left it, so that an insert nobody typed into is dropped
// instead of being posted as an empty, stamped record by the next move or save.
class BlankInsert
{
public:
    // Call right after the dataset started an insert.
    void remember(const data::ClientDataset &dataset);
    // The dataset is still in that insert and every field holds what the rules put there.
    bool isUntouched(const data::ClientDataset &dataset) const;
    // Cancels the insert when it is untouched; true when it did.
    bool cancelIfUntouched(data::ClientDataset &dataset);

private:
    quint64 m_bookmark = 0;
    QStringList m_values;
};

} // namespace jianjie::entry

#pragma once

#include "FieldSource.h"

namespace jianjie::data {
class ClientDataset;
}

namespace jianjie::templates {

// A dataset's current row as the records a waybill is filled from: the record page khzl or the
// sender records me.
class DatasetRecords : public RecordSource
{
public:
    explicit DatasetRecords(data::ClientDataset &dataset);

    bool isOpen() const override;
    QStringList fieldNames() const override;
    QVariant value(const QString &name) const override;
    bool isMemo(const QString &name) const override;
    // Fetches the packets up to the row; false also when an edit in progress cannot be posted.
    bool moveTo(int row) override;
    int currentRow() const override;

private:
    data::ClientDataset &m_dataset;
};

} // namespace jianjie::templates

#pragma once

#include "DatasetRecords.h"

namespace jianjie::data {
class DataModule;
}
namespace jianjie::records {
class RecordBrowser;
}

namespace jianjie::labels {

// All records of the table or search result the browser pages through, numbered from 0 over
// every page: moving to a record on another page makes the browser show that page first. The
// record set is positioned without its scroll handler, so the browser does not turn pages of
// its own accord. UI thread only.
class BrowserRecords : public templates::RecordSource
{
public:
    BrowserRecords(data::DataModule &module, records::RecordBrowser &browser);

    // RecordTotal; 0 while the record page is closed.
    qint64 total() const;

    bool isOpen() const override;
    QStringList fieldNames() const override;
    QVariant value(const QString &name) const override;
    bool isMemo(const QString &name) const override;
    bool moveTo(int record) override;
    // The record the browser stands on, numbered over every page.
    int currentRow() const override;

private:
    data::DataModule &m_module;
    records::RecordBrowser &m_browser;
    templates::DatasetRecords m_page;
};

} // namespace jianjie::labels

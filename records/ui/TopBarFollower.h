#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

namespace jianjie::data {
class ClientDataset;
class DataModule;
}
namespace jianjie::search {
class SingleFieldSearch;
}

namespace jianjie::records::ui {

class RecordPage;

// The top bar above the pages serves the page shown: on the sender, industry-code and
// postal-code pages its navigator moves through that page's dataset, its search field box lists
// that dataset's fields and the position counter follows that dataset; on the record and
// designer pages all of it is the records' again, as it was left.
class TopBarFollower : public QObject
{
    Q_OBJECT

public:
    TopBarFollower(data::DataModule &module, RecordPage &records, const search::SingleFieldSearch &search,
                   QObject *parent = nullptr);

    void showPage(int page);
    // The dataset the top bar serves on `page`; null for the record and designer pages.
    data::ClientDataset *datasetOf(int page) const { return m_datasets.value(page); }

signals:
    // For status panel 3: "row/count" of the dataset served, with the rows not saved yet.
    void counterChanged(const QString &text, int unsentRows);

private:
    void serve(data::ClientDataset *dataset);
    // The served dataset's fields, `chosen` shown when it is one of them.
    void showFields(const QString &chosen);
    void showCounter();
    // The field first shown for the served dataset: the sender search's remembered one.
    QString firstChoice() const;

    data::DataModule &m_module;
    RecordPage &m_records;
    const search::SingleFieldSearch &m_search;
    QHash<int, data::ClientDataset *> m_datasets;
    int m_page = 0;
    QPointer<data::ClientDataset> m_served;
    // The record field chosen in the field box when the records were left.
    QString m_recordField;
};

} // namespace jianjie::records::ui

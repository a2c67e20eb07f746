#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace jianjie::data {
class DataModule;
}
namespace jianjie::records {
class RecordBrowser;
}

namespace jianjie::tables {

// Sets one field in the records of the browser's current listing, or of the whole table.
// While a search result is shown, its result table changes alike, so the rows the result
// carries back later do not bring the old values with them. Everything goes in one
// statement text: both tables change or neither. UI thread only.
class ListingUpdate {
public:
    struct Listing {
        QString table;        // the record table
        QStringList query;    // the listing's query: "select … from", then its conditions
        QString resultTable;  // the result table shown; empty outside a search result
        // Whose rows alone change, for a group that may not change others' (the server
        // holds the record table to it; the result table and the count follow); empty for all.
        QString ownRowsOf;
    };

    struct Change {
        QString field;
        QString value;
        // Only records holding this; an empty text also finds fields never filled.
        std::optional<QString> oldValue;
        bool wholeTable = false;  // the whole record table instead of the listing
    };

    // The listing the browser shows now.
    static Listing current(data::DataModule &module, const records::RecordBrowser &browser);

    ListingUpdate(data::DataModule &module, Listing listing) : m_module(module), m_listing(std::move(listing)) {}

    // The condition lines of the record table's rows that change; none means every row.
    QStringList conditionLines(const Change &change) const;
    // Result table first, record table last.
    QStringList statements(const Change &change) const;
    // Records of the record table the change reaches. Throws when the server fails.
    qint64 count(const Change &change);
    // Sends the change; returns the records of the record table changed. Throws when the
    // server refuses it, and then nothing has changed.
    qint64 run(const Change &change);

private:
    QString oldValueCondition(const Change &change) const;
    QString ownRowsCondition() const;

    data::DataModule &m_module;
    Listing m_listing;
};

} // namespace jianjie::tables

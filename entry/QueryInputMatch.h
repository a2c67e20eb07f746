#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::data {
class DataModule;
struct SessionValues;
}

namespace jianjie::entry {

// The query input of the record input window: before a record is typed, the records of the
// table whose field already holds the typed text, so a duplicate shows before it is made.
class QueryInputMatch
{
public:
    static constexpr int MaxMatches = 100;
    // The matches come in packets of this many rows.
    static constexpr int PacketRows = 10;

    // "select top 100 * from <table>" / "where <field> like '%<text>%'", the text taken
    // literally: its apostrophes, % and _ match only themselves.
    static QStringList query(const QString &table, const QString &field, const QString &text);
    // Runs the query on `s4`; returns the number of matches held. Throws what the service throws.
    static int find(data::DataModule &module, const QString &table, const QString &field, const QString &text);

    // set\morensearch_lrs_field<user><view>: the field last used for the query input.
    static QString rememberedFieldPath(const data::SessionValues &session);
};

} // namespace jianjie::entry

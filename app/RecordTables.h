#pragma once

#include <QStringList>

#include <optional>

namespace jianjie::data {
class TDataModule1;
}

namespace jianjie::app {

// The record tables the server offers, and the query of a table's first page.
class RecordTables
{
public:
    // The names in the server's order; nullopt when the call fails.
    static std::optional<QStringList> names(data::TDataModule1 &module);

    // The first `pageSize` rows by ID.
    static QStringList firstPageLines(const QString &table, int pageSize);
};

} // namespace jianjie::app

#pragma once

#include <QStringList>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::records {

// The record tables the server names, and the system fields every record table carries
// and the client fills or checks itself.
class TableCatalogue {
public:
    // recordTables: the record tables in the server's order; CurrentTable becomes the
    // first (or empty). When the server cannot say, "无表数据文件可操作！" and no tables.
    static QStringList recordTables(data::DataModule &module);

    static const QStringList &systemFields();
    static bool isSystemField(const QString &field);
};

} // namespace jianjie::records

#pragma once

#include "ServiceConnection.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::tables {

// Making and dropping record tables and adding, widening and dropping their fields. Each
// command checks the group's right, the names and the protected fields itself, whatever the
// window let through, sends its statements at once, leaves an access record once they have
// succeeded, and tells the clerk through the data module. UI thread only.
class TableMaintenance {
public:
    explicit TableMaintenance(data::DataModule &module) : m_module(module) {}

    // The record tables in the server's order; empty when the server cannot say.
    QStringList tables();
    // The fields of `table` with their types and sizes. Throws when the server fails.
    QList<data::FieldDef> fieldsOf(const QString &table);

    // A new empty table with the columns of 默认表结构 and the indexes of its indexed
    // fields, all in one statement text. `askName` is asked once the right is there; an
    // empty name does nothing.
    bool createTable(const std::function<QString()> &askName);
    // `table` must be one of the record tables and not the last one; the clerk is asked.
    bool deleteTable(const QString &table);
    // `typeName` as "类型" says it; `width` as typed in "字数".
    bool addField(const QString &table, const QString &name, const QString &typeName, const QString &width);
    // Only a text field changes, to a width at least as long as its longest text.
    bool changeField(const QString &table, const QString &name, const QString &typeName, const QString &width);
    // The clerk is asked first.
    bool dropField(const QString &table, const QString &name);

private:
    // The group may change the structure and `table` is a record table.
    bool mayChangeFieldsOf(const QString &table);
    // The width typed, or nothing after telling the clerk what is wrong with it.
    std::optional<int> textWidth(const QString &typed);
    bool isPlainName(const QString &name, const QString &what);
    // Whether `name` is a field of `table`; nullopt after telling the clerk the server failed.
    std::optional<data::FieldDef> findField(const QString &table, const QString &name, bool *failed);
    // Says so when the longest text of the field is longer than `width`.
    bool fitsWidth(const QString &table, const QString &field, int width);
    void logAccess(const QString &content, const QString &sql);

    data::DataModule &m_module;
};

} // namespace jianjie::tables

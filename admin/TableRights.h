#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::admin {

// The lists of record tables a group is meant to reach, server table 表权限 through
// `Set_Table`. Service failures while reading are thrown.
class TableRights {
public:
    enum class Save {
        Saved,    // the group's rows are the list now
        Emptied,  // the list was empty and the group's rows are gone
        Failed,   // nothing changed on the server
    };

    explicit TableRights(data::DataModule &module);

    // Makes 表权限 when the database has none; other failures are thrown.
    void ensureTable();
    // Every record table (server method GetAllTables1).
    QStringList allTables();
    // The group's tables, in row order; leaves `Set_Table` open on them.
    QStringList tablesOf(const QString &group);
    // Replaces the group's rows by one row per table, all or nothing.
    Save save(const QString &group, const QStringList &tables);

    static QString message(Save outcome);

private:
    data::DataModule &m_module;
};

} // namespace jianjie::admin

#pragma once

#include "ServiceConnection.h"

#include <QStringList>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::exporting {

// A query's rows read from the server one packet at a time on a scratch provider of the
// data module, so a listing of any length costs one packet of memory. A query left before
// its end is closed on the server, which would otherwise read its rest into memory at the
// session's next write. UI thread only.
class ServerRows {
public:
    static constexpr int packetRows = 2000;

    explicit ServerRows(data::DataModule &module);
    ~ServerRows();
    ServerRows(const ServerRows &) = delete;
    ServerRows &operator=(const ServerRows &) = delete;

    // Runs `query`; `none` is a query of no rows the provider is reopened on if the rows are
    // left unread. Throws ServiceException.
    void open(const QStringList &query, const QStringList &none);
    // The next packet; empty once every row was read. Throws ServiceException.
    QList<data::RowValues> next();
    // Closes the query on the server when rows were left unread.
    void close();

private:
    data::DataModule &m_module;
    QString m_provider;
    QString m_none;
    QList<data::RowValues> m_first;
    quint64 m_cursor = 0;
};

} // namespace jianjie::exporting

/*
 * Reads rows in packets of packetRows. open runs the query and keeps the first packet, and next
 * hands that out before fetching through the cursor. close reopens the provider on the query of no
 * rows, but only while the cursor is still open.
 */
#include "ServerRows.h"

#include "DataModule.h"
#include "SqlText.h"

namespace jianjie::exporting {

ServerRows::ServerRows(data::DataModule &module)
    : m_module(module), m_provider(module.s4->provider())
{
}

ServerRows::~ServerRows()
{
    try {
        close();
    } catch (const std::exception &) {
        // The session is gone, and its cursors with it.
    }
}

void ServerRows::open(const QStringList &query, const QStringList &none)
{
    // The provider's dataset must not take the cursor opened here for its own.
    m_module.s4->close();
    m_none = data::SqlText::lines(none);
    data::OpenResult opened = m_module.sk().openQuery(m_provider, data::SqlText::lines(query), packetRows);
    m_first = std::move(opened.rows);
    // A cursor of 0 means nothing is left on the server, and next() and close() both go by it.
    m_cursor = opened.atEnd ? 0 : opened.cursor;
}

QList<data::RowValues> ServerRows::next()
{
    if (!m_first.isEmpty())
        return std::exchange(m_first, {});
    // A fetch may bring no rows without reaching the end, and the loop then simply fetches again.
    while (m_cursor != 0) {
        data::FetchResult fetched = m_module.sk().fetch(m_cursor, packetRows);
        if (fetched.atEnd)
            m_cursor = 0;
        if (!fetched.rows.isEmpty())
            return std::move(fetched.rows);
    }
    return {};
}

void ServerRows::close()
{
    m_first.clear();
    if (m_cursor == 0)
        return;
    // Cleared before the call, so a throwing reopen is not tried a second time by the destructor.
    m_cursor = 0;
    m_module.sk().openQuery(m_provider, m_none, 0);
}

} // namespace jianjie::exporting

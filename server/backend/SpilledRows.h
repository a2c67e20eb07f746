#pragma once

#include "Backend.h"

#include <QDataStream>
#include <QTemporaryFile>

#include <memory>

namespace jianjie::server {

// Rows taken off an open read so that the connection can write, kept in a temporary
// file rather than in memory: a session may have left any number of rows unread.
// Rows are all appended first, then read back in order.
class SpilledRows {
public:
    // Throws DatabaseError when the temporary file cannot be written.
    void append(const ValueRow &row);
    bool hasUnread() const { return m_read < m_written; }
    // Passes up to maxRows rows (all when maxRows <= 0) to the sink; returns how many.
    int readInto(int maxRows, RowSink &sink);

private:
    void openFile();

    std::unique_ptr<QTemporaryFile> m_file;
    QDataStream m_stream;
    qint64 m_written = 0;
    qint64 m_read = 0;
    bool m_reading = false;
};

} // namespace jianjie::server

#pragma once

#include "EncodingDetector.h"
#include "ImportError.h"

#include <QStringList>

#include <functional>
#include <utility>

namespace jianjie::exchange {

// Reads the rows of a CSV file as text cells, streaming, in two passes over the bytes: the
// first settles the encoding, the second parses with libcsv (quotes, commas and line breaks
// inside quotes). Each row comes with the line it starts on. Memory stays within a chunk
// and the longest row, whatever the file's size. One reader per thread.
class OrderFileReader {
public:
    static constexpr qint64 chunkSize = 64 * 1024;

    // Returning false ends the reading early; read() then reports no error.
    using RowHandler = std::function<bool(QStringList &&cells, int line)>;
    // Bytes done of the total of both passes, i.e. twice the file's size.
    using ProgressHandler = std::function<void(qint64 done, qint64 total)>;
    // Asked once a chunk; true stops the reading with ImportError::Kind::Cancelled.
    using CancelCheck = std::function<bool()>;

    void setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }
    void setCancelCheck(CancelCheck check) { m_cancelled = std::move(check); }

    ImportError read(const QString &path, const RowHandler &onRow);

    // Of the last file read.
    TextEncoding encoding() const { return m_encoding; }

private:
    ProgressHandler m_progress;
    CancelCheck m_cancelled;
    TextEncoding m_encoding = TextEncoding::Utf8;
};

} // namespace jianjie::exchange

#pragma once

#include "ExportFiles.h"
#include "ServiceConnection.h"

#include <atomic>
#include <memory>

namespace jianjie::exporting {

// Writes a listing's records into the export's files, starting the next file whenever one
// holds its share; every file begins with the header row. One thread at a time; written()
// may be read from any thread.
class ListingWriter {
public:
    ListingWriter(ExportFiles &files, const QStringList &headers, qint64 recordsPerFile);
    ~ListingWriter();

    // Starts the first file. False when it could not be made.
    bool start();
    bool write(const QList<data::RowValues> &packet);
    // Completes the last file.
    bool finish();

    qint64 written() const { return m_written; }
    TableFileWriter::Error error() const { return m_error; }
    // For CellTooLong: the header of the value that did not fit.
    QString errorField() const { return m_errorField; }

private:
    bool startFile();
    bool fail(TableFileWriter::Error error);

    ExportFiles &m_files;
    QStringList m_headers;
    qint64 m_perFile;
    std::unique_ptr<TableFileWriter> m_writer;
    qint64 m_inFile = 0;
    std::atomic<qint64> m_written = 0;
    TableFileWriter::Error m_error = TableFileWriter::Error::None;
    QString m_errorField;
};

} // namespace jianjie::exporting

/*
 * Feeds packets of rows into one file after another. startFile takes the next temporary path from
 * ExportFiles and opens a fresh writer for it, and write rolls over to a new file once the current
 * one holds its share. Every failure goes through fail, which records it and returns false.
 */
#include "ListingWriter.h"

namespace jianjie::exporting {

ListingWriter::ListingWriter(ExportFiles &files, const QStringList &headers, qint64 recordsPerFile)
    : m_files(files), m_headers(headers), m_perFile(recordsPerFile)
{
}

ListingWriter::~ListingWriter() = default;

bool ListingWriter::fail(TableFileWriter::Error error)
{
    m_error = error;
    return false;
}

bool ListingWriter::startFile()
{
    const QString path = m_files.addFile();
    if (path.isEmpty())
        return fail(TableFileWriter::Error::File);
    m_writer = TableFileWriter::create(m_files.format());
    m_inFile = 0;
    return m_writer->open(path, m_headers) || fail(m_writer->error());
}

bool ListingWriter::start() { return startFile(); }

bool ListingWriter::write(const QList<data::RowValues> &packet)
{
    QByteArrayList cells;
    for (const data::RowValues &row : packet) {
        // The rollover comes before a row rather than after it, so no empty file is started: at 3
        // per file, 7 records give files of 3, 3 and 1.
        if (m_inFile == m_perFile && (!finish() || !startFile()))
            return false;
        cells.clear();
        for (const QVariant &value : row)
            cells << TableFileWriter::cellText(value);
        if (!m_writer->writeRow(cells)) {
            // value() gives an empty field name for column -1, which a File error carries.
            m_errorField = m_headers.value(m_writer->errorColumn());
            return fail(m_writer->error());
        }
        ++m_inFile;
        ++m_written;
    }
    return true;
}

bool ListingWriter::finish() { return m_writer->finish() || fail(m_writer->error()); }

} // namespace jianjie::exporting

/*
 * Writes a header row and then data rows as comma-separated lines ending in CRLF, quoting any cell
 * that needs it. Every write error goes through fail(Error::File).
 */
#include "CsvFileWriter.h"

namespace jianjie::exporting {

namespace {

bool needsQuotes(const QByteArray &cell)
{
    for (const char c : cell) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

} // namespace

QByteArray CsvFileWriter::line(const QByteArrayList &cells)
{
    QByteArray out;
    for (int column = 0; column < cells.size(); ++column) {
        if (column > 0)
            out += ',';
        const QByteArray &cell = cells.at(column);
        // A cell holding a comma, quote, CR or LF is wrapped in quotes with its own quotes
        // doubled, so a"b becomes "a""b".
        if (needsQuotes(cell)) {
            out += '"';
            out += QByteArray(cell).replace('"', "\"\"");
            out += '"';
        } else {
            out += cell;
        }
    }
    out += "\r\n";
    return out;
}

bool CsvFileWriter::open(const QString &path, const QStringList &headers)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(Error::File);
    QByteArrayList cells;
    for (const QString &header : headers)
        cells << header.toUtf8();
    // Three prefix bytes go first, and the header row is written only if all three were written.
    return m_file.write("\xEF\xBB\xBF") == 3 ? writeRow(cells) : fail(Error::File);
}

bool CsvFileWriter::writeRow(const QByteArrayList &cells)
{
    const QByteArray bytes = line(cells);
    return m_file.write(bytes) == bytes.size() || fail(Error::File);
}

bool CsvFileWriter::finish()
{
    const bool flushed = m_file.flush();
    m_file.close();
    // The error state is checked after close as well, so a failure left on the file by flush or
    // close still counts.
    return (flushed && m_file.error() == QFileDevice::NoError) || fail(Error::File);
}

} // namespace jianjie::exporting

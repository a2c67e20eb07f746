#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace jianjie::exporting {

// The two kinds of file an export writes; the chosen name's extension decides.
enum class FileFormat { Xlsx, Csv };

// Writes one table of text into one file: a header row, then one row per record, every
// value as text exactly as stored. Rows go straight to disk, so a file of any length takes
// the same memory. Any thread, one at a time.
class TableFileWriter {
public:
    enum class Error {
        None,
        File,         // the file could not be created or written
        CellTooLong,  // a value longer than a spreadsheet cell holds
    };

    static std::unique_ptr<TableFileWriter> create(FileFormat format);
    // A value as the file holds it: nothing for null, numbers in full, UTF-8.
    static QByteArray cellText(const QVariant &value);

    virtual ~TableFileWriter() = default;

    // Starts `path` (replacing a file of that name) with `headers` as its first row.
    virtual bool open(const QString &path, const QStringList &headers) = 0;
    virtual bool writeRow(const QByteArrayList &cells) = 0;
    // Completes the file; false when it could not be completed. An unfinished file is left
    // for the caller to remove.
    virtual bool finish() = 0;

    Error error() const { return m_error; }
    // The column of the value that was too long (0-based).
    int errorColumn() const { return m_errorColumn; }

protected:
    bool fail(Error error, int column = -1)
    {
        m_error = error;
        m_errorColumn = column;
        return false;
    }

private:
    Error m_error = Error::None;
    int m_errorColumn = -1;
};

} // namespace jianjie::exporting

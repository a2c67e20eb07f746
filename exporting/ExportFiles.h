#pragma once

#include "TableFileWriter.h"

#include <QStringList>

namespace jianjie::exporting {

// The files of one export. Each is written under a temporary name beside its own, and only
// a complete export gives them their names, so a failed or cancelled export leaves no file
// behind and no earlier file of that name is lost. UI thread or worker, one at a time.
class ExportFiles {
public:
    // Records one file holds: `limit` × 10,000 when a limit is set, and never more than a
    // sheet holds below its header row.
    static qint64 recordsPerFile(int limit);
    // .csv writes CSV; everything else a workbook.
    static FileFormat formatOf(const QString &chosenPath);
    // File `number` (from 1): the chosen path without its .xlsx, .xls or .csv extension,
    // then the number when numbered (a limit is set, or the records took more than one
    // file), then the format's extension.
    static QString fileName(const QString &chosenPath, bool numbered, int number);

    ExportFiles(const QString &chosenPath, bool limited);
    ~ExportFiles();
    ExportFiles(const ExportFiles &) = delete;
    ExportFiles &operator=(const ExportFiles &) = delete;

    FileFormat format() const { return m_format; }
    // Creates the next file's temporary file; empty when the folder does not take it.
    QString addFile();
    // Gives every file its name, replacing files of that name. False when one could not be
    // named; then none of them is left.
    bool commit();
    // Removes the temporary files.
    void discard();
    // The files' names, once committed.
    QStringList names() const { return m_names; }

private:
    QString m_chosen;
    bool m_limited;
    FileFormat m_format;
    QStringList m_temporary;
    QStringList m_names;
};

} // namespace jianjie::exporting

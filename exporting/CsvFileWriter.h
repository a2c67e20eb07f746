#pragma once

#include "TableFileWriter.h"

#include <QFile>

namespace jianjie::exporting {

// UTF-8 CSV with a byte order mark, so spreadsheets read the Chinese; fields quoted as
// RFC 4180 asks (commas, quotes and line breaks inside a value survive), rows ended by CR LF.
// Values stay exactly as stored, as the marketplaces' upload forms need them.
class CsvFileWriter : public TableFileWriter {
public:
    // The bytes of one row, its line end included.
    static QByteArray line(const QByteArrayList &cells);

    bool open(const QString &path, const QStringList &headers) override;
    bool writeRow(const QByteArrayList &cells) override;
    bool finish() override;

private:
    QFile m_file;
};

} // namespace jianjie::exporting

#pragma once

#include "TableFileWriter.h"

struct lxw_workbook;
struct lxw_worksheet;

namespace jianjie::exporting {

// A workbook of one sheet through libxlsxwriter in constant-memory mode: each row goes to
// disk as soon as the next one starts. Every value is a text cell, so order numbers and
// postal codes keep their leading zeros.
class XlsxFileWriter : public TableFileWriter {
public:
    // Rows a sheet holds, the header row included.
    static constexpr qint64 sheetRows = 1048576;

    XlsxFileWriter() = default;
    ~XlsxFileWriter() override;
    XlsxFileWriter(const XlsxFileWriter &) = delete;
    XlsxFileWriter &operator=(const XlsxFileWriter &) = delete;

    bool open(const QString &path, const QStringList &headers) override;
    bool writeRow(const QByteArrayList &cells) override;
    bool finish() override;

private:
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    quint32 m_row = 0;
};

} // namespace jianjie::exporting

/*
 * Picks the writer for a file format and turns stored values into the text bytes that both writers
 * write.
 */
#include "TableFileWriter.h"

#include "CsvFileWriter.h"
#include "XlsxFileWriter.h"

namespace jianjie::exporting {

std::unique_ptr<TableFileWriter> TableFileWriter::create(FileFormat format)
{
    if (format == FileFormat::Csv)
        return std::make_unique<CsvFileWriter>();
    // Every format other than Csv gets a workbook.
    return std::make_unique<XlsxFileWriter>();
}

QByteArray TableFileWriter::cellText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().toUtf8();
    case QMetaType::Double:
        // Every digit a double carries, and no exponent for ordinary amounts.
        return QByteArray::number(value.toDouble(), 'g', 15);
    case QMetaType::LongLong:
        return QByteArray::number(value.toLongLong());
    default:
        return value.toString().toUtf8();
    }
}

} // namespace jianjie::exporting

/*
 * Writes one sheet of text cells through libxlsxwriter. open creates the workbook and writes the
 * headers as row 0, writeRow appends rows until the sheet is full, and finish closes the workbook
 * into its file. m_workbook is non-null from open until finish, which is how the destructor knows
 * whether to free it.
 */
#include "XlsxFileWriter.h"

#include <QFile>

#include <xlsxwriter.h>

namespace jianjie::exporting {

XlsxFileWriter::~XlsxFileWriter()
{
    // Abandoned: free the workbook without assembling a file.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

bool XlsxFileWriter::open(const QString &path, const QStringList &headers)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    m_workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!m_workbook)
        return fail(Error::File);
    m_sheet = workbook_add_worksheet(m_workbook, nullptr);
    if (!m_sheet)
        return fail(Error::File);
    QByteArrayList cells;
    for (const QString &header : headers)
        cells << header.toUtf8();
    return writeRow(cells);
}

bool XlsxFileWriter::writeRow(const QByteArrayList &cells)
{
    // m_row is 0-based, so index 1,048,576 would lie past the sheet's last row.
    if (m_row >= sheetRows)
        return fail(Error::File);
    for (int column = 0; column < cells.size(); ++column) {
        const QByteArray &text = cells.at(column);
        // An empty value leaves its cell blank, so null and empty text look the same.
        if (text.isEmpty())
            continue;
        const lxw_error written = worksheet_write_string(m_sheet, m_row, lxw_col_t(column), text.constData(), nullptr);
        if (written == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
            return fail(Error::CellTooLong, column);
        if (written != LXW_NO_ERROR)
            return fail(Error::File);
    }
    ++m_row;
    return true;
}

bool XlsxFileWriter::finish()
{
    lxw_workbook *workbook = m_workbook;
    // Cleared first so that the destructor never frees this workbook a second time.
    m_workbook = nullptr;
    m_sheet = nullptr;
    // workbook_close frees the workbook whatever it returns.
    return workbook_close(workbook) == LXW_NO_ERROR || fail(Error::File);
}

} // namespace jianjie::exporting

#pragma once

#include "ServiceConnection.h"

#include <QTextStream>

namespace jianjie::sqltool {

enum class OutputFormat { Aligned, Csv };

// Writes a result as an aligned table (widths in display columns, CJK counts two) or as CSV.
void printResult(QTextStream &out, const QList<data::FieldDef> &fields, const QList<data::RowValues> &rows,
                 OutputFormat format);

// Display width of text in a terminal: wide (CJK) characters take two columns.
int displayWidth(const QString &text);

// The text a cell shows; NULL shows as empty in CSV and "NULL" in the table.
QString cellText(const QVariant &value, OutputFormat format);

} // namespace jianjie::sqltool

/*
 * Turns query results into terminal text, either as a table padded to display columns or as CSV.
 * cellText renders each value, and displayWidth measures it so padded can line up the columns.
 * printResult makes one pass to collect texts and widest widths, then a second pass to write the
 * header, the rule and the rows.
 */
#include "ResultPrinter.h"

namespace jianjie::sqltool {

namespace {

bool isWide(char32_t c)
{
    // Code points in these ranges count as two terminal columns in displayWidth; all others count
    // as one.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

QString csvField(const QString &text)
{
    // A field is quoted only when it holds a comma, a quote or a line break, so plain text stays
    // bare.
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    // Inner quotes are doubled, so a"b is written as "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString padded(const QString &text, int width)
{
    // Pads with spaces up to the display width: "客户" (width 4) padded to 6 gets two spaces. Text
    // already wider gets none, because qMax stops a negative count.
    return text + QString(qMax(0, width - displayWidth(text)), u' ');
}

} // namespace

int displayWidth(const QString &text)
{
    int width = 0;
    // Iterates over UCS-4 so a character outside the BMP counts once rather than as two UTF-16
    // halves.
    for (char32_t c : text.toUcs4())
        width += isWide(c) ? 2 : 1;
    return width;
}

QString cellText(const QVariant &value, OutputFormat format)
{
    // NULL is left empty in CSV and written as NULL in the table, so a table can tell NULL apart
    // from an empty string.
    if (value.isNull() || !value.isValid())
        return format == OutputFormat::Csv ? QString() : QStringLiteral("NULL");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().toHex());
    // Fifteen significant digits, so 0.1 prints as 0.1 instead of its full binary expansion.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    QString text = value.toString();
    if (format == OutputFormat::Aligned)
        text.replace(u'\r', u' ').replace(u'\n', u' ');
    return text;
}

void printResult(QTextStream &out, const QList<data::FieldDef> &fields, const QList<data::RowValues> &rows,
                 OutputFormat format)
{
    if (format == OutputFormat::Csv) {
        QStringList header;
        for (const auto &field : fields)
            header << csvField(field.name);
        // CSV lines end in CRLF.
        out << header.join(u',') << "\r\n";
        for (const auto &row : rows) {
            QStringList cells;
            for (const QVariant &value : row)
                cells << csvField(cellText(value, format));
            out << cells.join(u',') << "\r\n";
        }
        return;
    }
    QList<int> widths;
    for (const auto &field : fields)
        widths << displayWidth(field.name);
    QList<QStringList> texts;
    for (const auto &row : rows) {
        QStringList cells;
        // Cells beyond the field count are dropped, so widths is never indexed past the header.
        for (qsizetype i = 0; i < row.size() && i < widths.size(); ++i) {
            cells << cellText(row.at(i), format);
            widths[i] = qMax(widths.at(i), displayWidth(cells.constLast()));
        }
        texts << cells;
    }
    QStringList header, rule;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        header << padded(fields.at(i).name, widths.at(i));
        rule << QString(widths.at(i), u'-');
    }
    // trimmed drops the last column's padding; the rule joins with -+- so its pluses fall under
    // the | separators.
    out << header.join(QStringLiteral(" | ")).trimmed() << '\n' << rule.join(QStringLiteral("-+-")) << '\n';
    for (const QStringList &cells : texts) {
        QStringList line;
        for (qsizetype i = 0; i < cells.size(); ++i)
            line << padded(cells.at(i), widths.at(i));
        out << line.join(QStringLiteral(" | ")).trimmed() << '\n';
    }
    out << QStringLiteral("(%1 行)").arg(rows.size()) << '\n';
}

} // namespace jianjie::sqltool

/*
 * Reads and writes a table's grid column layout as a list file: a header line, then one
 * tab-separated line per column with field, width, alignment name, a visible flag of 1 or 0, and
 * title. read rejects the whole file on any bad line, and columnsFor fits a layout to a table's
 * fields.
 */
#include "GridLayoutFile.h"

#include "ListFile.h"
#include "ProgramDir.h"

namespace jianjie::records {

namespace {

const QString header = QStringLiteral("DBGrid1 1");

const std::pair<Qt::Alignment, QString> alignments[] = {
    {Qt::AlignLeft, QStringLiteral("left")},
    {Qt::AlignHCenter, QStringLiteral("center")},
    {Qt::AlignRight, QStringLiteral("right")},
};

// The first matching bit wins, left before center before right; no horizontal bit gives left.
QString alignmentName(Qt::Alignment alignment)
{
    for (const auto &[value, name] : alignments)
        if (alignment & value)
            return name;
    return alignments[0].second;
}

std::optional<Qt::Alignment> alignmentOf(const QString &name)
{
    for (const auto &[value, text] : alignments)
        if (name == text)
            return value;
    return std::nullopt;
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

bool isPlain(const QString &text)
{
    return !text.contains(u'\t') && !text.contains(u'\r') && !text.contains(u'\n');
}

} // namespace

QString GridLayoutFile::path(const QString &table)
{
    return settings::ProgramDir::path(QStringLiteral("set"), table + QStringLiteral("DBGrid1.dat"));
}

std::optional<QList<GridColumn>> GridLayoutFile::read(const QString &path, QString *error)
{
    const auto lines = settings::ListFile::read(path, error);
    if (!lines)
        return std::nullopt;
    if (lines->isEmpty() || lines->constFirst() != header) {
        fail(error, QStringLiteral("%1 is not a grid layout file").arg(path));
        return std::nullopt;
    }
    QList<GridColumn> columns;
    // Line i is line i+1 of the file, the number the error reports.
    for (qsizetype i = 1; i < lines->size(); ++i) {
        const QStringList parts = lines->at(i).split(u'\t');
        bool widthOk = false;
        const int width = parts.value(1).toInt(&widthOk);
        const auto alignment = alignmentOf(parts.value(2));
        const QString visible = parts.value(3);
        // A line needs exactly five parts, a non-empty field, a non-negative integer width, a
        // known alignment name and a flag of 1 or 0; the title may be empty.
        if (parts.size() != 5 || parts.at(0).isEmpty() || !widthOk || width < 0 || !alignment
            || (visible != u"1" && visible != u"0")) {
            fail(error, QStringLiteral("%1: line %2 is not a grid column").arg(path).arg(i + 1));
            return std::nullopt;
        }
        columns << GridColumn{parts.at(0), width, *alignment, parts.at(4), visible == u"1"};
    }
    return columns;
}

bool GridLayoutFile::write(const QString &path, const QList<GridColumn> &columns, QString *error)
{
    QStringList lines{header};
    for (const GridColumn &column : columns) {
        // A tab or line break in the field or title would split the line, so such a column fails
        // the whole write before anything is written.
        if (column.field.isEmpty() || !isPlain(column.field) || !isPlain(column.title))
            return fail(error, QStringLiteral("column %1 cannot be stored").arg(column.field));
        // Negative widths are stored as 0, which read accepts.
        lines << QStringList{column.field, QString::number(std::max(column.width, 0)), alignmentName(column.alignment),
                             column.visible ? QStringLiteral("1") : QStringLiteral("0"), column.title}
                     .join(u'\t');
    }
    return settings::ListFile::write(path, lines, error);
}

// A missing or invalid file gives an empty layout; the error is dropped.
QList<GridColumn> GridLayoutFile::load(const QString &table) { return read(path(table)).value_or(QList<GridColumn>()); }

bool GridLayoutFile::save(const QString &table, const QList<GridColumn> &columns, QString *error)
{
    // The set folder must exist before the file can be written.
    if (!settings::ProgramDir::ensureFolder(QStringLiteral("set"), error))
        return false;
    return write(path(table), columns, error);
}

// Layout columns whose field the table has stay, in layout order; when none match, every field
// gets a visible, left-aligned column of width 0 titled with its name.
QList<GridColumn> GridLayoutFile::columnsFor(const QList<GridColumn> &layout, const QStringList &fields)
{
    QList<GridColumn> columns;
    for (const GridColumn &column : layout)
        if (fields.contains(column.field, Qt::CaseInsensitive))
            columns << column;
    if (columns.isEmpty()) {
        for (const QString &field : fields)
            columns << GridColumn{field, 0, Qt::AlignLeft, field, true};
    }
    return columns;
}

void GridLayoutFile::capWidths(QList<GridColumn> &columns, int maxWidth)
{
    for (GridColumn &column : columns)
        column.width = std::min(column.width, maxWidth);
}

} // namespace jianjie::records

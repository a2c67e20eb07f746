/*
 * Persists the multi-condition grid column by column. A static table pairs each of six list files
 * with two lambdas: one turns a row into a line, and one applies a line back onto a row. save
 * writes one file per column with one line per row in row order. restore reads each file and
 * applies line i to row i. Every index is checked against the current lists, so a line that is no
 * valid index leaves that value of the row unchanged.
 */
#include "SavedConditions.h"

#include "ListFile.h"
#include "ProgramDir.h"

#include <functional>

namespace jianjie::search {

namespace {

// One grid column: its file name under the set folder, how a row becomes a line, and how a line is
// applied back.
struct Column {
    const char16_t *file;
    std::function<QString(const ConditionRow &, const QStringList &fields)> line;
    // Applies a line when it fits the row's list.
    std::function<void(ConditionRow &, const QString &line, const QStringList &fields)> apply;
};

// Parses the trimmed line as an integer and accepts it only when from <= index < count. With from
// -1 and count 3, "-1" and " 2 " pass, while "3", "" and "x" give nullopt.
std::optional<int> indexIn(const QString &line, int from, int count)
{
    bool ok = false;
    const int index = line.trimmed().toInt(&ok);
    if (!ok || index < from || index >= count)
        return std::nullopt;
    return index;
}

const QList<Column> &columns()
{
    static const QList<Column> list{
        {u"括号1.dat", [](const ConditionRow &row, const QStringList &) { return QString::number(row.openBracket); },
         [](ConditionRow &row, const QString &line, const QStringList &) {
             // The lower bound of -1 lets a saved -1 bracket read back. A value outside the
             // bracket list keeps the row's bracket.
             const auto index = indexIn(line, -1, int(openBracketItems().size()));
             row.openBracket = index.value_or(row.openBracket);
         }},
        {u"括号2.dat", [](const ConditionRow &row, const QStringList &) { return QString::number(row.closeBracket); },
         [](ConditionRow &row, const QString &line, const QStringList &) {
             const auto index = indexIn(line, -1, int(closeBracketItems().size()));
             row.closeBracket = index.value_or(row.closeBracket);
         }},
        {u"查询字段.dat",
         [](const ConditionRow &row, const QStringList &fields) { return QString::number(fields.indexOf(row.field)); },
         [](ConditionRow &row, const QString &line, const QStringList &fields) {
             const auto index = indexIn(line, 0, int(fields.size()));
             if (index)
                 row.field = fields.at(*index);
         }},
        {u"查询内容.dat", [](const ConditionRow &row, const QStringList &) { return row.value; },
         [](ConditionRow &row, const QString &line, const QStringList &) {
             // The value is taken as written, with no check, since any text is a valid search
             // value.
             row.value = line;
         }},
        {u"查询条件.dat", [](const ConditionRow &row, const QStringList &) { return QString::number(int(row.op)); },
         [](ConditionRow &row, const QString &line, const QStringList &) {
             const auto index = indexIn(line, 0, int(operatorCaptions().size()));
             // The operator is stored as its enum number. It is restored only when it indexes
             // operatorCaptions, which is in enum order.
             row.op = index ? SearchOperator(*index) : row.op;
         }},
        {u"查询关系.dat", [](const ConditionRow &row, const QStringList &) { return QString::number(row.orRelation ? 1 : 0); },
         [](ConditionRow &row, const QString &line, const QStringList &) {
             const auto index = indexIn(line, 0, int(relationItems().size()));
             // "1" restores an or relation and "0" an and relation. An out-of-range number keeps
             // the row's relation.
             row.orRelation = index ? *index == 1 : row.orRelation;
         }},
    };
    return list;
}

QString pathOf(const Column &column)
{
    // All six files sit in the program directory's set folder.
    return settings::ProgramDir::path(QStringLiteral("set"), QString::fromUtf16(column.file));
}

} // namespace

void SavedConditions::restore(QList<ConditionRow> &rows, const QStringList &fields)
{
    for (const Column &column : columns()) {
        const auto lines = settings::ListFile::read(pathOf(column));
        // A file that cannot be read is skipped, and the other columns are still applied.
        if (!lines)
            continue;
        // The loop is bounded by both sizes: extra lines are ignored, and rows beyond the file's
        // lines keep their values.
        for (qsizetype i = 0; i < rows.size() && i < lines->size(); ++i)
            column.apply(rows[i], lines->at(i), fields);
    }
}

bool SavedConditions::save(const QList<ConditionRow> &rows, const QStringList &fields, QString *error)
{
    // The folder must exist first. If it cannot be made, no file is written.
    if (!settings::ProgramDir::ensureFolder(QStringLiteral("set"), error))
        return false;
    bool saved = true;
    for (const Column &column : columns()) {
        QStringList lines;
        for (const ConditionRow &row : rows)
            lines << column.line(row, fields);
        // The write comes before "&& saved", so every file is still attempted after an earlier one
        // failed.
        saved = settings::ListFile::write(pathOf(column), lines, error) && saved;
    }
    return saved;
}

} // namespace jianjie::search

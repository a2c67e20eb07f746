/*
 * Works out the form view's field list, read from a list file and pruned to the open table's
 * fields, and the widths of its edit boxes and what Enter does, from fixed layout rules.
 */
#include "FormViewFields.h"

#include "ListFile.h"
#include "ProgramDir.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace jianjie::records {

namespace {

// Pixels round to the nearest integer, halves to even.
int pixels(double value) { return int(std::nearbyint(value)); }

} // namespace

QString FormViewFields::listPath() { return settings::ProgramDir::path(QStringLiteral("set\\khzlFieldList.dat")); }

// Matching ignores letter case, but the list's own spelling and order are kept.
QStringList FormViewFields::keptLines(const QStringList &listLines, const QStringList &fields)
{
    QStringList kept;
    for (const QString &line : listLines)
        if (fields.contains(line, Qt::CaseInsensitive))
            kept << line;
    return kept;
}

QStringList FormViewFields::fieldList(const QStringList &fields, const QString &path)
{
    // The table's own field order is used when the file is missing, unreadable or names none of
    // the table's fields.
    QStringList list = fields;
    if (QFileInfo::exists(path)) {
        // An unreadable list is left alone: rewriting it would lose what it holds.
        if (const auto lines = settings::ListFile::read(path)) {
            const QStringList kept = keptLines(*lines, fields);
            if (kept.size() != lines->size())
                (void)settings::ListFile::write(path, kept);
            if (!kept.isEmpty())
                list = kept;
        }
    }
    return list.mid(0, maxRows);
}

int FormViewFields::editWidth(const data::FieldDef &field, int pointSize, int viewWidth)
{
    // Text boxes scale with the field size and are at least 50 pixels: size 10 at 9 points gives
    // 72. Dates and numbers get fixed widths, at 9 points 76 and 126.
    int width = std::max(pixels(field.size * pointSize * 0.8), 50);
    switch (field.type) {
    case data::FieldType::DateTime:
        width = pixels(pointSize * 12 * 0.7);
        break;
    case data::FieldType::Integer:
    case data::FieldType::Real:
        width = pixels(pointSize * 20 * 0.7);
        break;
    default:
        break;
    }
    // The box never reaches past 30 pixels short of the view's right edge.
    return std::min(width, viewWidth - editLeft - 30);
}

FormViewFields::EnterStep FormViewFields::enterStep(int row, int rowCount)
{
    // On the last row (row equal to rowCount) Enter moves to the next record.
    return row < rowCount ? EnterStep::FocusNextRow : EnterStep::NextRecord;
}

} // namespace jianjie::records

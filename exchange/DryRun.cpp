/*
 * Prepares an import once from the mapping: one source (column, field description) per mapped
 * target, plus the required fields that no column fills. Each check() then converts a row's cells
 * through FieldConverter, gathers refusals, marks order numbers already in the table or seen
 * earlier in the file, and decides whether to store the row. count() adds the verdict to the
 * summary. m_seenOrders and m_summary carry over from row to row, so rows must be checked once
 * each, in file order.
 */
#include "DryRun.h"

#include "FieldConverter.h"

#include <QHash>

#include <map>

using namespace Qt::StringLiterals;

namespace jianjie::exchange {

namespace {

QString requiredEmpty(const TargetField &field)
{
    return u"字段“%1”不能为空"_s.arg(field.name);
}

} // namespace

DryRun::DryRun(const ColumnMapping &mapping, const QList<TargetField> &fields, DryRunOptions options)
    : m_options(std::move(options))
{
    // Names are case-folded, so a description is found whatever its letter case. A target with no
    // description gets a bare TargetField holding only its name.
    QHash<QString, TargetField> described;
    for (const TargetField &field : fields)
        described.insert(field.name.toCaseFolded(), field);
    const auto fieldNamed = [&described](const QString &name) {
        return described.value(name.toCaseFolded(), TargetField{name});
    };

    // Target number -> the column that fills it.
    std::map<int, int> lastColumn;
    // Keyed by target number: if columns 2 and 5 both map to target 3, column 5 stays. Walking the
    // map then yields sources in target order.
    for (int column = 0; column < mapping.columnCount(); ++column) {
        if (mapping.number(column) > 0)
            lastColumn[mapping.number(column)] = column;
    }
    QSet<QString> filled;
    for (const auto &[number, column] : lastColumn) {
        const TargetField field = fieldNamed(mapping.targets().at(number - 1));
        filled.insert(field.name.toCaseFolded());
        m_sources.append({column, field});
    }
    // Required fields are matched against filled targets by case-folded name.
    for (const TargetField &field : fields) {
        if (field.required && !filled.contains(field.name.toCaseFolded()))
            m_requiredUnfilled.append(field);
    }
}

RowVerdict DryRun::check(const SheetRow &row)
{
    RowVerdict verdict;
    verdict.line = row.line;
    verdict.values.reserve(m_sources.size());
    for (const Source &source : std::as_const(m_sources)) {
        // A row shorter than the source column reads as an empty cell, which converts to null.
        const QString text = source.column < row.cells.size() ? row.cells.at(source.column) : QString();
        FieldConverter::Result result = FieldConverter::convert(text, source.field);
        if (!result.ok())
            verdict.refusals.append(result.refusal);
        else if (source.field.required && result.value.isNull())
            verdict.refusals.append(requiredEmpty(source.field));
        else
            verdict.values.append({source.field.name, std::move(result.value)});
    }
    for (const TargetField &field : std::as_const(m_requiredUnfilled))
        verdict.refusals.append(requiredEmpty(field));

    // An orderColumn of -1, or one past the end of this row, skips the duplicate check for the
    // row.
    if (m_options.orderColumn >= 0 && m_options.orderColumn < row.cells.size()) {
        verdict.orderNumber = row.cells.at(m_options.orderColumn);
        if (!verdict.orderNumber.isEmpty()) {
            // A number already in the table is marked InTable even when it also appeared earlier
            // in the file. The first file occurrence of a new number is not a duplicate; later
            // ones are InFile.
            if (m_options.ordersInTable.contains(verdict.orderNumber))
                verdict.duplicate = RowVerdict::Duplicate::InTable;
            else if (m_seenOrders.contains(verdict.orderNumber))
                verdict.duplicate = RowVerdict::Duplicate::InFile;
            m_seenOrders.insert(verdict.orderNumber);
        }
    }

    // Duplicates are still stored unless skipDuplicates is set.
    verdict.store = verdict.refusals.isEmpty()
                    && !(m_options.skipDuplicates && verdict.duplicate != RowVerdict::Duplicate::None);
    // A refused row carries no partial values, so nothing of it can be stored.
    if (!verdict.refusals.isEmpty())
        verdict.values.clear();
    count(verdict);
    return verdict;
}

void DryRun::count(const RowVerdict &verdict)
{
    // The counters cover every row; only the listed rows are capped at listedRows.
    ++m_summary.rowsRead;
    if (verdict.store)
        ++m_summary.toStore;
    if (!verdict.refusals.isEmpty()) {
        ++m_summary.refused;
        if (m_summary.refusedRows.size() < m_options.listedRows)
            m_summary.refusedRows.append({verdict.line, verdict.refusals});
    }
    if (verdict.duplicate == RowVerdict::Duplicate::None)
        return;
    if (verdict.duplicate == RowVerdict::Duplicate::InFile)
        ++m_summary.duplicatesInFile;
    else
        ++m_summary.duplicatesInTable;
    if (m_summary.duplicateRows.size() < m_options.listedRows)
        m_summary.duplicateRows.append({verdict.line, verdict.orderNumber, verdict.duplicate});
}

} // namespace jianjie::exchange

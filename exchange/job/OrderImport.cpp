#include "OrderImport.h"

#include "DataModule.h"
#include "OrderFileReader.h"
#include "OrderSheet.h"
#include "SearchCondition.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace jianjie::exchange {

namespace {

FieldKind kindOf(data::FieldType type)
{
    switch (type) {
    case data::FieldType::Integer:
        return FieldKind::Integer;
    case data::FieldType::Real:
        return FieldKind::Real;
    case data::FieldType::DateTime:
        return FieldKind::DateTime;
    case data::FieldType::Boolean:
        return FieldKind::Bool;
    default:
        return FieldKind::Text;
    }
}

// The checks and the reading of one pass over the file.
struct Pass {
    ImportError error;
    std::function<bool(const SheetRow &)> onRow;

    void read(const QString &path, const OrderImport::Progress &progress)
    {
        OrderFileReader reader;
        if (progress.cancelled)
            reader.setCancelCheck(progress.cancelled);
        OrderSheet sheet([](const QStringList &, int) {}, onRow);
        error = sheet.read(path, reader);
    }
};

} // namespace

OrderImport::OrderImport(data::DataModule &module)
    : m_module(module)
{
}

QString OrderImport::emptyQuery() const
{
    return u"select top 0 * from "_s + search::fieldReference(m_module.session().CurrentTable);
}

void OrderImport::openEmpty() { m_module.openQuery(*m_module.khzl, {emptyQuery()}); }

void OrderImport::loadTargets()
{
    data::ClientDataset &scratch = *m_module.s1;
    m_module.openQuery(scratch, {emptyQuery()});
    QStringList names;
    for (const data::FieldDef &field : scratch.fields())
        names << field.name;
    const QStringList targets = ColumnMapping::targetsOf(names);
    m_fields.clear();
    for (const data::FieldDef &field : scratch.fields()) {
        if (targets.contains(field.name))
            m_fields << TargetField{field.name, kindOf(field.type), field.type == data::FieldType::Text ? field.size : 0};
    }
    scratch.close();
}

QStringList OrderImport::targetNames() const
{
    QStringList names;
    for (const TargetField &field : m_fields)
        names << field.name;
    return names;
}

QSet<QString> OrderImport::ordersInTable(const QString &field)
{
    QSet<QString> orders;
    if (field.isEmpty())
        return orders;
    data::ClientDataset &scratch = *m_module.s1;
    const QString column = search::fieldReference(field);
    m_module.openQuery(scratch, {u"select distinct "_s + column,
                                 u"from "_s + search::fieldReference(m_module.session().CurrentTable),
                                 u"where "_s + column + u" is not null"_s});
    scratch.fetchAll();
    for (int row = 0; row < scratch.recordCount(); ++row)
        orders.insert(scratch.value(row, 0).toString().trimmed());
    scratch.close();
    return orders;
}

QString OrderImport::missingRight() const
{
    // The record rules refuse a new row without 录入数据 and drop its post without 修改数据.
    for (const QString &right : {u"导入数据"_s, u"录入数据"_s, u"修改数据"_s}) {
        if (!m_module.right(right))
            return right;
    }
    return {};
}

DryRunSummary OrderImport::dryRun(const QString &path, const ColumnMapping &mapping, const DryRunOptions &options,
                                  const Progress &progress, ImportError *error)
{
    DryRun checks(mapping, m_fields, options);
    int rows = 0;
    Pass pass;
    pass.onRow = [&](const SheetRow &row) {
        checks.check(row);
        if (progress.rows && ++rows % 500 == 0)
            progress.rows(rows);
        return true;
    };
    pass.read(path, progress);
    if (error)
        *error = pass.error;
    return checks.summary();
}

void OrderImport::sendBatch(Report &report, int rowsInBatch)
{
    data::ClientDataset &records = *m_module.khzl;
    records.checkBrowseMode();
    const int refused = records.hasChanges() ? records.applyUpdates() : 0;
    report.stored += rowsInBatch - refused;
    report.refusedByServer += refused;
    // Refused rows are reported, not kept for another try: the next batch starts empty.
    openEmpty();
}

OrderImport::Report OrderImport::run(const QString &path, const ColumnMapping &mapping,
                                     const DryRunOptions &options, const Progress &progress)
{
    Report report;
    data::ClientDataset &records = *m_module.khzl;
    const QString pageQuery = records.commandText();
    const QString table = m_module.session().CurrentTable;
    {
        // The browser's paging follows the record page, not the import's empty batches.
        const auto quietScroll = records.suspend(data::ClientDataset::Event::AfterScroll);
        const auto quietOpen = records.suspend(data::ClientDataset::Event::AfterOpen);
        DryRun checks(mapping, m_fields, options);
        int inBatch = 0;
        int done = 0;
        Pass pass;
        // Nothing may be thrown through the reader: a failure ends the reading instead.
        pass.onRow = [&](const SheetRow &row) {
            try {
                const RowVerdict verdict = checks.check(row);
                if (verdict.store) {
                    if (!records.append())
                        throw std::runtime_error("append refused");
                    for (const FieldValue &value : verdict.values)
                        records.setFieldValue(value.field, value.value);
                    if (!records.post())
                        throw std::runtime_error("post refused");
                    ++inBatch;
                }
                if (progress.rows)
                    progress.rows(++done);
                if (inBatch == batchRows) {
                    sendBatch(report, inBatch);
                    inBatch = 0;
                    if (progress.cancelled && progress.cancelled()) {
                        report.cancelled = true;
                        return false;
                    }
                }
                return true;
            } catch (const std::exception &e) {
                report.failure = QString::fromUtf8(e.what());
                return false;
            }
        };
        try {
            openEmpty();
            pass.read(path, progress);
            // Rows of an unfinished batch are never sent: closing the dataset below drops them.
            if (pass.error.kind == ImportError::Kind::Cancelled)
                report.cancelled = true;
            else if (pass.error)
                report.readError = pass.error;
            else if (!report.cancelled && report.failure.isEmpty())
                sendBatch(report, inBatch);
        } catch (const std::exception &e) {
            report.failure = QString::fromUtf8(e.what());
        }
        report.checks = checks.summary();
        records.close();
        records.setCommandText(pageQuery);
    }
    try {
        // The access record first: a write while the page's query is still being read would
        // make the server read the rest of that query into memory.
        if (report.stored > 0 || report.failure.isEmpty())
            m_module.appendAccessRecord(u"导入数据到数据表文件:"_s + table,
                                        u"共导入：%1 条"_s.arg(report.stored));
        if (!pageQuery.isEmpty())
            records.open();
    } catch (const std::exception &e) {
        if (report.failure.isEmpty())
            report.failure = QString::fromUtf8(e.what());
    }
    return report;
}

} // namespace jianjie::exchange

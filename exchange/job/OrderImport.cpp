/*
 * Reads the open record table's columns, checks order-file rows against them and stores the rows
 * on the server for one DataModule. loadTargets must run first: it fills m_tableFields and
 * m_fields, which dryRun, run and targetNames all rely on. dryRun feeds each row of an OrderSheet
 * read on this thread into the DryRun checks, while run takes ready batches from an
 * ImportBatchReader and hands each to send(), which applies it in one packed call. The table
 * queries in loadTargets and ordersInTable go through m_module.s1 and close it again afterwards.
 */
#include "OrderImport.h"

#include "DataModule.h"
#include "ImportBatchReader.h"
#include "OrderFileReader.h"
#include "OrderSheet.h"
#include "SearchCondition.h"


using namespace Qt::StringLiterals;

namespace jianjie::exchange {

namespace {

// Maps a server field type to the kind the checks use; every type not listed here, Text included,
// counts as Text.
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

} // namespace

OrderImport::OrderImport(data::DataModule &module)
    : m_module(module)
{
}

// Returns no rows but carries the open table's columns; loadTargets reads the fields from it and
// send() passes it as the statement the packed rows are applied against.
QString OrderImport::emptyQuery() const
{
    return u"select top 0 * from "_s + search::fieldReference(m_module.session().CurrentTable);
}

void OrderImport::loadTargets()
{
    data::ClientDataset &scratch = *m_module.s1;
    m_module.openQuery(scratch, {emptyQuery()});
    QStringList names;
    for (const data::FieldDef &field : scratch.fields())
        names << field.name;
    const QStringList targets = ColumnMapping::targetsOf(names);
    // m_tableFields keeps every field, target or not, and run() hands them to NewRecordRows.
    m_tableFields = scratch.fields();
    m_fields.clear();
    // Only names kept by ColumnMapping::targetsOf become targets, in table order; only Text fields
    // carry a size, every other kind gets 0.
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
    // An unmapped order column gives an empty name, and then the table is not queried at all.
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
        // Rights are asked in the listed order and the first missing one is returned; an empty
        // string means the user holds all three.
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
    OrderFileReader reader;
    // The cancel check is also handed to the reader, so a long read can stop partway through the
    // file.
    if (progress.cancelled)
        reader.setCancelCheck(progress.cancelled);
    // The header callback does nothing here; each row goes through the checks, and progress fires
    // every 500 rows, so a 1234-row file reports at 500 and 1000 only. Returning true keeps the
    // read going.
    OrderSheet sheet([](const QStringList &, int) {}, [&](const SheetRow &row) {
        checks.check(row);
        if (progress.rows && ++rows % 500 == 0)
            progress.rows(rows);
        return true;
    });
    const ImportError readError = sheet.read(path, reader);
    if (error)
        *error = readError;
    // The summary is returned even after a failed or cancelled read and covers the rows checked
    // until then.
    return checks.summary();
}

void OrderImport::send(InsertBatch &&batch, Report &report)
{
    const int rows = batch.rows.count();
    const data::ClientDataset &records = *m_module.khzl;
    const data::ApplyResult result =
        records.connection()->applyPacked(records.provider(), emptyQuery(), std::move(batch.rows));
    // Refused rows are not counted as stored: a 1000-row batch with 3 refusals adds 997 to stored
    // and 3 to refusedByServer.
    report.stored += rows - result.refusedCount;
    report.refusedByServer += result.refusedCount;
}

OrderImport::Report OrderImport::run(const QString &path, const ColumnMapping &mapping,
                                     const DryRunOptions &options, const Progress &progress)
{
    Report report;
    const QString table = m_module.session().CurrentTable;
    // Both stamps are joined, so every new row carries the entered and the changed stamp together.
    data::DataModule::FieldStamp stamp = m_module.enteredStamp();
    stamp << m_module.changedStamp();
    ImportBatchReader reader({path, mapping, m_fields, options, batchRows}, NewRecordRows(m_tableFields, stamp));
    reader.start();
    // Batches go out as they come, in the order of the file; the reader is a batch or two ahead.
    try {
        while (!reader.isDone()) {
            if (progress.cancelled && progress.cancelled()) {
                report.cancelled = true;
                break;
            }
            // next() returns nothing when no batch is ready yet; the loop then checks isDone and
            // the cancel flag again instead of sending.
            std::optional<InsertBatch> batch = reader.next(50);
            if (!batch)
                continue;
            const int rowsRead = batch->rowsRead;
            // An exception from send or the reader ends the loop and lands in report.failure;
            // batches already sent stay stored.
            send(std::move(*batch), report);
            if (progress.rows)
                progress.rows(rowsRead);
        }
    } catch (const std::exception &e) {
        report.failure = QString::fromUtf8(e.what());
    }
    // stop() is reached on every path: a cancel, an exception or the end of the file.
    reader.stop();
    // The reader's own failure and read error are taken only when nothing else ended the run, so
    // they never overwrite a cancel or a send exception.
    if (!report.cancelled && report.failure.isEmpty()) {
        report.failure = reader.failure();
        report.readError = reader.readError();
    }
    report.checks = reader.summary();
    if (report.stored > 0)
        m_module.session().DataChanged = true;

    try {
        // The access record is written when rows were stored or when no failure occurred, which
        // includes a cancel with nothing stored; an exception while writing it is reported only if
        // no earlier failure is recorded.
        if (report.stored > 0 || report.failure.isEmpty())
            m_module.appendAccessRecord(u"导入数据到数据表文件:"_s + table,
                                        u"共导入：%1 条"_s.arg(report.stored));
    } catch (const std::exception &e) {
        if (report.failure.isEmpty())
            report.failure = QString::fromUtf8(e.what());
    }
    return report;
}

} // namespace jianjie::exchange

/*
 * Exports a record table from the command line. run parses the options, logs in, checks the right
 * 导出数据, names the table in the session and reads its field list. It narrows that list to --fields,
 * hands one ExportJob request to the job and prints the outcome. tableFields reads field names
 * through the module's s1 dataset and leaves it closed. Normal output goes to out; errors and the
 * usage text go to err.
 */
#include "ExportCommand.h"

#include "DataModule.h"
#include "ExportJob.h"
#include "ExportReportText.h"
#include "LoginJob.h"
#include "SearchCondition.h"

#include <QCommandLineParser>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace jianjie::exporttool {

namespace {

const QString usage = u"usage: jianjie-export --table TABLE [--where CONDITION] [--fields F1,F2,...] [--limit N] "
                      "[-H host] [-U user -P password] --out FILE.xlsx|FILE.csv"_s;

// The table's fields in table order; throws when there is no such table.
QStringList tableFields(data::DataModule &module, const QString &table)
{
    // top 0 returns no rows, only the field definitions.
    module.openQuery(*module.s1, {u"select top 0 * from "_s + search::fieldReference(table)});
    QStringList names;
    for (const data::FieldDef &field : module.s1->fields())
        names << field.name;
    module.s1->close();
    return names;
}

} // namespace

int ExportCommand::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Exports a record table into Excel workbooks (.xlsx) or UTF-8 CSV files."_s);
    const QCommandLineOption tableOption(u"table"_s, u"Record table to export."_s, u"table"_s);
    const QCommandLineOption whereOption(u"where"_s, u"Only the records this SQL condition selects."_s, u"condition"_s);
    const QCommandLineOption fieldsOption(u"fields"_s, u"Fields to write, in order, separated by commas (default: all)."_s,
                                          u"fields"_s);
    const QCommandLineOption limitOption(u"limit"_s, u"Records per file in units of 10,000 (万); 0 for no limit."_s,
                                         u"N"_s, u"0"_s);
    const QCommandLineOption outOption(u"out"_s, u"The file to write; .csv writes CSV, anything else a workbook."_s,
                                       u"file"_s);
    const QCommandLineOption hostOption({u"H"_s, u"host"_s}, u"Server host[:port], or \"local\" (default)."_s,
                                        u"host"_s, u"local"_s);
    const QCommandLineOption userOption({u"U"_s, u"user"_s}, u"User name."_s, u"user"_s, u"admin"_s);
    const QCommandLineOption passwordOption({u"P"_s, u"password"_s}, u"Password."_s, u"password"_s, u"1"_s);
    parser.addOptions({tableOption, whereOption, fieldsOption, limitOption, outOption, hostOption, userOption, passwordOption});
    bool limitOk = false;
    const bool parsed = parser.parse(arguments);
    // The limit defaults to "0"; a value that is not a whole number, or is negative, sends the
    // usage text.
    const int limit = parser.value(limitOption).toInt(&limitOk);
    if (!parsed || !parser.positionalArguments().isEmpty() || !parser.isSet(tableOption) || !parser.isSet(outOption)
        || !limitOk || limit < 0) {
        // Without a parser error, as with a missing --table or --out or an extra positional
        // argument, the plain usage line is printed.
        err << (parser.errorText().isEmpty() ? usage : parser.errorText()) << '\n';
        return 2;
    }
    const QString table = parser.value(tableOption);

    data::DataModule module;
    app::LoginJob login(module);
    if (login.run({parser.value(hostOption), parser.value(userOption), parser.value(passwordOption), QString()})
        != app::LoginOutcome::LoggedIn) {
        err << "jianjie-export: cannot log in as " << parser.value(userOption) << " on " << parser.value(hostOption) << '\n';
        return 1;
    }
    if (!module.right(u"导出数据"_s)) {
        err << u"无权导出数据！"_s << '\n';
        return 1;
    }
    module.session().CurrentTable = table;
    module.session().WindowNo = 1;

    QStringList fields;
    try {
        // Any exception from the query is taken as an unknown table.
        fields = tableFields(module, table);
    } catch (const std::exception &) {
        err << "jianjie-export: no record table " << table << '\n';
        return 2;
    }
    // Without --fields every field is written, in table order.
    if (parser.isSet(fieldsOption)) {
        const QStringList all = fields;
        fields.clear();
        for (const QString &field : parser.value(fieldsOption).split(u',', Qt::SkipEmptyParts)) {
            // Names match case-insensitively but are passed on as typed after trimming: " 电话 "
            // becomes "电话".
            if (!all.contains(field.trimmed(), Qt::CaseInsensitive)) {
                err << "jianjie-export: table " << table << " has no field " << field.trimmed() << '\n';
                return 2;
            }
            fields << field.trimmed();
        }
        // SkipEmptyParts drops empty names, so "--fields ," leaves none and ends in the usage
        // text.
        if (fields.isEmpty()) {
            err << usage << '\n';
            return 2;
        }
    }

    exporting::ExportJob::Request request;
    request.table = table;
    request.source = search::fieldReference(table);
    // When --where is not given the condition is empty.
    request.condition = parser.value(whereOption);
    request.fields = fields;
    request.limit = limit;
    request.path = parser.value(outOption);
    // Run with the request alone, without progress or cancel callbacks.
    const exporting::ExportJob::Report report = exporting::ExportJob(module).run(request);
    if (report.outcome != exporting::ExportJob::Outcome::Done) {
        err << exporting::ExportReportText::failure(report) << '\n';
        return 3;
    }
    out << exporting::ExportReportText::done(report.records) << '\n';
    // One line per written file follows the count; a limit can split the records over several
    // files.
    for (const QString &file : report.files)
        out << file << '\n';
    // A failed access record is only warned of on err; the exit code stays 0.
    if (report.accessRecordFailed)
        err << u"访问记录保存失败！"_s << '\n';
    return 0;
}

} // namespace jianjie::exporttool

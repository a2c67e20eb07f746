/*
 * Imports an order file from the command line. run parses the options, logs in, names the target
 * table in the session and loads its targets. It checks rights unless the run is a dry run, reads
 * the file's headers and the remembered column mapping, and always checks the whole file before
 * storing anything. The check report goes to out; with --dry-run the command stops there, else the
 * import runs and its report follows.
 */
#include "ImportCommand.h"

#include "ColumnMapping.h"
#include "DataModule.h"
#include "ImportReportText.h"
#include "LoginJob.h"
#include "MappingMemory.h"
#include "OrderFileReader.h"
#include "OrderImport.h"
#include "OrderSheet.h"

#include <QCommandLineParser>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace jianjie::importtool {

namespace {

void printLines(QTextStream &stream, const QStringList &lines)
{
    // Reports break lines with carriage returns; each becomes a console newline, and the stream is
    // flushed so the lines appear before the next step runs.
    for (const QString &line : lines)
        stream << QString(line).replace(u'\r', u'\n') << '\n';
    stream.flush();
}

} // namespace

int ImportCommand::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Imports a marketplace order file (CSV) into a record table."_s);
    parser.addPositionalArgument(u"file"_s, u"The order file."_s);
    const QCommandLineOption tableOption(u"table"_s, u"Record table to import into."_s, u"table"_s);
    const QCommandLineOption hostOption({u"H"_s, u"host"_s}, u"Server host[:port], or \"local\" (default)."_s,
                                        u"host"_s, u"local"_s);
    const QCommandLineOption userOption({u"U"_s, u"user"_s}, u"User name."_s, u"user"_s, u"admin"_s);
    const QCommandLineOption passwordOption({u"P"_s, u"password"_s}, u"Password."_s, u"password"_s, u"1"_s);
    const QCommandLineOption dryRunOption(u"dry-run"_s, u"Check every row and report; store nothing."_s);
    const QCommandLineOption keepDuplicatesOption(u"keep-duplicates"_s,
                                                  u"Also store orders the file or the table holds already."_s);
    parser.addOptions({tableOption, hostOption, userOption, passwordOption, dryRunOption, keepDuplicatesOption});
    // Exactly one file and --table are required; anything else prints the parser's error or the
    // usage line.
    if (!parser.parse(arguments) || parser.positionalArguments().size() != 1 || !parser.isSet(tableOption)) {
        err << (parser.errorText().isEmpty() ? u"usage: jianjie-import FILE --table TABLE [-H host] [-U user -P password] [--dry-run]"_s
                                             : parser.errorText())
            << '\n';
        return 2;
    }
    const QString path = parser.positionalArguments().constFirst();

    data::DataModule module;
    app::LoginJob login(module);
    if (login.run({parser.value(hostOption), parser.value(userOption), parser.value(passwordOption), QString()})
        != app::LoginOutcome::LoggedIn) {
        err << "jianjie-import: cannot log in as " << parser.value(userOption) << " on " << parser.value(hostOption)
            << '\n';
        return 1;
    }
    module.session().CurrentTable = parser.value(tableOption);
    module.session().WindowNo = 1;

    exchange::OrderImport import(module);
    try {
        import.loadTargets();
    } catch (const std::exception &) {
        err << "jianjie-import: no record table " << parser.value(tableOption) << '\n';
        return 2;
    }
    // A dry run stores nothing, so it needs no write right.
    if (!parser.isSet(dryRunOption)) {
        const QString missing = import.missingRight();
        if (!missing.isEmpty()) {
            printLines(err, {exchange::ImportReportText::missingRight(missing)});
            return 1;
        }
    }

    QStringList headers;
    exchange::OrderFileReader reader;
    if (const exchange::ImportError error = exchange::OrderSheet::readHeaders(path, reader, &headers)) {
        printLines(err, {error.message()});
        return 2;
    }
    // The mapping comes from memory for these headers and the table's target names; an empty one
    // means no column maps and nothing can be imported.
    const exchange::ColumnMapping mapping = exchange::MappingMemory::initial(headers, import.targetNames());
    if (mapping.isEmpty()) {
        printLines(err, {u"导入数据项目没有填写对应号码！"_s});
        return 2;
    }
    exchange::DryRunOptions options;
    options.orderColumn = exchange::ImportReportText::guessOrderColumn(headers);
    options.skipDuplicates = !parser.isSet(keepDuplicatesOption);
    // When no order column is guessed (a negative index), no orders are read from the table for
    // the duplicate check.
    if (options.orderColumn >= 0)
        options.ordersInTable = import.ordersInTable(mapping.targetOf(options.orderColumn));

    exchange::ImportError error;
    // The check runs before every import, so a file that cannot be read stops the command with
    // code 2 before the import starts.
    const exchange::DryRunSummary summary = import.dryRun(path, mapping, options, {}, &error);
    if (error) {
        printLines(err, {error.message()});
        return 2;
    }
    printLines(out, exchange::ImportReportText::checkLines(summary));
    if (parser.isSet(dryRunOption))
        return 0;

    const exchange::OrderImport::Report report = import.run(path, mapping, options, {});
    printLines(out, exchange::ImportReportText::resultLines(report));
    // Any failure text, a read error, or even one row the server refused makes the exit code 3.
    const bool complete = report.failure.isEmpty() && !report.readError && report.refusedByServer == 0;
    return complete ? 0 : 3;
}

} // namespace jianjie::importtool

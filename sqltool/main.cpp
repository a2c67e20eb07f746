/*
 * Command-line client that reads T-SQL from -c, a file or stdin, logs in to a server or the
 * embedded database, and runs each go-separated batch. Batches that return rows are printed
 * through printResult; other batches report how many rows changed. A failing batch is reported on
 * stderr and the rest still run. The exit code is 2 for unreadable input, 1 for a failed login or
 * any failed batch, and 0 otherwise.
 */
#include "ResultPrinter.h"
#include "ServiceConnection.h"
#include "SqlScript.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace jianjie;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("jianjie-sql"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs T-SQL on a jianjie server and prints the rows."));
    parser.addHelpOption();
    const QCommandLineOption hostOption({QStringLiteral("H"), QStringLiteral("host")},
        QStringLiteral("Server host[:port], or \"local\" for the embedded server (default)."), QStringLiteral("host"),
        QStringLiteral("local"));
    const QCommandLineOption databaseOption(QStringLiteral("database"),
        QStringLiteral("SQLite file of the embedded server (default: data/jianjie.db beside the program)."),
        QStringLiteral("path"));
    const QCommandLineOption userOption({QStringLiteral("U"), QStringLiteral("user")}, QStringLiteral("User name."),
        QStringLiteral("user"), QStringLiteral("admin"));
    const QCommandLineOption passwordOption({QStringLiteral("P"), QStringLiteral("password")},
        QStringLiteral("Password."), QStringLiteral("password"), QStringLiteral("1"));
    const QCommandLineOption commandOption({QStringLiteral("c"), QStringLiteral("command")},
        QStringLiteral("T-SQL to run."), QStringLiteral("sql"));
    const QCommandLineOption fileOption({QStringLiteral("f"), QStringLiteral("file")},
        QStringLiteral("File of T-SQL to run (UTF-8; batches separated by lines holding \"go\")."), QStringLiteral("file"));
    const QCommandLineOption csvOption(QStringLiteral("csv"), QStringLiteral("Print rows as CSV."));
    parser.addOptions({hostOption, databaseOption, userOption, passwordOption, commandOption, fileOption, csvOption});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);

    QString script;
    // -c takes precedence over -f; without either, the script is read from stdin.
    if (parser.isSet(commandOption)) {
        script = parser.value(commandOption);
    } else {
        QFile file;
        const bool opened = parser.isSet(fileOption) ? (file.setFileName(parser.value(fileOption)), file.open(QIODevice::ReadOnly))
                                                     : file.open(stdin, QIODevice::ReadOnly);
        if (!opened) {
            err << "jianjie-sql: cannot read " << parser.value(fileOption) << ": " << file.errorString() << '\n';
            return 2;
        }
        // The input is decoded as UTF-8 whatever the system locale.
        script = QString::fromUtf8(file.readAll());
    }

    data::ServiceConnection connection;
    connection.setHost(parser.value(hostOption));
    // Without --database, the embedded server uses data/jianjie.db in the program's own directory.
    connection.setEmbeddedDatabase(parser.isSet(databaseOption)
        ? parser.value(databaseOption)
        : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/jianjie.db")));
    try {
        connection.open(parser.value(userOption), parser.value(passwordOption), QString());
    } catch (const data::ServiceException &e) {
        // A wrong account is told apart from every other failure, whose server message is passed
        // on.
        err << "jianjie-sql: "
            << (e.error().kind == data::ServiceErrorKind::WrongAccount ? QStringLiteral("wrong user name or password")
                                                                       : QStringLiteral("cannot reach the server: ") + e.error().message)
            << '\n';
        return 1;
    }

    const auto format = parser.isSet(csvOption) ? sqltool::OutputFormat::Csv : sqltool::OutputFormat::Aligned;
    int failures = 0;
    // Each batch has its own try, so one failure does not stop the later batches; failures only
    // decide the exit code.
    for (const QString &batch : sqltool::splitBatches(script)) {
        try {
            if (sqltool::batchReturnsRows(batch)) {
                const data::OpenResult result = connection.openQuery(QStringLiteral("s1_dp"), batch, 0);
                sqltool::printResult(out, result.fields, result.rows, format);
            } else {
                const qint64 changed = connection.execute(QStringLiteral("runsql_dp"), batch);
                // The changed-row count is printed only in table mode, so CSV output holds nothing
                // but rows.
                if (format == sqltool::OutputFormat::Aligned)
                    out << QStringLiteral("(%1 行受影响)").arg(changed) << '\n';
            }
        } catch (const data::ServiceException &e) {
            // stdout is flushed before the error so the message appears after the output of
            // earlier batches.
            out.flush();
            err << "jianjie-sql: " << e.error().message << '\n';
            err.flush();
            ++failures;
        }
        out.flush();
    }
    return failures == 0 ? 0 : 1;
}

/*
 * Runs a Python reader script over exported files and turns its JSON output into ReadTable values
 * for the tests. python() probes once per process for an interpreter that can import openpyxl.
 * read() launches that interpreter with the script path followed by the files and waits up to five
 * minutes. It fails the calling test when the process did not finish with exit code zero, then
 * looks up each file by its exact path in the top-level JSON object.
 */
#include "TableReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace jianjie::test {

namespace {

bool hasOpenpyxl(const QString &python)
{
    QProcess process;
    process.start(python, {u"-c"_s, u"import openpyxl"_s});
    // False when the interpreter cannot start, runs past 30 seconds, crashes, or the import exits
    // non-zero.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QStringList withoutTrailingEmpty(QStringList cells)
{
    while (!cells.isEmpty() && cells.constLast().isEmpty())
        cells.removeLast();
    return cells;
}

} // namespace

QString TableReader::python()
{
    // The function-local static holds the result, so the probe processes run at most once per test
    // run, even when none is found.
    static const QString found = [] {
        for (const QString &candidate : {u"/usr/bin/python3"_s, u"python3"_s}) {
            if (hasOpenpyxl(candidate))
                return candidate;
        }
        return QString();
    }();
    return found;
}

QList<ReadTable> TableReader::read(const QStringList &files)
{
    QList<ReadTable> tables;
    QProcess process;
    process.start(python(), QStringList{QStringLiteral(JIANJIE_READ_TABLE_SCRIPT)} + files);
    const bool finished = process.waitForFinished(300000);
    // QVERIFY2 returns from the function it sits in on failure; the void lambda takes that return,
    // since read() itself returns a list.
    [&] {
        QVERIFY2(finished && process.exitCode() == 0, process.readAllStandardError().constData());
    }();
    const QJsonObject read = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    for (const QString &file : files) {
        // A path missing from the output gives an empty object, so its table has zero sheets and
        // no rows.
        const QJsonObject one = read.value(file).toObject();
        ReadTable table;
        table.sheets = one.value(u"sheets"_s).toInt();
        table.nonTextCells = one.value(u"nonText"_s).toInt();
        table.byteOrderMark = one.value(u"bom"_s).toBool();
        for (const QJsonValue &row : one.value(u"rows"_s).toArray()) {
            QStringList cells;
            for (const QJsonValue &cell : row.toArray())
                cells << cell.toString();
            table.rows << withoutTrailingEmpty(cells);
        }
        tables << table;
    }
    return tables;
}

} // namespace jianjie::test

/*
 * Prepares a script for sqltool's main loop: splitBatches cuts it into batches at go lines, and
 * batchReturnsRows decides whether main opens a batch as a query or runs it as a command.
 */
#include "SqlScript.h"

#include "TsqlTranslator.h"

#include <QRegularExpression>

namespace jianjie::sqltool {

QStringList splitBatches(const QString &script)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList batches;
    QStringList current;
    auto flush = [&] {
        // Lines are rejoined with CRLF whatever break the script used.
        const QString batch = current.join(QStringLiteral("\r\n"));
        if (!batch.trimmed().isEmpty())
            batches << batch;
        current.clear();
    };
    for (const QString &line : script.split(lineBreak)) {
        // Only a line that is exactly go after trimming separates; "go 5" stays inside the batch.
        if (line.trimmed().compare(u"go", Qt::CaseInsensitive) == 0)
            flush();
        else
            current << line;
    }
    flush();
    return batches;
}

bool batchReturnsRows(const QString &batch)
{
    // The translation is used only to classify the batch: its last statement decides it.
    const dialect::Translation translation = dialect::translate(batch, dialect::Target::Sqlite);
    return translation.ok() && !translation.statements.isEmpty()
        && translation.statements.constLast().kind == dialect::TranslatedStatement::Kind::Query;
}

} // namespace jianjie::sqltool

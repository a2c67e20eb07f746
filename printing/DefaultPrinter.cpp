/*
 * Runs the given program with "-d" and the printer name, then waits up to 30 s for it to finish.
 * Success requires both a normal exit and exit code 0. Every failure returns false through fail,
 * which also writes the message when error is non-null.
 */
#include "DefaultPrinter.h"

#include <QProcess>

namespace jianjie::printing {

namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool DefaultPrinter::set(const QString &printerName, QString *error, const QString &program)
{
    if (printerName.isEmpty())
        return fail(error, QStringLiteral("没有选择打印机"));
    QProcess process;
    process.start(program, {QStringLiteral("-d"), printerName});
    if (!process.waitForStarted())
        return fail(error, QStringLiteral("不能运行 %1：%2").arg(program, process.errorString()));
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        // A process that has not finished in time is killed and waited for, so it has ended before
        // the error is returned.
        process.kill();
        process.waitForFinished();
        return fail(error, QStringLiteral("%1 没有结束").arg(program));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // The callers name the printer; the reason is lpoptions' own words.
        const QString reason = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        // When the program wrote nothing to stderr, a generic message naming the program is used
        // instead.
        return fail(error, reason.isEmpty() ? QStringLiteral("%1 出错退出").arg(program) : reason);
    }
    return true;
}

} // namespace jianjie::printing

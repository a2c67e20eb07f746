/*
 * Runs jianjie-server as a child process and tells crashes apart from exits the test asked for.
 * Output goes to a log file in a temporary directory. start reads the log to find the port the
 * server reports, since the server is told to take port 0. kill and stop set m_expectExit before
 * the process ends, and start clears it. The finished handler counts each exit that happens while
 * the flag is clear.
 */
#include "ServerProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

namespace jianjie::test {

ServerProcess::ServerProcess(QString database, QStringList extraArguments)
    : m_database(std::move(database)), m_extraArguments(std::move(extraArguments))
{
    // Merges stderr into the same log file.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Append keeps the output of earlier runs, so start searches only the part written after
    // logStart.
    m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("server.log")), QIODevice::Append);
    QObject::connect(&m_process, &QProcess::finished, [this](int, QProcess::ExitStatus) {
        if (!m_expectExit)
            ++m_crashes;
    });
}

ServerProcess::~ServerProcess()
{
    if (isRunning())
        stop();
}

bool ServerProcess::isRunning()
{
    // A zero-timeout wait lets QProcess see an exit and emit finished without an event loop
    // running.
    if (m_process.state() == QProcess::Running)
        m_process.waitForFinished(0);
    return m_process.state() == QProcess::Running;
}

QString ServerProcess::output() const
{
    QFile log(m_dir.filePath(QStringLiteral("server.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

bool ServerProcess::start(QString *error)
{
    m_expectExit = false;
    // The offset is in characters of the decoded log, the same unit that mid() uses below.
    const qsizetype logStart = output().size();
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/jianjie-server");
    m_process.start(program, QStringList{QStringLiteral("--db"), m_database, QStringLiteral("--listen"),
                                         QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QStringLiteral("0")}
                                 + m_extraArguments);
    if (!m_process.waitForStarted(30000)) {
        *error = QStringLiteral("cannot run %1: %2").arg(program, m_process.errorString());
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("listening on port (\\d+)"));
    const QDeadlineTimer deadline(60000);
    // Polls every 20 ms for up to 60 s and stops early if the process has died.
    while (!deadline.hasExpired() && isRunning()) {
        const auto match = listening.match(output().mid(logStart));
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            return true;
        }
        QThread::msleep(20);
    }
    *error = QStringLiteral("jianjie-server did not start: %1").arg(output().mid(logStart).trimmed());
    return false;
}

void ServerProcess::kill()
{
    m_expectExit = true;
    ::kill(pid_t(m_process.processId()), SIGKILL);
    m_process.waitForFinished(30000);
}

bool ServerProcess::stop()
{
    if (!isRunning())
        return false;
    m_expectExit = true;
    m_process.terminate();
    const bool finished = m_process.waitForFinished(30000);
    if (!finished) {
        // After 30 s without an exit the process is force-killed, and stop reports false.
        m_process.kill();
        m_process.waitForFinished(30000);
        return false;
    }
    // True only for a normal exit with code 0.
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

} // namespace jianjie::test

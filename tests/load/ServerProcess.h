#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace jianjie::test {

// jianjie-server run as a child process on a loopback port, so a test can kill it
// the hard way and tell a crash from a stop it asked for. Its output goes to a file,
// so a server that writes much never waits for a test that is busy elsewhere.
class ServerProcess {
public:
    explicit ServerProcess(QString database, QStringList extraArguments = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // Starts the server and waits until it listens; false with *error when it does not.
    bool start(QString *error);
    // SIGKILL, as a power cut or the OOM killer would do it.
    void kill();
    // SIGTERM and a clean exit; false when the server had already died or did not exit cleanly.
    bool stop();

    // Also notices an exit that happened while nobody was looking.
    bool isRunning();
    qint64 pid() const { return m_process.processId(); }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // Times the server ended without being told to.
    int crashes() const { return m_crashes; }
    QString output() const;

private:
    QString m_database;
    QStringList m_extraArguments;
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    int m_crashes = 0;
    bool m_expectExit = false;
};

} // namespace jianjie::test

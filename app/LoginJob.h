#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::app {

struct LoginRequest {
    QString host;  // "local" or "host:port"; empty when the chosen entry names none
    QString user;
    QString password;
    QString database;
};

enum class LoginOutcome {
    LoggedIn,
    WrongAccount,  // the server answered, the account did not match
    NetworkFault,  // no server, no answer in time, or the check's SQL failed
    TooManyAttempts,  // the server slows failed logins of this account or desk; try later
    ServerFull,       // the server, or this account, holds as many sessions as it may
    DefaultPasswordRefused,  // the default password, from beyond the server's own machine
};

// One login attempt: connects the data module to the server, fills the session values and
// checks the user through `zh`, which stays open with the user's rights row on success.
// A failed attempt leaves the connection and `zh` closed.
class LoginJob
{
public:
    // A remote host that has not answered by then counts as unreachable.
    static constexpr int remoteConnectTimeoutMs = 5000;
    // The deadline of every call once connected.
    static constexpr int callTimeoutMs = 30000;

    explicit LoginJob(data::DataModule &module, int connectTimeoutMs = remoteConnectTimeoutMs);

    LoginOutcome run(const LoginRequest &request);

    // The query sent to `zh`: the user's 员工账号 row joined with the 组权限 row of the group.
    // The server checked the password when it opened the session; it never sends one back.
    static QStringList userCheckLines(const QString &user);

private:
    bool checkUser(const QString &user);
    void abandon();

    data::DataModule &m_module;
    int m_connectTimeoutMs;
};

} // namespace jianjie::app

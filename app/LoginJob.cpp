/*
 * Runs one login. It closes any earlier session, points the connection at the host, opens it, and
 * stores the credentials in the session. It then refreshes the server clock and confirms the
 * account with a join query in `zh`. Service errors map to outcomes by their kind; any other
 * exception, or an empty host, counts as a network fault.
 */
#include "LoginJob.h"

#include "ProgramDir.h"
#include "SqlText.h"
#include "DataModule.h"

using namespace Qt::StringLiterals;

namespace jianjie::app {

using data::SqlText::quoted;

LoginJob::LoginJob(data::DataModule &module, int connectTimeoutMs)
    : m_module(module)
    , m_connectTimeoutMs(connectTimeoutMs)
{
}

QStringList LoginJob::userCheckLines(const QString &user)
{
    // The three lines are joined by `openQuery`; the user name is quoted by `quoted`.
    return {u"Select * from 员工账号,组权限"_s, u"where 用户名称 ="_s + quoted(user), u"and 组名=所属组名"_s};
}

LoginOutcome LoginJob::run(const LoginRequest &request)
{
    auto &connection = m_module.sk();
    // Closing first keeps a retry from reading the previous attempt's rights row.
    m_module.zh->close();
    connection.close();
    if (request.host.isEmpty())
        return LoginOutcome::NetworkFault;

    connection.setHost(request.host);
    // "local" opens the database file under the program directory instead of a remote server.
    const bool embedded = request.host == u"local";
    if (embedded)
        connection.setEmbeddedDatabase(settings::ProgramDir::path(u"data/jianjie.db"_s));
    // The embedded server may first have to create and seed its database; only a remote host
    // can keep the window waiting for nothing.
    connection.setTimeoutMs(embedded ? callTimeoutMs : m_connectTimeoutMs);
    try {
        connection.open(request.user, request.password, request.database);
        // Once connected, every call gets the longer deadline.
        connection.setTimeoutMs(callTimeoutMs);
        auto &session = m_module.session();
        session.LoginPassword = request.password;
        session.LoginUser = request.user;
        session.DatabaseName = request.database;
        m_module.refreshServerClock();
        // A session the server accepted still fails when the join finds no exactly matching
        // account.
        if (checkUser(request.user))
            return LoginOutcome::LoggedIn;
        abandon();
        return LoginOutcome::WrongAccount;
    } catch (const data::ServiceException &e) {
        abandon();
        switch (e.error().kind) {
        case data::ServiceErrorKind::WrongAccount:
            return LoginOutcome::WrongAccount;
        case data::ServiceErrorKind::TooManyAttempts:
            return LoginOutcome::TooManyAttempts;
        case data::ServiceErrorKind::ServerFull:
            return LoginOutcome::ServerFull;
        case data::ServiceErrorKind::DefaultPassword:
            return LoginOutcome::DefaultPasswordRefused;
        default:
            return LoginOutcome::NetworkFault;
        }
    } catch (const std::exception &) {
        abandon();
        return LoginOutcome::NetworkFault;
    }
}

bool LoginJob::checkUser(const QString &user)
{
    auto &zh = *m_module.zh;
    m_module.openQuery(zh, userCheckLines(user));
    // The database may compare without letter case; the account must match exactly.
    return !zh.isEmpty() && zh.fieldValue(u"用户名称"_s).toString() == user;
}

void LoginJob::abandon()
{
    // A rights row of a refused account must not stay readable.
    m_module.zh->close();
    m_module.sk().close();
    // The connection is left with the call deadline, whichever timeout the attempt connected with.
    m_module.sk().setTimeoutMs(callTimeoutMs);
}

} // namespace jianjie::app

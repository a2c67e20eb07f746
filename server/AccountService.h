#pragma once

#include "LoginThrottle.h"
#include "Session.h"
#include "jianjie.grpc.pb.h"

namespace jianjie::server {

// Logins and passwords: slows repeated failures per account and per address, keeps the
// default password to the server's own machine, and changes passwords for the two password
// methods. Called on gRPC's pool threads; a slowed login waits on its own thread, holding
// no lock another session needs.
class AccountService {
public:
    // inProcessOnly: the server has no port, so every caller runs inside this very program.
    AccountService(SessionRegistry &sessions, QString defaultPassword, bool inProcessOnly);

    grpc::Status openSession(grpc::ServerContext &context, const rpc::OpenSessionRequest &request,
                             rpc::OpenSessionReply &reply);
    // The caller holds the session, as for every call of a session.
    grpc::Status setPassword(Session &session, const rpc::SetPasswordRequest &request);
    grpc::Status changeOwnPassword(grpc::ServerContext &context, Session &session,
                                   const rpc::ChangeOwnPasswordRequest &request);

private:
    // Waits out the throttle's delay; an error status when the attempt may not go on.
    std::optional<grpc::Status> admit(grpc::ServerContext &context, const QString &user, const QString &address);
    static std::optional<grpc::Status> refuseNewPassword(const QString &password);

    SessionRegistry &m_sessions;
    QString m_defaultPassword;
    bool m_inProcessOnly;
    LoginThrottle m_throttle;
};

} // namespace jianjie::server

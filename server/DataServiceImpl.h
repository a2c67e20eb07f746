#pragma once

#include "AccountService.h"
#include "CallWatch.h"
#include "Seed.h"
#include "Session.h"
#include "jianjie.grpc.pb.h"

namespace jianjie::server {

// The gRPC data service. Calls arrive on gRPC's pool threads; each locks its session.
// No call can bring the process down: every failure becomes that call's status.
class DataServiceImpl final : public rpc::DataService::Service {
public:
    // inProcessOnly: no port is open, every call comes through the in-process channel.
    explicit DataServiceImpl(SessionRegistry &sessions, bool inProcessOnly = false)
        : m_sessions(sessions), m_accounts(sessions, seed::defaultPassword(), inProcessOnly)
    {
    }

    grpc::Status OpenSession(grpc::ServerContext *, const rpc::OpenSessionRequest *, rpc::OpenSessionReply *) override;
    grpc::Status CloseSession(grpc::ServerContext *, const rpc::CloseSessionRequest *, rpc::Empty *) override;
    grpc::Status Open(grpc::ServerContext *, const rpc::OpenRequest *, rpc::OpenReply *) override;
    grpc::Status Fetch(grpc::ServerContext *, const rpc::FetchRequest *, rpc::FetchReply *) override;
    grpc::Status Execute(grpc::ServerContext *, const rpc::ExecuteRequest *, rpc::ExecuteReply *) override;
    grpc::Status ApplyUpdates(grpc::ServerContext *, const rpc::ApplyRequest *, rpc::ApplyReply *) override;
    grpc::Status Call(grpc::ServerContext *, const rpc::CallRequest *, rpc::CallReply *) override;
    grpc::Status SetPassword(grpc::ServerContext *, const rpc::SetPasswordRequest *, rpc::Empty *) override;
    grpc::Status ChangeOwnPassword(grpc::ServerContext *, const rpc::ChangeOwnPasswordRequest *, rpc::Empty *) override;

private:
    template<typename Work>
    grpc::Status withSession(grpc::ServerContext *context, const std::string &token, Work work);
    template<typename Work>
    grpc::Status withProvider(grpc::ServerContext *context, const std::string &token, const std::string &provider,
                              Work work);

    SessionRegistry &m_sessions;
    AccountService m_accounts;
    CallWatch m_calls;
};

} // namespace jianjie::server

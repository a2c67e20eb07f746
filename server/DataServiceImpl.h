#pragma once

#include "Session.h"
#include "jianjie.grpc.pb.h"

namespace jianjie::server {

// The gRPC data service. Calls arrive on gRPC's pool threads; each locks its session.
// No call can bring the process down: every failure becomes that call's status.
class DataServiceImpl final : public rpc::DataService::Service {
public:
    explicit DataServiceImpl(SessionRegistry &sessions) : m_sessions(sessions) {}

    grpc::Status OpenSession(grpc::ServerContext *, const rpc::OpenSessionRequest *, rpc::OpenSessionReply *) override;
    grpc::Status CloseSession(grpc::ServerContext *, const rpc::CloseSessionRequest *, rpc::Empty *) override;
    grpc::Status Open(grpc::ServerContext *, const rpc::OpenRequest *, rpc::OpenReply *) override;
    grpc::Status Fetch(grpc::ServerContext *, const rpc::FetchRequest *, rpc::FetchReply *) override;
    grpc::Status Execute(grpc::ServerContext *, const rpc::ExecuteRequest *, rpc::ExecuteReply *) override;
    grpc::Status ApplyUpdates(grpc::ServerContext *, const rpc::ApplyRequest *, rpc::ApplyReply *) override;
    grpc::Status Call(grpc::ServerContext *, const rpc::CallRequest *, rpc::CallReply *) override;

private:
    template<typename Work>
    grpc::Status withSession(const std::string &token, Work work);
    template<typename Work>
    grpc::Status withProvider(const std::string &token, const std::string &provider, Work work);

    SessionRegistry &m_sessions;
};

} // namespace jianjie::server

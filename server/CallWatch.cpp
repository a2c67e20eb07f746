#include "CallWatch.h"

namespace jianjie::server {

namespace {
constexpr std::chrono::milliseconds lookEvery(50);
}

CallWatch::CallWatch() : m_thread([this] { run(); }) {}

CallWatch::~CallWatch()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

CallWatch::Watched CallWatch::watch(grpc::ServerContext &context, Connection &connection)
{
    connection.setCancelled(false);
    std::lock_guard lock(m_mutex);
    return Watched(*this, m_calls.insert(m_calls.end(), Entry{&context, &connection}));
}

CallWatch::Watched::~Watched()
{
    // Under the lock, so no cancel reaches the connection once its call has ended.
    std::lock_guard lock(m_watch.m_mutex);
    m_watch.m_calls.erase(m_entry);
}

void CallWatch::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, lookEvery, [this] { return m_stopping; })) {
        for (const Entry &call : m_calls) {
            // IsCancelled covers a client that cancelled, disconnected or ran out of time.
            if (call.context->IsCancelled())
                call.connection->setCancelled(true);
        }
    }
}

} // namespace jianjie::server

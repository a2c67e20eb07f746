#pragma once

#include "Backend.h"

#include <grpcpp/server_context.h>

#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace jianjie::server {

// Stops the database work of calls whose client gave up, vanished or let its deadline
// pass, so that nobody waits for a statement whose answer nobody will read, and the
// session is free for the client's next call.
class CallWatch {
public:
    CallWatch();
    ~CallWatch();
    CallWatch(const CallWatch &) = delete;
    CallWatch &operator=(const CallWatch &) = delete;

    struct Entry {
        grpc::ServerContext *context;
        Connection *connection;
    };

    // Watches the call while it lives; the connection must outlive it.
    class Watched {
    public:
        Watched(CallWatch &watch, std::list<Entry>::iterator entry) : m_watch(watch), m_entry(entry) {}
        ~Watched();
        Watched(const Watched &) = delete;
        Watched &operator=(const Watched &) = delete;

    private:
        CallWatch &m_watch;
        std::list<Entry>::iterator m_entry;
    };

    [[nodiscard]] Watched watch(grpc::ServerContext &context, Connection &connection);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::list<Entry> m_calls;
    std::thread m_thread;
};

} // namespace jianjie::server

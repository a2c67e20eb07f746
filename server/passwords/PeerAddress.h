#pragma once

#include <string>

namespace jianjie::server {

// Reads the peer text gRPC gives a call ("ipv4:127.0.0.1:5000", "ipv6:[::1]:5000",
// "unix:/run/x"; the in-process channel's is "unknown"). Any thread.
class PeerAddress {
public:
    // Whether the caller sits on the server's own machine: a loopback address or a local
    // socket. Anything else, "unknown" included, counts as beyond it.
    static bool isLoopback(const std::string &peer);
    // The address without its port, as the login throttle counts callers.
    static std::string host(const std::string &peer);
};

} // namespace jianjie::server

/*
 * Takes apart gRPC peer strings. host drops the "ipv4:"/"ipv6:" scheme, the port and any IPv6
 * brackets, and isLoopback parses that host with QHostAddress. Strings with any other scheme come
 * back from host unchanged.
 */
#include "PeerAddress.h"

#include <QHostAddress>
#include <QString>

namespace jianjie::server {

namespace {

// rfind starting at position 0 can only match at the start, so this is a prefix test.
bool startsWith(const std::string &text, const char *prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

std::string PeerAddress::host(const std::string &peer)
{
    if (!startsWith(peer, "ipv4:") && !startsWith(peer, "ipv6:"))
        return peer;
    std::string address = peer.substr(5);
    const auto port = address.rfind(':');
    // An IPv6 colon is taken as the port separator only when a bracket is present. So
    // "ipv6:[::1]:5000" gives "[::1]" and then "::1", while a bare "ipv6:::1" keeps all its
    // colons.
    if (port != std::string::npos && (startsWith(peer, "ipv4:") || address.find(']') != std::string::npos))
        address.erase(port);
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
        address = address.substr(1, address.size() - 2);
    return address;
}

bool PeerAddress::isLoopback(const std::string &peer)
{
    if (startsWith(peer, "unix:"))
        return true;
    if (!startsWith(peer, "ipv4:") && !startsWith(peer, "ipv6:"))
        return false;
    QHostAddress address;
    // An IPv6 address may carry a zone ("fe80::1%eth0"); the zone does not make it local.
    if (!address.setAddress(QString::fromStdString(host(peer))))
        return false;
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        return QHostAddress(v4).isLoopback();
    return address.isLoopback();
}

} // namespace jianjie::server

#pragma once

#include <QByteArray>
#include <QTcpSocket>

namespace jianjie::test {

// Just enough HTTP/2 over a plain socket to send one gRPC request, and then to do what
// no well-behaved client does: stop reading, vanish, or send bytes that are no request.
class RawGrpcClient {
public:
    bool connectTo(quint16 port);
    // Preface, settings, one request on stream 1 (`path` like "/jianjie.rpc.DataService/Open").
    void sendRequest(const QByteArray &path, const QByteArray &message);
    void sendBytes(const QByteArray &bytes);
    // Waits up to `timeoutMs` for bytes and returns what arrived.
    QByteArray read(int timeoutMs);
    // Drops the connection at once, with whatever the server was still sending.
    void vanish();

    static QByteArray preface();
    static QByteArray frame(quint8 type, quint8 flags, quint32 stream, const QByteArray &payload);
    // A HEADERS block for a gRPC call, literal fields only.
    static QByteArray requestHeaders(const QByteArray &path);

private:
    QTcpSocket m_socket;
};

} // namespace jianjie::test

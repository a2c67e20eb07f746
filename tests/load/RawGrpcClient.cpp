/*
 * Builds HTTP/2 bytes by hand for one gRPC call on stream 1: HPACK literal header fields, 9-byte
 * frame headers, the connection preface, and DATA frames that carry a length-prefixed gRPC
 * message. sendRequest puts everything into one buffer and writes it in a single call. read and
 * vanish then let a test watch the reply on the same QTcpSocket or drop it.
 */
#include "RawGrpcClient.h"

#include <QHostAddress>

namespace jianjie::test {

namespace {

enum FrameType : quint8 { Data = 0x0, Headers = 0x1, Settings = 0x4 };
// EndStream belongs to DATA and HEADERS frames and Ack to SETTINGS, so the two share bit 0x1.
enum Flags : quint8 { EndStream = 0x1, Ack = 0x1, EndHeaders = 0x4 };

// An HPACK length with a 7-bit prefix and no Huffman coding.
QByteArray hpackLength(int length)
{
    QByteArray out;
    // Lengths up to 126 fit in the prefix. Otherwise the prefix is 127 and the rest follows in
    // 7-bit groups, low group first, so 300 becomes 0x7F 0xAD 0x01.
    if (length < 127) {
        out.append(char(length));
        return out;
    }
    out.append(char(127));
    length -= 127;
    while (length >= 128) {
        out.append(char((length & 0x7f) | 0x80));
        length >>= 7;
    }
    out.append(char(length));
    return out;
}

QByteArray literalField(const QByteArray &name, const QByteArray &value)
{
    // A zero first byte selects a literal field without indexing and with a new name, so neither
    // side's dynamic table is touched.
    return QByteArray(1, '\0') + hpackLength(int(name.size())) + name + hpackLength(int(value.size())) + value;
}

} // namespace

bool RawGrpcClient::connectTo(quint16 port)
{
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    return m_socket.waitForConnected(5000);
}

QByteArray RawGrpcClient::preface()
{
    return QByteArrayLiteral("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n") + frame(Settings, 0, 0, {});
}

QByteArray RawGrpcClient::frame(quint8 type, quint8 flags, quint32 stream, const QByteArray &payload)
{
    QByteArray out;
    const auto length = quint32(payload.size());
    out.append(char((length >> 16) & 0xff)).append(char((length >> 8) & 0xff)).append(char(length & 0xff));
    out.append(char(type)).append(char(flags));
    // The top bit of the stream ID is reserved, hence the 0x7f mask.
    out.append(char((stream >> 24) & 0x7f)).append(char((stream >> 16) & 0xff));
    out.append(char((stream >> 8) & 0xff)).append(char(stream & 0xff));
    return out + payload;
}

QByteArray RawGrpcClient::requestHeaders(const QByteArray &path)
{
    return literalField(":method", "POST") + literalField(":scheme", "http") + literalField(":path", path)
           + literalField(":authority", "localhost") + literalField("content-type", "application/grpc")
           + literalField("te", "trailers");
}

void RawGrpcClient::sendRequest(const QByteArray &path, const QByteArray &message)
{
    // gRPC message prefix: one zero byte for no compression, then the message length as four
    // big-endian bytes.
    QByteArray body(1, '\0');
    const auto length = quint32(message.size());
    body.append(char(length >> 24)).append(char((length >> 16) & 0xff)).append(char((length >> 8) & 0xff));
    body.append(char(length & 0xff));
    body += message;
    QByteArray bytes = preface() + frame(Headers, EndHeaders, 1, requestHeaders(path));
    // Frames of at most 16 KiB, the size every HTTP/2 peer takes.
    for (qsizetype at = 0; at < body.size(); at += 16384) {
        // An empty message still gives one DATA frame, because the 5-byte prefix keeps the body
        // non-empty. Only the final frame ends the stream.
        const bool last = at + 16384 >= body.size();
        bytes += frame(Data, last ? EndStream : 0, 1, body.mid(at, 16384));
    }
    // Acknowledges the server's SETTINGS without reading them first.
    bytes += frame(Settings, Ack, 0, {});
    sendBytes(bytes);
}

void RawGrpcClient::sendBytes(const QByteArray &bytes)
{
    m_socket.write(bytes);
    m_socket.waitForBytesWritten(2000);
}

QByteArray RawGrpcClient::read(int timeoutMs)
{
    // Waits only when nothing is buffered yet. The result is empty if nothing arrives in time.
    if (m_socket.bytesAvailable() == 0)
        m_socket.waitForReadyRead(timeoutMs);
    return m_socket.readAll();
}

void RawGrpcClient::vanish()
{
    m_socket.abort();
}

} // namespace jianjie::test

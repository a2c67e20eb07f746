/*
 * Implements the client side of the data service over gRPC. open uses an in-process server for the
 * host "local" and a network channel otherwise, then opens a session whose token every later call
 * carries. Calls go through prepare, which refuses to run without a token and sets the deadline,
 * and then through check or checkPassword, which turn a failed status into a ServiceException with
 * a ServiceErrorKind. Per-cursor column counts and each provider's current cursor are kept, so
 * that later fetches can decode rows and a provider's new query forgets its old cursor. close ends
 * the session and drops all of that state.
 */
#include "ServiceConnection.h"

#include "CellPacket.h"
#include "DataServer.h"
#include "PackedChangeLog.h"
#include "StatusDetails.h"
#include "jianjie.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <QDir>
#include <QFileInfo>

namespace jianjie::data {

namespace {

// QString::toStdString yields UTF-8, which protobuf string fields expect.
std::string utf8(const QString &s) { return s.toStdString(); }

FieldType fromProto(rpc::FieldType type)
{
    switch (type) {
    case rpc::FIELD_INTEGER: return FieldType::Integer;
    case rpc::FIELD_REAL: return FieldType::Real;
    case rpc::FIELD_TEXT: return FieldType::Text;
    case rpc::FIELD_BOOLEAN: return FieldType::Boolean;
    case rpc::FIELD_DATETIME: return FieldType::DateTime;
    case rpc::FIELD_BLOB: return FieldType::Blob;
    // Types this client does not know become Unknown rather than causing a failure.
    default: return FieldType::Unknown;
    }
}

QList<RowValues> rowsOf(const rpc::RowPacket &packet, qsizetype columnCount)
{
    QList<RowValues> rows;
    // A packet that readCellPacket cannot decode into rows of the expected width is reported as a
    // refusal.
    if (!rpc::readCellPacket(packet.cells(), packet.row_count(), int(columnCount), &rows))
        throw ServiceException({ServiceErrorKind::Refused, QStringLiteral("malformed rows from the server")});
    return rows;
}

ServiceErrorKind kindOf(const grpc::Status &status)
{
    switch (status.error_code()) {
    case grpc::StatusCode::UNAUTHENTICATED: return ServiceErrorKind::WrongAccount;
    case grpc::StatusCode::UNAVAILABLE:
    case grpc::StatusCode::DEADLINE_EXCEEDED:
    case grpc::StatusCode::CANCELLED: return ServiceErrorKind::Unreachable;
    case grpc::StatusCode::PERMISSION_DENIED:
        // The same status code means either a lost session or missing rights, and the error
        // details tell the two apart.
        return status.error_details() == rpc::noSessionDetail ? ServiceErrorKind::SessionLost : ServiceErrorKind::NotPermitted;
    // Every other failing status counts as a refusal by the server.
    default: return ServiceErrorKind::Refused;
    }
}

} // namespace

ServiceException::ServiceException(ServiceError error)
    : m_error(std::move(error)), m_what(m_error.message.toStdString())
{
}

struct ServiceConnection::Private {
    // The embedded server is kept across close(), so a later open of "local" reuses the running
    // server.
    std::unique_ptr<server::DataServer> embedded;
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<rpc::DataService::Stub> stub;
    // The token is empty whenever no session is open; isOpen and prepare both rely on that.
    std::string token;
};

ServiceConnection::ServiceConnection() : d(std::make_unique<Private>()) {}

// Destroying the connection also ends the server-side session, if one is open.
ServiceConnection::~ServiceConnection() { close(); }

void ServiceConnection::setHost(const QString &host) { m_host = host.trimmed(); }

void ServiceConnection::setEmbeddedDatabase(const QString &path) { m_embeddedDatabase = path; }

bool ServiceConnection::isOpen() const { return !d->token.empty(); }

namespace {

void check(const grpc::Status &status)
{
    if (!status.ok())
        throw ServiceException({kindOf(status), QString::fromStdString(status.error_message())});
}

// A call that checks a password: the server also slows it, or turns the default password away.
void checkPassword(const grpc::Status &status)
{
    // RESOURCE_EXHAUSTED means either a full server or too many attempts, and the details tell
    // which.
    if (status.error_code() == grpc::StatusCode::RESOURCE_EXHAUSTED)
        throw ServiceException({status.error_details() == rpc::sessionLimitDetail ? ServiceErrorKind::ServerFull
                                                                                 : ServiceErrorKind::TooManyAttempts,
                                QString::fromStdString(status.error_message())});
    if (status.error_code() == grpc::StatusCode::FAILED_PRECONDITION)
        throw ServiceException({ServiceErrorKind::DefaultPassword, QString::fromStdString(status.error_message())});
    check(status);
}

} // namespace

void ServiceConnection::open(const QString &user, const QString &password, const QString &database)
{
    // Any earlier session is ended first, so a failed open leaves the connection closed.
    close();
    if (m_host.compare(u"local", Qt::CaseInsensitive) == 0) {
        if (!d->embedded) {
            // The database file's folder is created first so that the embedded server can create
            // the file in it.
            QDir().mkpath(QFileInfo(m_embeddedDatabase).absolutePath());
            server::ServerOptions options;
            options.database = QStringLiteral("sqlite:") + m_embeddedDatabase;
            options.port = -1;
            auto embedded = std::make_unique<server::DataServer>(options);
            try {
                embedded->start();
            } catch (const std::exception &e) {
                // A server that cannot start is reported as unreachable, like a network host that
                // does not answer.
                throw ServiceException({ServiceErrorKind::Unreachable, QString::fromLocal8Bit(e.what())});
            }
            // The server is stored only after a successful start, so a failed start is tried again
            // on the next open.
            d->embedded = std::move(embedded);
        }
        d->channel = d->embedded->inProcessChannel();
    } else {
        const bool tls = m_host.startsWith(u"tls://", Qt::CaseInsensitive);
        const QString host = tls ? m_host.mid(6) : m_host;
        const QString target = host.contains(u':') ? host : host + QStringLiteral(":211");
        grpc::ChannelArguments arguments;
        // -1 lifts gRPC's limit on the size of a received message, so large packets are not
        // refused.
        arguments.SetMaxReceiveMessageSize(-1);
        std::shared_ptr<grpc::ChannelCredentials> credentials = grpc::InsecureChannelCredentials();
        if (tls) {
            grpc::SslCredentialsOptions options;
            options.pem_root_certs = m_tlsRootCertificates.toStdString();
            credentials = grpc::SslCredentials(options);
        }
        d->channel = grpc::CreateCustomChannel(utf8(target), credentials, arguments);
    }
    d->stub = rpc::DataService::NewStub(d->channel);

    grpc::ClientContext context;
    // m_timeoutMs bounds the login call, as it bounds every later call.
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::milliseconds(m_timeoutMs));
    rpc::OpenSessionRequest request;
    request.set_user(utf8(user));
    request.set_password(utf8(password));
    request.set_database(utf8(database));
    rpc::OpenSessionReply reply;
    checkPassword(d->stub->OpenSession(&context, request, &reply));
    // The token is set only after the call succeeds, so a refused login leaves isOpen false.
    d->token = reply.token();
}

void ServiceConnection::close()
{
    // The close call's status is ignored, so a server that is gone cannot stop close, and the
    // two-second deadline bounds the wait.
    if (!d->token.empty() && d->stub) {
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(2));
        rpc::CloseSessionRequest request;
        request.set_token(d->token);
        rpc::Empty reply;
        d->stub->CloseSession(&context, request, &reply);
    }
    // Cursor state belongs to the session and is dropped with it.
    d->token.clear();
    m_columnCounts.clear();
    m_providerCursors.clear();
    d->stub.reset();
    d->channel.reset();
}

namespace {

template<typename Request>
void prepare(grpc::ClientContext &context, Request &request, const std::string &token, int timeoutMs)
{
    // A call made without a session fails as SessionLost before any network traffic.
    if (token.empty())
        throw ServiceException({ServiceErrorKind::SessionLost, QStringLiteral("not connected")});
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::milliseconds(timeoutMs));
    request.set_token(token);
}

} // namespace

OpenResult ServiceConnection::openQuery(const QString &provider, const QString &sql, int packetSize)
{
    grpc::ClientContext context;
    rpc::OpenRequest request;
    prepare(context, request, d->token, m_timeoutMs);
    request.set_provider(utf8(provider));
    request.set_sql(utf8(sql));
    request.set_packet_size(packetSize);
    rpc::OpenReply reply;
    check(d->stub->Open(&context, request, &reply));
    OpenResult result;
    for (const rpc::Field &field : reply.fields())
        result.fields << FieldDef{QString::fromStdString(field.name()), fromProto(field.type()), field.size()};
    result.rows = rowsOf(reply.packet(), result.fields.size());
    // The server closed the provider's earlier query; so do we.
    m_columnCounts.remove(m_providerCursors.take(provider));
    // A cursor of 0 means no cursor is open, so nothing is stored for it.
    if (reply.cursor() != 0) {
        m_columnCounts.insert(reply.cursor(), result.fields.size());
        m_providerCursors.insert(provider, reply.cursor());
    }
    result.cursor = reply.cursor();
    result.atEnd = reply.at_end();
    // A packet size of zero or less asks for every row, and a first packet shorter than asked
    // before the end means the rest is still due. For example, with a packet size of 100 and 40
    // rows in the first reply, up to 60 more are fetched here.
    if (!result.atEnd && (packetSize <= 0 || result.rows.size() < packetSize)) {
        fetchRest(result.cursor, packetSize, &result.rows, &result.atEnd);
        if (result.atEnd) {
            // Once every row has arrived the provider has no open cursor, and the caller sees 0.
            m_providerCursors.remove(provider);
            result.cursor = 0;
        }
    }
    return result;
}

FetchResult ServiceConnection::fetch(quint64 cursor, int count)
{
    FetchResult result;
    fetchRest(cursor, count, &result.rows, &result.atEnd);
    return result;
}

void ServiceConnection::fetchRest(quint64 cursor, int count, QList<RowValues> *rows, bool *atEnd)
{
    // The server sends a large packet in parts; the caller gets the rows it asked for.
    do {
        grpc::ClientContext context;
        rpc::FetchRequest request;
        prepare(context, request, d->token, m_timeoutMs);
        request.set_cursor(cursor);
        // Each request asks only for what is still missing: with a count of 100 and 40 rows
        // already in rows, it asks for 60. A count of zero or less asks for all rows.
        request.set_count(count <= 0 ? 0 : count - int(rows->size()));
        rpc::FetchReply reply;
        check(d->stub->Fetch(&context, request, &reply));
        rows->append(rowsOf(reply.packet(), m_columnCounts.value(cursor)));
        *atEnd = reply.at_end();
    } while (!*atEnd && (count <= 0 || rows->size() < count));
    // A finished cursor needs no column count any more.
    if (*atEnd)
        m_columnCounts.remove(cursor);
}

qint64 ServiceConnection::execute(const QString &provider, const QString &sql)
{
    grpc::ClientContext context;
    rpc::ExecuteRequest request;
    prepare(context, request, d->token, m_timeoutMs);
    request.set_provider(utf8(provider));
    request.set_sql(utf8(sql));
    rpc::ExecuteReply reply;
    check(d->stub->Execute(&context, request, &reply));
    return reply.rows_affected();
}

ApplyResult ServiceConnection::applyUpdates(const QString &provider, const QString &sql,
                                            const QList<FieldDef> &fields, const QList<RowChange> &changes)
{
    // All rows are packed into one buffer and then sent in a single call.
    PackedChangeLog packed(fields);
    for (const RowChange &change : changes)
        packed.add(change);
    return applyPacked(provider, sql, std::move(packed));
}

ApplyResult ServiceConnection::applyPacked(const QString &provider, const QString &sql, PackedChangeLog &&changes)
{
    grpc::ClientContext context;
    rpc::ApplyRequest request;
    prepare(context, request, d->token, m_timeoutMs);
    request.set_provider(utf8(provider));
    request.set_sql(utf8(sql));
    request.set_max_errors(-1);
    for (const FieldDef &field : changes.fields())
        request.add_fields(utf8(field.name));
    // The count is read before takeBytes, which resets it to zero.
    request.set_packed_count(changes.count());
    request.set_packed_changes(changes.takeBytes());
    rpc::ApplyReply reply;
    check(d->stub->ApplyUpdates(&context, request, &reply));
    ApplyResult result;
    result.refusedCount = reply.refused_count();
    for (const rpc::RefusedChange &refused : reply.refused()) {
        // Refused rows are reported by their index into the changes, each with its reason.
        result.refusedIndexes << refused.index();
        result.refusedReasons << QString::fromStdString(refused.reason());
    }
    // The IDs the server gave to inserted rows, in the order it sends them.
    for (qint64 id : reply.inserted_ids())
        result.insertedIds << id;
    return result;
}

QStringList ServiceConnection::call(const QString &method)
{
    grpc::ClientContext context;
    rpc::CallRequest request;
    prepare(context, request, d->token, m_timeoutMs);
    // The method is named only; the reply comes back as a list of text values.
    request.set_method(utf8(method));
    rpc::CallReply reply;
    check(d->stub->Call(&context, request, &reply));
    QStringList values;
    for (const std::string &value : reply.values())
        values << QString::fromStdString(value);
    return values;
}

void ServiceConnection::setPassword(const QString &user, const QString &newPassword)
{
    grpc::ClientContext context;
    rpc::SetPasswordRequest request;
    prepare(context, request, d->token, m_timeoutMs);
    request.set_user(utf8(user));
    request.set_new_password(utf8(newPassword));
    rpc::Empty reply;
    // Failures here go through plain check, unlike changeOwnPassword, so RESOURCE_EXHAUSTED counts
    // as a refusal.
    check(d->stub->SetPassword(&context, request, &reply));
}

void ServiceConnection::changeOwnPassword(const QString &oldPassword, const QString &newPassword)
{
    grpc::ClientContext context;
    rpc::ChangeOwnPasswordRequest request;
    prepare(context, request, d->token, m_timeoutMs);
    request.set_old_password(utf8(oldPassword));
    request.set_new_password(utf8(newPassword));
    rpc::Empty reply;
    // checkPassword makes too many attempts and the default-password rule arrive as their own
    // error kinds.
    checkPassword(d->stub->ChangeOwnPassword(&context, request, &reply));
}

} // namespace jianjie::data

/*
 * Implements the gRPC data service calls. Every call that needs a session goes through
 * withSession. It finds the session by token, holds its mutex for the whole call, settles and
 * touches it, registers the call with the CallWatch against the session's connection, and turns
 * any exception into that call's status. withProvider first refuses unknown provider names. Open
 * and Fetch return rows in packets from cursors kept on the session. Execute runs a statement as
 * the session's rights permit it. ApplyUpdates decodes a change log, checks it with
 * ChangeLogPolicy and applies it with ChangeApplier. Session opening and the password calls go to
 * AccountService.
 */
#include "DataServiceImpl.h"

#include "ChangeApplier.h"
#include "ChangeLogPolicy.h"
#include "FreedMemory.h"
#include "PackedChanges.h"
#include "ProtoValues.h"
#include "RightsRefusal.h"
#include "ServerMethods.h"
#include "StatementPolicy.h"
#include "StatusDetails.h"

namespace jianjie::server {

namespace {

QString text(const std::string &s) { return QString::fromStdString(s); }

grpc::Status failure(grpc::StatusCode code, const QString &message)
{
    // The message travels percent-encoded in a header; a whole long statement quoted in it would
    // exceed the header limit and replace the real reason with a transport error.
    constexpr qsizetype maxLength = 400;
    // Example: a 1000-character message becomes its first 400 characters followed by an ellipsis.
    const QString shown = message.size() > maxLength ? message.left(maxLength) + QStringLiteral("…") : message;
    return grpc::Status(code, shown.toStdString());
}

// The session's SQL as its rights let it run.
QString permittedSql(Session &session, const std::string &sql)
{
    // A new policy is built for each call from the session's current rights and connection.
    return StatementPolicy(session.rights(), session.connection()).permitted(text(sql));
}

// The save's changes, packed or (from desks of an earlier version) one message each.
bool changesOf(const rpc::ApplyRequest &request, int fieldCount, QList<RowChange> *changes, QString *error)
{
    // A request with any packed count or bytes is read only as packed; its per-message list is
    // then ignored.
    if (request.packed_count() > 0 || !request.packed_changes().empty())
        return readPackedChanges(request.packed_changes(), request.packed_count(), fieldCount, changes, error);
    changes->reserve(request.changes_size());
    for (const rpc::Change &change : request.changes()) {
        RowChange row;
        switch (change.kind()) {
        case rpc::Change::INSERT:
            row.kind = RowChange::Kind::Insert;
            break;
        case rpc::Change::MODIFY:
            row.kind = RowChange::Kind::Modify;
            break;
        case rpc::Change::DELETE:
            row.kind = RowChange::Kind::Delete;
            break;
        default:
            // A kind this server does not know must not be taken for a delete: nothing of
            // such a change log is applied.
            *error = QStringLiteral("unknown change kind %1").arg(int(change.kind()));
            return false;
        }
        // Both row images are converted even when a kind has only one.
        row.before = fromProto(change.before());
        row.after = fromProto(change.after());
        *changes << std::move(row);
    }
    return true;
}

} // namespace

template<typename Work>
grpc::Status DataServiceImpl::withSession(grpc::ServerContext *context, const std::string &token, Work work)
{
    // The shared_ptr keeps the session alive for this call even if it is closed meanwhile.
    const std::shared_ptr<Session> session = m_sessions.find(text(token));
    if (!session)
        return grpc::Status(grpc::StatusCode::PERMISSION_DENIED, "no such session; log in again", rpc::noSessionDetail);
    // The lock is held until work returns, so calls on one session run one at a time.
    std::lock_guard lock(session->mutex);
    session->settle();
    session->touch();
    // Kept in scope until the work returns, so the watch covers the whole call.
    const CallWatch::Watched watched = m_calls.watch(*context, session->connection());
    try {
        return work(*session);
    } catch (const RightsRefusal &e) {
        return failure(grpc::StatusCode::PERMISSION_DENIED, e.message());
    } catch (const DatabaseError &e) {
        return failure(grpc::StatusCode::INVALID_ARGUMENT, e.message());
    } catch (const std::exception &e) {
        return failure(grpc::StatusCode::INTERNAL, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return failure(grpc::StatusCode::INTERNAL, QStringLiteral("unexpected failure"));
    }
}

template<typename Work>
grpc::Status DataServiceImpl::withProvider(grpc::ServerContext *context, const std::string &token,
                                           const std::string &provider, Work work)
{
    // The provider is checked before the session is looked up or locked.
    if (!isKnownProvider(text(provider)))
        return failure(grpc::StatusCode::NOT_FOUND, QStringLiteral("unknown provider %1").arg(text(provider)));
    return withSession(context, token, work);
}

grpc::Status DataServiceImpl::OpenSession(grpc::ServerContext *context, const rpc::OpenSessionRequest *request,
                                          rpc::OpenSessionReply *reply)
{
    return m_accounts.openSession(*context, *request, *reply);
}

grpc::Status DataServiceImpl::CloseSession(grpc::ServerContext *, const rpc::CloseSessionRequest *request, rpc::Empty *)
{
    // Returns OK whatever the token, known or not.
    m_sessions.close(text(request->token()));
    return grpc::Status::OK;
}

grpc::Status DataServiceImpl::Open(grpc::ServerContext *context, const rpc::OpenRequest *request, rpc::OpenReply *reply)
{
    return withProvider(context, request->token(), request->provider(), [&](Session &session) {
        const QString provider = text(request->provider());
        // The provider's earlier cursor is dropped before the new query runs.
        session.closeProviderCursor(provider);
        std::unique_ptr<Cursor> cursor = session.connection().query(permittedSql(session, request->sql()));
        for (const Column &column : cursor->columns()) {
            rpc::Field *field = reply->add_fields();
            field->set_name(column.name.toStdString());
            field->set_type(toProto(column.type));
            field->set_size(column.size);
        }
        // The session now owns the cursor; the returned id is what Fetch asks for.
        const quint64 id = session.addCursor(provider, std::move(cursor));
        bool atEnd = true;
        try {
            session.nextPacket(id, request->packet_size(), reply->mutable_packet(), &atEnd);
        } catch (...) {
            session.closeCursor(id);
            throw;
        }
        reply->set_at_end(atEnd);
        // When the rows end within the first packet, no cursor id is sent, and the client has
        // nothing to fetch.
        if (atEnd) {
            session.closeCursor(id);
        } else {
            reply->set_cursor(id);
            // Reached only while the cursor stays open, with the packet size the client asked for.
            session.packAhead(id, request->packet_size());
        }
        return grpc::Status::OK;
    });
}

grpc::Status DataServiceImpl::Fetch(grpc::ServerContext *context, const rpc::FetchRequest *request, rpc::FetchReply *reply)
{
    return withSession(context, request->token(), [&](Session &session) {
        // An id that has reached its end, or was replaced by a new Open on the same provider,
        // gives NOT_FOUND.
        if (!session.cursor(request->cursor()))
            return failure(grpc::StatusCode::NOT_FOUND, QStringLiteral("the query was closed"));
        bool atEnd = true;
        try {
            // The client's count sets the size of this packet.
            session.nextPacket(request->cursor(), request->count(), reply->mutable_packet(), &atEnd);
        } catch (...) {
            session.closeCursor(request->cursor());
            throw;
        }
        reply->set_at_end(atEnd);
        if (atEnd)
            session.closeCursor(request->cursor());
        else
            session.packAhead(request->cursor(), request->count());
        return grpc::Status::OK;
    });
}

grpc::Status DataServiceImpl::Execute(grpc::ServerContext *context, const rpc::ExecuteRequest *request, rpc::ExecuteReply *reply)
{
    return withProvider(context, request->token(), request->provider(), [&](Session &session) {
        // Like Open, Execute drops the provider's open cursor first.
        session.closeProviderCursor(text(request->provider()));
        reply->set_rows_affected(session.connection().execute(permittedSql(session, request->sql())));
        return grpc::Status::OK;
    });
}

grpc::Status DataServiceImpl::ApplyUpdates(grpc::ServerContext *context, const rpc::ApplyRequest *request, rpc::ApplyReply *reply)
{
    return withProvider(context, request->token(), request->provider(), [&](Session &session) {
        QStringList fields;
        for (const std::string &field : request->fields())
            fields << text(field);
        QList<RowChange> changes;
        QString error;
        // The field count lets packed rows be checked against the field list.
        if (!changesOf(*request, int(fields.size()), &changes, &error))
            return failure(grpc::StatusCode::INVALID_ARGUMENT, error);
        // The policy runs before any write; a refusal thrown here stops the whole log with
        // PERMISSION_DENIED.
        const StoredRowRules rules =
            ChangeLogPolicy(session.rights(), session.connection()).check(text(request->sql()), fields, changes);
        const ApplyOutcome outcome = ChangeApplier(session.connection(), rules).apply(text(request->sql()), fields, changes);
        // refused and reasons are parallel lists, so entry i of each describes the same change.
        reply->set_refused_count(int(outcome.refused.size()));
        for (qsizetype i = 0; i < outcome.refused.size(); ++i) {
            rpc::RefusedChange *refused = reply->add_refused();
            refused->set_index(outcome.refused.at(i));
            refused->set_reason(outcome.reasons.at(i).toStdString());
        }
        for (qint64 id : outcome.insertedIds)
            reply->add_inserted_ids(id);
        // Large change lists go to releaseLater instead of being destroyed when this lambda
        // returns.
        if (changes.size() >= largeSave)
            releaseLater(std::move(changes));
        return grpc::Status::OK;
    });
}

grpc::Status DataServiceImpl::Call(grpc::ServerContext *context, const rpc::CallRequest *request, rpc::CallReply *reply)
{
    const QString method = text(request->method());
    // Unknown methods are refused before the session lookup, so even a bad token gets NOT_FOUND
    // here.
    if (!ServerMethods::isKnown(method))
        return failure(grpc::StatusCode::NOT_FOUND, QStringLiteral("unknown method %1").arg(method));
    return withSession(context, request->token(), [&](Session &session) {
        for (const QString &value : ServerMethods::call(session.connection(), method))
            reply->add_values(value.toStdString());
        return grpc::Status::OK;
    });
}

grpc::Status DataServiceImpl::SetPassword(grpc::ServerContext *context, const rpc::SetPasswordRequest *request, rpc::Empty *)
{
    // The account call runs inside the session's lock like the data calls.
    return withSession(context, request->token(), [&](Session &session) { return m_accounts.setPassword(session, *request); });
}

grpc::Status DataServiceImpl::ChangeOwnPassword(grpc::ServerContext *context, const rpc::ChangeOwnPasswordRequest *request,
                                                rpc::Empty *)
{
    return withSession(context, request->token(),
                       [&](Session &session) { return m_accounts.changeOwnPassword(*context, session, *request); });
}

} // namespace jianjie::server

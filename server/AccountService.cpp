/*
 * Serves the login and password calls. openSession enforces the default-password rule, passes the
 * attempt through admit, opens a session in the registry and reports how the attempt ended to the
 * throttle. changeOwnPassword runs the same admit and report around checking the old password.
 * setPassword is for administrators and never touches the throttle. Once admit lets an attempt go
 * on, the code after it reports Succeeded, Failed or Undecided to the throttle.
 */
#include "AccountService.h"

#include "AccountPasswords.h"
#include "PeerAddress.h"
#include "StatusDetails.h"

#include <thread>

using namespace Qt::StringLiterals;

namespace jianjie::server {

namespace {

// Turns the protobuf's std::string fields into QString; fromStdString reads them as UTF-8.
QString text(const std::string &s) { return QString::fromStdString(s); }

// Builds a gRPC status from a QString message, converted back to a UTF-8 std::string.
grpc::Status status(grpc::StatusCode code, const QString &message) { return grpc::Status(code, message.toStdString()); }

} // namespace

// Only a reference to the registry is kept, so the registry must outlive this service.
AccountService::AccountService(SessionRegistry &sessions, QString defaultPassword, bool inProcessOnly)
    : m_sessions(sessions), m_defaultPassword(std::move(defaultPassword)), m_inProcessOnly(inProcessOnly)
{
}

std::optional<grpc::Status> AccountService::admit(grpc::ServerContext &context, const QString &user,
                                                  const QString &address)
{
    // A busy admission is refused at once and reports nothing back to the throttle; the later
    // refusals in this method do report, as Undecided.
    const LoginThrottle::Admission admission = m_throttle.admit(user, address);
    if (admission.busy)
        return status(grpc::StatusCode::RESOURCE_EXHAUSTED, u"登录失败次数过多，请稍后再试"_s);
    // With a zero wait, until has already passed, the loop below does not run and the attempt goes
    // on at once.
    const auto until = std::chrono::system_clock::now() + admission.wait;
    // A wait the caller would not live to see ends now, so its connection is not taken for lost.
    if (admission.wait.count() > 0 && context.deadline() < until) {
        m_throttle.finish(user, address, LoginThrottle::Outcome::Undecided);
        // The wait is rounded up to whole seconds for the message: 1500 gives (1500 + 999) / 1000
        // = 2, and 1000 gives 1.
        return status(grpc::StatusCode::RESOURCE_EXHAUSTED,
                      u"登录失败次数过多，请%1秒后再试"_s.arg((admission.wait.count() + 999) / 1000));
    }
    // Sleeps in slices of at most 50 so that a cancelled caller is noticed within one slice; the
    // last slice is the remainder up to until.
    while (std::chrono::system_clock::now() < until) {
        if (context.IsCancelled()) {
            m_throttle.finish(user, address, LoginThrottle::Outcome::Undecided);
            return status(grpc::StatusCode::CANCELLED, u"登录已取消"_s);
        }
        std::this_thread::sleep_for(std::min<std::chrono::system_clock::duration>(
            until - std::chrono::system_clock::now(), std::chrono::milliseconds(50)));
    }
    // The caller may go on and must now report the attempt's outcome through m_throttle.finish.
    return std::nullopt;
}

grpc::Status AccountService::openSession(grpc::ServerContext &context, const rpc::OpenSessionRequest &request,
                                         rpc::OpenSessionReply &reply)
{
    const QString user = text(request.user());
    const QString password = text(request.password());
    const std::string peer = context.peer();
    // Everybody knows the default password; only someone at the server's own machine may use it.
    if (password == m_defaultPassword && !m_inProcessOnly && !PeerAddress::isLoopback(peer))
        return status(grpc::StatusCode::FAILED_PRECONDITION, u"默认密码只能在服务器本机登录，请先修改密码"_s);
    const QString address = QString::fromStdString(PeerAddress::host(peer));
    // Runs after the default-password check, so an off-machine use of the default password is
    // refused without reaching the throttle.
    if (auto refused = admit(context, user, address))
        return *refused;
    try {
        reply.set_token(m_sessions.open(user, password).toStdString());
        m_throttle.finish(user, address, LoginThrottle::Outcome::Succeeded);
        return grpc::Status::OK;
    } catch (const AccountError &e) {
        m_throttle.finish(user, address, LoginThrottle::Outcome::Failed);
        return status(grpc::StatusCode::UNAUTHENTICATED, QString::fromUtf8(e.what()));
    } catch (const SessionLimitError &e) {
        m_throttle.finish(user, address, LoginThrottle::Outcome::Undecided);
        // Unlike the throttle's RESOURCE_EXHAUSTED refusals, this one carries
        // rpc::sessionLimitDetail in its details.
        return grpc::Status(grpc::StatusCode::RESOURCE_EXHAUSTED, e.what(), rpc::sessionLimitDetail);
    } catch (const DatabaseError &e) {
        m_throttle.finish(user, address, LoginThrottle::Outcome::Undecided);
        return status(grpc::StatusCode::UNAVAILABLE, e.message());
    } catch (const std::exception &e) {
        m_throttle.finish(user, address, LoginThrottle::Outcome::Undecided);
        return status(grpc::StatusCode::INTERNAL, QString::fromLocal8Bit(e.what()));
    }
}

std::optional<grpc::Status> AccountService::refuseNewPassword(const QString &password)
{
    const QString refusal = AccountPasswords::refusal(password);
    if (refusal.isEmpty())
        return std::nullopt;
    return status(grpc::StatusCode::INVALID_ARGUMENT, refusal);
}

// The administrator check comes first; a set that finds no such account yields NOT_FOUND.
grpc::Status AccountService::setPassword(Session &session, const rpc::SetPasswordRequest &request)
{
    AccountPasswords passwords(session.connection());
    if (!passwords.isAdministrator(session.user()))
        return status(grpc::StatusCode::PERMISSION_DENIED, u"只有管理员才能设置账号的密码"_s);
    const QString password = text(request.new_password());
    if (auto refused = refuseNewPassword(password))
        return *refused;
    if (!passwords.set(text(request.user()), password))
        return status(grpc::StatusCode::NOT_FOUND, u"没有这个账号"_s);
    return grpc::Status::OK;
}

grpc::Status AccountService::changeOwnPassword(grpc::ServerContext &context, Session &session,
                                               const rpc::ChangeOwnPasswordRequest &request)
{
    // The new password's checks come before admit, so a badly chosen password costs no throttled
    // attempt.
    const QString password = text(request.new_password());
    if (auto refused = refuseNewPassword(password))
        return *refused;
    // Whoever leaves the default password is asked again at every login; changing to it undoes
    // the change it asks for.
    if (password == m_defaultPassword)
        return status(grpc::StatusCode::INVALID_ARGUMENT, u"新密码不能是默认密码"_s);
    // A session left open at an empty desk must not become a way to guess the password.
    const QString address = QString::fromStdString(PeerAddress::host(context.peer()));
    if (auto refused = admit(context, session.user(), address))
        return *refused;
    AccountPasswords passwords(session.connection());
    bool right = false;
    try {
        // An exception from verify is reported as Undecided and then rethrown to the caller.
        right = passwords.verify(session.user(), text(request.old_password()));
    } catch (...) {
        m_throttle.finish(session.user(), address, LoginThrottle::Outcome::Undecided);
        throw;
    }
    // The outcome is reported before the password is written.
    m_throttle.finish(session.user(), address, right ? LoginThrottle::Outcome::Succeeded : LoginThrottle::Outcome::Failed);
    if (!right)
        return status(grpc::StatusCode::UNAUTHENTICATED, u"原密码不正确"_s);
    passwords.set(session.user(), password);
    return grpc::Status::OK;
}

} // namespace jianjie::server

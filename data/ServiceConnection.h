#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace jianjie::data {

enum class FieldType { Unknown, Integer, Real, Text, Boolean, DateTime, Blob };

// A field of a result as the server describes it.
struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;  // declared size of text fields, 0 otherwise
    bool operator==(const FieldDef &) const = default;
};

// Cells are QVariant: null QVariant, qlonglong, double, QString (text and date-time
// text "yyyy-mm-dd[ hh:mm:ss]"), bool, QByteArray.
using RowValues = QList<QVariant>;

struct OpenResult {
    QList<FieldDef> fields;
    QList<RowValues> rows;
    quint64 cursor = 0;  // 0 when every row is in `rows`
    bool atEnd = true;
};

struct FetchResult {
    QList<RowValues> rows;
    bool atEnd = true;
};

struct RowChange {
    enum class Kind { Insert, Modify, Delete };
    Kind kind = Kind::Insert;
    RowValues before;  // Modify, Delete
    RowValues after;   // Insert, Modify
};

struct ApplyResult {
    int refusedCount = 0;
    QList<int> refusedIndexes;   // positions in the change list
    QStringList refusedReasons;
    QList<qint64> insertedIds;   // one per Insert change, 0 where refused
};

class PackedChangeLog;

// Why a call failed, so a window can tell a wrong account from a network fault.
enum class ServiceErrorKind {
    None,
    WrongAccount,      // wrong user or password (also a wrong old password when changing it)
    Unreachable,
    SessionLost,       // the session ended
    NotPermitted,      // the session's rights forbid the call; the message says which right
    Refused,
    TooManyAttempts,   // failed logins of the account or from this desk are being slowed
    ServerFull,        // the server, or the account, holds as many sessions as it may
    DefaultPassword,   // the default password, which only the server's own machine may use
};

struct ServiceError {
    ServiceErrorKind kind = ServiceErrorKind::None;
    QString message;
};

// Thrown by every call of ServiceConnection that fails.
class ServiceException : public std::exception {
public:
    explicit ServiceException(ServiceError error);
    const ServiceError &error() const { return m_error; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    ServiceError m_error;
    std::string m_what;
};

// The client's link to the data service: one session on one server (remote host or
// the embedded in-process server). Calls are synchronous; use from one thread.
class ServiceConnection {
public:
    ServiceConnection();
    ~ServiceConnection();
    ServiceConnection(const ServiceConnection &) = delete;
    ServiceConnection &operator=(const ServiceConnection &) = delete;

    // host "local" runs the server in-process on embeddedDatabase; otherwise "host[:port]",
    // or "tls://host[:port]" for a server that speaks TLS.
    void setHost(const QString &host);
    // PEM certificates that a TLS server's certificate must chain to; without them the
    // system's certificate authorities decide.
    void setTlsRootCertificates(const QByteArray &pem) { m_tlsRootCertificates = pem; }
    QString host() const { return m_host; }
    void setEmbeddedDatabase(const QString &path);
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    void open(const QString &user, const QString &password, const QString &database);
    void close();
    bool isOpen() const;

    OpenResult openQuery(const QString &provider, const QString &sql, int packetSize);
    FetchResult fetch(quint64 cursor, int count);
    qint64 execute(const QString &provider, const QString &sql);
    // The field types decide how each value travels (see the cell kinds above).
    ApplyResult applyUpdates(const QString &provider, const QString &sql,
                             const QList<FieldDef> &fields, const QList<RowChange> &changes);
    // The same, packed beforehand.
    ApplyResult applyPacked(const QString &provider, const QString &sql, PackedChangeLog &&changes);
    QStringList call(const QString &method);
    // Passwords travel only here, never as a field of a row.
    void setPassword(const QString &user, const QString &newPassword);
    void changeOwnPassword(const QString &oldPassword, const QString &newPassword);

private:
    // Fetches until `rows` holds `count` rows (all when count <= 0) or the query ends.
    void fetchRest(quint64 cursor, int count, QList<RowValues> *rows, bool *atEnd);

    struct Private;
    std::unique_ptr<Private> d;
    QHash<quint64, qsizetype> m_columnCounts;  // of the open cursors, to unpack their packets
    QHash<QString, quint64> m_providerCursors;
    QString m_host = QStringLiteral("local");
    QString m_embeddedDatabase;
    QByteArray m_tlsRootCertificates;
    int m_timeoutMs = 30000;
};

} // namespace jianjie::data

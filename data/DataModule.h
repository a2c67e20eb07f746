#pragma once

#include "ClientDataset.h"
#include "PasswordChange.h"
#include "ServiceConnection.h"
#include "SessionValues.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

namespace jianjie::data {

// The data module: the connection to the data service, one dataset per provider,
// the session values and the record rules that hold wherever a record is inserted,
// changed or deleted. Windows reach the server only through it. UI thread only.
class DataModule : public QObject {
    Q_OBJECT

    // First, so the datasets below are made after the connection they use.
    ServiceConnection m_connection;
    SessionValues m_session;

public:
    explicit DataModule(QObject *parent = nullptr);
    ~DataModule() override;

    ServiceConnection &sk() { return m_connection; }
    SessionValues &session() { return m_session; }
    const SessionValues &session() const { return m_session; }

    ClientDataset *const khzl;
    ClientDataset *const me;
    ClientDataset *const s1;
    ClientDataset *const s2;
    ClientDataset *const s3;
    ClientDataset *const s4;
    ClientDataset *const zh;
    ClientDataset *const zidian;
    ClientDataset *const ygzh;
    ClientDataset *const ygzm;
    ClientDataset *const runsql;
    ClientDataset *const fwjl;
    ClientDataset *const hydm;
    ClientDataset *const Set_Table;
    ClientDataset *const post;

    // IDs of query-result rows posted / deleted since they were carried over.
    QStringList changedResultIds;
    QStringList deletedResultIds;

    // The message window ("软件提示").
    void showMessage(const QString &text);
    // The yes/no window ("提示窗口"); stores the answer in ConfirmAnswer and returns it.
    bool confirm(const QString &text);
    // Refreshes ServerDate and ServerTime from the server; keeps them when not connected
    // or when the call fails, and says which.
    bool refreshServerClock();
    // The server's clock now, carried on from its last reading by the local clock; invalid
    // before the first reading.
    QDateTime serverNow() const;

    // The user's query result table "#" + LoginUser, and the second one "#2" + LoginUser.
    // A user name that is not a plain name (blanks, quotes, signs) is spelled safely, the
    // same way everywhere, so the tables always work.
    QString resultTable() const;
    QString secondResultTable() const;

    // Right X of the user's group: the true/false field X of `zh`; false when missing.
    bool right(const QString &name) const;
    // The user's group name (组名 of `zh`).
    QString groupName() const;

    // A query: close the dataset, set its command (lines joined by CR LF) and open it.
    void openQuery(ClientDataset &dataset, const QStringList &lines);
    // A statement on `runsql`; returns rows changed.
    qint64 runStatement(const QStringList &lines);
    // One number from the first row of a query on `s1` ("count1" by convention).
    qint64 queryNumber(const QStringList &lines);

    // Posts a pending edit, applies every change it can and refreshes so new rows show
    // their IDs. Returns the number of rows the server refused: they stay in the change
    // log as the user left them and the page is not refreshed. Throws when the service fails.
    int saveDataset(ClientDataset &dataset);

    // Gives an account a new password; only an administrator may.
    PasswordChange::Outcome setPassword(const QString &user, const QString &newPassword);
    // Replaces the user's own password; LoginPassword follows it.
    PasswordChange::Outcome changeOwnPassword(const QString &oldPassword, const QString &newPassword);

    // What the record rules write into a row of `khzl`: who entered it, with which group
    // and when, once it is added, and who changed it and when, every time it is posted.
    using FieldStamp = QList<std::pair<QString, QVariant>>;
    FieldStamp enteredStamp() const;
    FieldStamp changedStamp() const;

    // Appends one row to 访问记录 and saves it at once.
    void appendAccessRecord(const QString &content, const QString &sql = QString());

    // The record rules, switched off while "删除选中的多条记录" deletes without asking.
    [[nodiscard]] ClientDataset::Suspension suspendDeleteRule() { return khzl->suspend(ClientDataset::Event::BeforeDelete); }

signals:
    // After every open and scroll of `khzl`: the browser updates its page bookkeeping.
    void khzlPositionChanged();
    // After a scroll of `me`, `hydm` or `post`: "row/count" for status panel 3.
    void positionText(const QString &text);
    // A sender row was appended outside the sender input window, which should open.
    void senderInputRequested();

private:
    QDateTime m_serverClock;
    QElapsedTimer m_sinceServerClock;

    ClientDataset *makeDataset(const QString &provider);
    void attachRecordRules();
    void attachOtherRules();
    QString positionOf(const ClientDataset &dataset) const;
};

} // namespace jianjie::data

#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace jianjie::data {
class ClientDataset;
class DataModule;
}

namespace jianjie::admin {

// Groups and accounts as the rights window edits them: the group rows in `ygzm`, the
// accounts of the chosen group in `ygzh`, rights set by column name, and saving both,
// which never leaves the server without an administrator who can log in. Service
// failures while loading are thrown; saving reports them as its outcome.
class AccountRights {
public:
    enum class Save {
        Nothing,            // no unsent changes
        Saved,
        Stopped,            // a record rule refused a pending edit and said why
        LastAdministrator,  // no account of an administrator group would be left
        Conflict,           // the server refused rows or the service failed; the change logs stay
    };

    explicit AccountRights(data::DataModule &module);

    // The yes/no rights of a group, in the order the window shows them, 管理员 first.
    static const QStringList &rightColumns();
    static QString message(Save outcome);

    // All groups into `ygzm`.
    void openGroups();
    // The accounts of the current group into `ygzh` (every account when no group is open).
    void openAccounts();

    QString currentGroup() const;
    int groupCount() const;
    int accountCount() const;
    // "n/m": the group row's number and the number of groups.
    QString groupPosition() const;
    // The names of the group rows as edited, in row order.
    QStringList groupNames() const;
    // Every group and every account on the server, in row order.
    QStringList serverGroupNames();
    QStringList serverAccountNames();

    // Moves to the first group / account of that name; false when there is none.
    bool chooseGroup(const QString &name);
    bool chooseAccount(const QString &name);

    // Puts the group row in edit, sets the column and posts to the change log; false when
    // a rule refused the post. Setting the value a row already holds changes nothing.
    bool setGroupValue(const QString &column, const QVariant &value);

    bool accountsChanged() const;
    // The name of the current account as edited; empty when there is none.
    QString currentAccount() const;
    // Whether the current account is one added since the accounts were read, not saved yet.
    bool currentAccountIsNew() const;
    Save save();

private:
    struct Account {
        QString name;
        QString group;
    };

    bool keepsAdministrator();
    // The names of the groups with 管理员 as they will be saved.
    QStringList administratorGroups();
    QList<Account> accountsAfterSave();
    bool send(data::ClientDataset &dataset);
    QStringList columnOf(const QString &sql, const QString &column);

    data::DataModule &m_module;
};

} // namespace jianjie::admin

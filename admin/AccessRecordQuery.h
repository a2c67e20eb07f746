#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::admin {

// Reading the access records: the users who left any, and the newest rows of all users,
// of one user or matching a text in one column, into `fwjl`. Service failures are thrown.
class AccessRecordQuery {
public:
    static constexpr int shownRows = 10000;

    explicit AccessRecordQuery(data::DataModule &module);

    // Every 访问人 found, in the order the server returns them.
    QStringList users();
    void openAll();
    void openUser(const QString &user);
    // Rows whose `column` contains `text`; false, and nothing done, when either is empty.
    bool search(const QString &column, const QString &text);
    // The fields of the open rows.
    QStringList columns() const;
    // "n/m": the current row's number and the number of rows.
    QString position() const;

private:
    void open(const QString &condition);

    data::DataModule &m_module;
};

} // namespace jianjie::admin

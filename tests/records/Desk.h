#pragma once

#include "RecordBrowser.h"
#include "RecordSaver.h"
#include "DataModule.h"

#include <QString>
#include <QStringList>

namespace jianjie::test {

// One client logged in to a test server with the record view shown: the data module
// with a browser and a saver on it, as the main window holds them.
struct Desk {
    explicit Desk(const QString &host, const QString &user = QStringLiteral("admin"),
                  const QString &password = QStringLiteral("1"));

    // The table opened in the browser, as a menu command that is not the table list opens it.
    bool open(const QString &table);
    // What a single-field search does around its own statement: the result of
    // `condition` on the current table becomes the query result, shown at page 1.
    bool search(const QString &condition);
    // One value of the record table, read through a scratch dataset.
    QVariant valueOf(const QString &table, qint64 id, const QString &field);
    qint64 number(const QString &sql);

    data::DataModule module;
    records::RecordBrowser browser{module};
    records::RecordSaver saver{module, browser};
};

// Statements run by the administrator's own connection, as another desk would.
void runAsOtherDesk(const QString &host, const QStringList &lines);

// A record table `name` with `rows` rows copied from the demo table; ID from 1 upward.
void makeRecordTable(const QString &host, const QString &name, int rows);

} // namespace jianjie::test

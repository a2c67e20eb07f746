#pragma once

#include "ScriptedPrompter.h"
#include "DataModule.h"

#include <QStringList>

namespace jianjie::test {

// One client logged in to a test server as the main window leaves it: rights row in `zh`,
// the access-record dataset open for writing, and a scripted prompter installed.
struct AdminDesk {
    explicit AdminDesk(const QString &host, const QString &user = QStringLiteral("admin"),
                       const QString &password = QStringLiteral("1"));

    qint64 number(const QString &sql);
    // One column of a query's rows, read through a scratch dataset.
    QStringList column(const QString &sql, const QString &field);

    platform::ScriptedPrompter prompter;
    data::DataModule module;
};

// Statements run by the administrator's own connection, as another desk would.
void runAsOtherDesk(const QString &host, const QStringList &lines);

// The group with the rights named (every other right withheld) and, when `user` is not
// empty, an account in it with password "1".
void addGroup(const QString &host, const QString &group, const QStringList &rights, const QString &user = {});

} // namespace jianjie::test

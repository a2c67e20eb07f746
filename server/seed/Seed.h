#pragma once

#include "Backend.h"

namespace jianjie::seed {

// The server tables every part of the client reads and writes, with their columns.
QList<server::TableDef> serverTables();

// Creates every missing server table and, on an empty database, the default group,
// the default account, 客户基本数据 with demo orders and the reference tables.
// Runs inside one transaction; idempotent.
void prepareDatabase(server::Connection &connection);

// The default account that a fresh database logs in with.
QString defaultUserName();
QString defaultPassword();

} // namespace jianjie::seed

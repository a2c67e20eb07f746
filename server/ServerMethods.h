#pragma once

#include "Backend.h"

namespace jianjie::server {

// The named methods clients call besides the providers.
class ServerMethods {
public:
    static bool isKnown(const QString &method);
    // Throws DatabaseError when the database fails, std::invalid_argument for an unknown method.
    static QStringList call(Connection &connection, const QString &method);

    // Tables that carry every system field of a record table, in the order they were made.
    static QStringList recordTables(Connection &connection);
};

// Provider names the client's datasets are bound to.
bool isKnownProvider(const QString &provider);

} // namespace jianjie::server

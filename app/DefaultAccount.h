#pragma once

#include <QString>

namespace jianjie::app {

// The account every new server database starts with, offered by the login of a fresh install.
struct DefaultAccount {
    static QString user() { return QStringLiteral("admin"); }
    static QString password() { return QStringLiteral("1"); }
    // The database name shown until the user has typed one.
    static QString database() { return QStringLiteral("笺捷"); }
};

} // namespace jianjie::app

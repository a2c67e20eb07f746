#pragma once

#include <QString>

namespace jianjie::data {
struct SessionValues;
}

namespace jianjie::app {

// The main window's title at each stage of a run.
class WindowTitle
{
public:
    // Before the start-up sequence: the product name.
    static QString atStart();
    // While a table is shown: the database and the user.
    static QString normal(const data::SessionValues &session);
    // While a query result is shown.
    static QString query(const data::SessionValues &session);
};

} // namespace jianjie::app

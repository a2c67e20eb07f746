#pragma once

#include <QString>

namespace jianjie::test {

struct Desk;

// Access records of exports of `table` the server holds, read through `desk`.
qint64 exportAccessRecords(Desk &desk, const QString &table);

} // namespace jianjie::test

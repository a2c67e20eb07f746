#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::records {

// The SQL lines the record browser sends: a page cut by counting IDs, so gaps left by
// deleted rows never shift a page, and the count the paging is based on.
class PageQuery {
public:
    // Page `page` (1-based) of `table`, `pageSize` rows, in ID order.
    static QStringList lines(const QString &table, qint64 page, int pageSize);
    static QStringList count(const QString &table);
    static QStringList maxId(const QString &table);
    // The base query of a table with no search active.
    static QStringList base(const QString &table);
    static QStringList drop(const QString &table);
};

} // namespace jianjie::records

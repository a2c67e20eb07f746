#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::exporting {

// The query an export reads its records with: the chosen fields of the whole listing in ID
// order, so every record comes once whatever page the browser shows.
class ExportQuery {
public:
    // `source`: the record table or the query result; `condition`: a where condition or empty.
    static QStringList lines(const QString &source, const QStringList &fields, const QString &condition = {});
    // No rows of `source`: closes what a provider still had open.
    static QStringList none(const QString &source);
};

} // namespace jianjie::exporting

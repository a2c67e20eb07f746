#pragma once

#include <QList>
#include <QString>

struct sqlite3;

namespace jianjie::bench {

// Makes `table` on the SQLite file with the fields of 默认表结构 and fills it with
// rowCount rows of plausible values (the seed's tables come along).
void fillRecordTable(const QString &path, const QString &table, int rowCount);

// The page query of the record browser for page `page`, as the client sends it.
QString pageQuery(const QString &table, int page, int pageSize);

// The T-SQL text as the SQLite backend runs it (its first statement).
QString nativeSql(const QString &tsql);

// Steps through every row of a native query on sqlite3, reading every cell the way the
// server does (text decoded); returns the rows read.
int readAllRows(sqlite3 *db, const QString &sql);

qint64 median(QList<qint64> values);

// Resident set size of this process in bytes.
qint64 residentBytes();

} // namespace jianjie::bench

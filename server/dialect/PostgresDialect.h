#pragma once

#include "TargetDialect.h"

namespace jianjie::dialect {

// PostgreSQL 15. Names fold to lower case, quoted or not, so they match without
// regard to case as T-SQL's do; `#` tables are the session's temporary tables.
class PostgresDialect : public TargetDialect {
public:
    QString quoteName(const QString &name) const override;
    bool isReservedWord(const QString &lowerWord) const override;
    QString columnType(const QString &typeName, const QStringList &sizes) const override;
    bool hasBooleanType() const override { return true; }

    QString limitClause(const QString &count) const override;
    QString offsetClause(const QString &count, const QString &offset) const override;
    QString concatenationOperator() const override;
    QString currentDateTime() const override;
    QString ifNullFunction() const override;
    QString likeOperator(const QString &written) const override;
    QString likeWithoutEscape() const override;
    bool likeNeedsText() const override { return true; }
    QString lengthWithoutTrailingBlanks(const QString &argument) const override;

    QString createTableHead(const QString &table, bool temporary) const override;
    QString identityColumn(const QString &column, const QString &typeName) const override;
    QString dropTable(const QString &table, bool temporary, bool ifExists) const override;
    QString createIndex(bool unique, const QString &table, const QString &tableName, const QString &indexName,
                        bool temporary, const QString &columns) const override;
    QString dropIndex(const QString &tableName, const QString &indexName, bool temporary,
                      bool ifExists) const override;
    QString addColumn(const QString &table, const QString &definition) const override;
    QString dropColumn(const QString &table, const QString &column) const override;
    QString alterColumnType(const QString &table, const QString &column, const QString &type,
                            bool notNull) const override;

    // A name as PostgreSQL stores it: ASCII letters in lower case.
    static QString foldName(const QString &name);

private:
    // T-SQL index names are per table; PostgreSQL's are per schema and at most 63 bytes.
    QString indexName(const QString &tableName, const QString &indexName) const;
};

} // namespace jianjie::dialect

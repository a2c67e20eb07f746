/*
 * Declares the SQLite implementation of TargetDialect. Each override returns SQL text built from
 * its arguments. The private indexName gives createIndex and dropIndex one shared spelling of an
 * index name, so a dropped index always matches the name it was created under.
 */
#pragma once

#include "TargetDialect.h"

namespace jianjie::dialect {

// SQLite 3.35 or later (UPDATE … FROM, DROP COLUMN); `#` tables live in the
// connection's temp schema.
class SqliteDialect : public TargetDialect {
public:
    bool isReservedWord(const QString &lowerWord) const override;

    QString limitClause(const QString &count) const override;
    QString offsetClause(const QString &count, const QString &offset) const override;
    QString concatenationOperator() const override;
    QString currentDateTime() const override;
    QString ifNullFunction() const override;
    QString lengthWithoutTrailingBlanks(const QString &argument) const override;

    QString createTableHead(const QString &table, bool temporary) const override;
    // typeName is accepted to match the interface but is not used: the column always comes out as
    // an INTEGER key.
    QString identityColumn(const QString &column, const QString &typeName) const override;
    QString dropTable(const QString &table, bool temporary, bool ifExists) const override;
    QString createIndex(bool unique, const QString &table, const QString &tableName, const QString &indexName,
                        bool temporary, const QString &columns) const override;
    QString dropIndex(const QString &tableName, const QString &indexName, bool temporary,
                      bool ifExists) const override;
    QString addColumn(const QString &table, const QString &definition) const override;
    QString dropColumn(const QString &table, const QString &column) const override;
    // Returns an empty string, which tells the caller the type cannot be changed in place.
    QString alterColumnType(const QString &table, const QString &column, const QString &type,
                            bool notNull) const override;

private:
    QString indexName(const QString &tableName, const QString &indexName, bool temporary) const;
};

} // namespace jianjie::dialect

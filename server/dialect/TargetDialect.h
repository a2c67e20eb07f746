#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::dialect {

// How one target database spells what T-SQL says; the translator asks it for every
// construct whose spelling differs between targets.
class TargetDialect {
public:
    virtual ~TargetDialect() = default;

    // A name as the target quotes it.
    virtual QString quoteName(const QString &name) const;
    // A bare word that the target reads as a keyword although T-SQL takes it for a name.
    virtual bool isReservedWord(const QString &lowerWord) const = 0;

    virtual QString limitClause(const QString &count) const = 0;
    virtual QString concatenationOperator() const = 0;
    virtual QString currentDateTime() const = 0;
    virtual QString ifNullFunction() const = 0;
    // LEN(x): the length without trailing blanks.
    virtual QString lengthWithoutTrailingBlanks(const QString &argument) const = 0;

    virtual QString createTableHead(const QString &table, bool temporary) const = 0;
    virtual QString identityColumn(const QString &column) const = 0;
    virtual QString dropTable(const QString &table, bool temporary, bool ifExists) const = 0;
    // T-SQL index names are per table; `indexName` makes them unique in the target.
    virtual QString createIndex(bool unique, const QString &table, const QString &tableName,
                                const QString &indexName, bool temporary, const QString &columns) const = 0;
    virtual QString dropIndex(const QString &tableName, const QString &indexName, bool temporary,
                              bool ifExists) const = 0;
    virtual QString addColumn(const QString &table, const QString &definition) const = 0;
    virtual QString dropColumn(const QString &table, const QString &column) const = 0;
    // Empty with *reason set when the target cannot change a column's type in place.
    virtual QString alterColumnType(const QString &table, const QString &column, const QString &definition,
                                    QString *reason) const = 0;
};

} // namespace jianjie::dialect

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
    // The target's type for a T-SQL column type (`typeName` as written, sizes as written).
    virtual QString columnType(const QString &typeName, const QStringList &sizes) const;
    // The target has a boolean type for `bit`, so 0 and 1 must be written as false and true.
    virtual bool hasBooleanType() const { return false; }

    virtual QString limitClause(const QString &count) const = 0;
    // Rows skipped before the first one returned; `count` empty when the rest are returned.
    virtual QString offsetClause(const QString &count, const QString &offset) const = 0;
    virtual QString concatenationOperator() const = 0;
    virtual QString currentDateTime() const = 0;
    virtual QString ifNullFunction() const = 0;
    // T-SQL's LIKE under its default collation ignores case.
    virtual QString likeOperator(const QString &written) const { return written; }
    // What follows a LIKE pattern without ESCAPE so that no character escapes, as in T-SQL.
    virtual QString likeWithoutEscape() const { return QString(); }
    // LIKE takes only text, so numbers and dates on its left must be turned into text first.
    virtual bool likeNeedsText() const { return false; }
    // LEN(x): the length without trailing blanks.
    virtual QString lengthWithoutTrailingBlanks(const QString &argument) const = 0;

    virtual QString createTableHead(const QString &table, bool temporary) const = 0;
    // The IDENTITY column of CREATE TABLE, which is always the table's key.
    virtual QString identityColumn(const QString &column, const QString &typeName) const = 0;
    virtual QString dropTable(const QString &table, bool temporary, bool ifExists) const = 0;
    // T-SQL index names are per table; `indexName` makes them unique in the target.
    virtual QString createIndex(bool unique, const QString &table, const QString &tableName,
                                const QString &indexName, bool temporary, const QString &columns) const = 0;
    virtual QString dropIndex(const QString &tableName, const QString &indexName, bool temporary,
                              bool ifExists) const = 0;
    virtual QString addColumn(const QString &table, const QString &definition) const = 0;
    virtual QString dropColumn(const QString &table, const QString &column) const = 0;
    // `type` is the target's; empty when the target cannot change a column's type in place
    // and the backend copies the table instead.
    virtual QString alterColumnType(const QString &table, const QString &column, const QString &type,
                                    bool notNull) const = 0;
};

} // namespace jianjie::dialect

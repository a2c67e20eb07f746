/*
 * Produces PostgreSQL text for the translator's TargetDialect hooks. Names are folded to lower
 * case before quoting. T-SQL types are mapped to PostgreSQL types, and LIKE, TOP/OFFSET, identity,
 * temporary tables, indexes and ALTER COLUMN are rendered. Index names are cut to PostgreSQL's
 * byte limit by indexName, which createIndex and dropIndex both call so that they name the same
 * index.
 */
#include "PostgresDialect.h"

#include <QCryptographicHash>
#include <QSet>

namespace jianjie::dialect {

namespace {

// PostgreSQL's identifiers hold at most this many bytes; longer ones are cut.
constexpr qsizetype maxNameBytes = 63;

} // namespace

QString PostgresDialect::foldName(const QString &name)
{
    QString folded = name;
    // Only ASCII A–Z is lowered, like PostgreSQL's own folding of unquoted names, so a quoted
    // folded name equals the unquoted one; 汉字 are left as they are.
    for (QChar &c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return folded;
}

QString PostgresDialect::quoteName(const QString &name) const
{
    return TargetDialect::quoteName(foldName(name));
}

bool PostgresDialect::isReservedWord(const QString &lowerWord) const
{
    // Reserved, type-or-function and column-name keywords: none of them is safe as a bare name.
    static const QSet<QString> words = [] {
        static const char *const list[] = {
            "all", "analyse", "analyze", "and", "any", "array", "as", "asc", "asymmetric", "authorization",
            "between", "bigint", "binary", "bit", "boolean", "both", "case", "cast", "char", "character",
            "check", "coalesce", "collate", "collation", "column", "concurrently", "constraint", "create",
            "cross", "current_catalog", "current_date", "current_role", "current_schema", "current_time",
            "current_timestamp", "current_user", "dec", "decimal", "default", "deferrable", "desc",
            "distinct", "do", "else", "end", "except", "exists", "extract", "false", "fetch", "float",
            "for", "foreign", "freeze", "from", "full", "grant", "greatest", "group", "grouping", "having",
            "ilike", "in", "initially", "inner", "inout", "int", "integer", "intersect", "interval", "into",
            "is", "isnull", "join", "lateral", "leading", "least", "left", "like", "limit", "localtime",
            "localtimestamp", "national", "natural", "nchar", "none", "normalize", "not", "notnull", "null",
            "nullif", "numeric", "offset", "on", "only", "or", "order", "out", "outer", "overlaps",
            "overlay", "placing", "position", "precision", "primary", "real", "references", "returning",
            "right", "row", "select", "session_user", "setof", "similar", "smallint", "some", "substring",
            "symmetric", "table", "tablesample", "then", "time", "timestamp", "to", "trailing", "treat",
            "trim", "true", "union", "unique", "user", "using", "values", "varchar", "variadic", "verbose",
            "when", "where", "window", "with", "xmlattributes", "xmlconcat", "xmlelement", "xmlexists",
            "xmlforest", "xmlnamespaces", "xmlparse", "xmlpi", "xmlroot", "xmlserialize", "xmltable"};
        QSet<QString> set;
        for (const char *word : list)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    // The caller passes the word already lowered, as the set holds only lower-case entries.
    return words.contains(lowerWord);
}

QString PostgresDialect::columnType(const QString &typeName, const QStringList &sizes) const
{
    const QString type = typeName.toLower();
    const QString sized = sizes.isEmpty() ? QString() : u'(' + sizes.join(u',') + u')';
    // T-SQL reads char and varchar without a size as one character.
    const QString length = u'(' + (sizes.isEmpty() ? QStringLiteral("1") : sizes.first()) + u')';
    if (type == u"bigint")
        return QStringLiteral("bigint");
    if (type == u"int" || type == u"integer")
        return QStringLiteral("integer");
    if (type == u"smallint" || type == u"tinyint")
        return QStringLiteral("smallint");
    if (type == u"bit")
        return QStringLiteral("boolean");
    if (type == u"decimal" || type == u"dec" || type == u"numeric")
        return QStringLiteral("numeric") + sized;
    if (type == u"money")
        return QStringLiteral("numeric(19,4)");
    if (type == u"smallmoney")
        return QStringLiteral("numeric(10,4)");
    if (type == u"float")
        return !sizes.isEmpty() && sizes.first().toInt() <= 24 ? QStringLiteral("real") : QStringLiteral("double precision");
    if (type == u"real")
        return QStringLiteral("real");
    if (type == u"date")
        return QStringLiteral("date");
    if (type == u"datetime")
        return QStringLiteral("timestamp(3)");
    if (type == u"smalldatetime")
        return QStringLiteral("timestamp(0)");
    if (type == u"datetime2")
        return QStringLiteral("timestamp") + sized;
    if (type == u"time")
        return QStringLiteral("time") + sized;
    if (type == u"char" || type == u"nchar")
        return QStringLiteral("char") + length;
    if (type == u"varchar" || type == u"nvarchar")
        return QStringLiteral("varchar") + length;
    if (type == u"text" || type == u"ntext")
        return QStringLiteral("text");
    if (type == u"binary" || type == u"varbinary" || type == u"image")
        return QStringLiteral("bytea");
    if (type == u"uniqueidentifier")
        return QStringLiteral("uuid");
    // Unknown types pass through with their sizes as written, leaving PostgreSQL to accept or
    // refuse them.
    return typeName + sized;
}

QString PostgresDialect::limitClause(const QString &count) const
{
    return QStringLiteral("LIMIT ") + count;
}

QString PostgresDialect::offsetClause(const QString &count, const QString &offset) const
{
    return count.isEmpty() ? QStringLiteral("OFFSET ") + offset : QStringLiteral("LIMIT %1 OFFSET %2").arg(count, offset);
}

QString PostgresDialect::concatenationOperator() const
{
    return QStringLiteral("||");
}

QString PostgresDialect::currentDateTime() const
{
    return QStringLiteral("LOCALTIMESTAMP(0)");
}

QString PostgresDialect::ifNullFunction() const
{
    return QStringLiteral("coalesce");
}

QString PostgresDialect::likeOperator(const QString &) const
{
    // ILIKE compares without case; the argument is not used.
    return QStringLiteral("ILIKE");
}

QString PostgresDialect::likeWithoutEscape() const
{
    // PostgreSQL's LIKE takes a backslash as its escape unless told otherwise.
    return QStringLiteral("ESCAPE ''");
}

QString PostgresDialect::lengthWithoutTrailingBlanks(const QString &argument) const
{
    // T-SQL's LEN ignores trailing blanks. The cast to text lets rtrim take char and other types,
    // and ' ' trims blanks only.
    return QStringLiteral("length(rtrim(CAST(%1 AS text), ' '))").arg(argument);
}

QString PostgresDialect::createTableHead(const QString &table, bool temporary) const
{
    return (temporary ? QStringLiteral("CREATE TEMP TABLE ") : QStringLiteral("CREATE TABLE ")) + table;
}

QString PostgresDialect::identityColumn(const QString &column, const QString &typeName) const
{
    // The type is mapped without sizes, and the column becomes the primary key as well.
    return column + u' ' + columnType(typeName, {}) + QStringLiteral(" GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
}

QString PostgresDialect::dropTable(const QString &table, bool temporary, bool ifExists) const
{
    // The temporary schema named outright, so `drop table #x` can never reach another table.
    return QStringLiteral("DROP TABLE ") + (ifExists ? QStringLiteral("IF EXISTS ") : QString())
           + (temporary ? QStringLiteral("pg_temp.") : QString()) + table;
}

QString PostgresDialect::indexName(const QString &tableName, const QString &indexName) const
{
    const QString name = foldName(tableName + u'_' + indexName);
    // The limit counts UTF-8 bytes, so each 汉字 takes three.
    if (name.toUtf8().size() <= maxNameBytes)
        return quoteName(name);
    // Cut where a character ends, and keep long names apart by a digest of the whole.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex().left(8));
    QString head;
    for (const QChar c : name) {
        // The head is kept within 54 bytes so that "_" and 8 hex digits bring the total to 63. For
        // example, a combined name of 30 汉字 (90 bytes) keeps 18 of them.
        if ((head + c).toUtf8().size() > maxNameBytes - 9)
            break;
        head += c;
    }
    // Dropping a trailing high surrogate keeps a character outside the BMP from being split in
    // half.
    if (!head.isEmpty() && head.back().isHighSurrogate())
        head.chop(1);
    return quoteName(head + u'_' + digest);
}

QString PostgresDialect::createIndex(bool unique, const QString &table, const QString &tableName,
                                     const QString &indexName, bool, const QString &columns) const
{
    // The index goes to its table's schema, the temporary one for `#` tables.
    return QStringLiteral("CREATE %1INDEX %2 ON %3(%4)")
        .arg(unique ? QStringLiteral("UNIQUE ") : QString(), this->indexName(tableName, indexName), table, columns);
}

QString PostgresDialect::dropIndex(const QString &tableName, const QString &indexName, bool temporary,
                                   bool ifExists) const
{
    return QStringLiteral("DROP INDEX ") + (ifExists ? QStringLiteral("IF EXISTS ") : QString())
           + (temporary ? QStringLiteral("pg_temp.") : QString()) + this->indexName(tableName, indexName);
}

QString PostgresDialect::addColumn(const QString &table, const QString &definition) const
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, definition);
}

QString PostgresDialect::dropColumn(const QString &table, const QString &column) const
{
    return QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column);
}

QString PostgresDialect::alterColumnType(const QString &table, const QString &column, const QString &type,
                                         bool notNull) const
{
    // An explicit cast to a shorter text cuts what does not fit; the assignment cast that
    // ALTER COLUMN makes without USING refuses it instead, and texts need nothing more.
    const bool text = type.startsWith(u"varchar") || type.startsWith(u"char") || type == u"text";
    const QString conversion = text ? QString() : QStringLiteral(" USING CAST(%1 AS %2)").arg(column, type);
    // T-SQL's ALTER COLUMN also sets whether the column takes NULL, allowing it unless told NOT NULL.
    return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3%4, ALTER COLUMN %2 %5")
        .arg(table, column, type, conversion, notNull ? QStringLiteral("SET NOT NULL") : QStringLiteral("DROP NOT NULL"));
}

} // namespace jianjie::dialect

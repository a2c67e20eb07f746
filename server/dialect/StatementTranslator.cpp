/*
 * Turns one parsed T-SQL statement into TranslatedStatement records for a TargetDialect.
 * Statements dispatches on the first keyword. Queries, INSERT, UPDATE and DELETE keep the client's
 * tokens and spacing and pass ranges through SqlWriter, while CREATE, DROP and ALTER are rebuilt
 * from dialect methods. Every shape it cannot translate ends in refuse() instead of a return. DROP
 * and ALTER may yield one record per comma item, and declaredNames carries the table and column
 * names a statement introduces. firstTableOfQuery reuses the same class to find a single SELECT's
 * first source.
 */
#include "StatementTranslator.h"

#include "PlainNames.h"
#include "SqlWriter.h"
#include "Untranslatable.h"

namespace jianjie::dialect {

namespace {

// The record every non-query result starts from; callers change the kind or add fields afterwards.
TranslatedStatement command(const QString &sql, const QString &original)
{
    TranslatedStatement statement;
    statement.kind = TranslatedStatement::Kind::Command;
    statement.sql = sql;
    statement.original = original;
    return statement;
}

// Holds references to the dialect and to the nodes, so it lives only for one call. Its SqlWriter
// is built from the same dialect.
class Statements {
public:
    Statements(const TargetDialect &dialect, const SqlNodes &nodes, const QString &original)
        : m_dialect(dialect), m_writer(dialect), m_nodes(nodes), m_size(nodes.size()), m_original(original)
    {
    }

    QList<TranslatedStatement> translate() const
    {
        // The result is a list because DROP and ALTER can expand into several statements.
        const SqlNode &first = m_nodes.first();
        if (first.isWord(u"select"))
            return {select()};
        if (first.isWord(u"insert"))
            return {insert()};
        if (first.isWord(u"update"))
            return {update()};
        if (first.isWord(u"delete"))
            return {deleteRows()};
        if (first.isWord(u"create"))
            return {create()};
        if (first.isWord(u"drop"))
            return drop();
        if (first.isWord(u"alter"))
            return alter();
        // Names the first token in the refusal, for example "statement exec is not supported".
        refuse(QStringLiteral("statement %1 is not supported").arg(SqlWriter::nodeText(first)));
    }

    // Refuses any query with no single first table. Examples: `select a from t join u` gives t; a
    // UNION, a SELECT without FROM, or `from (select …) x` is refused.
    TableRef firstTable() const
    {
        if (!m_nodes.first().isWord(u"select"))
            refuse(QStringLiteral("not a select"));
        if (SqlNode::findWord(m_nodes, 0, m_size, {u"union", u"except", u"intersect"}) != m_size)
            refuse(QStringLiteral("a query of several selects names no single table"));
        const qsizetype from = SqlNode::findWord(m_nodes, 0, m_size, {u"from"});
        // When FROM is missing, findWord returns m_size, so this test catches it too.
        if (from + 1 >= m_size)
            refuse(QStringLiteral("a query without FROM"));
        if (m_nodes.at(from + 1).isGroup())
            refuse(QStringLiteral("a query whose first source is a derived table"));
        return m_writer.tableRef(m_nodes, from + 1, m_size);
    }

private:
    const SqlToken &token(qsizetype i) const { return *m_nodes.at(i).token; }
    bool isWord(qsizetype i, QStringView word) const { return i < m_size && m_nodes.at(i).isWord(word); }

    TranslatedStatement select() const
    {
        SqlOut out;
        IntoClause into;
        m_writer.writeQuery(m_nodes, 0, m_size, out, &into);
        TranslatedStatement statement;
        statement.kind = into.found ? TranslatedStatement::Kind::SelectInto : TranslatedStatement::Kind::Query;
        statement.sql = out.text();
        statement.original = m_original;
        if (into.found) {
            // Temporary targets skip the plain-name check, but their name still goes into
            // declaredNames.
            if (!into.table.temporary)
                PlainNames::requirePlain(into.table.plain, QStringLiteral("table"));
            statement.intoTable = into.table.quoted;
            statement.intoTemporary = into.table.temporary;
            statement.declaredNames << into.table.plain;
        }
        return statement;
    }

    TranslatedStatement insert() const
    {
        SqlOut out;
        // The client's own keyword spelling is kept. INTO is added when omitted because SQLite's
        // INSERT requires it.
        out.add(token(0).text);
        qsizetype i = 1;
        if (isWord(i, u"into")) {
            out.add(token(i).text, token(i).spaceBefore);
            ++i;
        } else {
            out.add(QStringLiteral("INTO"));
        }
        const TableRef table = m_writer.tableRef(m_nodes, i, m_size);
        out.add(table.spelled);
        ++i;
        if (i < m_size && m_nodes.at(i).isGroup() && !m_nodes.at(i).isSubquery()) {
            const SqlNode &columns = m_nodes.at(i);
            // Each column must be a single node: `(a, b)` passes, `(t.a)` is refused.
            for (const SqlSpan &item : SqlNode::splitAtCommas(columns.children, 0, columns.children.size())) {
                if (item.to != item.from + 1)
                    refuse(QStringLiteral("the column list of INSERT must hold plain names"));
            }
            m_writer.writeGroup(columns, out);
            ++i;
        }
        if (i >= m_size)
            refuse(QStringLiteral("INSERT without rows"));
        const SqlNode &source = m_nodes.at(i);
        if (source.isWord(u"values")) {
            out.add(source.token->text, source.token->spaceBefore);
            const QList<SqlSpan> rows = SqlNode::splitAtCommas(m_nodes, i + 1, m_size);
            // Each VALUES row must be one parenthesised group: `values (1,2), (3,4)` passes,
            // `values 1` is refused.
            for (const SqlSpan &row : rows) {
                if (row.to != row.from + 1 || !m_nodes.at(row.from).isGroup())
                    refuse(QStringLiteral("VALUES must be followed by rows in parentheses"));
            }
            m_writer.writeRange(m_nodes, i + 1, m_size, out);
        } else if (source.isWord(u"select")) {
            m_writer.writeQuery(m_nodes, i, m_size, out, nullptr);
        } else if (source.isSubquery() && i + 1 == m_size) {
            // SQLite takes no parentheses around the select of an INSERT.
            out.spaceNext();
            m_writer.writeQuery(source.children, 0, source.children.size(), out, nullptr);
        } else if (source.isWord(u"default") && isWord(i + 1, u"values") && i + 2 == m_size) {
            out.add(QStringLiteral("DEFAULT VALUES"));
        } else {
            refuse(QStringLiteral("INSERT … %1 is not supported").arg(SqlWriter::nodeText(source)));
        }
        return command(out.text(), m_original);
    }

    TranslatedStatement update() const
    {
        SqlOut out;
        out.add(token(0).text);
        if (isWord(1, u"top"))
            refuse(QStringLiteral("UPDATE TOP is not supported"));
        const TableRef target = m_writer.tableRef(m_nodes, 1, m_size);
        out.add(target.spelled);
        // The node right after the target must be SET, so aliases and `with (…)` hints are
        // refused.
        if (!isWord(2, u"set"))
            refuse(QStringLiteral("UPDATE with a table alias or hint is not supported"));
        out.add(token(2).text, token(2).spaceBefore);
        const qsizetype setEnd = SqlNode::findWord(m_nodes, 3, m_size, {u"from", u"where"});
        const QList<SqlSpan> assignments = SqlNode::splitAtCommas(m_nodes, 3, setEnd);
        for (qsizetype a = 0; a < assignments.size(); ++a) {
            const SqlSpan item = assignments.at(a);
            // The comma reuses the spacing of the comma token just before this item.
            if (a > 0)
                out.add(QStringLiteral(","), token(item.from - 1).spaceBefore);
            qsizetype column = item.from;
            // `t.a = 1` is accepted only when t names the target; the qualifier is dropped from
            // the output.
            if (column + 2 < item.to && m_nodes.at(column + 1).isSymbol(u".")) {
                if (!m_nodes.at(column).hasName(target.plain))
                    refuse(QStringLiteral("SET of a column of another table"));
                column += 2;
            }
            if (column + 1 >= item.to || !m_nodes.at(column + 1).isSymbol(u"="))
                refuse(QStringLiteral("SET needs column = value"));
            out.add(m_writer.nameText(m_nodes.at(column)), token(item.from).spaceBefore);
            out.add(QStringLiteral("="), token(column + 1).spaceBefore);
            // `a =` with nothing after it is refused.
            if (column + 2 == item.to)
                refuse(QStringLiteral("SET without a value"));
            m_writer.writeRange(m_nodes, column + 2, item.to, out);
        }
        qsizetype where = setEnd;
        if (isWord(setEnd, u"from")) {
            where = SqlNode::findWord(m_nodes, setEnd + 1, m_size, {u"where"});
            QList<SqlSpan> sources;
            for (const SqlSpan &item : SqlNode::splitAtCommas(m_nodes, setEnd + 1, where)) {
                // T-SQL's FROM may repeat the target; in SQLite's UPDATE … FROM that would be
                // a second copy of the table, so the plain repetition is left out.
                if (m_nodes.at(item.from).hasName(target.plain)) {
                    if (item.to != item.from + 1)
                        refuse(QStringLiteral("UPDATE … FROM naming the target with an alias or join"));
                    continue;
                }
                for (qsizetype k = item.from + 1; k < item.to; ++k) {
                    if (m_nodes.at(k).hasName(target.plain) && m_nodes.at(k - 1).isWord(u"join"))
                        refuse(QStringLiteral("UPDATE … FROM joining the target is not supported"));
                }
                sources.append(item);
            }
            // When every source was the repeated target, FROM is left out: `update t set a = 1
            // from t where x` becomes `UPDATE t SET a = 1 WHERE x`.
            if (!sources.isEmpty()) {
                out.add(token(setEnd).text, token(setEnd).spaceBefore);
                for (qsizetype s = 0; s < sources.size(); ++s) {
                    if (s > 0)
                        out.add(QStringLiteral(","), false);
                    out.spaceNext();
                    m_writer.writeRange(m_nodes, sources.at(s).from, sources.at(s).to, out);
                }
            }
        }
        m_writer.writeRange(m_nodes, where, m_size, out);
        return command(out.text(), m_original);
    }

    TranslatedStatement deleteRows() const
    {
        SqlOut out;
        out.add(token(0).text);
        qsizetype i = 1;
        if (isWord(i, u"top"))
            refuse(QStringLiteral("DELETE TOP is not supported"));
        if (isWord(i, u"from")) {
            out.add(token(i).text, token(i).spaceBefore);
            ++i;
        } else {
            // FROM is added when omitted because SQLite requires DELETE FROM.
            out.add(QStringLiteral("FROM"));
        }
        const TableRef table = m_writer.tableRef(m_nodes, i, m_size);
        out.add(table.spelled);
        ++i;
        // Anything after the table other than WHERE is refused, for example `delete t from t join
        // u`.
        if (i < m_size && !isWord(i, u"where"))
            refuse(QStringLiteral("DELETE with an alias, a join or a hint is not supported"));
        m_writer.writeRange(m_nodes, i, m_size, out);
        return command(out.text(), m_original);
    }

    TranslatedStatement create() const
    {
        qsizetype i = 1;
        const bool unique = isWord(i, u"unique");
        if (unique)
            ++i;
        // CLUSTERED and NONCLUSTERED are accepted and dropped.
        if (isWord(i, u"clustered") || isWord(i, u"nonclustered"))
            ++i;
        if (isWord(i, u"index"))
            return createIndex(i + 1, unique);
        // `i == 1` means nothing came between CREATE and TABLE.
        if (i == 1 && isWord(i, u"table"))
            return createTable(i + 1);
        refuse(QStringLiteral("this kind of CREATE is not supported"));
    }

    TranslatedStatement createIndex(qsizetype i, bool unique) const
    {
        if (i >= m_size || !m_nodes.at(i).isName())
            refuse(QStringLiteral("CREATE INDEX needs an index name"));
        m_writer.nameText(m_nodes.at(i));
        const QString index = m_nodes.at(i).name();
        if (!isWord(i + 1, u"on"))
            refuse(QStringLiteral("CREATE INDEX needs ON table"));
        // Example: in `create unique index ix on t (a, b)`, i is 3 (ix), ON is at 4, t at 5 and
        // the group at 6, so m_size is 7, which equals i+4.
        const TableRef table = m_writer.tableRef(m_nodes, i + 2, m_size);
        if (i + 3 >= m_size)
            refuse(QStringLiteral("CREATE INDEX needs its columns"));
        const QString columns = m_writer.columnList(m_nodes.at(i + 3));
        if (i + 4 != m_size)
            refuse(QStringLiteral("CREATE INDEX options (INCLUDE, WHERE, WITH, ON) are not supported"));
        return command(m_dialect.createIndex(unique, table.spelled, table.plain, index, table.temporary, columns),
                       m_original);
    }

    // Tables and fields of the shop's own take only names and widths every client can spell.
    static void requireShopColumn(const ColumnDefinition &column)
    {
        PlainNames::requirePlain(column.plain, QStringLiteral("column"));
        PlainNames::requireTextWidth(column.typeName, column.sizes);
    }

    TranslatedStatement createTable(qsizetype i) const
    {
        const TableRef table = m_writer.tableRef(m_nodes, i, m_size);
        if (!table.temporary)
            PlainNames::requirePlain(table.plain, QStringLiteral("table"));
        // The column group must be the only node after the table name.
        if (i + 1 >= m_size || !m_nodes.at(i + 1).isGroup())
            refuse(QStringLiteral("CREATE TABLE needs its columns"));
        if (i + 2 != m_size)
            refuse(QStringLiteral("CREATE TABLE options (ON, WITH, TEXTIMAGE_ON) are not supported"));
        const SqlNodes &items = m_nodes.at(i + 1).children;
        QStringList definitions;
        QList<SqlSpan> constraints;
        QString identity;
        bool columnKey = false;
        QStringList columnNames;
        for (const SqlSpan &item : SqlNode::splitAtCommas(items, 0, items.size())) {
            // Constraint items are held back until the loop has found the identity column, because
            // a table PRIMARY KEY may only repeat that key.
            if (items.at(item.from).isOneOf({u"constraint", u"primary", u"unique", u"foreign", u"check"})) {
                constraints.append(item);
                continue;
            }
            const ColumnDefinition column = m_writer.columnDefinition(items, item.from, item.to, true);
            if (!table.temporary)
                requireShopColumn(column);
            columnNames << column.plain;
            if (column.identity) {
                if (!identity.isNull())
                    refuse(QStringLiteral("two IDENTITY columns"));
                identity = column.plain;
            } else if (column.primaryKey) {
                columnKey = true;
            }
            definitions << column.text;
        }
        // Only one primary key is allowed, and the identity column already carries one (INTEGER
        // PRIMARY KEY in the SQLite dialect).
        if (!identity.isNull() && columnKey)
            refuse(QStringLiteral("a primary key besides the IDENTITY column"));
        for (const SqlSpan &item : std::as_const(constraints)) {
            const QString constraint = tableConstraint(items, item, identity);
            // An empty constraint only restated the identity key and is left out.
            if (!constraint.isEmpty())
                definitions << constraint;
        }
        TranslatedStatement statement =
            command(m_dialect.createTableHead(table.spelled, table.temporary) + QStringLiteral(" (")
                        + definitions.join(QStringLiteral(", ")) + u')',
                    m_original);
        // Lists the table first, then its columns; constraint names are not declared.
        statement.declaredNames = QStringList{table.plain} + columnNames;
        return statement;
    }

    // A PRIMARY KEY or UNIQUE of the table; empty when it only repeats the IDENTITY key.
    QString tableConstraint(const SqlNodes &items, SqlSpan item, const QString &identity) const
    {
        qsizetype k = item.from;
        QString name;
        if (items.at(k).isWord(u"constraint")) {
            // Example: `constraint pk primary key clustered (id)` gives "CONSTRAINT <name> PRIMARY
            // KEY (id)".
            if (k + 1 >= item.to)
                refuse(QStringLiteral("CONSTRAINT needs a name"));
            name = QStringLiteral("CONSTRAINT ") + m_writer.nameText(items.at(k + 1)) + u' ';
            k += 2;
        }
        QString kind;
        if (k + 1 < item.to && items.at(k).isWord(u"primary") && items.at(k + 1).isWord(u"key")) {
            kind = QStringLiteral("PRIMARY KEY");
            k += 2;
        } else if (k < item.to && items.at(k).isWord(u"unique")) {
            kind = QStringLiteral("UNIQUE");
            k += 1;
        } else {
            refuse(QStringLiteral("table constraints other than PRIMARY KEY and UNIQUE are not supported"));
        }
        if (k < item.to && items.at(k).isOneOf({u"clustered", u"nonclustered"}))
            ++k;
        // After the kind and an optional CLUSTERED, exactly one node must remain, and it is read
        // as the column list.
        if (k + 1 != item.to)
            refuse(QStringLiteral("%1 needs a column list and nothing more").arg(kind));
        const QString columns = m_writer.columnList(items.at(k));
        // With an identity column, `PRIMARY KEY (id)` on that column alone is dropped together
        // with its constraint name, and any other primary key is refused. UNIQUE is always kept.
        if (kind == u"PRIMARY KEY" && !identity.isNull()) {
            const SqlNodes &keyColumns = items.at(k).children;
            if (keyColumns.size() == 1 && keyColumns.first().hasName(identity))
                return QString();
            refuse(QStringLiteral("a primary key besides the IDENTITY column"));
        }
        return name + kind + QStringLiteral(" (") + columns + u')';
    }

    QList<TranslatedStatement> drop() const
    {
        qsizetype i = 2;
        const bool ifExists = isWord(i, u"if") && isWord(i + 1, u"exists");
        if (ifExists)
            i += 2;
        QList<TranslatedStatement> statements;
        if (isWord(1, u"table")) {
            for (const SqlSpan &item : SqlNode::splitAtCommas(m_nodes, i, m_size)) {
                // Each table must be a single node, so `dbo.t`, which is three nodes, is refused.
                if (item.to != item.from + 1)
                    refuse(QStringLiteral("DROP TABLE takes plain table names"));
                const TableRef table = m_writer.tableRef(m_nodes, item.from, item.to);
                // One command per table: `drop table if exists a, b` gives two DROP statements,
                // each with IF EXISTS.
                statements << command(m_dialect.dropTable(table.spelled, table.temporary, ifExists), m_original);
            }
            return statements;
        }
        if (isWord(1, u"index")) {
            for (const SqlSpan &item : SqlNode::splitAtCommas(m_nodes, i, m_size)) {
                const qsizetype length = item.to - item.from;
                qsizetype tableAt = -1;
                qsizetype indexAt = -1;
                // Accepts `t.ix` and `ix on t`; any other item length or shape is refused.
                if (length == 3 && m_nodes.at(item.from + 1).isSymbol(u".")) {
                    tableAt = item.from;
                    indexAt = item.from + 2;
                } else if (length == 3 && m_nodes.at(item.from + 1).isWord(u"on")) {
                    indexAt = item.from;
                    tableAt = item.from + 2;
                } else {
                    refuse(QStringLiteral("DROP INDEX takes table.index or index ON table"));
                }
                const TableRef table = m_writer.tableRef(m_nodes, tableAt, tableAt + 1);
                m_writer.nameText(m_nodes.at(indexAt));
                // The plain table name is passed because the dialect builds the index name from
                // the table name and the index name.
                statements << command(m_dialect.dropIndex(table.plain, m_nodes.at(indexAt).name(),
                                                          table.temporary, ifExists),
                                      m_original);
            }
            return statements;
        }
        refuse(QStringLiteral("this kind of DROP is not supported"));
    }

    QList<TranslatedStatement> alter() const
    {
        if (!isWord(1, u"table"))
            refuse(QStringLiteral("this kind of ALTER is not supported"));
        // The table must be the single node at 2, since the action is read at 3.
        const TableRef table = m_writer.tableRef(m_nodes, 2, m_size);
        QList<TranslatedStatement> statements;
        if (isWord(3, u"add")) {
            // `alter table t add a int, b int` gives two ADD COLUMN commands, each declaring its
            // own column.
            for (const SqlSpan &item : SqlNode::splitAtCommas(m_nodes, 4, m_size)) {
                if (m_nodes.at(item.from).isOneOf({u"constraint", u"primary", u"unique", u"foreign", u"check"}))
                    refuse(QStringLiteral("ALTER TABLE … ADD of a constraint is not supported"));
                const ColumnDefinition column = m_writer.columnDefinition(m_nodes, item.from, item.to, false);
                if (column.primaryKey)
                    refuse(QStringLiteral("a primary key cannot be added to an existing table"));
                if (!table.temporary)
                    requireShopColumn(column);
                statements << command(m_dialect.addColumn(table.spelled, column.text), m_original);
                statements.last().declaredNames << column.plain;
            }
            return statements;
        }
        if (isWord(3, u"drop") && isWord(4, u"column")) {
            for (const SqlSpan &item : SqlNode::splitAtCommas(m_nodes, 5, m_size)) {
                qsizetype at = item.from;
                // A COLUMN keyword may repeat on later items: `drop column a, column b`.
                if (m_nodes.at(at).isWord(u"column"))
                    ++at;
                if (at + 1 != item.to)
                    refuse(QStringLiteral("DROP COLUMN takes plain column names"));
                statements << command(m_dialect.dropColumn(table.spelled, m_writer.nameText(m_nodes.at(at))),
                                      m_original);
            }
            return statements;
        }
        if (isWord(3, u"alter") && isWord(4, u"column")) {
            // `alter table t alter column c <type>` needs at least 7 nodes.
            if (m_size < 7)
                refuse(QStringLiteral("ALTER COLUMN needs a column and its new type"));
            const ColumnDefinition column = m_writer.columnDefinition(m_nodes, 5, m_size, false);
            if (column.otherOptions)
                refuse(QStringLiteral("ALTER COLUMN takes a type and NULL or NOT NULL only"));
            // The width check applies even to temporary tables here, unlike ADD.
            PlainNames::requireTextWidth(column.typeName, column.sizes);
            const QString sql = m_dialect.alterColumnType(table.spelled, m_writer.nameText(m_nodes.at(5)),
                                                          column.type, column.notNull);
            // An empty SQL from the dialect means the change needs a rebuild record instead of a
            // command.
            statements << (sql.isEmpty() ? columnRebuild(table, column) : command(sql, m_original));
            return statements;
        }
        refuse(QStringLiteral("this kind of ALTER TABLE is not supported"));
    }

    TranslatedStatement columnRebuild(const TableRef &table, const ColumnDefinition &column) const
    {
        if (table.temporary)
            refuse(QStringLiteral("ALTER COLUMN of a temporary table is not supported"));
        TranslatedStatement statement = command(QString(), m_original);
        statement.kind = TranslatedStatement::Kind::ColumnRebuild;
        const QString type = column.typeName.toLower();
        // The width is kept only for the four text types. nvarchar(50) gives 50, varchar with no
        // size gives 1, and int gives 0. varchar(max) also gives 0, because toInt returns 0 on
        // text that is not a number.
        const bool text = type == u"varchar" || type == u"nvarchar" || type == u"char" || type == u"nchar";
        statement.columnChange = {table.plain, column.plain, column.type, column.notNull,
                                  text ? (column.sizes.isEmpty() ? 1 : column.sizes.constFirst().toInt()) : 0};
        return statement;
    }

    const TargetDialect &m_dialect;
    SqlWriter m_writer;
    const SqlNodes &m_nodes;
    qsizetype m_size;
    QString m_original;
};

} // namespace

// Builds a fresh Statements for each call, since it holds references to this call's nodes.
QList<TranslatedStatement> StatementTranslator::translate(const SqlNodes &nodes, const QString &original) const
{
    return Statements(m_dialect, nodes, original).translate();
}

TableRef StatementTranslator::firstTableOfQuery(const SqlNodes &nodes) const
{
    // The original text is left empty because no record is produced, only a table.
    return Statements(m_dialect, nodes, QString()).firstTable();
}

} // namespace jianjie::dialect

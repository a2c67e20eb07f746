/*
 * Reads each statement of a T-SQL text into a StatementFacts record: its kind, the tables it
 * writes and reads, the columns it assigns, and where its WHERE keyword ends. analyzeStatements
 * parses the whole text once and runs one Reader per statement. The Reader picks a handler from
 * the first keyword; handlers record targets through written() and FROM or JOIN tables through
 * scan() and source(), at any nesting depth. Schema-qualified names, table functions, APPLY and
 * catalog names go to unreachable, and a source that lands there is not added to read. An
 * unrecognised shape ends as Kind::Other rather than failing.
 */
#include "StatementAnalysis.h"

#include "ParsedText.h"

namespace jianjie::dialect {

namespace {

using Kind = StatementFacts::Kind;

// The comma-separated items of [from, to), empty ones included.
QList<SqlSpan> commaItems(const SqlNodes &nodes, qsizetype from, qsizetype to)
{
    QList<SqlSpan> items;
    qsizetype start = from;
    // The loop runs up to `to` inclusive so that the last item is closed there. Example: for the
    // nodes "a , , b" over [0, 4) the spans are {0,1}, {2,2} and {3,4}. An empty range still
    // yields one empty span {from, from}.
    for (qsizetype i = from; i <= to; ++i) {
        if (i == to || nodes.at(i).isSymbol(u",")) {
            items.append({start, i});
            start = i + 1;
        }
    }
    return items;
}

// Holds references to the statement's nodes and to the facts it fills, so it must not outlive
// either. Each Reader is meant to run once.
class Reader {
public:
    Reader(const SqlNodes &nodes, StatementFacts &facts) : m_nodes(nodes), m_size(nodes.size()), m_facts(facts) {}

    void run()
    {
        const SqlNode &first = m_nodes.first();
        if (first.isWord(u"select"))
            select();
        else if (first.isWord(u"insert"))
            insert();
        else if (first.isWord(u"update"))
            update();
        else if (first.isWord(u"delete"))
            deleteRows();
        else if (first.isWord(u"create"))
            create();
        else if (first.isWord(u"drop"))
            drop();
        else if (first.isWord(u"alter"))
            alter();
        else
            m_facts.kind = Kind::Other;
    }

private:
    // The bounds check lets handlers probe positions past the end without testing the size first.
    bool isWord(qsizetype i, QStringView word) const { return i < m_size && m_nodes.at(i).isWord(word); }

    // The table named at i, which the statement writes; false when no name stands there.
    // `indexAfter`: `table.index` of DROP INDEX, where the dot names no schema.
    bool written(qsizetype i, bool indexAfter = false)
    {
        // A reserved word or a non-name at i means no target stands there. For `a.b` the name
        // recorded is `a`, which also goes to unreachable because a dot follows it. With
        // indexAfter, `t.ix` records t and leaves unreachable alone.
        if (i >= m_size || !m_nodes.at(i).isName() || m_nodes.at(i).isReserved())
            return false;
        const QString name = m_nodes.at(i).name();
        m_facts.written << name;
        // The spelling keeps brackets or quotes as typed, so the same table can be named again
        // exactly as the client wrote it.
        m_facts.writtenSpelling << m_nodes.at(i).token->text;
        const bool qualified = !indexAfter && i + 1 < m_size && m_nodes.at(i + 1).isSymbol(u".");
        if (qualified || isCatalogName(name))
            m_facts.unreachable << name;
        return true;
    }

    void select()
    {
        // Example: in `select * into #t from x`, INTO is at 2, written(3) records #t, and the kind
        // becomes SelectInto. An INTO followed by no name leaves the kind Select. The scan always
        // starts at 0, so the FROM tables are read in both cases.
        const qsizetype into = SqlNode::findWord(m_nodes, 1, m_size, {u"into"});
        if (into < m_size && written(into + 1))
            m_facts.kind = Kind::SelectInto;
        else
            m_facts.kind = Kind::Select;
        scan(m_nodes, 0, m_size, false, QString());
    }

    void insert()
    {
        m_facts.kind = Kind::Insert;
        // INTO is optional in T-SQL, so the target sits at 2 or at 1.
        qsizetype i = isWord(1, u"into") ? 2 : 1;
        if (!written(i)) {
            m_facts.kind = Kind::Other;
            return;
        }
        ++i;
        // A group that is not a subquery is the column list. `insert t (select …)` has a subquery
        // there instead, so it counts as an insert without a column list, with allColumns set.
        if (i < m_size && m_nodes.at(i).isGroup() && !m_nodes.at(i).isSubquery()) {
            for (const SqlNode &column : m_nodes.at(i).children) {
                if (column.isName())
                    m_facts.assignedColumns << column.name();
            }
            ++i;
        } else {
            m_facts.allColumns = true;
        }
        // Scanning from after the column list counts the tables of INSERT … SELECT sources and of
        // subqueries inside VALUES as reads.
        scan(m_nodes, i, m_size, false, QString());
    }

    void update()
    {
        m_facts.kind = Kind::Update;
        if (!written(1)) {
            m_facts.kind = Kind::Other;
            return;
        }
        // Assumes `update T set` puts the first assignment at 3. The loop runs to setEnd inclusive
        // so the last item is closed there.
        const qsizetype setEnd = SqlNode::findWord(m_nodes, 3, m_size, {u"from", u"where"});
        qsizetype itemStart = 3;
        for (qsizetype i = 3; i <= setEnd; ++i) {
            if (i < setEnd && !m_nodes.at(i).isSymbol(u","))
                continue;
            qsizetype column = itemStart;
            // Example: for `update t set a = 1, t.b = 2 where …` the assigned columns are a and b;
            // the `t.` prefix is stepped over.
            if (column + 2 < i && m_nodes.at(column + 1).isSymbol(u"."))
                column += 2;
            if (column < i && m_nodes.at(column).isName())
                m_facts.assignedColumns << m_nodes.at(column).name();
            itemStart = i + 1;
        }
        findWhere(2);
        // T-SQL repeats the target in UPDATE … FROM; that is the row being written, not a read.
        scan(m_nodes, 2, m_size, false, m_facts.written.first());
    }

    void deleteRows()
    {
        m_facts.kind = Kind::Delete;
        const qsizetype i = isWord(1, u"from") ? 2 : 1;
        if (!written(i)) {
            m_facts.kind = Kind::Other;
            return;
        }
        // The scan starts after the target, so a DELETE's own table is never listed as read.
        findWhere(i + 1);
        scan(m_nodes, i + 1, m_size, false, QString());
    }

    void findWhere(qsizetype from)
    {
        // Only WHERE at this level is found; a WHERE inside a parenthesised subquery is a child
        // node. whereEnd is a text offset, not a node index.
        const qsizetype where = SqlNode::findWord(m_nodes, from, m_size, {u"where"});
        m_facts.hasWhere = where < m_size;
        if (m_facts.hasWhere)
            m_facts.whereEnd = m_nodes.at(where).token->end;
    }

    void create()
    {
        qsizetype i = 1;
        if (isWord(i, u"unique"))
            ++i;
        if (isWord(i, u"clustered") || isWord(i, u"nonclustered"))
            ++i;
        // The index name sits at i+1 and the table at i+3, so the table, not the index, is what
        // gets recorded as written. `i == 1` keeps CREATE UNIQUE TABLE and similar forms out of
        // CreateTable.
        if (isWord(i, u"index") && isWord(i + 2, u"on") && written(i + 3))
            m_facts.kind = Kind::CreateIndex;
        else if (i == 1 && isWord(1, u"table") && written(2))
            m_facts.kind = Kind::CreateTable;
        else
            m_facts.kind = Kind::Other;
    }

    void drop()
    {
        // Index 2 is the first position past DROP TABLE or DROP INDEX; IF EXISTS is skipped when
        // present.
        qsizetype i = 2;
        if (isWord(i, u"if") && isWord(i + 1, u"exists"))
            i += 2;
        if (isWord(1, u"table")) {
            m_facts.kind = Kind::DropTable;
            // Each comma item must begin with a table name. A single item that fails makes the
            // whole statement Other, though the names that passed stay in written.
            for (const SqlSpan &item : commaItems(m_nodes, i, m_size)) {
                if (!written(item.from))
                    m_facts.kind = Kind::Other;
            }
        } else if (isWord(1, u"index")) {
            m_facts.kind = Kind::DropIndex;
            for (const SqlSpan &item : commaItems(m_nodes, i, m_size)) {
                // `ix on t` is three nodes with ON in the middle, so the table at from+2 is
                // recorded normally. Otherwise the `t.ix` form is read with indexAfter, so that
                // its dot is not taken for a schema.
                const bool onTable = item.to - item.from == 3 && m_nodes.at(item.from + 1).isWord(u"on");
                if (!written(onTable ? item.from + 2 : item.from, !onTable))
                    m_facts.kind = Kind::Other;
            }
        }
        // Nothing written means nothing was understood, so the statement is Other.
        if (m_facts.written.isEmpty())
            m_facts.kind = Kind::Other;
    }

    void alter()
    {
        m_facts.kind = isWord(1, u"table") && written(2) ? Kind::AlterTable : Kind::Other;
    }

    // Finds the tables of every FROM and JOIN in [from, to) and in the groups below. With
    // `sourceFirst` the first node is a source itself (the inside of a parenthesised join).
    void scan(const SqlNodes &nodes, qsizetype from, qsizetype to, bool sourceFirst, const QString &updateTarget)
    {
        // inFrom holds from FROM until the next clause keyword; expectSource marks the node after
        // FROM, JOIN or a comma inside FROM. At a source position, a subquery is scanned as an
        // ordinary query, and any other group is scanned as a parenthesised join whose first node
        // is itself a source.
        bool inFrom = sourceFirst;
        bool expectSource = sourceFirst;
        for (qsizetype i = from; i < to; ++i) {
            const SqlNode &node = nodes.at(i);
            if (expectSource) {
                expectSource = false;
                if (!node.isGroup()) {
                    source(nodes, i, to, updateTarget);
                    continue;
                }
                // Nested scans get a null update target, so a repeat of the target inside a
                // subquery still counts as a read.
                scan(node.children, 0, node.children.size(), !node.isSubquery(), QString());
                continue;
            }
            if (node.isGroup()) {
                // Groups elsewhere, such as subqueries in the select list or in IN lists, are
                // searched for their own FROMs.
                scan(node.children, 0, node.children.size(), false, QString());
            } else if (node.isWord(u"from")) {
                inFrom = true;
                expectSource = true;
            } else if (inFrom && (node.isWord(u"join") || node.isSymbol(u","))) {
                expectSource = true;
            } else if (node.isWord(u"apply")) {
                // The APPLY keyword text is put in unreachable, so any CROSS or OUTER APPLY marks
                // the statement.
                m_facts.unreachable << node.token->text;
            } else if (node.isOneOf({u"where", u"group", u"having", u"order", u"union", u"except", u"intersect",
                                     u"select"})) {
                // SELECT ends a FROM too: in `from a union select …` the nodes after the second
                // select are not sources.
                inFrom = false;
            }
        }
    }

    void source(const SqlNodes &nodes, qsizetype i, qsizetype to, const QString &updateTarget)
    {
        const SqlNode &node = nodes.at(i);
        // A reserved word in source position names no table and is ignored.
        if (!node.isName() || node.isReserved())
            return;
        const QString name = node.name();
        const bool qualified = i + 1 < to && nodes.at(i + 1).isSymbol(u".");
        // A name followed by a group is a call of a table-valued function, not a table.
        const bool function = i + 1 < to && nodes.at(i + 1).isGroup();
        if (qualified || function || isCatalogName(name)) {
            m_facts.unreachable << name;
            return;
        }
        // An alias is AS or a non-reserved name after the table: `from t x` and `from t as x` both
        // set hasAlias.
        const bool alias = i + 1 < to
                           && (nodes.at(i + 1).isWord(u"as") || (nodes.at(i + 1).isName() && !nodes.at(i + 1).isReserved()));
        // Only an unaliased repeat of the UPDATE target is skipped. In `update t set … from t join
        // u`, t is not a read, but `from t as t2` counts as one.
        if (!updateTarget.isNull() && !alias && node.hasName(updateTarget))
            return;
        // begin and end locate the name in the whole text, so it can be replaced where it stands.
        m_facts.read.append({name, node.token->text, node.token->begin, node.token->end, alias});
    }

    const SqlNodes &m_nodes;
    qsizetype m_size;
    StatementFacts &m_facts;
};

} // namespace

StatementAnalysis analyzeStatements(const QString &tsql)
{
    StatementAnalysis analysis;
    ParsedText parsed;
    // On a parse failure the result carries the error and no statements, so ok() is false.
    if (!parsed.parse(tsql, &analysis.error))
        return analysis;
    for (const ParsedStatement &statement : parsed.statements()) {
        StatementFacts facts;
        facts.end = statement.end;
        Reader(statement.nodes, facts).run();
        analysis.statements << facts;
    }
    return analysis;
}

bool isCatalogName(const QString &name)
{
    // Lowercasing makes the match case-insensitive. Any name with these prefixes counts, user-made
    // or not: PG_Notes is treated as a catalog name.
    const QString lower = name.toLower();
    return lower.startsWith(u"sqlite_") || lower.startsWith(u"pg_") || lower.startsWith(u"pragma_")
           || lower == u"information_schema";
}

QString spelledName(const QString &name)
{
    QList<SqlToken> tokens;
    // A name stays bare only when the tokenizer reads it as exactly one non-reserved word whose
    // text equals the input. Examples: Orders stays Orders; order becomes [order]; a b becomes [a
    // b]; x]y becomes [x]]y]. A tokenize failure also gives brackets.
    if (SqlTokenizer::tokenize(name, &tokens, nullptr) && tokens.size() == 1 && tokens.first().type == SqlToken::Type::Word
        && !tokens.first().isReserved() && tokens.first().text == name)
        return name;
    QString escaped = name;
    escaped.replace(u']', QStringLiteral("]]"));
    return u'[' + escaped + u']';
}

QString stringLiteral(const QString &text)
{
    QString escaped = text;
    // Quotes are doubled: O'Brien becomes 'O''Brien'.
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

} // namespace jianjie::dialect

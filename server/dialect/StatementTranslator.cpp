#include "StatementTranslator.h"

#include <QSet>

#include <initializer_list>

namespace jianjie::dialect {

namespace {

using Untranslatable = StatementTranslator::Untranslatable;

[[noreturn]] void refuse(const QString &reason)
{
    throw Untranslatable{reason};
}

// Words T-SQL reserves; bare, they are never names.
bool isTsqlReserved(const QString &lowerWord)
{
    static const QSet<QString> words = [] {
        static const char *const list[] = {
            "add", "all", "alter", "and", "any", "as", "asc", "authorization", "backup", "begin",
            "between", "break", "browse", "bulk", "by", "cascade", "case", "check", "checkpoint",
            "close", "clustered", "coalesce", "collate", "column", "commit", "compute", "constraint",
            "contains", "containstable", "continue", "convert", "create", "cross", "current",
            "current_date", "current_time", "current_timestamp", "current_user", "cursor", "database",
            "dbcc", "deallocate", "declare", "default", "delete", "deny", "desc", "disk", "distinct",
            "distributed", "double", "drop", "dump", "else", "end", "errlvl", "escape", "except", "exec",
            "execute", "exists", "exit", "external", "fetch", "file", "fillfactor", "for", "foreign",
            "freetext", "freetexttable", "from", "full", "function", "goto", "grant", "group", "having",
            "holdlock", "identity", "identity_insert", "identitycol", "if", "in", "index", "inner",
            "insert", "intersect", "into", "is", "join", "key", "kill", "left", "like", "lineno", "load",
            "merge", "national", "nocheck", "nonclustered", "not", "null", "nullif", "of", "off",
            "offsets", "on", "open", "opendatasource", "openquery", "openrowset", "openxml", "option",
            "or", "order", "outer", "over", "percent", "pivot", "plan", "precision", "primary", "print",
            "proc", "procedure", "public", "raiserror", "read", "readtext", "reconfigure", "references",
            "replication", "restore", "restrict", "return", "revert", "revoke", "right", "rollback",
            "rowcount", "rowguidcol", "rule", "save", "schema", "securityaudit", "select",
            "semantickeyphrasetable", "semanticsimilaritydetailstable", "semanticsimilaritytable",
            "session_user", "set", "setuser", "shutdown", "some", "statistics", "system_user", "table",
            "tablesample", "textsize", "then", "to", "top", "tran", "transaction", "trigger", "truncate",
            "try_convert", "tsequal", "union", "unique", "unpivot", "update", "updatetext", "use", "user",
            "values", "varying", "view", "waitfor", "when", "where", "while", "with", "within",
            "writetext"};
        QSet<QString> set;
        for (const char *word : list)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words.contains(lowerWord);
}

bool isOneOf(const SqlNode &node, std::initializer_list<QStringView> words)
{
    for (QStringView word : words) {
        if (node.isWord(word))
            return true;
    }
    return false;
}

bool isReservedWordNode(const SqlNode &node)
{
    return !node.isGroup() && node.token->type == SqlToken::Type::Word
           && isTsqlReserved(node.token->text.toLower());
}

bool isWholeNumber(const SqlNode &node)
{
    if (node.isGroup() || node.token->type != SqlToken::Type::Number)
        return false;
    const QString &text = node.token->text;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The name a node stands for, without quotes.
QString plainName(const SqlNode &node)
{
    return node.token->value;
}

bool sameName(const SqlNode &node, const QString &name)
{
    return node.isName() && plainName(node).compare(name, Qt::CaseInsensitive) == 0;
}

// First node in [from, to) that is one of the words, or `to`.
qsizetype findWord(const SqlNodes &nodes, qsizetype from, qsizetype to, std::initializer_list<QStringView> words)
{
    for (qsizetype i = from; i < to; ++i) {
        if (isOneOf(nodes.at(i), words))
            return i;
    }
    return to;
}

qsizetype findSymbol(const SqlNodes &nodes, QStringView symbol)
{
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (nodes.at(i).isSymbol(symbol))
            return i;
    }
    return nodes.size();
}

struct Span {
    qsizetype from = 0;
    qsizetype to = 0;
};

// The comma-separated items of [from, to).
QList<Span> splitAtCommas(const SqlNodes &nodes, qsizetype from, qsizetype to)
{
    QList<Span> items;
    qsizetype start = from;
    for (qsizetype i = from; i < to; ++i) {
        if (nodes.at(i).isSymbol(u",")) {
            items.append({start, i});
            start = i + 1;
        }
    }
    items.append({start, to});
    for (const Span &item : items) {
        if (item.from == item.to)
            refuse(QStringLiteral("empty item in a comma-separated list"));
    }
    return items;
}

qsizetype argumentCount(const SqlNode &group)
{
    if (group.children.isEmpty())
        return 0;
    qsizetype count = 1;
    for (const SqlNode &child : group.children) {
        if (child.isSymbol(u","))
            ++count;
    }
    return count;
}

// Target text assembled from pieces; a blank goes where T-SQL had one, or where asked.
class SqlOut {
public:
    void add(const QString &piece, bool spaceBefore = true)
    {
        if (!m_text.isEmpty() && (spaceBefore || m_spaceNext))
            m_text += u' ';
        m_text += piece;
        m_spaceNext = false;
    }
    void spaceNext() { m_spaceNext = true; }
    const QString &text() const { return m_text; }

private:
    QString m_text;
    bool m_spaceNext = false;
};

struct TableRef {
    QString spelled;  // as the target writes it in a statement
    QString quoted;   // always quoted, for callers that build statements around it
    QString plain;    // the T-SQL name without quotes
    bool temporary = false;
};

struct IntoClause {
    bool found = false;
    TableRef table;
};

struct ColumnDefinition {
    QString text;
    bool identity = false;
    bool primaryKey = false;
    QString plain;
};

class Writer {
public:
    explicit Writer(const TargetDialect &dialect) : m_dialect(dialect) {}

    QString nameText(const QString &name, bool quoted) const
    {
        if (name.startsWith(u"##"))
            refuse(QStringLiteral("global temporary tables (%1) are not supported").arg(name));
        if (quoted || name.startsWith(u'#') || m_dialect.isReservedWord(name.toLower()))
            return m_dialect.quoteName(name);
        const bool plain = std::all_of(name.cbegin(), name.cend(), [](QChar c) {
            return c.unicode() >= 0x80 || c.isLetterOrNumber() || c == u'_';
        });
        return plain ? name : m_dialect.quoteName(name);
    }

    QString nameText(const SqlNode &node) const
    {
        if (!node.isName())
            refuse(QStringLiteral("a name expected"));
        if (isReservedWordNode(node))
            refuse(QStringLiteral("the keyword %1 where a name belongs").arg(node.token->text));
        return nameText(plainName(node), node.token->type == SqlToken::Type::QuotedName);
    }

    TableRef tableRef(const SqlNodes &nodes, qsizetype i, qsizetype to) const
    {
        if (i >= to || !nodes.at(i).isName())
            refuse(QStringLiteral("a table name expected"));
        if (i + 1 < to && nodes.at(i + 1).isSymbol(u"."))
            refuse(QStringLiteral("table names with a schema or database are not supported"));
        const SqlNode &node = nodes.at(i);
        return {nameText(node), m_dialect.quoteName(plainName(node)), plainName(node), plainName(node).startsWith(u'#')};
    }

    void writeRange(const SqlNodes &nodes, qsizetype from, qsizetype to, SqlOut &out) const
    {
        const QSet<qsizetype> concatenations = concatenationPluses(nodes, from, to);
        for (qsizetype i = from; i < to; ++i) {
            const SqlNode &node = nodes.at(i);
            if (node.isGroup()) {
                writeGroup(node, out);
                continue;
            }
            const SqlToken &token = *node.token;
            switch (token.type) {
            case SqlToken::Type::String:
                out.add(stringLiteral(token), token.spaceBefore);
                break;
            case SqlToken::Type::Number:
                if (token.text.startsWith(u"0x", Qt::CaseInsensitive))
                    refuse(QStringLiteral("binary literals are not supported"));
                out.add(token.text, token.spaceBefore);
                break;
            case SqlToken::Type::Variable:
                refuse(QStringLiteral("variables (%1) are not supported").arg(token.text));
            case SqlToken::Type::QuotedName:
                out.add(nameText(node), token.spaceBefore);
                break;
            case SqlToken::Type::Symbol:
                writeSymbol(token, concatenations.contains(i), out);
                break;
            case SqlToken::Type::Word:
                i = writeWord(nodes, i, to, out);
                break;
            }
        }
    }

    void writeGroup(const SqlNode &group, SqlOut &out) const
    {
        out.add(QStringLiteral("("), group.token->spaceBefore);
        if (group.isSubquery())
            writeQuery(group.children, 0, group.children.size(), out, nullptr);
        else
            writeRange(group.children, 0, group.children.size(), out);
        out.add(QStringLiteral(")"), group.close->spaceBefore);
    }

    // A select, plain or compound, spanning [from, to); `top` becomes the target's limit
    // at the end of its scope. With `into` given, the first part may name an INTO table.
    void writeQuery(const SqlNodes &nodes, qsizetype from, qsizetype to, SqlOut &out, IntoClause *into) const
    {
        QList<Span> parts;
        QList<Span> operators;
        qsizetype start = from;
        for (qsizetype i = from; i < to; ++i) {
            if (!isOneOf(nodes.at(i), {u"union", u"except", u"intersect"}))
                continue;
            parts.append({start, i});
            qsizetype next = i + 1;
            if (nodes.at(i).isWord(u"union") && next < to && nodes.at(next).isWord(u"all"))
                ++next;
            operators.append({i, next});
            start = next;
            i = next - 1;
        }
        parts.append({start, to});
        for (const Span &part : parts) {
            if (part.from == part.to || !nodes.at(part.from).isWord(u"select"))
                refuse(QStringLiteral("each part of a UNION must be a plain select"));
        }
        QString limit;
        for (qsizetype p = 0; p < parts.size(); ++p) {
            if (p > 0) {
                for (qsizetype i = operators.at(p - 1).from; i < operators.at(p - 1).to; ++i)
                    out.add(nodes.at(i).token->text, nodes.at(i).token->spaceBefore);
            }
            limit = writeSelect(nodes, parts.at(p), out, p == 0 ? into : nullptr, p + 1 == parts.size());
            if (!limit.isNull() && parts.size() > 1)
                refuse(QStringLiteral("TOP inside a UNION is not supported"));
        }
        if (!limit.isNull())
            out.add(m_dialect.limitClause(limit));
    }

    ColumnDefinition columnDefinition(const SqlNodes &nodes, qsizetype from, qsizetype to, bool allowIdentity) const
    {
        ColumnDefinition column;
        const QString name = nameText(nodes.at(from));
        column.plain = plainName(nodes.at(from));
        qsizetype k = from + 1;
        if (k >= to || nodes.at(k).isGroup() || nodes.at(k).token->type != SqlToken::Type::Word)
            refuse(QStringLiteral("column %1 has no type").arg(column.plain));
        const QString typeName = nodes.at(k).token->text;
        static const QSet<QString> types = [] {
            static const char *const list[] = {
                "bigint", "int", "integer", "smallint", "tinyint", "bit", "decimal", "dec", "numeric",
                "money", "smallmoney", "float", "real", "date", "datetime", "datetime2", "smalldatetime",
                "time", "char", "varchar", "text", "nchar", "nvarchar", "ntext", "binary", "varbinary",
                "image", "uniqueidentifier"};
            QSet<QString> set;
            for (const char *type : list)
                set.insert(QString::fromLatin1(type));
            return set;
        }();
        if (!types.contains(typeName.toLower()))
            refuse(QStringLiteral("column type %1 is not supported").arg(typeName));
        QString type = typeName;
        ++k;
        if (k < to && nodes.at(k).isGroup()) {
            QStringList sizes;
            const SqlNode &group = nodes.at(k);
            for (const Span &item : splitAtCommas(group.children, 0, group.children.size())) {
                if (item.to != item.from + 1 || !isWholeNumber(group.children.at(item.from)))
                    refuse(QStringLiteral("type %1 needs whole-number sizes").arg(typeName));
                sizes << group.children.at(item.from).token->text;
            }
            type += u'(' + sizes.join(u',') + u')';
            ++k;
        }
        QStringList parts;
        while (k < to) {
            const SqlNode &node = nodes.at(k);
            if (node.isWord(u"null")) {
                parts << QStringLiteral("NULL");
                ++k;
            } else if (node.isWord(u"not") && k + 1 < to && nodes.at(k + 1).isWord(u"null")) {
                parts << QStringLiteral("NOT NULL");
                k += 2;
            } else if (node.isWord(u"identity")) {
                if (!allowIdentity)
                    refuse(QStringLiteral("an IDENTITY column can only be made with its table"));
                if (column.identity)
                    refuse(QStringLiteral("IDENTITY given twice"));
                column.identity = true;
                ++k;
                if (k < to && nodes.at(k).isGroup()) {
                    const SqlNodes &seed = nodes.at(k).children;
                    const bool oneOne = seed.size() == 3 && isWholeNumber(seed.at(0)) && seed.at(0).token->text == u"1"
                                        && seed.at(1).isSymbol(u",") && isWholeNumber(seed.at(2))
                                        && seed.at(2).token->text == u"1";
                    if (!oneOne)
                        refuse(QStringLiteral("IDENTITY other than (1,1) is not supported"));
                    ++k;
                }
            } else if (node.isWord(u"primary") && k + 1 < to && nodes.at(k + 1).isWord(u"key")) {
                column.primaryKey = true;
                parts << QStringLiteral("PRIMARY KEY");
                k += 2;
                if (k < to && isOneOf(nodes.at(k), {u"clustered", u"nonclustered"}))
                    ++k;
            } else if (node.isWord(u"unique")) {
                parts << QStringLiteral("UNIQUE");
                ++k;
                if (k < to && isOneOf(nodes.at(k), {u"clustered", u"nonclustered"}))
                    ++k;
            } else if (node.isWord(u"default")) {
                k = defaultClause(nodes, k + 1, to, &parts);
            } else if (node.isWord(u"constraint") && k + 1 < to) {
                parts << QStringLiteral("CONSTRAINT ") + nameText(nodes.at(k + 1));
                k += 2;
            } else {
                refuse(QStringLiteral("column option %1 is not supported").arg(nodeText(node)));
            }
        }
        if (column.identity) {
            static const QSet<QString> integerTypes = {QStringLiteral("int"), QStringLiteral("integer"),
                                                       QStringLiteral("bigint"), QStringLiteral("smallint"),
                                                       QStringLiteral("tinyint")};
            if (!integerTypes.contains(typeName.toLower()))
                refuse(QStringLiteral("IDENTITY on a column of type %1").arg(typeName));
            for (const QString &part : std::as_const(parts)) {
                if (part != u"NOT NULL" && part != u"PRIMARY KEY")
                    refuse(QStringLiteral("IDENTITY column with %1").arg(part));
            }
            column.text = m_dialect.identityColumn(name);
        } else {
            column.text = name + u' ' + type;
            if (!parts.isEmpty())
                column.text += u' ' + parts.join(u' ');
        }
        return column;
    }

    // `name [asc|desc], …` of an index or key.
    QString columnList(const SqlNode &group) const
    {
        if (!group.isGroup())
            refuse(QStringLiteral("a column list in parentheses expected"));
        QStringList columns;
        for (const Span &item : splitAtCommas(group.children, 0, group.children.size())) {
            const qsizetype length = item.to - item.from;
            if (length > 2 || (length == 2 && !isOneOf(group.children.at(item.from + 1), {u"asc", u"desc"})))
                refuse(QStringLiteral("only plain column names are supported in a key"));
            QString column = nameText(group.children.at(item.from));
            if (length == 2)
                column += u' ' + group.children.at(item.from + 1).token->text.toUpper();
            columns << column;
        }
        return columns.join(QStringLiteral(", "));
    }

    static QString nodeText(const SqlNode &node) { return node.isGroup() ? QStringLiteral("(…)") : node.token->text; }

private:
    QString stringLiteral(const SqlToken &token) const
    {
        if (!token.national)
            return token.text;
        QString content = token.value;
        content.replace(u'\'', QStringLiteral("''"));
        return u'\'' + content + u'\'';
    }

    void writeSymbol(const SqlToken &token, bool concatenation, SqlOut &out) const
    {
        if (concatenation) {
            out.add(m_dialect.concatenationOperator(), token.spaceBefore);
            return;
        }
        if (token.text == u"!<") {
            out.add(QStringLiteral(">="), token.spaceBefore);
            return;
        }
        if (token.text == u"!>") {
            out.add(QStringLiteral("<="), token.spaceBefore);
            return;
        }
        static const QSet<QString> passed = {
            QStringLiteral(","), QStringLiteral("."),  QStringLiteral("*"),  QStringLiteral("+"),
            QStringLiteral("-"), QStringLiteral("/"),  QStringLiteral("%"),  QStringLiteral("="),
            QStringLiteral("<"), QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">="),
            QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("&"), QStringLiteral("|"),
            QStringLiteral("~")};
        if (!passed.contains(token.text))
            refuse(QStringLiteral("operator %1 is not supported").arg(token.text));
        out.add(token.text, token.spaceBefore);
    }

    // Writes the word at i (and what belongs to it); returns the last node consumed.
    qsizetype writeWord(const SqlNodes &nodes, qsizetype i, qsizetype to, SqlOut &out) const
    {
        const SqlToken &token = *nodes.at(i).token;
        const QString word = token.text.toLower();
        const bool call = i + 1 < to && nodes.at(i + 1).isGroup();
        if (!isTsqlReserved(word)) {
            if (call)
                return writeFunction(nodes, i, out);
            out.add(nameText(nodes.at(i)), token.spaceBefore);
            return i;
        }
        if (call && (word == u"coalesce" || word == u"nullif")) {
            out.add(token.text, token.spaceBefore);
            writeArguments(nodes.at(i + 1), out);
            return i + 1;
        }
        if (call && (word == u"left" || word == u"right"))
            refuse(QStringLiteral("function %1 is not supported").arg(token.text));
        if (word == u"current_timestamp") {
            out.add(m_dialect.currentDateTime(), token.spaceBefore);
            return i;
        }
        static const QSet<QString> passed = [] {
            static const char *const list[] = {"and", "or", "not", "in", "between", "is", "null", "as",
                                               "on", "join", "inner", "left", "right", "full", "outer",
                                               "cross", "exists", "case", "when", "then", "else", "end",
                                               "asc", "desc", "by", "group", "order", "having", "where",
                                               "from", "escape", "like"};
            QSet<QString> set;
            for (const char *w : list)
                set.insert(QString::fromLatin1(w));
            return set;
        }();
        if (!passed.contains(word))
            refuse(QStringLiteral("%1 is not supported here").arg(token.text.toUpper()));
        out.add(token.text, token.spaceBefore);
        if (word == u"like")
            return writeLikePattern(nodes, i, to, out);
        if (word == u"as" && i + 1 < to && !nodes.at(i + 1).isGroup()
            && nodes.at(i + 1).token->type == SqlToken::Type::String) {
            // T-SQL takes a string after AS for the column's name.
            out.add(nameText(nodes.at(i + 1).token->value, true), nodes.at(i + 1).token->spaceBefore);
            return i + 1;
        }
        return i;
    }

    qsizetype writeFunction(const SqlNodes &nodes, qsizetype i, SqlOut &out) const
    {
        const SqlToken &token = *nodes.at(i).token;
        const QString name = token.text.toLower();
        const SqlNode &arguments = nodes.at(i + 1);
        const qsizetype count = argumentCount(arguments);
        auto expect = [&](qsizetype wanted) {
            if (count != wanted)
                refuse(QStringLiteral("%1 takes %2 argument(s)").arg(token.text).arg(wanted));
        };
        static const QSet<QString> same = {QStringLiteral("count"), QStringLiteral("max"),   QStringLiteral("min"),
                                           QStringLiteral("sum"),   QStringLiteral("upper"), QStringLiteral("lower"),
                                           QStringLiteral("ltrim"), QStringLiteral("rtrim"), QStringLiteral("abs")};
        if (same.contains(name)) {
            out.add(token.text, token.spaceBefore);
            writeArguments(arguments, out);
        } else if (name == u"isnull") {
            expect(2);
            out.add(m_dialect.ifNullFunction(), token.spaceBefore);
            writeArguments(arguments, out);
        } else if (name == u"getdate") {
            expect(0);
            out.add(m_dialect.currentDateTime(), token.spaceBefore);
        } else if (name == u"len") {
            expect(1);
            SqlOut argument;
            writeRange(arguments.children, 0, arguments.children.size(), argument);
            out.add(m_dialect.lengthWithoutTrailingBlanks(argument.text()), token.spaceBefore);
        } else {
            refuse(QStringLiteral("function %1 is not supported").arg(token.text));
        }
        return i + 1;
    }

    void writeArguments(const SqlNode &group, SqlOut &out) const
    {
        out.add(QStringLiteral("("), group.token->spaceBefore);
        qsizetype first = 0;
        if (!group.children.isEmpty() && isOneOf(group.children.first(), {u"distinct", u"all"})) {
            out.add(group.children.first().token->text, group.children.first().token->spaceBefore);
            first = 1;
        }
        if (group.isSubquery())
            writeQuery(group.children, 0, group.children.size(), out, nullptr);
        else
            writeRange(group.children, first, group.children.size(), out);
        out.add(QStringLiteral(")"), group.close->spaceBefore);
    }

    // T-SQL patterns know `[…]` classes; SQLite's LIKE takes `[` literally. A class of one
    // character is that character; any other class is refused.
    qsizetype writeLikePattern(const SqlNodes &nodes, qsizetype like, qsizetype to, SqlOut &out) const
    {
        const qsizetype p = like + 1;
        if (p >= to || nodes.at(p).isGroup() || nodes.at(p).token->type != SqlToken::Type::String)
            return like;
        if (p + 1 < to && nodes.at(p + 1).isSymbol(u"+"))
            return like;
        const SqlToken &token = *nodes.at(p).token;
        const QString &pattern = token.value;
        if (!pattern.contains(u'['))
            return like;
        if (p + 1 < to && nodes.at(p + 1).isWord(u"escape"))
            refuse(QStringLiteral("a LIKE pattern with [ and ESCAPE is not supported"));
        QString plain;
        QString escaped;
        bool needsEscape = false;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            QChar c = pattern.at(i);
            bool literal = false;
            if (c == u'[') {
                if (i + 2 >= pattern.size() || pattern.at(i + 2) != u']' || pattern.at(i + 1) == u'^'
                    || pattern.at(i + 1) == u']')
                    refuse(QStringLiteral("LIKE pattern classes other than [x] are not supported"));
                c = pattern.at(i + 1);
                i += 2;
                literal = true;
            }
            if (literal && (c == u'%' || c == u'_')) {
                needsEscape = true;
                escaped += u'\\';
            } else if (c == u'\\') {
                escaped += u'\\';
            }
            escaped += c;
            plain += c;
        }
        QString text = needsEscape ? escaped : plain;
        text.replace(u'\'', QStringLiteral("''"));
        out.add(u'\'' + text + u'\'', token.spaceBefore);
        if (needsEscape)
            out.add(QStringLiteral("ESCAPE '\\'"));
        return p;
    }

    // One select of a query: head (DISTINCT, TOP), list, optional INTO, clauses.
    // Returns the TOP count, null when there is none.
    QString writeSelect(const SqlNodes &nodes, Span part, SqlOut &out, IntoClause *into, bool last) const
    {
        const SqlToken &select = *nodes.at(part.from).token;
        out.add(select.text, select.spaceBefore);
        qsizetype i = part.from + 1;
        if (i < part.to && isOneOf(nodes.at(i), {u"distinct", u"all"})) {
            out.add(nodes.at(i).token->text, nodes.at(i).token->spaceBefore);
            ++i;
        }
        QString limit;
        if (i < part.to && nodes.at(i).isWord(u"top")) {
            ++i;
            const SqlNode *count = i < part.to ? &nodes.at(i) : nullptr;
            if (count && count->isGroup() && count->children.size() == 1)
                count = &count->children.first();
            if (!count || !isWholeNumber(*count))
                refuse(QStringLiteral("TOP needs a whole number"));
            limit = count->token->text;
            ++i;
            if (i < part.to && nodes.at(i).isWord(u"percent"))
                refuse(QStringLiteral("TOP … PERCENT is not supported"));
            if (i < part.to && nodes.at(i).isWord(u"with"))
                refuse(QStringLiteral("TOP … WITH TIES is not supported"));
        }
        const qsizetype listEnd =
            findWord(nodes, i, part.to, {u"into", u"from", u"where", u"group", u"having", u"order"});
        if (listEnd == i)
            refuse(QStringLiteral("select without columns"));
        bool itemStart = true;
        for (qsizetype k = i; k < listEnd; ++k) {
            const SqlNode &node = nodes.at(k);
            if (itemStart && node.isName() && !isReservedWordNode(node) && k + 1 < listEnd
                && nodes.at(k + 1).isSymbol(u"="))
                refuse(QStringLiteral("column aliases written as name = expression are not supported"));
            itemStart = node.isSymbol(u",");
        }
        writeRange(nodes, i, listEnd, out);
        qsizetype k = listEnd;
        if (k < part.to && nodes.at(k).isWord(u"into")) {
            if (!into)
                refuse(QStringLiteral("SELECT … INTO is only supported as a statement of its own"));
            into->table = tableRef(nodes, k + 1, part.to);
            into->found = true;
            k += 2;
            if (k < part.to && !nodes.at(k).isWord(u"from"))
                refuse(QStringLiteral("SELECT … INTO must be followed by FROM"));
        }
        if (!last && findWord(nodes, k, part.to, {u"order"}) != part.to)
            refuse(QStringLiteral("ORDER BY before UNION"));
        writeRange(nodes, k, part.to, out);
        return limit;
    }

    qsizetype defaultClause(const SqlNodes &nodes, qsizetype k, qsizetype to, QStringList *parts) const
    {
        if (k >= to)
            refuse(QStringLiteral("DEFAULT without a value"));
        const SqlNode &node = nodes.at(k);
        if (node.isGroup()) {
            SqlOut value;
            writeGroup(node, value);
            *parts << QStringLiteral("DEFAULT ") + value.text();
            return k + 1;
        }
        const SqlToken &token = *node.token;
        if (token.type == SqlToken::Type::String || token.type == SqlToken::Type::Number || node.isWord(u"null")) {
            SqlOut value;
            writeRange(nodes, k, k + 1, value);
            *parts << QStringLiteral("DEFAULT ") + value.text();
            return k + 1;
        }
        if (node.isSymbol(u"-") && k + 1 < to && !nodes.at(k + 1).isGroup()
            && nodes.at(k + 1).token->type == SqlToken::Type::Number) {
            *parts << QStringLiteral("DEFAULT -") + nodes.at(k + 1).token->text;
            return k + 2;
        }
        if (token.type == SqlToken::Type::Word && k + 1 < to && nodes.at(k + 1).isGroup()) {
            SqlOut value;
            writeRange(nodes, k, k + 2, value);
            *parts << QStringLiteral("DEFAULT (") + value.text() + u')';
            return k + 2;
        }
        refuse(QStringLiteral("DEFAULT %1 is not supported").arg(token.text));
    }

    // Where a `+` joins two operands of which one is text, T-SQL concatenates. Returns the
    // positions of the `+` that become the target's concatenation; refuses chains whose
    // meaning depends on the operand types.
    QSet<qsizetype> concatenationPluses(const SqlNodes &nodes, qsizetype from, qsizetype to) const
    {
        QSet<qsizetype> pluses;
        for (qsizetype i = from; i < to;) {
            QList<Span> operands;
            const qsizetype end = operandChain(nodes, i, to, &operands);
            if (end < 0) {
                ++i;
                continue;
            }
            const bool text = std::any_of(operands.cbegin(), operands.cend(),
                                          [&](const Span &s) { return isTextOperand(nodes, s); });
            if (text) {
                const SqlNode *before = i > from ? &nodes.at(i - 1) : nullptr;
                const SqlNode *after = end < to ? &nodes.at(end) : nullptr;
                const bool chain = operands.size() > 1;
                if ((before && isArithmetic(*before, chain)) || (after && isArithmetic(*after, chain)))
                    refuse(QStringLiteral("'+' on text mixed with other arithmetic"));
                if (chain) {
                    for (const Span &operand : std::as_const(operands)) {
                        if (operand.to == operand.from + 1 && !nodes.at(operand.from).isGroup()
                            && nodes.at(operand.from).token->type == SqlToken::Type::Number)
                            refuse(QStringLiteral("'+' between text and a number"));
                    }
                    if (!isTextOperand(nodes, operands.at(0)) && !isTextOperand(nodes, operands.at(1)))
                        refuse(QStringLiteral("'+' whose operands may be text or numbers"));
                    for (const Span &operand : std::as_const(operands)) {
                        const SqlNode &node = nodes.at(operand.from);
                        if (node.isGroup() && !isTextOperand(nodes, operand)
                            && findSymbol(node.children, u"+") < node.children.size())
                            refuse(QStringLiteral("'+' whose operands may be text or numbers"));
                    }
                    for (qsizetype k = 1; k < operands.size(); ++k)
                        pluses.insert(operands.at(k).from - 1);
                }
            }
            i = end;
        }
        return pluses;
    }

    static bool isArithmetic(const SqlNode &node, bool chain)
    {
        if (node.isSymbol(u"+"))
            return true;
        return chain
               && (node.isSymbol(u"-") || node.isSymbol(u"*") || node.isSymbol(u"/") || node.isSymbol(u"%")
                   || node.isSymbol(u"&") || node.isSymbol(u"|") || node.isSymbol(u"^") || node.isSymbol(u"~"));
    }

    // Operands joined by `+` from i; returns the end of the chain, -1 when no operand starts at i.
    qsizetype operandChain(const SqlNodes &nodes, qsizetype i, qsizetype to, QList<Span> *operands) const
    {
        qsizetype end = operandEnd(nodes, i, to);
        if (end < 0)
            return -1;
        operands->append({i, end});
        while (end + 1 < to && nodes.at(end).isSymbol(u"+")) {
            const qsizetype next = operandEnd(nodes, end + 1, to);
            if (next < 0)
                break;
            operands->append({end + 1, next});
            end = next;
        }
        return end;
    }

    qsizetype operandEnd(const SqlNodes &nodes, qsizetype i, qsizetype to) const
    {
        const SqlNode &node = nodes.at(i);
        if (node.isGroup())
            return i + 1;
        const bool call = i + 1 < to && nodes.at(i + 1).isGroup();
        switch (node.token->type) {
        case SqlToken::Type::String:
        case SqlToken::Type::Number:
        case SqlToken::Type::Variable:
            return i + 1;
        case SqlToken::Type::Symbol:
            return -1;
        case SqlToken::Type::Word:
            if (isReservedWordNode(node)) {
                if (node.isWord(u"null") || node.isWord(u"current_timestamp"))
                    return i + 1;
                if (call && isOneOf(node, {u"coalesce", u"nullif"}))
                    return i + 2;
                return -1;
            }
            if (call)
                return i + 2;
            break;
        case SqlToken::Type::QuotedName:
            break;
        }
        qsizetype end = i + 1;
        while (end + 1 < to && nodes.at(end).isSymbol(u".") && nodes.at(end + 1).isName())
            end += 2;
        return end;
    }

    bool isTextOperand(const SqlNodes &nodes, const Span &operand) const
    {
        if (operand.to != operand.from + 1)
            return false;
        const SqlNode &node = nodes.at(operand.from);
        if (!node.isGroup())
            return node.token->type == SqlToken::Type::String;
        if (node.children.isEmpty() || node.isSubquery())
            return false;
        QList<Span> inner;
        const qsizetype end = operandChain(node.children, 0, node.children.size(), &inner);
        return end == node.children.size()
               && std::any_of(inner.cbegin(), inner.cend(), [&](const Span &s) { return isTextOperand(node.children, s); });
    }

    const TargetDialect &m_dialect;
};

TranslatedStatement command(const QString &sql, const QString &original)
{
    TranslatedStatement statement;
    statement.kind = TranslatedStatement::Kind::Command;
    statement.sql = sql;
    statement.original = original;
    return statement;
}

class Statements {
public:
    Statements(const TargetDialect &dialect, const SqlNodes &nodes, const QString &original)
        : m_dialect(dialect), m_writer(dialect), m_nodes(nodes), m_size(nodes.size()), m_original(original)
    {
    }

    QList<TranslatedStatement> translate() const
    {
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
        refuse(QStringLiteral("statement %1 is not supported").arg(Writer::nodeText(first)));
    }

    QString firstTable() const
    {
        if (!m_nodes.first().isWord(u"select"))
            refuse(QStringLiteral("not a select"));
        if (findWord(m_nodes, 0, m_size, {u"union", u"except", u"intersect"}) != m_size)
            refuse(QStringLiteral("a query of several selects names no single table"));
        const qsizetype from = findWord(m_nodes, 0, m_size, {u"from"});
        if (from + 1 >= m_size)
            refuse(QStringLiteral("a query without FROM"));
        if (m_nodes.at(from + 1).isGroup())
            refuse(QStringLiteral("a query whose first source is a derived table"));
        return m_writer.tableRef(m_nodes, from + 1, m_size).quoted;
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
            statement.intoTable = into.table.quoted;
            statement.intoTemporary = into.table.temporary;
        }
        return statement;
    }

    TranslatedStatement insert() const
    {
        SqlOut out;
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
            for (const Span &item : splitAtCommas(columns.children, 0, columns.children.size())) {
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
            const QList<Span> rows = splitAtCommas(m_nodes, i + 1, m_size);
            for (const Span &row : rows) {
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
            refuse(QStringLiteral("INSERT … %1 is not supported").arg(Writer::nodeText(source)));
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
        if (!isWord(2, u"set"))
            refuse(QStringLiteral("UPDATE with a table alias or hint is not supported"));
        out.add(token(2).text, token(2).spaceBefore);
        const qsizetype setEnd = findWord(m_nodes, 3, m_size, {u"from", u"where"});
        const QList<Span> assignments = splitAtCommas(m_nodes, 3, setEnd);
        for (qsizetype a = 0; a < assignments.size(); ++a) {
            const Span item = assignments.at(a);
            if (a > 0)
                out.add(QStringLiteral(","), token(item.from - 1).spaceBefore);
            qsizetype column = item.from;
            if (column + 2 < item.to && m_nodes.at(column + 1).isSymbol(u".")) {
                if (!sameName(m_nodes.at(column), target.plain))
                    refuse(QStringLiteral("SET of a column of another table"));
                column += 2;
            }
            if (column + 1 >= item.to || !m_nodes.at(column + 1).isSymbol(u"="))
                refuse(QStringLiteral("SET needs column = value"));
            out.add(m_writer.nameText(m_nodes.at(column)), token(item.from).spaceBefore);
            out.add(QStringLiteral("="), token(column + 1).spaceBefore);
            if (column + 2 == item.to)
                refuse(QStringLiteral("SET without a value"));
            m_writer.writeRange(m_nodes, column + 2, item.to, out);
        }
        qsizetype where = setEnd;
        if (isWord(setEnd, u"from")) {
            where = findWord(m_nodes, setEnd + 1, m_size, {u"where"});
            QList<Span> sources;
            for (const Span &item : splitAtCommas(m_nodes, setEnd + 1, where)) {
                // T-SQL's FROM may repeat the target; in SQLite's UPDATE … FROM that would be
                // a second copy of the table, so the plain repetition is left out.
                if (sameName(m_nodes.at(item.from), target.plain)) {
                    if (item.to != item.from + 1)
                        refuse(QStringLiteral("UPDATE … FROM naming the target with an alias or join"));
                    continue;
                }
                for (qsizetype k = item.from + 1; k < item.to; ++k) {
                    if (sameName(m_nodes.at(k), target.plain) && m_nodes.at(k - 1).isWord(u"join"))
                        refuse(QStringLiteral("UPDATE … FROM joining the target is not supported"));
                }
                sources.append(item);
            }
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
            out.add(QStringLiteral("FROM"));
        }
        const TableRef table = m_writer.tableRef(m_nodes, i, m_size);
        out.add(table.spelled);
        ++i;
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
        if (isWord(i, u"clustered") || isWord(i, u"nonclustered"))
            ++i;
        if (isWord(i, u"index"))
            return createIndex(i + 1, unique);
        if (i == 1 && isWord(i, u"table"))
            return createTable(i + 1);
        refuse(QStringLiteral("this kind of CREATE is not supported"));
    }

    TranslatedStatement createIndex(qsizetype i, bool unique) const
    {
        if (i >= m_size || !m_nodes.at(i).isName())
            refuse(QStringLiteral("CREATE INDEX needs an index name"));
        m_writer.nameText(m_nodes.at(i));
        const QString index = plainName(m_nodes.at(i));
        if (!isWord(i + 1, u"on"))
            refuse(QStringLiteral("CREATE INDEX needs ON table"));
        const TableRef table = m_writer.tableRef(m_nodes, i + 2, m_size);
        if (i + 3 >= m_size)
            refuse(QStringLiteral("CREATE INDEX needs its columns"));
        const QString columns = m_writer.columnList(m_nodes.at(i + 3));
        if (i + 4 != m_size)
            refuse(QStringLiteral("CREATE INDEX options (INCLUDE, WHERE, WITH, ON) are not supported"));
        return command(m_dialect.createIndex(unique, table.spelled, table.plain, index, table.temporary, columns),
                       m_original);
    }

    TranslatedStatement createTable(qsizetype i) const
    {
        const TableRef table = m_writer.tableRef(m_nodes, i, m_size);
        if (i + 1 >= m_size || !m_nodes.at(i + 1).isGroup())
            refuse(QStringLiteral("CREATE TABLE needs its columns"));
        if (i + 2 != m_size)
            refuse(QStringLiteral("CREATE TABLE options (ON, WITH, TEXTIMAGE_ON) are not supported"));
        const SqlNodes &items = m_nodes.at(i + 1).children;
        QStringList definitions;
        QList<Span> constraints;
        QString identity;
        bool columnKey = false;
        for (const Span &item : splitAtCommas(items, 0, items.size())) {
            if (isOneOf(items.at(item.from), {u"constraint", u"primary", u"unique", u"foreign", u"check"})) {
                constraints.append(item);
                continue;
            }
            const ColumnDefinition column = m_writer.columnDefinition(items, item.from, item.to, true);
            if (column.identity) {
                if (!identity.isNull())
                    refuse(QStringLiteral("two IDENTITY columns"));
                identity = column.plain;
            } else if (column.primaryKey) {
                columnKey = true;
            }
            definitions << column.text;
        }
        if (!identity.isNull() && columnKey)
            refuse(QStringLiteral("a primary key besides the IDENTITY column"));
        for (const Span &item : std::as_const(constraints)) {
            const QString constraint = tableConstraint(items, item, identity);
            if (!constraint.isEmpty())
                definitions << constraint;
        }
        return command(m_dialect.createTableHead(table.spelled, table.temporary) + QStringLiteral(" (")
                           + definitions.join(QStringLiteral(", ")) + u')',
                       m_original);
    }

    // A PRIMARY KEY or UNIQUE of the table; empty when it only repeats the IDENTITY key.
    QString tableConstraint(const SqlNodes &items, Span item, const QString &identity) const
    {
        qsizetype k = item.from;
        QString name;
        if (items.at(k).isWord(u"constraint")) {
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
        if (k < item.to && isOneOf(items.at(k), {u"clustered", u"nonclustered"}))
            ++k;
        if (k + 1 != item.to)
            refuse(QStringLiteral("%1 needs a column list and nothing more").arg(kind));
        const QString columns = m_writer.columnList(items.at(k));
        if (kind == u"PRIMARY KEY" && !identity.isNull()) {
            const SqlNodes &keyColumns = items.at(k).children;
            if (keyColumns.size() == 1 && sameName(keyColumns.first(), identity))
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
            for (const Span &item : splitAtCommas(m_nodes, i, m_size)) {
                if (item.to != item.from + 1)
                    refuse(QStringLiteral("DROP TABLE takes plain table names"));
                const TableRef table = m_writer.tableRef(m_nodes, item.from, item.to);
                statements << command(m_dialect.dropTable(table.spelled, table.temporary, ifExists), m_original);
            }
            return statements;
        }
        if (isWord(1, u"index")) {
            for (const Span &item : splitAtCommas(m_nodes, i, m_size)) {
                const qsizetype length = item.to - item.from;
                qsizetype tableAt = -1;
                qsizetype indexAt = -1;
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
                statements << command(m_dialect.dropIndex(table.plain, plainName(m_nodes.at(indexAt)),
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
        const TableRef table = m_writer.tableRef(m_nodes, 2, m_size);
        QList<TranslatedStatement> statements;
        if (isWord(3, u"add")) {
            for (const Span &item : splitAtCommas(m_nodes, 4, m_size)) {
                if (isOneOf(m_nodes.at(item.from), {u"constraint", u"primary", u"unique", u"foreign", u"check"}))
                    refuse(QStringLiteral("ALTER TABLE … ADD of a constraint is not supported"));
                const ColumnDefinition column = m_writer.columnDefinition(m_nodes, item.from, item.to, false);
                if (column.primaryKey)
                    refuse(QStringLiteral("a primary key cannot be added to an existing table"));
                statements << command(m_dialect.addColumn(table.spelled, column.text), m_original);
            }
            return statements;
        }
        if (isWord(3, u"drop") && isWord(4, u"column")) {
            for (const Span &item : splitAtCommas(m_nodes, 5, m_size)) {
                qsizetype at = item.from;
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
            if (m_size < 7)
                refuse(QStringLiteral("ALTER COLUMN needs a column and its new type"));
            const ColumnDefinition column = m_writer.columnDefinition(m_nodes, 5, m_size, false);
            QString reason;
            const QString sql = m_dialect.alterColumnType(table.spelled, m_writer.nameText(m_nodes.at(5)),
                                                          column.text, &reason);
            if (sql.isEmpty())
                refuse(QStringLiteral("ALTER COLUMN: %1").arg(reason));
            statements << command(sql, m_original);
            return statements;
        }
        refuse(QStringLiteral("this kind of ALTER TABLE is not supported"));
    }

    const TargetDialect &m_dialect;
    Writer m_writer;
    const SqlNodes &m_nodes;
    qsizetype m_size;
    QString m_original;
};

} // namespace

QList<TranslatedStatement> StatementTranslator::translate(const SqlNodes &nodes, const QString &original) const
{
    return Statements(m_dialect, nodes, original).translate();
}

QString StatementTranslator::firstTableOfQuery(const SqlNodes &nodes) const
{
    return Statements(m_dialect, nodes, QString()).firstTable();
}

} // namespace jianjie::dialect

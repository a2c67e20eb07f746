/*
 * Rewrites T-SQL node lists as the target dialect's SQL, calling refuse for every construct it
 * cannot carry over. writeQuery splits a query at UNION, EXCEPT and INTERSECT, has writeSelect
 * write each part, and turns TOP or OFFSET … FETCH into the dialect's limit or offset clause.
 * writeRange walks one level node by node and hands groups, symbols, words and calls to their
 * writers, after first working out which '+' signs join text and which LIKE operands must be cast
 * to text. Names pass through nameText, and columnDefinition builds column DDL for the caller.
 */
#include "SqlWriter.h"

#include "Untranslatable.h"

#include <QHash>

#include <algorithm>

namespace jianjie::dialect {

// Quoted names, # names and the dialect's reserved words are always quoted; any other name stays
// bare only if each character is non-ASCII or an ASCII letter, digit or underscore, so a word such
// as a$b is quoted.
QString SqlWriter::nameText(const QString &name, bool quoted) const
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

QString SqlWriter::nameText(const SqlNode &node) const
{
    // A bracketed [select] is a QuotedName and passes; only a bare reserved word is refused.
    if (!node.isName())
        refuse(QStringLiteral("a name expected"));
    if (node.isReserved())
        refuse(QStringLiteral("the keyword %1 where a name belongs").arg(node.token->text));
    return nameText(node.name(), node.token->type == SqlToken::Type::QuotedName);
}

TableRef SqlWriter::tableRef(const SqlNodes &nodes, qsizetype i, qsizetype to) const
{
    // Only a single name is taken, so dbo.t is refused. The result holds the name as written out,
    // the name always quoted by the dialect, the bare name, and whether it begins with '#'.
    if (i >= to || !nodes.at(i).isName())
        refuse(QStringLiteral("a table name expected"));
    if (i + 1 < to && nodes.at(i + 1).isSymbol(u"."))
        refuse(QStringLiteral("table names with a schema or database are not supported"));
    const SqlNode &node = nodes.at(i);
    return {nameText(node), m_dialect.quoteName(node.name()), node.name(), node.name().startsWith(u'#')};
}

void SqlWriter::writeRange(const SqlNodes &nodes, qsizetype from, qsizetype to, SqlOut &out) const
{
    // Both sets are worked out over the whole level before anything is written, because whether a
    // '+' joins text, and where a LIKE operand starts, depends on nodes on either side of it.
    const QSet<qsizetype> concatenations = concatenationPluses(nodes, from, to);
    QHash<qsizetype, int> textStarts;
    QHash<qsizetype, int> textEnds;
    for (const SqlSpan &operand : likeOperands(nodes, from, to)) {
        ++textStarts[operand.from];
        ++textEnds[operand.to];
    }
    for (qsizetype i = from; i < to; ++i) {
        // Closes come before opens at the same index. Example: name LIKE 'a%' gives the span {0,
        // 1}, so CAST( is joined to name and AS text) is written before LIKE, giving CAST(name AS
        // text) LIKE 'a%'.
        for (int n = textEnds.value(i); n > 0; --n)
            out.add(QStringLiteral("AS text)"));
        for (int n = textStarts.value(i); n > 0; --n) {
            // The blank before CAST( copies the operand's own spacing, and joinNext keeps the
            // operand against it.
            out.add(QStringLiteral("CAST("), nodes.at(i).isGroup() || nodes.at(i).token->spaceBefore);
            out.joinNext();
        }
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
            // T-SQL binary literals such as 0x1F scan as numbers and are refused here.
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
            // writeWord returns the last node it used, so the loop's ++i steps past a call's
            // argument group or an AS alias.
            i = writeWord(nodes, i, to, out);
            break;
        }
    }
}

void SqlWriter::writeGroup(const SqlNode &group, SqlOut &out) const
{
    out.add(QStringLiteral("("), group.token->spaceBefore);
    // A subquery goes through writeQuery so its UNION, TOP and OFFSET are translated; the null
    // IntoClause makes SELECT … INTO inside it refused.
    if (group.isSubquery())
        writeQuery(group.children, 0, group.children.size(), out, nullptr);
    else
        writeRange(group.children, 0, group.children.size(), out);
    out.add(QStringLiteral(")"), group.close->spaceBefore);
}

void SqlWriter::writeQuery(const SqlNodes &nodes, qsizetype from, qsizetype to, SqlOut &out, IntoClause *into) const
{
    QList<SqlSpan> parts;
    QList<SqlSpan> operators;
    qsizetype start = from;
    // Splits this level at set operators; operators inside nested queries sit in groups and are
    // not seen.
    for (qsizetype i = from; i < to; ++i) {
        if (!nodes.at(i).isOneOf({u"union", u"except", u"intersect"}))
            continue;
        parts.append({start, i});
        qsizetype next = i + 1;
        // UNION ALL counts as one two-word operator, and setting i to next - 1 resumes the scan
        // after it.
        if (nodes.at(i).isWord(u"union") && next < to && nodes.at(next).isWord(u"all"))
            ++next;
        operators.append({i, next});
        start = next;
        i = next - 1;
    }
    parts.append({start, to});
    for (const SqlSpan &part : parts) {
        if (part.from == part.to || !nodes.at(part.from).isWord(u"select"))
            refuse(QStringLiteral("each part of a UNION must be a plain select"));
    }
    // Runs before any part is written, because it shortens the last part's span so that OFFSET …
    // FETCH is not written with it.
    const RowWindow window = cutRowWindow(nodes, parts.last());
    QString limit;
    for (qsizetype p = 0; p < parts.size(); ++p) {
        if (p > 0) {
            for (qsizetype i = operators.at(p - 1).from; i < operators.at(p - 1).to; ++i)
                out.add(nodes.at(i).token->text, nodes.at(i).token->spaceBefore);
        }
        // Only the first part may take INTO, and only the last may carry ORDER BY. Any TOP in a
        // multi-part query is refused, so a non-null limit after the loop comes from a lone
        // select.
        limit = writeSelect(nodes, parts.at(p), out, p == 0 ? into : nullptr, p + 1 == parts.size());
        if (!limit.isNull() && parts.size() > 1)
            refuse(QStringLiteral("TOP inside a UNION is not supported"));
    }
    // Example: SELECT TOP 5 a FROM t ORDER BY a is written without TOP and then followed by the
    // dialect's limitClause for 5.
    if (!window.offset.isNull()) {
        if (!limit.isNull())
            refuse(QStringLiteral("TOP cannot be used with OFFSET"));
        out.add(m_dialect.offsetClause(window.count, window.offset));
    } else if (!limit.isNull()) {
        out.add(m_dialect.limitClause(limit));
    }
}

SqlWriter::RowWindow SqlWriter::cutRowWindow(const SqlNodes &nodes, SqlSpan &part)
{
    // ORDER BY … OFFSET n ROWS [FETCH FIRST|NEXT m ROWS ONLY]: OFFSET is no reserved word,
    // so only that exact shape after the ORDER BY list counts.
    const auto isNumberAt = [&](qsizetype i) {
        if (i >= part.to)
            return false;
        const SqlNode *node = &nodes.at(i);
        if (node->isGroup() && node->children.size() == 1)
            node = &node->children.first();
        return node->isWholeNumber();
    };
    const auto numberAt = [&](qsizetype i) {
        const SqlNode &node = nodes.at(i);
        return node.isGroup() ? node.children.first().token->text : node.token->text;
    };
    const auto isRowsAt = [&](qsizetype i) { return i < part.to && nodes.at(i).isOneOf({u"row", u"rows"}); };
    // The search starts at ORDER, or at the end of the part when there is none, so an OFFSET with
    // no ORDER BY before it never counts as a row window.
    const qsizetype order = SqlNode::findWord(nodes, part.from, part.to, {u"order"});
    qsizetype at = order;
    while (at < part.to && !(nodes.at(at).isWord(u"offset") && isNumberAt(at + 1) && isRowsAt(at + 2)))
        ++at;
    RowWindow window;
    if (at == part.to) {
        if (SqlNode::findWord(nodes, part.from, part.to, {u"fetch"}) != part.to)
            refuse(QStringLiteral("FETCH needs OFFSET … ROWS before it"));
        return window;
    }
    // Example: … ORDER BY a OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY gives offset 10 and count 5;
    // without FETCH the count stays null.
    window.offset = numberAt(at + 1);
    qsizetype i = at + 3;
    if (i < part.to && nodes.at(i).isWord(u"fetch")) {
        if (!(i + 1 < part.to && nodes.at(i + 1).isOneOf({u"first", u"next"}) && isNumberAt(i + 2) && isRowsAt(i + 3)
              && i + 4 < part.to && nodes.at(i + 4).isWord(u"only")))
            refuse(QStringLiteral("FETCH must read FETCH NEXT n ROWS ONLY"));
        window.count = numberAt(i + 2);
        i += 5;
    }
    if (i != part.to)
        refuse(QStringLiteral("nothing may follow OFFSET … FETCH"));
    // Ends the part at OFFSET, so writeSelect writes only up to the end of the ORDER BY list.
    part.to = at;
    return window;
}

// Reads a name, a type, optional sizes and then options in any order. Example: price decimal(10,
// 2) NOT NULL DEFAULT 0 gives sizes 10 and 2, notNull true, and NOT NULL DEFAULT 0 after the
// dialect's type.
ColumnDefinition SqlWriter::columnDefinition(const SqlNodes &nodes, qsizetype from, qsizetype to, bool allowIdentity) const
{
    ColumnDefinition column;
    const QString name = nameText(nodes.at(from));
    column.plain = nodes.at(from).name();
    qsizetype k = from + 1;
    // The type must be a bare word, so [int] or a missing type is refused; the allowed list is
    // matched without regard to case.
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
    ++k;
    QStringList sizes;
    if (k < to && nodes.at(k).isGroup()) {
        const SqlNode &group = nodes.at(k);
        for (const SqlSpan &item : SqlNode::splitAtCommas(group.children, 0, group.children.size())) {
            // Each size must be one whole number, so varchar(max) and decimal(10 + 2) are refused.
            if (item.to != item.from + 1 || !group.children.at(item.from).isWholeNumber())
                refuse(QStringLiteral("type %1 needs whole-number sizes").arg(typeName));
            sizes << group.children.at(item.from).token->text;
        }
        ++k;
    }
    column.type = m_dialect.columnType(typeName, sizes);
    column.typeName = typeName;
    column.sizes = sizes;
    // Kept so defaultClause can turn 0 and 1 into booleans.
    const bool bitColumn = typeName.compare(u"bit", Qt::CaseInsensitive) == 0;
    QStringList parts;
    while (k < to) {
        const SqlNode &node = nodes.at(k);
        if (node.isWord(u"null")) {
            parts << QStringLiteral("NULL");
            // When NULL and NOT NULL both appear, the later one sets notNull, while both stay in
            // the text.
            column.notNull = false;
            ++k;
        } else if (node.isWord(u"not") && k + 1 < to && nodes.at(k + 1).isWord(u"null")) {
            parts << QStringLiteral("NOT NULL");
            column.notNull = true;
            k += 2;
        } else if (node.isWord(u"identity")) {
            if (!allowIdentity)
                refuse(QStringLiteral("an IDENTITY column can only be made with its table"));
            if (column.identity)
                refuse(QStringLiteral("IDENTITY given twice"));
            column.identity = true;
            ++k;
            // Seed and increment are optional; when given they must read exactly (1, 1).
            if (k < to && nodes.at(k).isGroup()) {
                const SqlNodes &seed = nodes.at(k).children;
                const bool oneOne = seed.size() == 3 && seed.at(0).isWholeNumber() && seed.at(0).token->text == u"1"
                                    && seed.at(1).isSymbol(u",") && seed.at(2).isWholeNumber()
                                    && seed.at(2).token->text == u"1";
                if (!oneOne)
                    refuse(QStringLiteral("IDENTITY other than (1,1) is not supported"));
                ++k;
            }
        } else if (node.isWord(u"primary") && k + 1 < to && nodes.at(k + 1).isWord(u"key")) {
            column.primaryKey = true;
            column.otherOptions = true;
            parts << QStringLiteral("PRIMARY KEY");
            k += 2;
            // CLUSTERED or NONCLUSTERED after PRIMARY KEY or UNIQUE is dropped.
            if (k < to && nodes.at(k).isOneOf({u"clustered", u"nonclustered"}))
                ++k;
        } else if (node.isWord(u"unique")) {
            column.otherOptions = true;
            parts << QStringLiteral("UNIQUE");
            ++k;
            if (k < to && nodes.at(k).isOneOf({u"clustered", u"nonclustered"}))
                ++k;
        } else if (node.isWord(u"default")) {
            column.otherOptions = true;
            k = defaultClause(nodes, k + 1, to, bitColumn, &parts);
        } else if (node.isWord(u"constraint") && k + 1 < to) {
            column.otherOptions = true;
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
        // IDENTITY is only taken on integer types, and besides it only NOT NULL and PRIMARY KEY
        // may appear.
        if (!integerTypes.contains(typeName.toLower()))
            refuse(QStringLiteral("IDENTITY on a column of type %1").arg(typeName));
        for (const QString &part : std::as_const(parts)) {
            if (part != u"NOT NULL" && part != u"PRIMARY KEY")
                refuse(QStringLiteral("IDENTITY column with %1").arg(part));
        }
        // The dialect writes the whole column from its name and type, so parts are left out of the
        // text; notNull and primaryKey still tell the caller about them.
        column.text = m_dialect.identityColumn(name, typeName);
    } else {
        column.text = name + u' ' + column.type;
        if (!parts.isEmpty())
            column.text += u' ' + parts.join(u' ');
    }
    return column;
}

// Each item is one name with an optional ASC or DESC, which is upper-cased: (a, b desc) gives a, b
// DESC.
QString SqlWriter::columnList(const SqlNode &group) const
{
    if (!group.isGroup())
        refuse(QStringLiteral("a column list in parentheses expected"));
    QStringList columns;
    for (const SqlSpan &item : SqlNode::splitAtCommas(group.children, 0, group.children.size())) {
        const qsizetype length = item.to - item.from;
        if (length > 2 || (length == 2 && !group.children.at(item.from + 1).isOneOf({u"asc", u"desc"})))
            refuse(QStringLiteral("only plain column names are supported in a key"));
        QString column = nameText(group.children.at(item.from));
        if (length == 2)
            column += u' ' + group.children.at(item.from + 1).token->text.toUpper();
        columns << column;
    }
    return columns.join(QStringLiteral(", "));
}

// A plain string is passed as written, its quotes still doubled. N'…' loses its N: the unescaped
// content has its quotes doubled again, so N'it''s' becomes 'it''s'.
QString SqlWriter::stringLiteral(const SqlToken &token) const
{
    if (!token.national)
        return token.text;
    QString content = token.value;
    content.replace(u'\'', QStringLiteral("''"));
    return u'\'' + content + u'\'';
}

void SqlWriter::writeSymbol(const SqlToken &token, bool concatenation, SqlOut &out) const
{
    if (concatenation) {
        out.add(m_dialect.concatenationOperator(), token.spaceBefore);
        return;
    }
    // The T-SQL operators !< and !> become >= and <=.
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
    // Any other symbol, such as ^, +=, ::, || or ;, is refused.
    if (!passed.contains(token.text))
        refuse(QStringLiteral("operator %1 is not supported").arg(token.text));
    out.add(token.text, token.spaceBefore);
}

qsizetype SqlWriter::writeWord(const SqlNodes &nodes, qsizetype i, qsizetype to, SqlOut &out) const
{
    const SqlToken &token = *nodes.at(i).token;
    const QString word = token.text.toLower();
    const bool call = i + 1 < to && nodes.at(i + 1).isGroup();
    // A word that is not reserved is a call when a group follows it, otherwise a name.
    if (!token.isReserved()) {
        if (call)
            return writeFunction(nodes, i, out);
        out.add(nameText(nodes.at(i)), token.spaceBefore);
        return i;
    }
    // COALESCE and NULLIF are reserved but kept as calls; LEFT and RIGHT followed by a group are
    // refused as functions, while they still pass as join keywords.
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
    // Reserved words outside the list, such as a TOP met away from the start of a select, are
    // refused.
    if (!passed.contains(word))
        refuse(QStringLiteral("%1 is not supported here").arg(token.text.toUpper()));
    if (word == u"like") {
        // The dialect may replace the LIKE keyword; writeLikePattern then writes the pattern and
        // returns the index of its last node.
        out.add(m_dialect.likeOperator(token.text), token.spaceBefore);
        return writeLikePattern(nodes, i, to, out);
    }
    out.add(token.text, token.spaceBefore);
    // Example: SELECT a AS 'total' writes AS followed by total quoted as a name; returning i + 1
    // keeps the string from being written again as a literal.
    if (word == u"as" && i + 1 < to && !nodes.at(i + 1).isGroup()
        && nodes.at(i + 1).token->type == SqlToken::Type::String) {
        // T-SQL takes a string after AS for the column's name.
        out.add(nameText(nodes.at(i + 1).token->value, true), nodes.at(i + 1).token->spaceBefore);
        return i + 1;
    }
    return i;
}

// Returns i + 1 so the caller skips the argument group. Functions in same keep their name and
// arguments; ISNULL, GETDATE and LEN must have exactly 2, 0 and 1 arguments and are replaced by
// the dialect's forms.
qsizetype SqlWriter::writeFunction(const SqlNodes &nodes, qsizetype i, SqlOut &out) const
{
    const SqlToken &token = *nodes.at(i).token;
    const QString name = token.text.toLower();
    const SqlNode &arguments = nodes.at(i + 1);
    const qsizetype count = arguments.argumentCount();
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
        // The argument is written into a buffer of its own so the dialect can wrap its text.
        writeRange(arguments.children, 0, arguments.children.size(), argument);
        out.add(m_dialect.lengthWithoutTrailingBlanks(argument.text()), token.spaceBefore);
    } else {
        refuse(QStringLiteral("function %1 is not supported").arg(token.text));
    }
    return i + 1;
}

void SqlWriter::writeArguments(const SqlNode &group, SqlOut &out) const
{
    out.add(QStringLiteral("("), group.token->spaceBefore);
    qsizetype first = 0;
    // A leading DISTINCT or ALL, as in count(distinct a), is written before the rest.
    if (!group.children.isEmpty() && group.children.first().isOneOf({u"distinct", u"all"})) {
        out.add(group.children.first().token->text, group.children.first().token->spaceBefore);
        first = 1;
    }
    if (group.isSubquery())
        writeQuery(group.children, 0, group.children.size(), out, nullptr);
    else
        writeRange(group.children, first, group.children.size(), out);
    out.add(QStringLiteral(")"), group.close->spaceBefore);
}

qsizetype SqlWriter::writeLikePattern(const SqlNodes &nodes, qsizetype like, qsizetype to, SqlOut &out) const
{
    const qsizetype p = like + 1;
    QList<SqlSpan> operands;
    // With no pattern operand, as for a LIKE at the end of the range, like is returned and the
    // loop writes whatever follows as usual.
    const qsizetype end = p < to ? operandChain(nodes, p, to, &operands) : -1;
    if (end < 0)
        return like;
    const bool explicitEscape = end < to && nodes.at(end).isWord(u"escape");
    const SqlNode &first = nodes.at(p);
    const bool literal = end == p + 1 && !first.isGroup() && first.token->type == SqlToken::Type::String;
    // Anything other than a single string literal holding '[' is written as it is. The dialect's
    // no-escape text is added unless an ESCAPE follows, which the caller's loop then writes; end -
    // 1 is the pattern's last node.
    if (!literal || !first.token->value.contains(u'[')) {
        writeRange(nodes, p, end, out);
        if (!explicitEscape) {
            const QString noEscape = m_dialect.likeWithoutEscape();
            if (!noEscape.isEmpty())
                out.add(noEscape);
        }
        return end - 1;
    }
    if (explicitEscape)
        refuse(QStringLiteral("a LIKE pattern with [ and ESCAPE is not supported"));
    const SqlToken &token = *first.token;
    const QString &pattern = token.value;
    QString plain;
    QString escaped;
    bool needsEscape = false;
    // Each [x] becomes the literal x. A % or _ taken from brackets gets a backslash, and a
    // backslash in the pattern is doubled, because in that form backslash is the escape character.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        QChar c = pattern.at(i);
        bool literalCharacter = false;
        if (c == u'[') {
            // Ranges, negation and unclosed brackets, such as [a-z], [^a], []] or a final [, are
            // refused.
            if (i + 2 >= pattern.size() || pattern.at(i + 2) != u']' || pattern.at(i + 1) == u'^'
                || pattern.at(i + 1) == u']')
                refuse(QStringLiteral("LIKE pattern classes other than [x] are not supported"));
            c = pattern.at(i + 1);
            i += 2;
            literalCharacter = true;
        }
        if (literalCharacter && (c == u'%' || c == u'_')) {
            needsEscape = true;
            escaped += u'\\';
        } else if (c == u'\\') {
            escaped += u'\\';
        }
        escaped += c;
        plain += c;
    }
    // Example: 'a[%]b' needs the escape and is written 'a\%b' ESCAPE '\'; 'a[b]c' is written 'abc'
    // followed by the no-escape text.
    QString text = needsEscape ? escaped : plain;
    text.replace(u'\'', QStringLiteral("''"));
    out.add(u'\'' + text + u'\'', token.spaceBefore);
    if (needsEscape) {
        out.add(QStringLiteral("ESCAPE '\\'"));
    } else {
        const QString noEscape = m_dialect.likeWithoutEscape();
        if (!noEscape.isEmpty())
            out.add(noEscape);
    }
    // p is the index of the literal, the only node the pattern used.
    return p;
}

QString SqlWriter::writeSelect(const SqlNodes &nodes, SqlSpan part, SqlOut &out, IntoClause *into, bool last) const
{
    // Writes SELECT and an optional DISTINCT or ALL itself; TOP n or TOP (n) is not written but
    // returned, null when absent, for writeQuery to turn into a limit.
    const SqlToken &select = *nodes.at(part.from).token;
    out.add(select.text, select.spaceBefore);
    qsizetype i = part.from + 1;
    if (i < part.to && nodes.at(i).isOneOf({u"distinct", u"all"})) {
        out.add(nodes.at(i).token->text, nodes.at(i).token->spaceBefore);
        ++i;
    }
    QString limit;
    if (i < part.to && nodes.at(i).isWord(u"top")) {
        ++i;
        const SqlNode *count = i < part.to ? &nodes.at(i) : nullptr;
        if (count && count->isGroup() && count->children.size() == 1)
            count = &count->children.first();
        if (!count || !count->isWholeNumber())
            refuse(QStringLiteral("TOP needs a whole number"));
        limit = count->token->text;
        ++i;
        if (i < part.to && nodes.at(i).isWord(u"percent"))
            refuse(QStringLiteral("TOP … PERCENT is not supported"));
        if (i < part.to && nodes.at(i).isWord(u"with"))
            refuse(QStringLiteral("TOP … WITH TIES is not supported"));
    }
    // The select list runs to the first clause keyword at this level; keywords inside subqueries
    // sit in groups and are not seen.
    const qsizetype listEnd =
        SqlNode::findWord(nodes, i, part.to, {u"into", u"from", u"where", u"group", u"having", u"order"});
    if (listEnd == i)
        refuse(QStringLiteral("select without columns"));
    bool itemStart = true;
    // A name followed by = at the start of an item is the alias = expression form and is refused.
    for (qsizetype k = i; k < listEnd; ++k) {
        const SqlNode &node = nodes.at(k);
        if (itemStart && node.isName() && !node.isReserved() && k + 1 < listEnd
            && nodes.at(k + 1).isSymbol(u"="))
            refuse(QStringLiteral("column aliases written as name = expression are not supported"));
        itemStart = node.isSymbol(u",");
    }
    writeRange(nodes, i, listEnd, out);
    qsizetype k = listEnd;
    if (k < part.to && nodes.at(k).isWord(u"into")) {
        if (!into)
            refuse(QStringLiteral("SELECT … INTO is only supported as a statement of its own"));
        // The INTO target is recorded rather than written; k += 2 skips INTO and the single-node
        // table name.
        into->table = tableRef(nodes, k + 1, part.to);
        into->found = true;
        k += 2;
        if (k < part.to && !nodes.at(k).isWord(u"from"))
            refuse(QStringLiteral("SELECT … INTO must be followed by FROM"));
    }
    if (!last && SqlNode::findWord(nodes, k, part.to, {u"order"}) != part.to)
        refuse(QStringLiteral("ORDER BY before UNION"));
    writeRange(nodes, k, part.to, out);
    return limit;
}

// Returns the index after the value it used, so columnDefinition resumes with the next option.
qsizetype SqlWriter::defaultClause(const SqlNodes &nodes, qsizetype k, qsizetype to, bool bitColumn,
                                   QStringList *parts) const
{
    if (k >= to)
        refuse(QStringLiteral("DEFAULT without a value"));
    const SqlNode &node = nodes.at(k);
    // With a boolean type, a bit default of 0, 1 or NULL, even written ((1)), becomes FALSE, TRUE
    // or NULL; any non-zero whole number gives TRUE.
    if (bitColumn && m_dialect.hasBooleanType()) {
        const SqlNode *value = &node;
        while (value->isGroup() && value->children.size() == 1)
            value = &value->children.first();
        if (!value->isWholeNumber() && !value->isWord(u"null"))
            refuse(QStringLiteral("DEFAULT of a bit column must be 0, 1 or NULL"));
        *parts << QStringLiteral("DEFAULT ")
                      + (value->isWord(u"null")        ? QStringLiteral("NULL")
                         : value->token->text.toLongLong() != 0 ? QStringLiteral("TRUE")
                                                                : QStringLiteral("FALSE"));
        return k + 1;
    }
    // A parenthesised default is translated whole and keeps its parentheses.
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
    // A negative number is two nodes, the - and the digits, joined here without a blank into
    // DEFAULT -1.
    if (node.isSymbol(u"-") && k + 1 < to && !nodes.at(k + 1).isGroup()
        && nodes.at(k + 1).token->type == SqlToken::Type::Number) {
        *parts << QStringLiteral("DEFAULT -") + nodes.at(k + 1).token->text;
        return k + 2;
    }
    // A call such as getdate() is translated through writeRange and then wrapped in parentheses.
    if (token.type == SqlToken::Type::Word && k + 1 < to && nodes.at(k + 1).isGroup()) {
        SqlOut value;
        writeRange(nodes, k, k + 2, value);
        *parts << QStringLiteral("DEFAULT (") + value.text() + u')';
        return k + 2;
    }
    refuse(QStringLiteral("DEFAULT %1 is not supported").arg(token.text));
}

// Finds each chain of operands joined by +; when any operand is text, the chain's pluses join text
// and their indexes are returned. Example: 'a' + name + 'b' over nodes 0 to 5 has operands {0, 1},
// {2, 3} and {4, 5}, so 1 and 3 are returned.
QSet<qsizetype> SqlWriter::concatenationPluses(const SqlNodes &nodes, qsizetype from, qsizetype to) const
{
    QSet<qsizetype> pluses;
    for (qsizetype i = from; i < to;) {
        QList<SqlSpan> operands;
        const qsizetype end = operandChain(nodes, i, to, &operands);
        // A symbol or reserved word that starts no operand is stepped over one node at a time.
        if (end < 0) {
            ++i;
            continue;
        }
        const bool text = std::any_of(operands.cbegin(), operands.cend(),
                                      [&](const SqlSpan &s) { return isTextOperand(nodes, s); });
        if (text) {
            const SqlNode *before = i > from ? &nodes.at(i - 1) : nullptr;
            const SqlNode *after = end < to ? &nodes.at(end) : nullptr;
            const bool chain = operands.size() > 1;
            // A + beside a lone text operand that could not join it in a chain is refused, as is
            // other arithmetic beside a longer chain, such as 'a' + b * 2.
            if ((before && isArithmetic(*before, chain)) || (after && isArithmetic(*after, chain)))
                refuse(QStringLiteral("'+' on text mixed with other arithmetic"));
            if (chain) {
                for (const SqlSpan &operand : std::as_const(operands)) {
                    if (operand.to == operand.from + 1 && !nodes.at(operand.from).isGroup()
                        && nodes.at(operand.from).token->type == SqlToken::Type::Number)
                        refuse(QStringLiteral("'+' between text and a number"));
                }
                // At least one of the first two operands must be text, since x + y + 'z' would
                // first add x and y.
                if (!isTextOperand(nodes, operands.at(0)) && !isTextOperand(nodes, operands.at(1)))
                    refuse(QStringLiteral("'+' whose operands may be text or numbers"));
                for (const SqlSpan &operand : std::as_const(operands)) {
                    const SqlNode &node = nodes.at(operand.from);
                    // A non-text group holding a +, as in 'a' + (b + c), is refused as well.
                    if (node.isGroup() && !isTextOperand(nodes, operand)
                        && SqlNode::findSymbol(node.children, u"+") < node.children.size())
                        refuse(QStringLiteral("'+' whose operands may be text or numbers"));
                }
                // The + before operand k sits at that operand's from - 1.
                for (qsizetype k = 1; k < operands.size(); ++k)
                    pluses.insert(operands.at(k).from - 1);
            }
        }
        // Resumes after the chain, so its inner operands are not taken as new chains.
        i = end;
    }
    return pluses;
}

// + always counts; the other operators count only next to a chain of two or more operands.
bool SqlWriter::isArithmetic(const SqlNode &node, bool chain)
{
    if (node.isSymbol(u"+"))
        return true;
    return chain
           && (node.isSymbol(u"-") || node.isSymbol(u"*") || node.isSymbol(u"/") || node.isSymbol(u"%")
               || node.isSymbol(u"&") || node.isSymbol(u"|") || node.isSymbol(u"^") || node.isSymbol(u"~"));
}

// Returns the index past the chain, or -1 when i starts no operand. A + with no operand after it
// ends the chain and is left out, and a + as the range's last node is never taken.
qsizetype SqlWriter::operandChain(const SqlNodes &nodes, qsizetype i, qsizetype to, QList<SqlSpan> *operands) const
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

// Returns the index past one operand, or -1. Literals and variables take one node, calls two, NULL
// and CURRENT_TIMESTAMP one; other reserved words and symbols none. Names extend over .name pairs,
// so t.col takes three nodes.
qsizetype SqlWriter::operandEnd(const SqlNodes &nodes, qsizetype i, qsizetype to) const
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
        if (node.isReserved()) {
            if (node.isWord(u"null") || node.isWord(u"current_timestamp"))
                return i + 1;
            if (call && node.isOneOf({u"coalesce", u"nullif"}))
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

// Works back from end - 1 to where that operand starts, then over any + chain before it, so in 'a'
// + name LIKE 'x%' the span covers 'a' + name. Returns -1 when the node before end starts no
// operand, such as a reserved word.
qsizetype SqlWriter::operandStartBefore(const SqlNodes &nodes, qsizetype from, qsizetype end)
{
    const qsizetype k = end - 1;
    if (k < from)
        return -1;
    const SqlNode &node = nodes.at(k);
    qsizetype start = k;
    if (node.isGroup()) {
        if (k - 1 >= from && nodes.at(k - 1).isName()
            && (!nodes.at(k - 1).isReserved() || nodes.at(k - 1).isOneOf({u"coalesce", u"nullif"})))
            start = k - 1;
    } else if (node.token->type == SqlToken::Type::String || node.token->type == SqlToken::Type::Number) {
        start = k;
    } else if (node.isName() && !node.isReserved()) {
        while (start - 2 >= from && nodes.at(start - 1).isSymbol(u".") && nodes.at(start - 2).isName())
            start -= 2;
    } else {
        return -1;
    }
    // start - 1 > from leaves room for an operand before the +; a + with nothing before it stays
    // outside the span.
    if (start - 1 > from && nodes.at(start - 1).isSymbol(u"+")) {
        const qsizetype before = operandStartBefore(nodes, from, start - 1);
        if (before >= 0)
            start = before;
    }
    return start;
}

QList<SqlSpan> SqlWriter::likeOperands(const SqlNodes &nodes, qsizetype from, qsizetype to) const
{
    QList<SqlSpan> operands;
    // When the dialect's LIKE needs no text operand, no casts are planned.
    if (!m_dialect.likeNeedsText())
        return operands;
    for (qsizetype i = from; i < to; ++i) {
        if (!nodes.at(i).isWord(u"like"))
            continue;
        // With NOT LIKE the operand ends before NOT, so the cast wraps only the operand.
        const qsizetype end = i - 1 >= from && nodes.at(i - 1).isWord(u"not") ? i - 1 : i;
        const qsizetype start = operandStartBefore(nodes, from, end);
        if (start >= 0)
            operands.append({start, end});
    }
    return operands;
}

// An operand is text when it is one string literal, or one group, not a subquery, whose whole
// content is a + chain with a text operand, checked recursively: ('a' + b) is text, while (a + 1)
// and (select 'a') are not.
bool SqlWriter::isTextOperand(const SqlNodes &nodes, const SqlSpan &operand) const
{
    if (operand.to != operand.from + 1)
        return false;
    const SqlNode &node = nodes.at(operand.from);
    if (!node.isGroup())
        return node.token->type == SqlToken::Type::String;
    if (node.children.isEmpty() || node.isSubquery())
        return false;
    QList<SqlSpan> inner;
    const qsizetype end = operandChain(node.children, 0, node.children.size(), &inner);
    return end == node.children.size()
           && std::any_of(inner.cbegin(), inner.cend(), [&](const SqlSpan &s) { return isTextOperand(node.children, s); });
}

} // namespace jianjie::dialect

/*
 * Groups a token range into one list per parenthesis level and offers lookups within a single
 * level. build keeps pointers into the token list rather than copies, so that list must stay
 * unchanged while the nodes are in use. The find helpers return the end of the searched range when
 * nothing matches, and splitAtCommas refuses a list with an empty item, so callers only ever get
 * spans that hold something.
 */
#include "SqlNode.h"

#include "Untranslatable.h"

namespace jianjie::dialect {

namespace {

// Far above what the client nests; keeps the recursive translation off the stack's edge.
constexpr qsizetype maxDepth = 100;

} // namespace

bool SqlNode::isOneOf(std::initializer_list<QStringView> words) const
{
    return std::any_of(words.begin(), words.end(), [this](QStringView word) { return isWord(word); });
}

// Only ASCII digits count, so 1.5, 1e3 and 0x1F are numbers but not whole ones; a group never is.
bool SqlNode::isWholeNumber() const
{
    if (isGroup() || token->type != SqlToken::Type::Number)
        return false;
    return std::all_of(token->text.cbegin(), token->text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool SqlNode::hasName(const QString &name) const
{
    return isName() && token->value.compare(name, Qt::CaseInsensitive) == 0;
}

// Commas inside nested groups sit in those groups' children and are not counted here, so (a, f(b,
// c)) has two arguments; an empty group has none.
qsizetype SqlNode::argumentCount() const
{
    if (children.isEmpty())
        return 0;
    return 1 + std::count_if(children.cbegin(), children.cend(), [](const SqlNode &child) { return child.isSymbol(u","); });
}

qsizetype SqlNode::findWord(const QList<SqlNode> &nodes, qsizetype from, qsizetype to,
                            std::initializer_list<QStringView> words)
{
    for (qsizetype i = from; i < to; ++i) {
        if (nodes.at(i).isOneOf(words))
            return i;
    }
    return to;
}

qsizetype SqlNode::findSymbol(const QList<SqlNode> &nodes, QStringView symbol)
{
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        if (nodes.at(i).isSymbol(symbol))
            return i;
    }
    return nodes.size();
}

// Example: nodes a , b over [0, 3) give {0, 1} and {2, 3}. The list a , , b, a trailing comma, or
// an empty range each yield an empty item and are refused.
QList<SqlSpan> SqlNode::splitAtCommas(const QList<SqlNode> &nodes, qsizetype from, qsizetype to)
{
    QList<SqlSpan> items;
    qsizetype start = from;
    for (qsizetype i = from; i < to; ++i) {
        if (nodes.at(i).isSymbol(u",")) {
            items.append({start, i});
            start = i + 1;
        }
    }
    items.append({start, to});
    for (const SqlSpan &item : std::as_const(items)) {
        if (item.from == item.to)
            refuse(QStringLiteral("empty item in a comma-separated list"));
    }
    return items;
}

bool SqlNode::build(const QList<SqlToken> &tokens, qsizetype first, qsizetype last, QList<SqlNode> *nodes,
                    QString *error)
{
    nodes->clear();
    QList<SqlNode> open;  // the groups being filled, innermost last
    for (qsizetype i = first; i < last; ++i) {
        const SqlToken &token = tokens.at(i);
        if (token.isSymbol(u"(")) {
            // A further '(' while maxDepth groups are still open fails here.
            if (open.size() == maxDepth) {
                *error = QStringLiteral("parentheses nested deeper than %1").arg(maxDepth);
                return false;
            }
            SqlNode group;
            group.token = &token;
            open.append(group);
        } else if (token.isSymbol(u")")) {
            if (open.isEmpty()) {
                *error = QStringLiteral("unmatched ')'");
                return false;
            }
            // Setting close is what makes the node a group; the finished group then joins the
            // enclosing group, or the top list when none is open.
            SqlNode group = open.takeLast();
            group.close = &token;
            (open.isEmpty() ? *nodes : open.last().children).append(group);
        } else {
            SqlNode leaf;
            leaf.token = &token;
            (open.isEmpty() ? *nodes : open.last().children).append(leaf);
        }
    }
    if (!open.isEmpty()) {
        *error = QStringLiteral("missing ')'");
        return false;
    }
    return true;
}

} // namespace jianjie::dialect

#include "SqlNode.h"

namespace jianjie::dialect {

bool SqlNode::build(const QList<SqlToken> &tokens, qsizetype first, qsizetype last, QList<SqlNode> *nodes,
                    QString *error)
{
    nodes->clear();
    QList<SqlNode> open;  // the groups being filled, innermost last
    for (qsizetype i = first; i < last; ++i) {
        const SqlToken &token = tokens.at(i);
        QList<SqlNode> &level = open.isEmpty() ? *nodes : open.last().children;
        if (token.isSymbol(u"(")) {
            SqlNode group;
            group.token = &token;
            open.append(group);
        } else if (token.isSymbol(u")")) {
            if (open.isEmpty()) {
                *error = QStringLiteral("unmatched ')'");
                return false;
            }
            SqlNode group = open.takeLast();
            group.close = &token;
            (open.isEmpty() ? *nodes : open.last().children).append(group);
        } else {
            SqlNode leaf;
            leaf.token = &token;
            level.append(leaf);
        }
    }
    if (!open.isEmpty()) {
        *error = QStringLiteral("missing ')'");
        return false;
    }
    return true;
}

} // namespace jianjie::dialect

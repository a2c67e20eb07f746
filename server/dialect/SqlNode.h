#pragma once

#include "SqlTokenizer.h"

#include <QList>

namespace jianjie::dialect {

// A token, or a parenthesised group of nodes, so each nesting level is one list.
struct SqlNode {
    const SqlToken *token = nullptr;  // the token, or a group's opening parenthesis
    const SqlToken *close = nullptr;  // a group's closing parenthesis
    QList<SqlNode> children;

    bool isGroup() const { return close != nullptr; }
    bool isWord(QStringView word) const { return !isGroup() && token->isWord(word); }
    bool isSymbol(QStringView symbol) const { return !isGroup() && token->isSymbol(symbol); }
    bool isName() const { return !isGroup() && token->isName(); }
    // A group whose first node is `select`.
    bool isSubquery() const { return isGroup() && !children.isEmpty() && children.first().isWord(u"select"); }

    // Nodes of tokens[first, last); false with *error when parentheses do not match.
    static bool build(const QList<SqlToken> &tokens, qsizetype first, qsizetype last, QList<SqlNode> *nodes,
                      QString *error);
};

using SqlNodes = QList<SqlNode>;

} // namespace jianjie::dialect

#pragma once

#include "SqlTokenizer.h"

#include <QList>

#include <initializer_list>

namespace jianjie::dialect {

// Nodes [from, to) of one level.
struct SqlSpan {
    qsizetype from = 0;
    qsizetype to = 0;
};

// A token, or a parenthesised group of nodes, so each nesting level is one list.
struct SqlNode {
    const SqlToken *token = nullptr;  // the token, or a group's opening parenthesis
    const SqlToken *close = nullptr;  // a group's closing parenthesis
    QList<SqlNode> children;

    bool isGroup() const { return close != nullptr; }
    bool isWord(QStringView word) const { return !isGroup() && token->isWord(word); }
    bool isOneOf(std::initializer_list<QStringView> words) const;
    bool isSymbol(QStringView symbol) const { return !isGroup() && token->isSymbol(symbol); }
    bool isName() const { return !isGroup() && token->isName(); }
    bool isReserved() const { return !isGroup() && token->isReserved(); }
    bool isWholeNumber() const;
    // A group whose first node is `select`.
    bool isSubquery() const { return isGroup() && !children.isEmpty() && children.first().isWord(u"select"); }
    // The name a name node stands for, without quotes.
    QString name() const { return token->value; }
    bool hasName(const QString &name) const;  // ignoring case, as T-SQL does
    // The number of comma-separated arguments of a group.
    qsizetype argumentCount() const;

    // Nodes of tokens[first, last); false with *error when parentheses do not match.
    static bool build(const QList<SqlToken> &tokens, qsizetype first, qsizetype last, QList<SqlNode> *nodes,
                      QString *error);
    // First node in [from, to) that is one of the words, or `to`.
    static qsizetype findWord(const QList<SqlNode> &nodes, qsizetype from, qsizetype to,
                              std::initializer_list<QStringView> words);
    // First node that is the symbol, or the size of the list.
    static qsizetype findSymbol(const QList<SqlNode> &nodes, QStringView symbol);
    // The comma-separated items of [from, to); throws Untranslatable for an empty one.
    static QList<SqlSpan> splitAtCommas(const QList<SqlNode> &nodes, qsizetype from, qsizetype to);
};

using SqlNodes = QList<SqlNode>;

} // namespace jianjie::dialect

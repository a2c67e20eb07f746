#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace jianjie::dialect {

// One lexical unit of T-SQL text.
struct SqlToken {
    enum class Type {
        Word,        // keyword or plain name, `#temp` names included
        QuotedName,  // [name] or "name"; value holds the name
        String,      // '…' or N'…'; value holds the content
        Number,
        Variable,    // @name, @@name
        Symbol,      // operators and punctuation
    };
    Type type = Type::Symbol;
    QString text;   // as written
    QString value;  // QuotedName, String: unescaped; otherwise as written
    qsizetype begin = 0;
    qsizetype end = 0;
    bool spaceBefore = false;  // blank, line break or comment in front of it
    bool national = false;     // N'…'

    bool isWord(QStringView word) const;    // case-insensitive
    bool isSymbol(QStringView symbol) const;
    bool isName() const { return type == Type::Word || type == Type::QuotedName; }
    // A word T-SQL reserves: bare, it is never a name.
    bool isReserved() const;
};

// Splits T-SQL text into tokens; comments and blanks only mark the token after them.
class SqlTokenizer {
public:
    // False with *error saying what is wrong where (unterminated string, stray character…).
    static bool tokenize(const QString &text, QList<SqlToken> *tokens, QString *error);
};

} // namespace jianjie::dialect

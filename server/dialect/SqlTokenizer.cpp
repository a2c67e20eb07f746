/*
 * Splits T-SQL text into tokens in one pass: Scanner alternates between skipping blanks and
 * comments and reading a single token, and whatever it skipped sets the next token's spaceBefore.
 * Strings and quoted names keep their source in text and their unescaped content in value. The
 * first error stops the scan; fail turns its message and position into a line, a column and an
 * excerpt, and tokenize then empties the list so a caller never sees a partial result. isReserved
 * answers from a fixed set of T-SQL reserved words.
 */
#include "SqlTokenizer.h"

#include <QSet>

namespace jianjie::dialect {

// Only Word tokens match, so a quoted [select] is never the word select.
bool SqlToken::isWord(QStringView word) const
{
    return type == Type::Word && QStringView(text).compare(word, Qt::CaseInsensitive) == 0;
}

bool SqlToken::isSymbol(QStringView symbol) const
{
    return type == Type::Symbol && text == symbol;
}

// The set is built once, on the first call; initialising a static local is thread-safe in C++11
// and later.
bool SqlToken::isReserved() const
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
    // Lower-casing the text makes SELECT and Select both reserved; quoted names and every other
    // token type never are.
    return type == Type::Word && words.contains(text.toLower());
}

namespace {

class Scanner {
public:
    Scanner(const QString &text, QList<SqlToken> *tokens) : m_text(text), m_tokens(tokens) {}

    bool run(QString *error)
    {
        while (m_pos < m_text.size()) {
            if (!skipBlanksAndComments())
                return fail(error);
            // Trailing blanks or comments can reach the end of the text, and scanToken must not
            // read past it.
            if (m_pos >= m_text.size())
                break;
            if (!scanToken())
                return fail(error);
        }
        return true;
    }

private:
    // A high surrogate followed by a low one becomes a single code point of length 2; a lone
    // surrogate is returned as it is, with length 1, so the caller still advances.
    char32_t codePoint(qsizetype pos, int *length = nullptr) const
    {
        const QChar c = m_text.at(pos);
        if (c.isHighSurrogate() && pos + 1 < m_text.size() && m_text.at(pos + 1).isLowSurrogate()) {
            if (length)
                *length = 2;
            return QChar::surrogateToUcs4(c, m_text.at(pos + 1));
        }
        if (length)
            *length = 1;
        return c.unicode();
    }

    // Lookahead past the end gives a null QChar, which matches none of the characters tested for,
    // so callers need no bounds check.
    QChar at(qsizetype pos) const { return pos < m_text.size() ? m_text.at(pos) : QChar(); }

    static bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

    // '#' may start a name, so #temp and ##temp scan as words; '@' may not, since variables are
    // scanned on their own. Beyond ASCII, any Unicode letter starts a name.
    static bool isNameStart(char32_t c)
    {
        if (c < 0x80)
            return isAsciiLetter(c) || c == '_' || c == '#';
        return QChar::isLetter(c);
    }

    // After the first character, digits, '@', '$' and combining marks are allowed as well, so a1$
    // reads as one word.
    static bool isNamePart(char32_t c)
    {
        if (c < 0x80)
            return isAsciiLetter(c) || isDigit(c) || c == '_' || c == '#' || c == '@' || c == '$';
        return QChar::isLetterOrNumber(c) || QChar::isMark(c);
    }

    static bool isBlank(QChar c)
    {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
    }

    // Returns false only for an unterminated block comment; m_blank stays set until push hands it
    // to the next token.
    bool skipBlanksAndComments()
    {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (isBlank(c)) {
                ++m_pos;
                m_blank = true;
            } else if (c == u'-' && at(m_pos + 1) == u'-') {
                // A line comment stops before its line break, which the next round takes as a
                // blank; at the end of the text it simply ends there.
                while (m_pos < m_text.size() && m_text.at(m_pos) != u'\n')
                    ++m_pos;
                m_blank = true;
            } else if (c == u'/' && at(m_pos + 1) == u'*') {
                // T-SQL block comments nest.
                const qsizetype start = m_pos;
                int depth = 0;
                while (m_pos < m_text.size()) {
                    if (m_text.at(m_pos) == u'/' && at(m_pos + 1) == u'*') {
                        ++depth;
                        m_pos += 2;
                    } else if (m_text.at(m_pos) == u'*' && at(m_pos + 1) == u'/') {
                        --depth;
                        m_pos += 2;
                        if (depth == 0)
                            break;
                    } else {
                        ++m_pos;
                    }
                }
                // The error points at the comment's start, not at the place where the text ran
                // out.
                if (depth != 0) {
                    m_error = QStringLiteral("unterminated comment");
                    m_errorPos = start;
                    return false;
                }
                m_blank = true;
            } else {
                return true;
            }
        }
        return true;
    }

    // Must be called after m_pos has moved past the token, since text is taken from begin to
    // m_pos; a null value means text is used as the value.
    void push(SqlToken::Type type, qsizetype begin, QString value = QString())
    {
        SqlToken token;
        token.type = type;
        token.begin = begin;
        token.end = m_pos;
        token.text = m_text.mid(begin, m_pos - begin);
        token.value = value.isNull() ? token.text : value;
        token.spaceBefore = m_blank;
        m_tokens->append(token);
        m_blank = false;
    }

    // Reads up to the closing delimiter; a doubled delimiter stands for itself.
    bool scanDelimited(QChar close, QString *value, const QString &what)
    {
        // m_pos is on the opening delimiter and steps over it first. Example: 'it''s' gives the
        // value it's and leaves m_pos just past the final quote.
        const qsizetype start = m_pos;
        ++m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == close) {
                if (at(m_pos + 1) == close) {
                    value->append(close);
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return true;
            }
            value->append(c);
            ++m_pos;
        }
        m_error = QStringLiteral("unterminated %1").arg(what);
        m_errorPos = start;
        return false;
    }

    bool scanToken()
    {
        const qsizetype begin = m_pos;
        const QChar c = m_text.at(m_pos);
        int length = 1;
        const char32_t cp = codePoint(m_pos, &length);

        // The N' check comes before the name rule, which would otherwise read N as a word and the
        // string after it as a second token.
        if (c == u'\'' || ((c == u'N' || c == u'n') && at(m_pos + 1) == u'\'')) {
            const bool national = c != u'\'';
            // Skips the N so scanDelimited starts on the quote; begin still covers the N, so text
            // keeps the whole N'…'.
            if (national)
                ++m_pos;
            QString value;
            if (!scanDelimited(u'\'', &value, QStringLiteral("string")))
                return false;
            push(SqlToken::Type::String, begin, value);
            // national is set on the token just pushed, since push does not take it.
            m_tokens->last().national = national;
            return true;
        }
        if (c == u'[' || c == u'"') {
            QString value;
            // A bracketed name closes on ']', a double-quoted one on '"'; ]] inside brackets
            // stands for a single ].
            if (!scanDelimited(c == u'[' ? u']' : u'"', &value, QStringLiteral("quoted name")))
                return false;
            if (value.isEmpty()) {
                m_error = QStringLiteral("empty quoted name");
                m_errorPos = begin;
                return false;
            }
            push(SqlToken::Type::QuotedName, begin, value);
            return true;
        }
        // A digit, or a '.' followed by one, starts a number, so .5 is a number while a lone '.'
        // falls through to the symbols.
        if (isDigit(cp) || (c == u'.' && isDigit(at(m_pos + 1).unicode())))
            return scanNumber(begin);
        // The '@' stays in text; because isNamePart accepts '@', @@rowcount is one token, and a
        // bare @ is a variable token of just that character.
        if (c == u'@') {
            ++m_pos;
            while (m_pos < m_text.size() && isNamePart(codePoint(m_pos, &length)))
                m_pos += length;
            push(SqlToken::Type::Variable, begin);
            return true;
        }
        if (isNameStart(cp)) {
            m_pos += length;
            while (m_pos < m_text.size() && isNamePart(codePoint(m_pos, &length)))
                m_pos += length;
            push(SqlToken::Type::Word, begin);
            return true;
        }
        return scanSymbol(begin);
    }

    bool scanNumber(qsizetype begin)
    {
        // Reads 0x followed by hex digits, or digits with an optional fraction and exponent: 1,
        // 1., 1.5, 1e3 and 1.5E-2 pass, while 1e or 1e+ fails because the exponent has no digit.
        if (m_text.at(m_pos) == u'0' && (at(m_pos + 1) == u'x' || at(m_pos + 1) == u'X')) {
            m_pos += 2;
            while (m_pos < m_text.size() && isxdigit(m_text.at(m_pos).unicode()))
                ++m_pos;
        } else {
            while (m_pos < m_text.size() && isDigit(m_text.at(m_pos).unicode()))
                ++m_pos;
            if (at(m_pos) == u'.') {
                ++m_pos;
                while (m_pos < m_text.size() && isDigit(m_text.at(m_pos).unicode()))
                    ++m_pos;
            }
            if (at(m_pos) == u'e' || at(m_pos) == u'E') {
                qsizetype p = m_pos + 1;
                if (at(p) == u'+' || at(p) == u'-')
                    ++p;
                if (!isDigit(at(p).unicode())) {
                    m_error = QStringLiteral("malformed number");
                    m_errorPos = begin;
                    return false;
                }
                m_pos = p;
                while (m_pos < m_text.size() && isDigit(m_text.at(m_pos).unicode()))
                    ++m_pos;
            }
        }
        // A number running straight into a name character, as in 12abc, 1e3x or 0xZZ, is refused
        // rather than split into a number and a word.
        if (m_pos < m_text.size() && isNamePart(codePoint(m_pos))) {
            m_error = QStringLiteral("malformed number");
            m_errorPos = begin;
            return false;
        }
        push(SqlToken::Type::Number, begin);
        return true;
    }

    bool scanSymbol(qsizetype begin)
    {
        static const QString twoCharacter[] = {
            QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"), QStringLiteral("!="),
            QStringLiteral("!<"), QStringLiteral("!>"), QStringLiteral("+="), QStringLiteral("-="),
            QStringLiteral("*="), QStringLiteral("/="), QStringLiteral("%="), QStringLiteral("&="),
            QStringLiteral("|="), QStringLiteral("^="), QStringLiteral("::"), QStringLiteral("||"),
        };
        // Two-character operators are tried first so that <= is one token, not < then =; at the
        // last character mid gives a one-character view, which matches none of them.
        const QStringView two = QStringView(m_text).mid(m_pos, 2);
        for (const QString &symbol : twoCharacter) {
            if (two == symbol) {
                m_pos += 2;
                push(SqlToken::Type::Symbol, begin);
                return true;
            }
        }
        // Anything else, such as '?', '$' or a '!' not followed by =, < or >, is refused.
        static const QString oneCharacter = QStringLiteral("(),.;*+-/%=<>&|^~:");
        if (oneCharacter.contains(m_text.at(m_pos))) {
            ++m_pos;
            push(SqlToken::Type::Symbol, begin);
            return true;
        }
        // The quoted character takes both halves of a surrogate pair.
        m_error = QStringLiteral("unexpected character '%1'").arg(m_text.mid(m_pos, codePoint(m_pos) > 0xFFFF ? 2 : 1));
        m_errorPos = begin;
        return false;
    }

    bool fail(QString *error) const
    {
        if (error) {
            const qsizetype lineStart = m_text.lastIndexOf(u'\n', m_errorPos > 0 ? m_errorPos - 1 : 0) + 1;
            const int line = int(QStringView(m_text).left(m_errorPos).count(u'\n')) + 1;
            QString excerpt = m_text.mid(lineStart).section(u'\n', 0, 0).trimmed();
            if (excerpt.size() > 80)
                excerpt = excerpt.left(80) + u'…';
            *error = QStringLiteral("%1 at line %2, column %3: %4")
                         .arg(m_error, QString::number(line), QString::number(m_errorPos - lineStart + 1),
                              excerpt);
        }
        return false;
    }

    // ASCII hex digits only; as a member it is what scanNumber's isxdigit calls.
    static bool isxdigit(char16_t c)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    const QString &m_text;
    QList<SqlToken> *m_tokens;
    qsizetype m_pos = 0;
    // Set by any skipped blank or comment and cleared by push.
    bool m_blank = false;
    QString m_error;
    // Offset in m_text where the failing token or comment began; fail turns it into a line and a
    // column.
    qsizetype m_errorPos = 0;
};

} // namespace

bool SqlTokenizer::tokenize(const QString &text, QList<SqlToken> *tokens, QString *error)
{
    // Cleared before the scan and again after a failure, so tokens holds either the full result or
    // nothing.
    tokens->clear();
    Scanner scanner(text, tokens);
    if (scanner.run(error))
        return true;
    tokens->clear();
    return false;
}

} // namespace jianjie::dialect

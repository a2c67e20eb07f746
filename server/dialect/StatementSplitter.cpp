/*
 * Splits a token list into statement ranges in one pass. The Splitter tracks parenthesis depth,
 * the start of the open statement, and whether an INSERT still awaits its rows. A `;` at depth 0
 * closes the statement. A statement keyword at depth 0 opens a new one unless continues() ties it
 * to the current one. begin() always calls finish() first, so ranges never overlap, and runs of
 * semicolons with nothing between them produce no range.
 */
#include "StatementSplitter.h"

namespace jianjie::dialect {

namespace {

bool isStatementKeyword(const SqlToken &token)
{
    static const QStringView keywords[] = {u"select", u"insert", u"update", u"delete",
                                           u"create", u"drop",   u"alter",  u"truncate"};
    for (QStringView keyword : keywords) {
        if (token.isWord(keyword))
            return true;
    }
    return false;
}

class Splitter {
public:
    explicit Splitter(const QList<SqlToken> &tokens) : m_tokens(tokens) {}

    QList<StatementSplitter::Range> run()
    {
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            const SqlToken &token = m_tokens.at(i);
            // The `;` itself belongs to no range.
            if (m_depth == 0 && token.isSymbol(u";")) {
                finish(i);
                continue;
            }
            // The first token after a break always begins a statement, keyword or not, so `exec p`
            // still gets a range.
            if (m_start < 0)
                begin(i);
            else if (m_depth == 0 && isStatementKeyword(token) && !continues(i))
                begin(i);
            // Depth is updated after the begin check and never drops below 0, so a stray `)`
            // cannot hide the next statement keyword.
            if (token.isSymbol(u"("))
                ++m_depth;
            else if (token.isSymbol(u")") && m_depth > 0)
                --m_depth;
            // This runs after continues(), so the SELECT of `insert t select …` still joins the
            // insert. Once the rows have begun, a later top-level SELECT starts anew: `insert t
            // values (1) select 2` gives two ranges.
            if (m_insert && (token.isWord(u"select") || token.isWord(u"values") || token.isWord(u"exec")
                             || token.isWord(u"execute") || token.isWord(u"default")))
                m_insert = false;
        }
        finish(m_tokens.size());
        return m_ranges;
    }

private:
    void finish(qsizetype end)
    {
        if (m_start >= 0)
            m_ranges.append({m_start, end});
        m_start = -1;
        m_depth = 0;
        m_insert = false;
    }

    void begin(qsizetype i)
    {
        finish(i);
        m_start = i;
        m_insert = m_tokens.at(i).isWord(u"insert");
    }

    bool continues(qsizetype i) const
    {
        const SqlToken &token = m_tokens.at(i);
        // Here m_start >= 0 and i > m_start, so the token at i-1 exists.
        const SqlToken &previous = m_tokens.at(i - 1);
        if (token.isWord(u"select")) {
            if (previous.isWord(u"union") || previous.isWord(u"except") || previous.isWord(u"intersect"))
                return true;
            // `union all select` continues too; checking i-2 against m_start keeps the look-back
            // inside this statement.
            if (previous.isWord(u"all") && i - 2 >= m_start && m_tokens.at(i - 2).isWord(u"union"))
                return true;
            if (m_insert)
                return true;
        }
        // Keeps referential actions such as `references u(id) on delete cascade` in one statement.
        if (previous.isWord(u"on"))
            return true;
        return isAlterAction(i);
    }

    // `alter table <name>` directly before: the keyword is the action (add/drop/alter).
    bool isAlterAction(qsizetype i) const
    {
        // After `alter table`, names sit at even offsets from m_start and dots at odd ones, and
        // the keyword must sit at an odd offset, right after a name. Example: in `alter table s.t
        // drop column c`, offsets 2 to 4 are s . t and drop is at 5, which is odd, so the result
        // is true.
        if (!m_tokens.at(m_start).isWord(u"alter") || m_start + 2 >= i
            || !m_tokens.at(m_start + 1).isWord(u"table"))
            return false;
        for (qsizetype k = m_start + 2; k < i; ++k) {
            const bool namePosition = (k - m_start) % 2 == 0;
            if (namePosition ? !m_tokens.at(k).isName() : !m_tokens.at(k).isSymbol(u"."))
                return false;
        }
        return (i - m_start) % 2 == 1;
    }

    const QList<SqlToken> &m_tokens;
    QList<StatementSplitter::Range> m_ranges;
    qsizetype m_start = -1;
    int m_depth = 0;
    bool m_insert = false;  // an insert whose rows have not begun yet
};

} // namespace

QList<StatementSplitter::Range> StatementSplitter::split(const QList<SqlToken> &tokens)
{
    return Splitter(tokens).run();
}

} // namespace jianjie::dialect

#pragma once

#include <QString>

namespace jianjie::dialect {

// Target text assembled from pieces; a blank goes where T-SQL had one, or where asked.
class SqlOut {
public:
    void add(const QString &piece, bool spaceBefore = true)
    {
        if (!m_text.isEmpty() && !m_joinNext && (spaceBefore || m_spaceNext))
            m_text += u' ';
        m_text += piece;
        m_spaceNext = false;
        m_joinNext = false;
    }
    void spaceNext() { m_spaceNext = true; }
    // The next piece follows without a blank, whatever it asks.
    void joinNext() { m_joinNext = true; }
    const QString &text() const { return m_text; }

private:
    QString m_text;
    bool m_spaceNext = false;
    bool m_joinNext = false;
};

} // namespace jianjie::dialect

#pragma once

#include <QString>

namespace jianjie::dialect {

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

} // namespace jianjie::dialect

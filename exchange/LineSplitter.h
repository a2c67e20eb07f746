#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

namespace jianjie::exchange {

// Cuts a byte stream, fed in chunks of any size, into physical lines numbered from 1, the way
// an editor counts them: a line ends at LF, CR LF or a lone CR. Each line is handed over with
// its line break; only the last one may come without.
class LineSplitter {
public:
    // Returning false stops the splitting.
    using LineHandler = std::function<bool(QByteArrayView line, int number)>;

    explicit LineSplitter(LineHandler onLine);

    // False once the handler has stopped.
    bool feed(QByteArrayView bytes);
    // Hands over what is left after the last line break.
    bool finish();

    int lineCount() const { return m_lineCount; }

    static QByteArrayView withoutBreak(QByteArrayView line);

private:
    bool handOver(QByteArrayView line);

    LineHandler m_onLine;
    QByteArray m_pending;
    int m_lineCount = 0;
    bool m_stopped = false;
};

} // namespace jianjie::exchange

/*
 * Cuts a byte stream, fed in chunks, into lines and passes each line with its break and a running
 * number to the handler. Bytes after the last break wait in m_pending until a later chunk ends the
 * line or finish() hands them over bare. A CR at the very end of a chunk is held back, because
 * only the next chunk shows whether LF follows. Once the handler returns false, every later feed()
 * and finish() returns false.
 */
#include "LineSplitter.h"

#include <utility>

namespace jianjie::exchange {

LineSplitter::LineSplitter(LineHandler onLine)
    : m_onLine(std::move(onLine))
{
}

bool LineSplitter::handOver(QByteArrayView line)
{
    // The count rises before the call, so the first line is 1.
    if (!m_onLine(line, ++m_lineCount))
        m_stopped = true;
    return !m_stopped;
}

bool LineSplitter::feed(QByteArrayView bytes)
{
    if (m_stopped)
        return false;
    m_pending.append(bytes.data(), bytes.size());
    const char *data = m_pending.constData();
    const qsizetype size = m_pending.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        if (c == '\r') {
            // Whether an LF follows is only known with the next chunk.
            if (i + 1 == size)
                break;
            // CR LF: step over the LF so it ends this line rather than forming an empty line of
            // its own; "a\r\nb" gives "a\r\n", with "b" left pending.
            if (data[i + 1] == '\n')
                ++i;
        }
        if (!handOver(QByteArrayView(data + start, i + 1 - start)))
            return false;
        start = i + 1;
    }
    // The views handed over point into m_pending, so the consumed part is removed only after the
    // loop.
    m_pending.remove(0, start);
    return true;
}

bool LineSplitter::finish()
{
    if (m_stopped)
        return false;
    if (m_pending.isEmpty())
        return true;
    // Emptying m_pending before the handover means a second finish() hands nothing over.
    const QByteArray last = std::exchange(m_pending, {});
    return handOver(last);
}

QByteArrayView LineSplitter::withoutBreak(QByteArrayView line)
{
    // Strips every trailing CR and LF, so "a\r\n" becomes "a".
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r'))
        line.chop(1);
    return line;
}

} // namespace jianjie::exchange

#include "EncodingDetector.h"

#include <algorithm>

namespace jianjie::exchange {

namespace {

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (uchar(c) & 0x80) == 0; });
}

} // namespace

EncodingDetector::EncodingDetector()
    : m_utf8{decoder(TextEncoding::Utf8), true}
    , m_gb18030{decoder(TextEncoding::Gb18030), true}
{
}

QStringDecoder EncodingDetector::decoder(TextEncoding encoding)
{
    if (encoding == TextEncoding::Gb18030)
        return QStringDecoder("GB18030", QStringConverter::Flag::Stateless);
    return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
}

void EncodingDetector::check(Candidate &candidate, QByteArrayView bytes, int number)
{
    if (!candidate.alive)
        return;
    // The decoded text goes to a reused scratch buffer and is thrown away; only the error flag
    // matters. Because that flag stays set, one bad line is enough to drop the candidate.
    m_scratch.resize(size_t(candidate.decoder.requiredSpace(bytes.size())));
    candidate.decoder.appendToBuffer(m_scratch.data(), bytes);
    if (candidate.decoder.hasError()) {
        candidate.alive = false;
        // Records the line only when this failure leaves no candidate alive.
        if (isRefused())
            m_refusedLine = number;
    }
}

void EncodingDetector::addLine(QByteArrayView line, int number)
{
    // A BOM rules out GB18030. It is cut off so that the UTF-8 check sees only the text.
    if (number == 1 && line.startsWith(bom)) {
        m_bom = true;
        m_gb18030.alive = false;
        line = line.sliced(bom.size());
    }
    // No multi-byte character of either encoding holds a line break, so each line is checked
    // on its own, and an all-ASCII line is valid in both.
    if (isAscii(line))
        return;
    check(m_utf8, line, number);
    check(m_gb18030, line, number);
}

std::optional<TextEncoding> EncodingDetector::encoding() const
{
    if (m_utf8.alive)
        return m_bom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
    if (m_gb18030.alive)
        return TextEncoding::Gb18030;
    return std::nullopt;
}

} // namespace jianjie::exchange

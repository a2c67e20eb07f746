#pragma once

#include <QByteArrayView>
#include <QStringDecoder>

#include <optional>
#include <vector>

namespace jianjie::exchange {

enum class TextEncoding { Utf8, Utf8WithBom, Gb18030 };

// Settles how a file is written by reading every line of it: UTF-8 when all of it is valid
// UTF-8 (a BOM decides for UTF-8 alone), else GB18030, which reads every GBK file. A file
// that neither reads is refused at the line by which the last of the two failed.
class EncodingDetector {
public:
    static constexpr QByteArrayView bom{"\xEF\xBB\xBF", 3};

    EncodingDetector();

    // The lines of the file in order.
    void addLine(QByteArrayView line, int number);

    // Once true, reading further cannot change the outcome.
    bool isRefused() const { return !m_utf8.alive && !m_gb18030.alive; }
    int refusedLine() const { return m_refusedLine; }
    // nullopt when refused.
    std::optional<TextEncoding> encoding() const;

    // Decodes whole lines or cells, one call each; hasError() stays set once set.
    static QStringDecoder decoder(TextEncoding encoding);

private:
    struct Candidate {
        QStringDecoder decoder;
        bool alive = true;
    };

    void check(Candidate &candidate, QByteArrayView bytes, int number);

    Candidate m_utf8;
    Candidate m_gb18030;
    bool m_bom = false;
    int m_refusedLine = 0;
    std::vector<QChar> m_scratch;
};

} // namespace jianjie::exchange

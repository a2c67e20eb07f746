/*
 * Reads a CSV file in two passes over one QFile and one reused chunk buffer. The first pass feeds
 * lines to EncodingDetector until it refuses a line or the file ends. The second pass seeks back,
 * decodes with the settled encoding and parses through CsvRows, which wraps libcsv and reports
 * each row with the line it begins on. LineSplitter supplies the line numbers in both passes.
 * Progress runs over twice the file size, and the cancel check is asked before each chunk.
 */
#include "OrderFileReader.h"

#include "LineSplitter.h"

#include <QFile>

#include <csv.h>

namespace jianjie::exchange {

namespace {

// Hands libcsv the file one line at a time, so that when a row begins the line being parsed
// is the line it begins on.
class CsvRows {
public:
    // Holds `onRow` by reference, so a CsvRows must not outlive the handler passed to it.
    CsvRows(TextEncoding encoding, const OrderFileReader::RowHandler &onRow)
        : m_decoder(EncodingDetector::decoder(encoding))
        , m_onRow(onRow)
    {
        // No libcsv options are set. The space function below treats no byte as a blank, so cells
        // keep their surrounding blanks.
        csv_init(&m_parser, 0);
        // Blanks around cells are the cleaner's business, not the parser's.
        csv_set_space_func(&m_parser, [](unsigned char) { return 0; });
    }
    // The parser owns buffers that csv_free releases, which is why copying is deleted.
    ~CsvRows() { csv_free(&m_parser); }
    CsvRows(const CsvRows &) = delete;
    CsvRows &operator=(const CsvRows &) = delete;

    bool addLine(QByteArrayView line, int number)
    {
        const bool hasText = !LineSplitter::withoutBreak(line).isEmpty();
        if (!m_rowOpen && hasText) {
            m_rowOpen = true;
            m_rowLine = number;
        }
        // csv_parse returns the bytes it took, and fewer than given means a parse error. The error
        // is reported at this line with libcsv's own message.
        if (csv_parse(&m_parser, line.data(), size_t(line.size()), &CsvRows::onCell, &CsvRows::onRowEnd, this)
            != size_t(line.size())) {
            m_error = ImportError::withText(ImportError::Kind::ReadFailed,
                                           QString::fromLatin1(csv_strerror(csv_error(&m_parser))), number);
        }
        // False stops the LineSplitter driving this, which ends the pass.
        return !m_stopped && !m_error;
    }

    bool finish()
    {
        // A line break ends the last row unless a quote is still open; libcsv would take
        // such a row as it stands.
        if (m_rowOpen && addLine("\n", 0) && m_rowOpen)
            m_error = ImportError(ImportError::Kind::UnclosedQuote, m_rowLine);
        // Flushes what libcsv still holds; the callbacks ignore it once reading has stopped or
        // failed.
        csv_fini(&m_parser, &CsvRows::onCell, &CsvRows::onRowEnd, this);
        return !m_stopped && !m_error;
    }

    const ImportError &error() const { return m_error; }
    bool stopped() const { return m_stopped; }

private:
    static void onCell(void *bytes, size_t size, void *self)
    {
        auto *rows = static_cast<CsvRows *>(self);
        if (rows->m_stopped || rows->m_error)
            return;
        // Each cell is decoded on its own through the one decoder made for the settled encoding.
        rows->m_cells.append(rows->m_decoder.decode(QByteArrayView(static_cast<const char *>(bytes), qsizetype(size))));
    }

    static void onRowEnd(int, void *self)
    {
        auto *rows = static_cast<CsvRows *>(self);
        // Cleared even when the row is ignored, so finish() never takes an ended row for an
        // unclosed quote.
        rows->m_rowOpen = false;
        if (rows->m_stopped || rows->m_error)
            return;
        // Only if the file changed since the encoding was settled.
        if (rows->m_decoder.hasError()) {
            rows->m_error = ImportError(ImportError::Kind::UnknownEncoding, rows->m_rowLine);
            return;
        }
        // Leaves m_cells empty for the next row.
        QStringList cells = std::exchange(rows->m_cells, {});
        if (!rows->m_onRow(std::move(cells), rows->m_rowLine))
            rows->m_stopped = true;
    }

    csv_parser m_parser{};
    QStringDecoder m_decoder;
    const OrderFileReader::RowHandler &m_onRow;
    QStringList m_cells;
    bool m_rowOpen = false;
    int m_rowLine = 0;
    bool m_stopped = false;
    ImportError m_error;
};

} // namespace

ImportError OrderFileReader::read(const QString &path, const RowHandler &onRow)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ImportError::withText(ImportError::Kind::CannotOpen, file.errorString());
    // Both passes read the whole file, so progress ends at twice its size.
    const qint64 total = 2 * file.size();
    qint64 done = 0;
    QByteArray chunk(chunkSize, Qt::Uninitialized);

    // Reads the whole file through `splitter`; a stop by the splitter's handler ends it early.
    const auto pass = [&](LineSplitter &splitter) -> ImportError {
        for (;;) {
            if (m_cancelled && m_cancelled())
                return ImportError(ImportError::Kind::Cancelled);
            const qint64 got = file.read(chunk.data(), chunkSize);
            if (got < 0)
                return ImportError::withText(ImportError::Kind::ReadFailed, file.errorString());
            if (got == 0)
                break;
            done += got;
            if (m_progress)
                m_progress(done, total);
            // A false from feed() means the line handler stopped. The pass then ends without an
            // error, and the caller judges why.
            if (!splitter.feed(QByteArrayView(chunk.constData(), got)))
                return {};
        }
        splitter.finish();
        return {};
    };

    EncodingDetector detector;
    LineSplitter lines([&](QByteArrayView line, int number) {
        detector.addLine(line, number);
        return !detector.isRefused();
    });
    // When the detector refused a line, the pass returns no error, and the missing encoding below
    // reports the refused line.
    if (const ImportError error = pass(lines))
        return error;
    if (!detector.encoding())
        return ImportError(ImportError::Kind::UnknownEncoding, detector.refusedLine());
    m_encoding = *detector.encoding();

    if (!file.seek(0))
        return ImportError::withText(ImportError::Kind::ReadFailed, file.errorString());
    // Progress of the second pass starts at the half already done.
    done = file.size();
    CsvRows rows(m_encoding, onRow);
    LineSplitter rowLines([&](QByteArrayView line, int number) {
        // Only the first line of a UTF-8 file with a BOM loses the BOM bytes, so the first cell
        // never carries them.
        if (number == 1 && m_encoding == TextEncoding::Utf8WithBom)
            line = line.sliced(EncodingDetector::bom.size());
        return rows.addLine(line, number);
    });
    if (const ImportError error = pass(rowLines))
        return error;
    // A handler stop or an earlier error skips finish(), and a handler stop reports no error.
    if (!rows.error() && !rows.stopped())
        rows.finish();
    return rows.error();
}

} // namespace jianjie::exchange

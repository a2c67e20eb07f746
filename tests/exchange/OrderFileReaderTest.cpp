/*
 * Tests OrderFileReader by writing CSV fixtures into a temporary directory and collecting what the
 * reader hands its row callback. readAll turns each row into a "line: cell|cell" string, so a
 * whole file compares at once. The cases cover encoding detection, refusal of files that fit
 * neither encoding, quoted commas and line breaks, line numbers across chunk boundaries, unclosed
 * quotes, missing files, progress, cancellation and a handler that stops early. ChunkedFile builds
 * the one file whose CRLF, quoted CRLF and two-byte GBK character each straddle a boundary of
 * OrderFileReader::chunkSize.
 */
#include "OrderFileReader.h"

#include "FixtureFile.h"
#include "TestMain.h"

#include <QTemporaryDir>

using namespace jianjie;
using namespace jianjie::exchange;
using namespace Qt::StringLiterals;
using test::FixtureFile;

// Registers TextEncoding so it can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(TextEncoding)

namespace {

// Each row as "line: cell|cell|…", so a whole file compares at once.
QString shown(const QStringList &cells, int line)
{
    return QString::number(line) + u": "_s + cells.join(u'|');
}

QStringList readAll(OrderFileReader &reader, const QString &path, ImportError *error)
{
    // The handler always returns true, so the reader is never stopped early. The error goes out
    // through the pointer, so rows handed over before a failure stay visible.
    QStringList rows;
    *error = reader.read(path, [&rows](QStringList &&cells, int line) {
        rows.append(shown(cells, line));
        return true;
    });
    return rows;
}

// A file of rows whose first cell is the line the row starts on, with a line break, a
// quoted line break and a GBK character each cut by a chunk boundary.
struct ChunkedFile {
    QByteArray bytes;
    int rows = 0;
    // The line the next row will start on; it advances past any line feeds inside a row, not just
    // by one.
    int line = 1;

    void add(const QByteArray &rest)
    {
        bytes += QByteArray::number(line) + ',' + rest + "\r\n";
        // A row whose rest holds line feeds spans several lines. For example, the quoted row in
        // chunkedFile has one '\n', so the next row starts two lines later.
        line += 1 + int(rest.count('\n'));
        ++rows;
    }
    // The exact bytes add() puts before `rest`. chunkedFile subtracts its size to place the end of
    // `rest` on a chosen byte.
    QByteArray prefix() const { return QByteArray::number(line) + ','; }
    void fillTo(qint64 size)
    {
        // Pads with ordinary GBK rows and may overshoot `size` by up to one row, which the 200
        // spare bytes absorb.
        while (bytes.size() < size)
            add(FixtureFile::gbk(u"张三,北京"_s));
    }
};

ChunkedFile chunkedFile()
{
    constexpr qint64 chunk = OrderFileReader::chunkSize;
    ChunkedFile file;
    // The x padding is sized so prefix plus x's ends at offset chunk - 1. The row's CR then lands
    // on the last byte of the first chunk.
    file.fillTo(chunk - 200);
    // CR at the last byte of the first chunk, LF at the first of the second.
    file.add(QByteArray(chunk - 1 - file.bytes.size() - file.prefix().size(), 'x'));
    file.fillTo(2 * chunk - 200);
    // The line break inside the quotes cut the same way.
    const qsizetype pad = 2 * chunk - 1 - file.bytes.size() - file.prefix().size() - 1;
    // The pad also subtracts one byte for the opening quote, so the quoted CR again sits at 2 *
    // chunk - 1. The row has three cells, the last being "w".
    file.add('"' + QByteArray(pad, 'y') + "\r\nz\",w");
    // Same arithmetic for the v padding: it ends at 3 * chunk - 1, and the character follows it.
    file.fillTo(3 * chunk - 200);
    // 张's two bytes on both sides of the third boundary.
    file.add(QByteArray(3 * chunk - 1 - file.bytes.size() - file.prefix().size(), 'v') + FixtureFile::gbk(u"张"_s));
    file.fillTo(3 * chunk + 500);
    return file;
}

} // namespace

class OrderFileReaderTest : public QObject {
    Q_OBJECT

private slots:
    void encodings_data();
    void encodings();
    void encodingSettledByTheWholeFile();
    void fileInNeitherEncodingIsRefused_data();
    void fileInNeitherEncodingIsRefused();
    void quotedCommasAndLineBreaks_data();
    void quotedCommasAndLineBreaks();
    void lineNumbersAcrossChunkBoundaries();
    void unclosedQuoteIsRefused_data();
    void unclosedQuoteIsRefused();
    void missingFileIsRefused();
    void progressCoversBothPasses();
    void cancelStopsTheReading();
    void handlerCanStopEarly();

private:
    QTemporaryDir m_dir;
};

void OrderFileReaderTest::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    const QString text = u"订单编号,收信人,地址\r\n20231105000012345678,张三,北京市海淀区\r\n"_s;
    // A GBK file is reported as TextEncoding::Gb18030, the superset that reads every GBK byte
    // sequence.
    QTest::newRow("gbkFile") << FixtureFile::gbk(text) << TextEncoding::Gb18030;
    QTest::newRow("utf8WithBom") << FixtureFile::utf8WithBom(text) << TextEncoding::Utf8WithBom;
    QTest::newRow("utf8WithoutBom") << text.toUtf8() << TextEncoding::Utf8;
}

void OrderFileReaderTest::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    OrderFileReader reader;
    ImportError error;
    // Every data row reuses one file name. QFile's WriteOnly truncates, so each row reads only its
    // own bytes.
    const QStringList rows = readAll(reader, FixtureFile::write(m_dir, u"encoding.csv"_s, bytes), &error);
    QCOMPARE(error.kind, ImportError::Kind::None);
    QCOMPARE(reader.encoding(), encoding);
    // The byte order mark is no part of the first column's name.
    QCOMPARE(rows, QStringList({u"1: 订单编号|收信人|地址"_s, u"2: 20231105000012345678|张三|北京市海淀区"_s}));
}

void OrderFileReaderTest::encodingSettledByTheWholeFile()
{
    // Nothing but ASCII in the first chunks; the GBK text comes last.
    QByteArray bytes = "no,name\r\n";
    for (int line = 2; line <= 12000; ++line)
        bytes += QByteArray::number(line) + ",abcdefghij\r\n";
    bytes += FixtureFile::gbk(u"12001,张三\r\n"_s);
    // Keeps the test honest if chunkSize grows: the GBK line must lie past the first two chunks.
    QVERIFY(bytes.size() > 2 * OrderFileReader::chunkSize);
    OrderFileReader reader;
    ImportError error;
    const QStringList rows = readAll(reader, FixtureFile::write(m_dir, u"late.csv"_s, bytes), &error);
    QCOMPARE(error.kind, ImportError::Kind::None);
    // Only the last line is not ASCII, yet the encoding is GB18030. The encoding is judged on
    // every byte, not on the first chunks.
    QCOMPARE(reader.encoding(), TextEncoding::Gb18030);
    // 1 header, plus 11999 ASCII rows, plus the GBK row.
    QCOMPARE(rows.size(), 12001);
    QCOMPARE(rows.last(), u"12001: 12001|张三"_s);
}

void OrderFileReaderTest::fileInNeitherEncodingIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::newRow("invalidByteOnLine3") << QByteArray("a,b\r\nc,d\r\ne,\xFF\r\nf,g\r\n") << 3;
    // GBK up to line 3; a lone 0x80 is no GBK character.
    QTest::newRow("gbkFileBrokenOnLine4") << FixtureFile::gbk(u"单号,姓名\r\n1,张三\r\n2,李四\r\n"_s) + "3,\x80\r\n" << 4;
    // Line 1 (UTF-8 中 before the line break) cannot be GBK; line 4 ends inside a UTF-8 character.
    QTest::newRow("utf8FileBrokenOnLine4") << QByteArray("a,\xE4\xB8\xAD\r\nb,\xE5\xBC\xA0\r\nc,d\r\ne,\xE4\xB8\r\n") << 4;
    QTest::newRow("byteOrderMarkThenGbkOnLine2")
        << FixtureFile::utf8WithBom(u"单号,姓名\r\n"_s) + FixtureFile::gbk(u"1,张三\r\n"_s) << 2;
    // Line 2 is UTF-8 only, line 3 GBK only: from line 3 on nothing reads the file.
    QTest::newRow("utf8LineThenGbkLine")
        << QByteArray("no,name\r\n1,\xE4\xB8\xAD\r\n") + FixtureFile::gbk(u"2,张三\r\n"_s) << 3;
    QTest::newRow("lastLineCutWithoutLineBreak") << QByteArray("no,name\r\n1,\xE4\xB8\xAD\xE4\xB8") << 2;
}

void OrderFileReaderTest::fileInNeitherEncodingIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    OrderFileReader reader;
    ImportError error;
    const QStringList rows = readAll(reader, FixtureFile::write(m_dir, u"neither.csv"_s, bytes), &error);
    QCOMPARE(error.kind, ImportError::Kind::UnknownEncoding);
    QCOMPARE(error.line, line);
    QVERIFY2(error.message().contains(u"第%1行"_s.arg(line)), qPrintable(error.message()));
    // Refused before a single row is handed over.
    QCOMPARE(rows, QStringList());
}

void OrderFileReaderTest::quotedCommasAndLineBreaks_data()
{
    QTest::addColumn<QString>("lineBreak");
    QTest::addColumn<bool>("finalBreak");
    QTest::newRow("windowsLineBreaks") << u"\r\n"_s << true;
    QTest::newRow("unixLineBreaks") << u"\n"_s << true;
    QTest::newRow("oldMacLineBreaks") << u"\r"_s << true;
    QTest::newRow("noBreakAfterLastRow") << u"\r\n"_s << false;
}

void OrderFileReaderTest::quotedCommasAndLineBreaks()
{
    QFETCH(QString, lineBreak);
    QFETCH(bool, finalBreak);
    const QStringList lines{u"单号,备注,金额"_s, u"1,\"含,逗号\",10"_s, u"2,\"第一行"_s, u"第二行"_s,
                            u"第三行\",20"_s, u"3,\"引号\"\"内\"\"\",30"_s, QString(), u"4,末行,40"_s};
    const QString text = lines.join(lineBreak) + (finalBreak ? lineBreak : QString());
    OrderFileReader reader;
    ImportError error;
    const QStringList rows = readAll(reader, FixtureFile::write(m_dir, u"quoted.csv"_s, text.toUtf8()), &error);
    QCOMPARE(error.kind, ImportError::Kind::None);
    const QStringList expected{u"1: 单号|备注|金额"_s, u"2: 1|含,逗号|10"_s,
                               u"3: 2|第一行%1第二行%1第三行|20"_s.arg(lineBreak),
                               u"6: 3|引号\"内\"|30"_s, u"8: 4|末行|40"_s};
    QCOMPARE(rows, expected);
}

void OrderFileReaderTest::lineNumbersAcrossChunkBoundaries()
{
    const ChunkedFile file = chunkedFile();
    constexpr qint64 chunk = OrderFileReader::chunkSize;
    // Checks the fixture itself before the reader, so a wrong layout is not mistaken for a reader
    // failure.
    QCOMPARE(file.bytes.mid(chunk - 1, 2), QByteArray("\r\n"));
    QCOMPARE(file.bytes.mid(2 * chunk - 1, 2), QByteArray("\r\n"));
    QCOMPARE(file.bytes.mid(3 * chunk - 1, 2), FixtureFile::gbk(u"张"_s));

    OrderFileReader reader;
    QStringList wrongLines;
    QStringList cut;
    int rows = 0;
    const ImportError error = reader.read(FixtureFile::write(m_dir, u"chunked.csv"_s, file.bytes),
                                          [&](QStringList &&cells, int line) {
        ++rows;
        // The first cell holds the line the row starts on, so any row given the wrong line number
        // is recorded.
        if (cells.first() != QString::number(line))
            wrongLines.append(shown(cells, line));
        // Picks out the quoted-break row and the split-character row. A row cut wrongly at its
        // boundary would match neither pattern.
        if (cells.size() == 3 && cells.at(1).endsWith(u"\r\nz"_s))
            cut.append(cells.at(2));
        if (cells.size() == 2 && cells.at(1).endsWith(u"v张"_s))
            cut.append(cells.at(0));
        return true;
    });
    QCOMPARE(error.kind, ImportError::Kind::None);
    QCOMPARE(reader.encoding(), TextEncoding::Gb18030);
    QCOMPARE(wrongLines, QStringList());
    QCOMPARE(rows, file.rows);
    // Both straddling rows arrived whole. "w" shows the quoted CRLF did not end its row.
    QCOMPARE(cut.size(), 2);
    QCOMPARE(cut.first(), u"w"_s);
}

void OrderFileReaderTest::unclosedQuoteIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("rowsBefore");
    // The error names the line where the quote opened, and rows before that line are still handed
    // over.
    QTest::newRow("quoteOpenToTheEnd") << QByteArray("a,b\r\n1,x\r\n2,\"open\r\n3,y\r\n") << 3
                                       << QStringList({u"1: a|b"_s, u"2: 1|x"_s});
    QTest::newRow("quoteOpenOnLastLineWithoutBreak") << QByteArray("a,b\r\n1,\"x") << 2 << QStringList({u"1: a|b"_s});
}

void OrderFileReaderTest::unclosedQuoteIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QStringList, rowsBefore);
    OrderFileReader reader;
    ImportError error;
    const QStringList rows = readAll(reader, FixtureFile::write(m_dir, u"open.csv"_s, bytes), &error);
    QCOMPARE(error.kind, ImportError::Kind::UnclosedQuote);
    QCOMPARE(error.line, line);
    // Unlike an encoding refusal, rows before the unclosed quote have already reached the handler.
    QCOMPARE(rows, rowsBefore);
}

void OrderFileReaderTest::missingFileIsRefused()
{
    OrderFileReader reader;
    ImportError error;
    const QStringList rows = readAll(reader, m_dir.filePath(u"missing.csv"_s), &error);
    QCOMPARE(error.kind, ImportError::Kind::CannotOpen);
    QVERIFY(error.message().startsWith(u"无法打开文件："_s));
    QVERIFY(rows.isEmpty());
}

void OrderFileReaderTest::progressCoversBothPasses()
{
    const ChunkedFile file = chunkedFile();
    const QString path = FixtureFile::write(m_dir, u"progress.csv"_s, file.bytes);
    OrderFileReader reader;
    QList<qint64> done;
    QList<qint64> totals;
    reader.setProgressHandler([&](qint64 bytesDone, qint64 bytesTotal) {
        done.append(bytesDone);
        totals.append(bytesTotal);
    });
    ImportError error;
    readAll(reader, path, &error);
    QCOMPARE(error.kind, ImportError::Kind::None);
    // The expected total counts the file's bytes once per pass, and every report must carry that
    // same total.
    const qint64 total = 2 * file.bytes.size();
    // More than two reports, so progress comes while reading, not only at the start and the end.
    QVERIFY(done.size() > 2);
    QVERIFY(std::is_sorted(done.begin(), done.end()));
    QCOMPARE(done.last(), total);
    QVERIFY(std::all_of(totals.begin(), totals.end(), [total](qint64 t) { return t == total; }));
}

void OrderFileReaderTest::cancelStopsTheReading()
{
    const ChunkedFile file = chunkedFile();
    const QString path = FixtureFile::write(m_dir, u"cancel.csv"_s, file.bytes);
    {
        OrderFileReader reader;
        // A check that is always true cancels before any row is handed over.
        reader.setCancelCheck([] { return true; });
        ImportError error;
        QCOMPARE(readAll(reader, path, &error), QStringList());
        QCOMPARE(error.kind, ImportError::Kind::Cancelled);
    }
    // Cancelled while the rows are read: the rows before stay handed over, the rest never come.
    OrderFileReader reader;
    qint64 done = 0;
    reader.setProgressHandler([&done](qint64 bytesDone, qint64) { done = bytesDone; });
    // This fires once progress passes the first pass plus one chunk, that is, partway through the
    // pass that hands over rows.
    reader.setCancelCheck([&] { return done > file.bytes.size() + OrderFileReader::chunkSize; });
    ImportError error;
    const QStringList rows = readAll(reader, path, &error);
    QCOMPARE(error.kind, ImportError::Kind::Cancelled);
    QVERIFY(!rows.isEmpty());
    QVERIFY(rows.size() < file.rows);
}

void OrderFileReaderTest::handlerCanStopEarly()
{
    const QString path = FixtureFile::write(m_dir, u"stop.csv"_s, "a,b\r\n1,\"x\r\n2,y\r\n");
    OrderFileReader reader;
    int rows = 0;
    // Returning false after the first row ends the read. Stopping this way is not an error.
    const ImportError error = reader.read(path, [&rows](QStringList &&, int) {
        ++rows;
        return false;
    });
    // The open quote after the stop is never reached.
    QCOMPARE(error.kind, ImportError::Kind::None);
    QCOMPARE(rows, 1);
}

JIANJIE_TEST_MAIN_CORE(OrderFileReaderTest)
#include "OrderFileReaderTest.moc"

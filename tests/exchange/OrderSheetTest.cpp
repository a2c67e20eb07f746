/*
 * Tests OrderSheet, which reads a file through OrderFileReader, finds the header row among
 * preamble lines and hands each data row to a handler as a SheetRow with its line number.
 * readSheet wires the header and row handlers into a ReadSheet record, runs one read and keeps the
 * error, the header, the rows and the skipped-row count. The data rows cover preamble and summary
 * lines, blanks and spreadsheet guards around values, blank lines, header-only and empty files,
 * reading only the header, and a handler that stops early.
 */
#include "OrderSheet.h"

#include "FixtureFile.h"
#include "OrderFileReader.h"
#include "TestMain.h"

#include <QTemporaryDir>

using namespace jianjie;
using namespace jianjie::exchange;
using namespace Qt::StringLiterals;
using test::FixtureFile;

namespace {

QString shown(const SheetRow &row)
{
    return QString::number(row.line) + u": "_s + row.cells.join(u'|');
}

struct ReadSheet {
    ImportError error;
    QStringList headers;
    int headerLine = 0;
    QStringList rows;
    int skipped = 0;
    // Counts header callbacks, so a test can require exactly one, or none when no header is found.
    int headerCalls = 0;
};

ReadSheet readSheet(const QString &path)
{
    ReadSheet result;
    OrderSheet sheet(
        [&result](const QStringList &headers, int line) {
            ++result.headerCalls;
            result.headers = headers;
            result.headerLine = line;
        },
        [&result](const SheetRow &row) {
            result.rows.append(shown(row));
            return true;
        });
    OrderFileReader reader;
    // The error is kept together with whatever rows arrived before it.
    result.error = sheet.read(path, reader);
    // Read after read() returns, once the sheet has seen the whole file.
    result.skipped = sheet.skippedRows();
    return result;
}

} // namespace

class OrderSheetTest : public QObject {
    Q_OBJECT

private slots:
    void layouts_data();
    void layouts();
    void headerFoundBeforeManyRows();
    void gbkExportKeepsValuesExact();
    void fileWithoutRowsHasNoHeader_data();
    void fileWithoutRowsHasNoHeader();
    void readHeadersOnly();
    void handlerCanStopEarly();

private:
    QTemporaryDir m_dir;
};

void OrderSheetTest::layouts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<int>("headerLine");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("skipped");

    const QStringList headers{u"订单编号"_s, u"收货人"_s, u"手机"_s, u"金额"_s};
    QTest::newRow("plainFile")
        << u"订单编号,收货人,手机,金额\r\n1001,张三,13800000000,12.50\r\n1002,李四,13900000000,8\r\n"_s.toUtf8()
        << headers << 1 << QStringList({u"2: 1001|张三|13800000000|12.50"_s, u"3: 1002|李四|13900000000|8"_s}) << 0;
    QTest::newRow("preambleLinesBeforeHeader")
        << u"淘宝订单导出\r\n导出时间：2024-03-01 10:00:00\r\n店铺,小店\r\n订单编号,收货人,手机,金额\r\n"
           "1001,张三,13800000000,12.50\r\n1002,李四,13900000000,8\r\n"_s.toUtf8()
        << headers << 4 << QStringList({u"5: 1001|张三|13800000000|12.50"_s, u"6: 1002|李四|13900000000|8"_s}) << 3;
    // Only the title line counts as skipped. The line of bare commas is blank and counts nowhere.
    QTest::newRow("preamblePaddedWithCommas")
        << u"订单报表,,,\r\n,,,\r\n订单编号,收货人,手机,金额\r\n1001,张三,13800000000,12.50\r\n"_s.toUtf8()
        << headers << 3 << QStringList({u"4: 1001|张三|13800000000|12.50"_s}) << 1;
    // Header cells lose surrounding spaces, tabs and full-width spaces, inside quotes too.
    QTest::newRow("headerWithStrayBlanks")
        << u" 订单编号 ,\"收货人\t\",　手机　,\t金额\r\n1001,张三,13800000000,12.50\r\n"_s.toUtf8()
        << headers << 1 << QStringList({u"2: 1001|张三|13800000000|12.50"_s}) << 0;
    QTest::newRow("byteOrderMarkInsideQuotedHeader")
        << u"\"\uFEFF订单编号\",收货人,手机,金额\r\n1001,张三,13800000000,12.50\r\n"_s.toUtf8()
        << headers << 1 << QStringList({u"2: 1001|张三|13800000000|12.50"_s}) << 0;
    QTest::newRow("byteOrderMarkBeforeQuotedHeader")
        << FixtureFile::utf8WithBom(u"\"订单编号\",\"收货人\",\"手机\",\"金额\"\r\n1001,张三,13800000000,12.50\r\n"_s)
        << headers << 1 << QStringList({u"2: 1001|张三|13800000000|12.50"_s}) << 0;
    // The summary line is skipped, while the trailing blank lines are not counted.
    QTest::newRow("summaryAndBlankLinesAtEnd")
        << u"订单编号,收货人,手机,金额\r\n1001,张三,13800000000,12.50\r\n1002,李四,13900000000,8\r\n"
           "合计,,,20.50\r\n\r\n\r\n"_s.toUtf8()
        << headers << 1 << QStringList({u"2: 1001|张三|13800000000|12.50"_s, u"3: 1002|李四|13900000000|8"_s}) << 1;
    QTest::newRow("shortLinesAtEnd")
        << u"订单编号,收货人,手机,金额\r\n1001,张三,13800000000,12.50\r\n导出完毕\r\n操作员,王五\r\n"_s.toUtf8()
        << headers << 1 << QStringList({u"2: 1001|张三|13800000000|12.50"_s}) << 2;
    // A short row followed by a full row is data. It is padded with empty cells to the header's
    // four columns.
    QTest::newRow("shortRowBeforeFullRowIsData")
        << u"订单编号,收货人,手机,金额\r\n1001,张三\r\n1002,李四,13900000000,8\r\n"_s.toUtf8()
        << headers << 1 << QStringList({u"2: 1001|张三||"_s, u"3: 1002|李四|13900000000|8"_s}) << 0;
    // Blank and whitespace-only lines give no row and no skip, but line numbers still count them,
    // hence rows 3 and 5.
    QTest::newRow("blankLinesBetweenRows")
        << u"订单编号,收货人,手机,金额\r\n\r\n1001,张三,13800000000,12.50\r\n , ,\t, \r\n1002,李四,13900000000,8\r\n"_s.toUtf8()
        << headers << 1 << QStringList({u"3: 1001|张三|13800000000|12.50"_s, u"5: 1002|李四|13900000000|8"_s}) << 0;
    // Guards such as ="0123", a leading tab and "=""0456""" come off. " 7 " keeps its leading
    // space but loses the trailing one.
    QTest::newRow("spreadsheetGuardsRemoved")
        << u"订单编号,收货人,手机,金额\r\n=\"0123\",\"张三  \",\t013800000000,\"=\"\"0456\"\"\"\r\n"
           "=\"A\"\"B\",\"\t王五\t\",=\"\",\" 7 \"\r\n"_s.toUtf8()
        << headers << 1 << QStringList({u"2: 0123|张三|013800000000|0456"_s, u"3: A\"B|王五|| 7"_s}) << 0;
    // Empty trailing header cells are dropped, and the matching data cells with them, so rows keep
    // four cells.
    QTest::newRow("trailingEmptyHeaderCells")
        << u"订单编号,收货人,手机,金额,,\r\n1001,张三,13800000000,12.50,,\r\n"_s.toUtf8()
        << headers << 1 << QStringList({u"2: 1001|张三|13800000000|12.50"_s}) << 0;
    QTest::newRow("headerOnly") << u"订单编号,收货人,手机,金额\r\n"_s.toUtf8() << headers << 1 << QStringList() << 0;
    QTest::newRow("headerOnlyAfterPreamble")
        << u"订单导出\r\n订单编号,收货人,手机,金额\r\n"_s.toUtf8() << headers << 2 << QStringList() << 1;
    QTest::newRow("quotedLineBreakKeepsLineNumbers")
        << u"订单编号,收货人,手机,金额\r\n1001,\"张三\r\n（代收）\",13800000000,12.50\r\n1002,李四,13900000000,8\r\n"_s.toUtf8()
        << headers << 1
        << QStringList({u"2: 1001|张三\r\n（代收）|13800000000|12.50"_s, u"4: 1002|李四|13900000000|8"_s}) << 0;
}

void OrderSheetTest::layouts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, headers);
    QFETCH(int, headerLine);
    QFETCH(QStringList, rows);
    QFETCH(int, skipped);

    const ReadSheet sheet = readSheet(FixtureFile::write(m_dir, u"layout.csv"_s, bytes));
    QCOMPARE(sheet.error.kind, ImportError::Kind::None);
    // The header callback fires exactly once per read.
    QCOMPARE(sheet.headerCalls, 1);
    QCOMPARE(sheet.headers, headers);
    QCOMPARE(sheet.headerLine, headerLine);
    QCOMPARE(sheet.rows, rows);
    QCOMPARE(sheet.skipped, skipped);
}

void OrderSheetTest::headerFoundBeforeManyRows()
{
    // More rows than are looked at to find the header, with a short summary at the end.
    QString text = u"订单导出\r\n导出人：张三\r\n单号,数量,备注\r\n"_s;
    QStringList expected;
    // Twice the header search window of rows: rows past the window must still arrive, each on line
    // n + 3.
    for (int n = 1; n <= 2 * OrderSheet::headerSearchRows; ++n) {
        text += u"%1,%2,好\r\n"_s.arg(n).arg(n * 10);
        expected.append(u"%1: %2|%3|好"_s.arg(n + 3).arg(n).arg(n * 10));
    }
    text += u"共60条\r\n"_s;
    const ReadSheet sheet = readSheet(FixtureFile::write(m_dir, u"many.csv"_s, text.toUtf8()));
    QCOMPARE(sheet.error.kind, ImportError::Kind::None);
    QCOMPARE(sheet.headers, QStringList({u"单号"_s, u"数量"_s, u"备注"_s}));
    QCOMPARE(sheet.headerLine, 3);
    QCOMPARE(sheet.rows, expected);
    // Two preamble lines plus the short summary at the end.
    QCOMPARE(sheet.skipped, 3);
}

void OrderSheetTest::gbkExportKeepsValuesExact()
{
    // Twenty-digit order numbers and leading zeros must come through as exact text from a GBK
    // file.
    const QString text = u"订单号,收货人,邮编,电话\r\n"
                         "=\"20231105000012345678\",张三,\t010010,=\"01088886666\"\r\n"
                         "\"20231105000012345679\",李四,\"010010\",013900000000\r\n"_s;
    const ReadSheet sheet = readSheet(FixtureFile::write(m_dir, u"exact.csv"_s, FixtureFile::gbk(text)));
    QCOMPARE(sheet.error.kind, ImportError::Kind::None);
    QCOMPARE(sheet.rows, QStringList({u"2: 20231105000012345678|张三|010010|01088886666"_s,
                                      u"3: 20231105000012345679|李四|010010|013900000000"_s}));
}

void OrderSheetTest::fileWithoutRowsHasNoHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("emptyFile") << QByteArray();
    // Whitespace-only cells make a line blank, so this file has no header either.
    QTest::newRow("blankLinesOnly") << QByteArray("\r\n\r\n , \r\n");
}

void OrderSheetTest::fileWithoutRowsHasNoHeader()
{
    QFETCH(QByteArray, bytes);
    const ReadSheet sheet = readSheet(FixtureFile::write(m_dir, u"empty.csv"_s, bytes));
    QCOMPARE(sheet.error.kind, ImportError::Kind::NoHeader);
    // No header found means the header callback never fires.
    QCOMPARE(sheet.headerCalls, 0);
}

void OrderSheetTest::readHeadersOnly()
{
    QString text = u"报表\r\n单号,收货人\r\n"_s;
    for (int n = 1; n <= OrderSheet::headerSearchRows + 10; ++n)
        text += u"%1,张三\r\n"_s.arg(n);
    // The last row opens a quote that is never closed. Reading that far would be refused as
    // UnclosedQuote.
    text += u"0,\"李四"_s;
    const QString path = FixtureFile::write(m_dir, u"headers.csv"_s, text.toUtf8());
    OrderFileReader reader;
    QStringList headers;
    int line = 0;
    // Reading ends with the header, before the open quote at the end.
    const ImportError error = OrderSheet::readHeaders(path, reader, &headers, &line);
    QCOMPARE(error.kind, ImportError::Kind::None);
    QCOMPARE(headers, QStringList({u"单号"_s, u"收货人"_s}));
    QCOMPARE(line, 2);
}

void OrderSheetTest::handlerCanStopEarly()
{
    const QString path = FixtureFile::write(m_dir, u"stop.csv"_s, "no,name\r\n1,a\r\n2,b\r\n3,c\r\n");
    QStringList rows;
    // A null header handler is accepted.
    OrderSheet sheet(nullptr, [&rows](const SheetRow &row) {
        rows.append(shown(row));
        // Returns true after the first row and false after the second, so exactly two rows arrive
        // and the read still succeeds.
        return rows.size() < 2;
    });
    OrderFileReader reader;
    QCOMPARE(sheet.read(path, reader).kind, ImportError::Kind::None);
    QCOMPARE(rows, QStringList({u"2: 1|a"_s, u"3: 2|b"_s}));
}

JIANJIE_TEST_MAIN_CORE(OrderSheetTest)
#include "OrderSheetTest.moc"

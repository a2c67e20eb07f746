/*
 * Checks the exporting pieces that need no server: how many records go in each file and how files
 * are named. It also covers how CSV lines and cell text are made, that both writers read back as
 * text, and the workbook's cell length limit. ExportFiles hands out paths to write, then either
 * commits them to their final names or removes them. Only writersReadBack needs the Python reader,
 * and it skips on its own.
 */
#include "TestMain.h"

#include "CsvFileWriter.h"
#include "ExportFiles.h"
#include "TableFileWriter.h"
#include "TableReader.h"

#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace jianjie;
using exporting::ExportFiles;
using exporting::FileFormat;
using exporting::TableFileWriter;

class ExportFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void recordsPerFile_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<qint64>("records");
        // The limit counts ten thousands of records per file. 0, or any limit past a sheet, gives
        // 1048575, which with the header row fills a sheet's 1048576 rows. Example: 104 gives
        // 1040000, while 105 would be 1050000 and is held at 1048575.
        QTest::newRow("noLimitStillStopsAtTheSheetsLastRow") << 0 << qint64(1048575);
        QTest::newRow("oneTenThousand") << 1 << qint64(10000);
        QTest::newRow("limitAtTheLastWholeTenThousand") << 104 << qint64(1040000);
        QTest::newRow("limitBeyondASheet") << 105 << qint64(1048575);
    }

    void recordsPerFile()
    {
        QFETCH(int, limit);
        QFETCH(qint64, records);
        QCOMPARE(ExportFiles::recordsPerFile(limit), records);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("third");
        QTest::newRow("workbookAsChosen") << u"/d/订单.xlsx"_s << false << u"/d/订单.xlsx"_s << u"/d/订单.xlsx"_s;
        // Numbering puts the index just before the extension; without numbering the chosen name is
        // kept.
        QTest::newRow("numberedBeforeTheExtension") << u"/d/订单.xlsx"_s << true << u"/d/订单1.xlsx"_s << u"/d/订单3.xlsx"_s;
        // .xls, no extension and an upper-case XLSX all end in a lower-case .xlsx; .csv stays
        // .csv.
        QTest::newRow("oldExtensionBecomesXlsx") << u"/d/base.xls"_s << true << u"/d/base1.xlsx"_s << u"/d/base3.xlsx"_s;
        QTest::newRow("noExtensionKeepsTheWholeName") << u"/d/base"_s << true << u"/d/base1.xlsx"_s << u"/d/base3.xlsx"_s;
        QTest::newRow("upperCaseExtension") << u"/d/BASE.XLSX"_s << true << u"/d/BASE1.xlsx"_s << u"/d/BASE3.xlsx"_s;
        QTest::newRow("csv") << u"/d/up.csv"_s << true << u"/d/up1.csv"_s << u"/d/up3.csv"_s;
        // .2 is not taken as an extension, so .xlsx is added after the whole name.
        QTest::newRow("otherDotsStay") << u"/d/v1.2"_s << false << u"/d/v1.2.xlsx"_s << u"/d/v1.2.xlsx"_s;
    }

    void fileNames()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, numbered);
        QFETCH(QString, first);
        QFETCH(QString, third);
        QCOMPARE(ExportFiles::fileName(chosen, numbered, 1), first);
        QCOMPARE(ExportFiles::fileName(chosen, numbered, 3), third);
    }

    void csvLines_data()
    {
        QTest::addColumn<QByteArrayList>("cells");
        QTest::addColumn<QByteArray>("line");
        // CRLF ends every line. A cell is quoted only when it holds a comma, a quote or a line
        // break, and quotes inside are doubled.
        QTest::newRow("plain") << QByteArrayList{"a", "", "010010"} << QByteArray("a,,010010\r\n");
        QTest::newRow("commaQuoted") << QByteArrayList{"北京,海淀"} << QByteArray("\"北京,海淀\"\r\n");
        QTest::newRow("quoteDoubled") << QByteArrayList{"5\" 屏"} << QByteArray("\"5\"\" 屏\"\r\n");
        QTest::newRow("lineBreakKeptInside") << QByteArrayList{"一\r\n二", "x"} << QByteArray("\"一\r\n二\",x\r\n");
    }

    void csvLines()
    {
        QFETCH(QByteArrayList, cells);
        QFETCH(QByteArray, line);
        QCOMPARE(exporting::CsvFileWriter::line(cells), line);
    }

    void cellText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("text");
        // Null gives an empty byte array.
        QTest::newRow("null") << QVariant() << QByteArray();
        QTest::newRow("leadingZeros") << QVariant(u"0010"_s) << QByteArray("0010");
        QTest::newRow("integer") << QVariant(qlonglong(12345678901)) << QByteArray("12345678901");
        QTest::newRow("money") << QVariant(12.5) << QByteArray("12.5");
        // 0.1 + 0.2 is not exactly 0.3 as a double, yet the text is 0.3, so fewer digits than a
        // full round trip are written; large amounts still come out whole, not in exponent form.
        QTest::newRow("amountWithoutBinaryNoise") << QVariant(0.1 + 0.2) << QByteArray("0.3");
        QTest::newRow("largeAmountInFull") << QVariant(1234567.89) << QByteArray("1234567.89");
        QTest::newRow("dateText") << QVariant(u"2024-03-01 08:30:00"_s) << QByteArray("2024-03-01 08:30:00");
        QTest::newRow("chinese") << QVariant(u"张三"_s) << QString(u"张三"_s).toUtf8();
    }

    void cellText()
    {
        QFETCH(QVariant, value);
        QFETCH(QByteArray, text);
        QCOMPARE(TableFileWriter::cellText(value), text);
    }

    // What a spreadsheet reader finds is what was written, as text, in either format.
    void writersReadBack_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("xlsx") << int(FileFormat::Xlsx);
        QTest::newRow("csv") << int(FileFormat::Csv);
    }

    void writersReadBack()
    {
        if (test::TableReader::python().isEmpty())
            QSKIP("no python3 with openpyxl");
        QFETCH(int, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(format == int(FileFormat::Csv) ? u"t.csv"_s : u"t.xlsx"_s);
        // Each value is one a spreadsheet might read as something other than text: leading zeros,
        // a 20-digit number, a formula, an exponent, quotes with a comma, a line break, and empty
        // cells before the last.
        const QList<QStringList> rows{
            {u"邮政编码"_s, u"订单编号"_s, u"备注"_s},
            {u"010010"_s, u"00012345678901234567"_s, u"第一行\n第二行"_s},
            {u"=1+1"_s, u"1E5"_s, u"\"引号\",逗号"_s},
            {u""_s, u""_s, u"末列"_s},
        };
        auto writer = TableFileWriter::create(FileFormat(format));
        QVERIFY(writer->open(path, rows.at(0)));
        for (qsizetype row = 1; row < rows.size(); ++row) {
            QByteArrayList cells;
            for (const QString &cell : rows.at(row))
                cells << cell.toUtf8();
            QVERIFY(writer->writeRow(cells));
        }
        QVERIFY(writer->finish());
        const test::ReadTable read = test::TableReader::read({path}).value(0);
        QCOMPARE(read.sheets, 1);
        // No cell may come back as a number or formula.
        QCOMPARE(read.nonTextCells, 0);
        QCOMPARE(read.rows, rows);
        // Only the CSV carries a byte order mark.
        QCOMPARE(read.byteOrderMark, format == int(FileFormat::Csv));
    }

    void longCellRefusedByWorkbookOnly()
    {
        QTemporaryDir dir;
        const QByteArray longText(32768, 'x');
        auto workbook = TableFileWriter::create(FileFormat::Xlsx);
        QVERIFY(workbook->open(dir.filePath(u"t.xlsx"_s), {u"a"_s, u"备注"_s}));
        // 32767 characters is the longest cell a workbook takes; one more is refused, reporting
        // column 1, counted from 0.
        QVERIFY(workbook->writeRow({"a", QByteArray(32767, 'x')}));
        QVERIFY(!workbook->writeRow({"a", longText}));
        QCOMPARE(workbook->error(), TableFileWriter::Error::CellTooLong);
        QCOMPARE(workbook->errorColumn(), 1);
        auto csv = TableFileWriter::create(FileFormat::Csv);
        QVERIFY(csv->open(dir.filePath(u"t.csv"_s), {u"a"_s, u"备注"_s}));
        // The CSV writer has no such limit.
        QVERIFY(csv->writeRow({"a", longText}));
        QVERIFY(csv->finish());
    }

    void commitNamesEveryFileAndReplacesOldOnes()
    {
        QTemporaryDir dir;
        const QString chosen = dir.filePath(u"out.xlsx"_s);
        QFile old(dir.filePath(u"out2.xlsx"_s));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        {
            // true asks for numbered names; addFile returns a path to write, not the final name.
            ExportFiles files(chosen, true);
            for (const QByteArray &content : {QByteArray("one"), QByteArray("two")}) {
                QFile file(files.addFile());
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(content);
            }
            // Before commit the old out2.xlsx sits untouched beside the two written files, which
            // are kept under other names.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
            QVERIFY(files.commit());
            // Names follow the order addFile was called in.
            QCOMPARE(files.names(), (QStringList{dir.filePath(u"out1.xlsx"_s), dir.filePath(u"out2.xlsx"_s)}));
        }
        // Once the object is gone the committed files remain, and the old out2.xlsx has been
        // replaced by the second.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{u"out1.xlsx"_s, u"out2.xlsx"_s}));
        QFile second(dir.filePath(u"out2.xlsx"_s));
        QVERIFY(second.open(QIODevice::ReadOnly));
        QCOMPARE(second.readAll(), QByteArray("two"));
        // The committed file is readable by other users.
        QVERIFY(second.permissions() & QFile::ReadOther);
    }

    void uncommittedFilesLeaveNothing()
    {
        QTemporaryDir dir;
        {
            ExportFiles files(dir.filePath(u"out.csv"_s), false);
            // Dropped without commit: the path it handed out is removed.
            QVERIFY(!files.addFile().isEmpty());
        }
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        ExportFiles missing(dir.filePath(u"no/such/folder/out.xlsx"_s), false);
        // A missing folder gives an empty path at once, before anything is written.
        QVERIFY(missing.addFile().isEmpty());
    }

    // A name that cannot be taken (a folder stands there) undoes the files named before it.
    void failedCommitLeavesNoFile()
    {
        QTemporaryDir dir;
        // A folder at the second final name makes its rename fail.
        QVERIFY(QDir(dir.path()).mkdir(u"out2.xlsx"_s));
        QFile marker(dir.filePath(u"out2.xlsx/keep"_s));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        ExportFiles files(dir.filePath(u"out.xlsx"_s), true);
        QVERIFY(!files.addFile().isEmpty());
        QVERIFY(!files.addFile().isEmpty());
        QVERIFY(!files.commit());
        // out1.xlsx, named before the failure, is gone too, along with the written files.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The folder in the way and its contents are not touched.
        QVERIFY(QFile::exists(dir.filePath(u"out2.xlsx/keep"_s)));
    }
};

JIANJIE_TEST_MAIN_CORE(ExportFilesTest)

#include "ExportFilesTest.moc"

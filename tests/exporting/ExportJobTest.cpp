/*
 * Runs ExportJob on tables that makeOrders builds on a fresh server. It reads the written files
 * back with the Python reader and compares them with stored, the same fields listed straight from
 * the server. Tests cover splitting by the limit into numbered files, each format and name,
 * exporting a query result, progress and cancel callbacks, and each way a job ends early. An
 * access record is written only for a finished export. A failed or cancelled job must leave no new
 * file and keep an older one of the same name.
 */
#include "TestMain.h"

#include "Desk.h"
#include "ExportChecks.h"
#include "ExportJob.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "TableReader.h"

#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace jianjie;
using exporting::ExportJob;

namespace {

// The fields every request asks for, in this order; they also head each file.
const QStringList exportedFields{u"ID"_s, u"订单编号"_s, u"邮政编码"_s, u"联系人"_s, u"数量"_s, u"单价"_s, u"备注"_s};

// `rows` records: five written by hand, copied over and over; IDs 1 upward.
void makeOrders(const QString &host, const QString &table, int rows)
{
    QStringList sql{u"select top 0 * into %1 from 默认表结构"_s.arg(table),
                    u"insert into %1 (订单编号, 邮政编码, 联系人, 数量, 单价, 备注) values ('000123', '010010', '张三', 3, 12.5, '北京,海淀')"_s.arg(table),
                    u"insert into %1 (订单编号, 邮政编码, 联系人, 数量, 单价, 备注) values ('0099', '100080', '李四', 0, 0.1, '说\"好\"的')"_s.arg(table),
                    u"insert into %1 (订单编号, 邮政编码, 联系人, 数量, 单价) values ('1E5', '200000', '王五', 12, 1234567.89)"_s.arg(table),
                    u"insert into %1 (订单编号, 联系人, 备注) values ('=1+1', '赵六', '第一行\n第二行')"_s.arg(table),
                    u"insert into %1 (联系人) values ('钱七')"_s.arg(table)};
    // Doubles the rows until there are at least `rows`, then trims by ID. For 25000, 13 copies
    // give 40960 rows, cut to 25000; 40 needs three copies, and 9000 gives 10240, cut to 9000.
    for (int made = 5; made < rows; made *= 2)
        sql << u"insert into %1 (订单编号, 邮政编码, 联系人, 数量, 单价, 备注) select 订单编号, 邮政编码, 联系人, 数量, 单价, 备注 from %1"_s.arg(table);
    // Relies on IDs running from 1 without gaps, so the rows above `rows` are the copies made
    // last.
    sql << u"delete from %1 where ID > %2"_s.arg(table).arg(rows);
    test::runAsOtherDesk(host, sql);
}

} // namespace

class ExportJobTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::Desk> m_desk;
    std::unique_ptr<QTemporaryDir> m_dir;
    platform::ScriptedPrompter m_prompter;

    // The listing as the server holds it, as text, header first.
    QList<QStringList> stored(const QString &source, const QString &condition = {})
    {
        // Uses the module's s2 dataset and closes it again before returning.
        auto &scratch = *m_desk->module.s2;
        m_desk->module.openQuery(scratch, {u"select "_s + exportedFields.join(u',') + u" from "_s + source, condition,
                                           u"order by ID"_s});
        scratch.fetchAll();
        QList<QStringList> rows{exportedFields};
        for (int row = 0; row < scratch.recordCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < scratch.fieldCount(); ++column) {
                const QVariant value = scratch.value(row, column);
                // Doubles are listed with 15 significant digits, so 0.1 reads as 0.1, as in the
                // exported files.
                cells << (value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 15) : value.toString());
            }
            // Trailing empty cells are dropped because the reader returns rows without them, as
            // the expected rows in smallTableInEitherFormat show.
            while (!cells.isEmpty() && cells.constLast().isEmpty())
                cells.removeLast();
            rows << cells;
        }
        scratch.close();
        return rows;
    }

    qint64 accessRecords(const QString &table) { return test::exportAccessRecords(*m_desk, table); }

    QStringList filesLeft() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    ExportJob::Request request(const QString &table, const QString &file, int limit = 0)
    {
        ExportJob::Request made;
        made.table = table;
        // The source is the table itself unless a test points it at a query result.
        made.source = table;
        made.fields = exportedFields;
        // 0 means one file with the chosen name; n means numbered files of n ten thousands each.
        made.limit = limit;
        made.path = m_dir->filePath(file);
        return made;
    }

private slots:
    void initTestCase()
    {
        if (test::TableReader::python().isEmpty())
            QSKIP("no python3 with openpyxl");
    }

    void init()
    {
        m_server = std::make_unique<test::ServerFixture>();
        m_desk = std::make_unique<test::Desk>(m_server->host());
        m_dir = std::make_unique<QTemporaryDir>();
        platform::Prompter::setInstance(&m_prompter);
    }

    void cleanup()
    {
        platform::Prompter::setInstance(nullptr);
        m_desk.reset();
        m_server.reset();
    }

    // The browser on page 3 and a limit of one (ten thousand): the whole table, from its
    // first record, in three files split by the records written.
    void wholeTableFromPage3InFilesOfTheLimit()
    {
        makeOrders(m_server->host(), u"大表"_s, 25000);
        QVERIFY(m_desk->open(u"大表"_s));
        // The export must read from the first record whatever page the browser shows, and leave it
        // on page 3.
        QVERIFY(m_desk->browser.setCurrentPage(3));
        const QList<QStringList> expected = stored(u"大表"_s);
        // Header plus 25000 records.
        QCOMPARE(expected.size(), 25001);

        QList<qint64> progress;
        const ExportJob::Report report = ExportJob(m_desk->module).run(request(u"大表"_s, u"订单.xlsx"_s, 1),
                                                                        {[&](qint64 records) { progress << records; }, {}});
        QCOMPARE(report.outcome, ExportJob::Outcome::Done);
        QCOMPARE(report.records, 25000);
        QCOMPARE(progress.constLast(), 25000);
        // Progress is reported more often than once per file.
        QVERIFY(progress.size() > 3);
        QCOMPARE(filesLeft(), (QStringList{u"订单1.xlsx"_s, u"订单2.xlsx"_s, u"订单3.xlsx"_s}));
        QCOMPARE(report.files, (QStringList{m_dir->filePath(u"订单1.xlsx"_s), m_dir->filePath(u"订单2.xlsx"_s),
                                            m_dir->filePath(u"订单3.xlsx"_s)}));

        const QList<test::ReadTable> read = test::TableReader::read(report.files);
        const QList<int> sizes{10000, 10000, 5000};
        for (int file = 0; file < 3; ++file) {
            QCOMPARE(read.at(file).sheets, 1);
            QCOMPARE(read.at(file).nonTextCells, 0);
            QCOMPARE(read.at(file).rows.size(), sizes.at(file) + 1);
            QCOMPARE(read.at(file).rows.constFirst(), exportedFields);
            // Skips expected's header; file 2 starts at record 10001 and file 3 at 20001.
            const qsizetype from = 1 + file * 10000;
            QCOMPARE(read.at(file).rows.mid(1), expected.mid(from, sizes.at(file)));
        }
        QCOMPARE(read.at(0).rows.at(1), (QStringList{u"1"_s, u"000123"_s, u"010010"_s, u"张三"_s, u"3"_s, u"12.5"_s, u"北京,海淀"_s}));
        // The last record of the last file is ID 25000.
        QCOMPARE(read.at(2).rows.constLast().constFirst(), u"25000"_s);
        QCOMPARE(accessRecords(u"大表"_s), 1);
        QCOMPARE(m_desk->browser.currentPage(), 3);
    }

    void smallTableInEitherFormat_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("written");
        QTest::newRow("workbookNamedAsChosen") << u"out.xlsx"_s << u"out.xlsx"_s;
        // .xls and no extension are both written as .xlsx.
        QTest::newRow("oldWorkbookNameBecomesXlsx") << u"out.xls"_s << u"out.xlsx"_s;
        QTest::newRow("nameWithoutExtension") << u"out"_s << u"out.xlsx"_s;
        QTest::newRow("csvWithByteOrderMark") << u"up.csv"_s << u"up.csv"_s;
    }

    void smallTableInEitherFormat()
    {
        QFETCH(QString, file);
        QFETCH(QString, written);
        makeOrders(m_server->host(), u"小表"_s, 5);
        const ExportJob::Report report = ExportJob(m_desk->module).run(request(u"小表"_s, file));
        QCOMPARE(report.outcome, ExportJob::Outcome::Done);
        QCOMPARE(filesLeft(), QStringList{written});
        const test::ReadTable read = test::TableReader::read(report.files).value(0);
        QCOMPARE(read.byteOrderMark, written.endsWith(u".csv"_s));
        QCOMPARE(read.nonTextCells, 0);
        // IDs and numbers come back as text: 12.5, 0.1, 1234567.89; =1+1 and 1E5 stay text; null
        // fields are empty and trailing ones dropped.
        QCOMPARE(read.rows, (QList<QStringList>{
                                exportedFields,
                                {u"1"_s, u"000123"_s, u"010010"_s, u"张三"_s, u"3"_s, u"12.5"_s, u"北京,海淀"_s},
                                {u"2"_s, u"0099"_s, u"100080"_s, u"李四"_s, u"0"_s, u"0.1"_s, u"说\"好\"的"_s},
                                {u"3"_s, u"1E5"_s, u"200000"_s, u"王五"_s, u"12"_s, u"1234567.89"_s},
                                {u"4"_s, u"=1+1"_s, u""_s, u"赵六"_s, u""_s, u""_s, u"第一行\n第二行"_s},
                                {u"5"_s, u""_s, u""_s, u"钱七"_s},
                            }));
        QCOMPARE(accessRecords(u"小表"_s), 1);
    }

    void queryResultOnly()
    {
        makeOrders(m_server->host(), u"小表"_s, 40);
        QVERIFY(m_desk->open(u"小表"_s));
        // The search leaves its result where resultTable names it, and the export reads that. 李四
        // is one of every five rows, so 40 rows give 8.
        QVERIFY(m_desk->search(u"where 联系人 = '李四'"_s));
        ExportJob::Request asked = request(u"小表"_s, u"李四.csv"_s);
        asked.source = m_desk->module.resultTable();
        // This listing text is what the access record stores.
        asked.listing = u"select * from  小表\r\nwhere 联系人 = '李四'"_s;
        const ExportJob::Report report = ExportJob(m_desk->module).run(asked);
        QCOMPARE(report.outcome, ExportJob::Outcome::Done);
        QCOMPARE(report.records, 8);
        const QList<QStringList> rows = test::TableReader::read(report.files).value(0).rows;
        QCOMPARE(rows, stored(u"小表"_s, u"where 联系人 = '李四'"_s));
        // Quotes are doubled so the listing matches as an SQL literal.
        QCOMPARE(m_desk->number(u"select count(*) as count1 from 访问记录 where sql语句 = '%1'"_s.arg(asked.listing.replace(u"'"_s, u"''"_s))), 1);
    }

    // However an export ends early, no file is left (an earlier file of the name stays as it
    // was) and no access record claims an export.
    void failuresLeaveNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("longNote");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<qint64>("records");
        // The report gives the records written, and names a field only when a cell was too long.
        QTest::newRow("folderMissing") << u"no/such/out.xlsx"_s << QString() << QString() << int(ExportJob::Outcome::WriteFailed) << qint64(0);
        QTest::newRow("valueTooLongForACell") << u"out.xlsx"_s << u"备注"_s << u"备注"_s << int(ExportJob::Outcome::CellTooLong) << qint64(3);
        QTest::newRow("fieldTheTableLacks") << u"out.xlsx"_s << QString() << u"没有这个字段"_s << int(ExportJob::Outcome::ReadFailed) << qint64(0);
    }

    void failuresLeaveNothing()
    {
        QFETCH(QString, file);
        QFETCH(QString, longNote);
        QFETCH(QString, field);
        QFETCH(int, outcome);
        QFETCH(qint64, records);
        makeOrders(m_server->host(), u"小表"_s, 5);
        if (!longNote.isEmpty()) {
            QVERIFY(m_desk->open(u"小表"_s));
            // Puts 40000 characters into 备注 of the record moved to, past a workbook cell's 32767
            // limit.
            data::ClientDataset &records = *m_desk->module.khzl;
            QVERIFY(records.moveTo(2));
            QVERIFY(records.edit());
            records.setFieldValue(longNote, QString(40000, u'长'));
            QCOMPARE(m_desk->module.saveDataset(records), 0);
        }
        // An earlier export of the same name that every failure must leave as it was.
        QFile old(m_dir->filePath(u"out.xlsx"_s));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier export");
        old.close();
        ExportJob::Request asked = request(u"小表"_s, file);
        if (!longNote.isEmpty())
            asked.limit = 1;
        // Adds a field the table lacks, so reading fails before anything is written.
        if (longNote.isEmpty() && !field.isEmpty())
            asked.fields << field;
        const ExportJob::Report report = ExportJob(m_desk->module).run(asked);
        QCOMPARE(int(report.outcome), outcome);
        QCOMPARE(report.records, records);
        QCOMPARE(report.field, longNote.isEmpty() ? QString() : field);
        // Only the earlier file remains.
        QCOMPARE(filesLeft(), QStringList{u"out.xlsx"_s});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("earlier export"));
        QCOMPARE(accessRecords(u"小表"_s), 0);
    }

    void cancelLeavesNoFile()
    {
        makeOrders(m_server->host(), u"大表"_s, 9000);
        int asked = 0;
        // The cancel callback says yes on its second call.
        const ExportJob::Report report =
            ExportJob(m_desk->module).run(request(u"大表"_s, u"out.xlsx"_s, 1), {{}, [&] { return ++asked == 2; }});
        QCOMPARE(report.outcome, ExportJob::Outcome::Cancelled);
        QVERIFY(report.records < 9000);
        QVERIFY(filesLeft().isEmpty());
        QCOMPARE(accessRecords(u"大表"_s), 0);
        // The query left unread is closed: the next export reads the table from its start.
        const ExportJob::Report again = ExportJob(m_desk->module).run(request(u"大表"_s, u"out.csv"_s));
        QCOMPARE(again.records, 9000);
        QCOMPARE(accessRecords(u"大表"_s), 1);
    }

    void emptyListingWritesTheHeaderRow()
    {
        makeOrders(m_server->host(), u"小表"_s, 5);
        // Deleted through another connection after makeOrders, so the table exists with no rows.
        test::runAsOtherDesk(m_server->host(), {u"delete from 小表"_s});
        const ExportJob::Report report = ExportJob(m_desk->module).run(request(u"小表"_s, u"空.xlsx"_s, 1));
        QCOMPARE(report.outcome, ExportJob::Outcome::Done);
        // Limit 1 still numbers the single file.
        QCOMPARE(filesLeft(), QStringList{u"空1.xlsx"_s});
        // The file holds just the header row.
        QCOMPARE(test::TableReader::read(report.files).value(0).rows, QList<QStringList>{exportedFields});
    }
};

JIANJIE_TEST_MAIN_CORE(ExportJobTest)

#include "ExportJobTest.moc"

#include "ImportBatchReader.h"

#include "DatasetException.h"
#include "FixtureFile.h"
#include "NewRecordRows.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

using namespace jianjie;
using namespace jianjie::exchange;
using namespace Qt::StringLiterals;
using test::FixtureFile;

namespace {

using data::FieldDef;
using data::FieldType;

const QList<FieldDef> tableFields{{u"ID"_s, FieldType::Integer, 0},      {u"订单编号"_s, FieldType::Text, 20},
                                  {u"数量"_s, FieldType::Integer, 0},    {u"录入"_s, FieldType::Text, 50},
                                  {u"录入日期"_s, FieldType::DateTime, 0}, {u"密级"_s, FieldType::Integer, 0}};

const QList<TargetField> targets{{u"订单编号"_s, FieldKind::Text, 20, true}, {u"数量"_s, FieldKind::Integer, 0, false}};

NewRecordRows newRows() { return NewRecordRows(tableFields, {{u"录入"_s, u"admin"_s}}); }

// `rows` data rows under a header; the rows whose number is in `unfit` have a quantity that
// is no number, so the checks refuse them.
QString orderFile(int rows, const QList<int> &unfit = {})
{
    QString text = u"订单编号,数量\r\n"_s;
    for (int i = 1; i <= rows; ++i)
        text += u"A%1,%2\r\n"_s.arg(i).arg(unfit.contains(i) ? u"两"_s : QString::number(i));
    return text;
}

ColumnMapping mapping() { return ColumnMapping::byName({u"订单编号"_s, u"数量"_s}, {u"订单编号"_s, u"数量"_s}); }

} // namespace

class ImportBatchReaderTest : public QObject {
    Q_OBJECT

private slots:
    // Each batch says how far into the file it reaches, refused rows included; the last one
    // holds what is left, and no empty batch follows a full one.
    void batchesFollowTheFile_data()
    {
        QTest::addColumn<int>("batchRows");
        QTest::addColumn<QStringList>("batches");  // "stored rows/rows read"
        QTest::newRow("twoFullBatches") << 3 << QStringList{u"3/4"_s, u"3/7"_s};
        QTest::newRow("fullThenPart") << 4 << QStringList{u"4/5"_s, u"2/7"_s};
        QTest::newRow("oneBatchExactlyFull") << 6 << QStringList{u"6/7"_s};
        QTest::newRow("oneBatchNotFull") << 100 << QStringList{u"6/7"_s};
    }

    void batchesFollowTheFile()
    {
        QFETCH(int, batchRows);
        QFETCH(QStringList, batches);
        QTemporaryDir dir;
        const QString path = FixtureFile::write(dir, u"orders.csv"_s, FixtureFile::gbk(orderFile(7, {3})));
        ImportBatchReader reader({path, mapping(), targets, {}, batchRows}, newRows());
        reader.start();
        QStringList seen;
        while (!reader.isDone()) {
            if (std::optional<InsertBatch> batch = reader.next(1000))
                seen << u"%1/%2"_s.arg(batch->rows.count()).arg(batch->rowsRead);
        }
        reader.stop();
        QCOMPARE(seen, batches);
        QVERIFY(!reader.readError());
        QVERIFY(reader.failure().isEmpty());
        QCOMPARE(reader.summary().rowsRead, 7);
        QCOMPARE(reader.summary().refused, 1);
    }

    // The reading waits while two batches wait; stopping it then must not hang, and what it
    // read stays far short of the file.
    void stopEndsAReadingThatWaits()
    {
        QTemporaryDir dir;
        const QString path = FixtureFile::write(dir, u"orders.csv"_s, FixtureFile::gbk(orderFile(5000)));
        ImportBatchReader reader({path, mapping(), targets, {}, 10}, newRows());
        reader.start();
        QVERIFY(reader.next(5000).has_value());
        QThread::msleep(200);
        QElapsedTimer timer;
        timer.start();
        reader.stop();
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY(reader.summary().rowsRead < 100);
        QVERIFY(!reader.next(0).has_value());
    }

    void missingFileIsAReadError()
    {
        ImportBatchReader reader({u"/nonexistent/orders.csv"_s, mapping(), targets, {}, 10}, newRows());
        reader.start();
        QVERIFY(!reader.next(5000).has_value());
        QVERIFY(reader.isDone());
        reader.stop();
        QVERIFY(bool(reader.readError()));
    }

    // A new row carries the stamps the table has fields for, fitted as typed values are,
    // under the file's values; ID stays to the database.
    void newRowHoldsStampsAndValues()
    {
        const NewRecordRows rows(tableFields, {{u"录入"_s, u"张三"_s},
                                               {u"录入日期"_s, u"2026-1-5 9:05:00"_s},
                                               {u"密级"_s, 0},
                                               {u"对勾"_s, u"√"_s}});
        const data::RowValues row = rows.rowOf({{u"订单编号"_s, u"00123"_s}, {u"数量"_s, qlonglong(2)}});
        const data::RowValues expected{QVariant(), u"00123"_s, qlonglong(2), u"张三"_s, u"2026-01-05 09:05:00"_s,
                                       qlonglong(0)};
        QCOMPARE(row, expected);
        QVERIFY_THROWS_EXCEPTION(data::DatasetException, rows.rowOf({{u"卖家备忘"_s, u"x"_s}}));
    }
};

JIANJIE_TEST_MAIN_CORE(ImportBatchReaderTest)
#include "ImportBatchReaderTest.moc"

/*
 * Tests RegionFill, which sets 省市 and 县市 on a table's records by matching province/county pairs
 * against 公司地址. init copies the column layout of 默认表结构 into a test table, fills it with six
 * addresses, and writes a sample postal listing, all through a separate desk. The tests check
 * which pairs pairsOf takes from a dataset and the exact update statements for a whole table or a
 * query result. They also check that plan counts the records before run changes them, that a later
 * matching pair overrides an earlier one, and how cancel and a lost connection end a run. The
 * access record written afterwards is checked too.
 */
#include "DataModule.h"
#include "Desk.h"
#include "RegionFill.h"
#include "PromptedServer.h"
#include "SqlText.h"
#include "TestMain.h"

using namespace Qt::StringLiterals;
using namespace jianjie;
using reference::RegionFill;
using test::Desk;
using Pair = RegionFill::Pair;

// Registered so Pair can serve as a QTest data column.
Q_DECLARE_METATYPE(Pair)

namespace {

// Created in init with the columns of 默认表结构 and no rows, then filled from addresses.
const QString testTable = u"区域测试"_s;

// One seeded row. A null province or county is inserted as SQL null, not as an empty string.
struct Address {
    QString address;
    QVariant province;
    QVariant county;
};

// IDs 1..6 in this order.
const QList<Address> addresses{
    {u"广东省广州市天河区体育西路1号"_s, {}, {}},
    {u"广东省广州市越秀区北京路2号"_s, {}, {}},
    {u"北京市朝阳区建国路3号"_s, u"北京市"_s, u"朝阳区"_s},
    {u"上海市徐汇区天钥桥路4号"_s, {}, {}},
    {u"广东省深圳市南山区科技园5号"_s, u"广东"_s, u"旧县市"_s},
    {u"浙江省杭州市西湖区龙井路6号"_s, {}, {}},
};

// The postal-code listing, in its order.
const QList<Pair> listing{
    {u"广东省"_s, u"广州市"_s},
    {u""_s, u"越秀区"_s},       // an empty 省市 would be "like '%'"
    {u"广东省"_s, u"天河区"_s},
    {u"北京市"_s, u"朝阳区"_s},
    {u"广东省"_s, u" "_s},      // a blank 县市 would match every address with a blank
    {u"广东省"_s, u"广州市"_s},
    {u"广东省"_s, u"深_市"_s},   // "_" unescaped would match 深圳市
    {u"北京市"_s, u"朝阳区"_s},
};

// A null QVariant becomes the bare keyword null so the column stays null. Any other value is
// quoted through SqlText.
QString literalOrNull(const QVariant &value)
{
    return value.isNull() ? u"null"_s : data::SqlText::quoted(value.toString());
}

} // namespace

class RegionFillTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_served.start();
        // select top 0 * into copies only the columns. 邮编样本 gets identity IDs 1 to 8 in listing
        // order, which the order by ID queries below rely on.
        QStringList sql{u"select top 0 * into %1 from 默认表结构"_s.arg(testTable),
                        u"create table 邮编样本 (ID int identity(1,1), 省市 varchar(50), 县市 varchar(50))"_s};
        for (const Address &row : addresses)
            sql << u"insert into %1 (公司地址, 省市, 县市) values (%2, %3, %4)"_s.arg(
                testTable, data::SqlText::quoted(row.address), literalOrNull(row.province), literalOrNull(row.county));
        for (const Pair &pair : listing)
            sql << u"insert into 邮编样本 (省市, 县市) values (%1, %2)"_s.arg(data::SqlText::quoted(pair.province),
                                                                          data::SqlText::quoted(pair.county));
        // Seeds through a separate desk connection, not through the Desk each test opens.
        test::runAsOtherDesk(m_served.host(), sql);
    }

    void cleanup() { m_served.stop(); }

    void pairsComeFromTheFirstRowOfTheListing()
    {
        Desk desk(m_served.host());
        data::ClientDataset &post = *desk.module.post;
        // The dataset is left on its last row, yet the expected pairs start with the first listing
        // row. pairsOf also drops the empty 省市 (row 2) and the blank 县市 (row 5). It drops the
        // repeats of 广州市 (row 6) and 朝阳区 (row 8), but keeps 深_市.
        desk.module.openQuery(post, {u"select * from 邮编样本 order by ID"_s});
        QVERIFY(post.last());
        const QList<Pair> expected{{u"广东省"_s, u"广州市"_s},
                                   {u"广东省"_s, u"天河区"_s},
                                   {u"北京市"_s, u"朝阳区"_s},
                                   {u"广东省"_s, u"深_市"_s}};
        QCOMPARE(RegionFill::pairsOf(post), expected);
    }

    // With a result table, the update is limited by ID to rows in that table (#admin in the
    // expected text), and a second update applies the same change to it. In the like patterns, %,
    // _ and [ are bracketed so they match literally, while the set clause keeps them as typed.
    // Apostrophes are doubled in both.
    void statements_data()
    {
        QTest::addColumn<bool>("queryResult");
        QTest::addColumn<Pair>("pair");
        QTest::addColumn<QStringList>("sql");
        QTest::newRow("wholeTable") << false << Pair{u"广东省"_s, u"天河区"_s}
                                    << QStringList{u"update 区域测试 set 省市='广东省',县市='天河区'"_s,
                                                   u"where 公司地址  like '广东省%'"_s,
                                                   u"and 公司地址  like '%天河区%'"_s};
        QTest::newRow("onlyTheRecordsOfTheResult")
            << true << Pair{u"广东省"_s, u"天河区"_s}
            << QStringList{u"update 区域测试 set 省市='广东省',县市='天河区'"_s,
                           u"where ID in (select ID from #admin"_s,
                           u"where 公司地址  like '广东省%'"_s,
                           u"and 公司地址  like '%天河区%')"_s,
                           u"update #admin set 省市='广东省',县市='天河区'"_s,
                           u"where 公司地址  like '广东省%'"_s,
                           u"and 公司地址  like '%天河区%'"_s};
        QTest::newRow("apostrophesAndWildcardsStayText")
            << false << Pair{u"O'Neil省"_s, u"100%_[a]"_s}
            << QStringList{u"update 区域测试 set 省市='O''Neil省',县市='100%_[a]'"_s,
                           u"where 公司地址  like 'O''Neil省%'"_s,
                           u"and 公司地址  like '%100[%][_][[]a]%'"_s};
    }

    void statements()
    {
        QFETCH(bool, queryResult);
        QFETCH(Pair, pair);
        QFETCH(QStringList, sql);
        Desk desk(m_served.host());
        // An empty result-table name means the whole table is updated.
        const RegionFill fill(desk.module, {testTable, queryResult ? desk.module.resultTable() : QString()});
        QCOMPARE(fill.statements(pair), sql);
    }

    void lastMatchingPairWinsAndOthersStay()
    {
        Desk desk(m_served.host());
        RegionFill fill(desk.module, {testTable, {}});
        const RegionFill::Plan plan = fill.plan(listing);
        // 广州市 and 天河区 change testTable 1 and 2; 朝阳区 is already right in record 3.
        QCOMPARE(plan.pairs, (QList<Pair>{{u"广东省"_s, u"广州市"_s}, {u"广东省"_s, u"天河区"_s}, {u"北京市"_s, u"朝阳区"_s}}));
        // Records, not matches, are counted: record 1 matches both 广州市 and 天河区 but counts once.
        // Record 3 already holds its pair, and 深_市 matches nothing because _ is literal.
        QCOMPARE(plan.records, 2);

        QList<int> progress;
        // The progress callback runs once per planned pair with the number done so far. The cancel
        // check always answers no.
        const RegionFill::Report report = fill.run({[&](int done) { progress << done; }, [] { return false; }});
        QCOMPARE(progress, (QList<int>{1, 2, 3}));
        QVERIFY(!report.cancelled && !report.failed);
        QCOMPARE(report.records, 2);

        // Record 1 matched 广州市 first and 天河区 later, and the later pair is what stays.
        QCOMPARE(place(desk, 1), u"广东省|天河区"_s);
        QCOMPARE(place(desk, 2), u"广东省|广州市"_s);
        QCOMPARE(place(desk, 3), u"北京市|朝阳区"_s);
        // Null columns read back as empty strings, so untouched records show a bare separator.
        // Record 5 keeps its old values because no listing pair matches it.
        QCOMPARE(place(desk, 4), u"|"_s);
        QCOMPARE(place(desk, 5), u"广东|旧县市"_s);
        QCOMPARE(place(desk, 6), u"|"_s);
        // The access record names the table and the number of records changed.
        QCOMPARE(lastAccessRecord(desk), u"自动生成省市县市内容:区域测试|共修改：2 条"_s);
    }

    void cancelKeepsThePairsAlreadyDone()
    {
        Desk desk(m_served.host());
        RegionFill fill(desk.module, {testTable, {}});
        fill.plan(listing);
        int asked = 0;
        // The cancel check answers no on the first call and yes from the second, so only the 广州市
        // pair runs. That pair changes records 1 and 2, and the access record is still written
        // with that count.
        const RegionFill::Report report = fill.run({{}, [&] { return ++asked > 1; }});
        QVERIFY(report.cancelled);
        QCOMPARE(report.pairsDone, 1);
        QCOMPARE(report.records, 2);
        QCOMPARE(place(desk, 1), u"广东省|广州市"_s);
        QCOMPARE(place(desk, 2), u"广东省|广州市"_s);
        QCOMPARE(lastAccessRecord(desk), u"自动生成省市县市内容:区域测试|共修改：2 条"_s);
    }

    void queryResultChangesOnlyItsRecords()
    {
        Desk desk(m_served.host());
        QVERIFY(desk.open(testTable));
        // desk.search leaves only record 1 in the query result.
        QVERIFY(desk.search(u"where 公司地址 like '%天河区%'"_s));
        RegionFill fill(desk.module, {testTable, desk.module.resultTable()});
        QCOMPARE(fill.plan(listing).records, 1);
        QCOMPARE(fill.run({}).records, 1);

        QCOMPARE(place(desk, 1), u"广东省|天河区"_s);
        // The whole-table case gave this record 广州市; here it is outside the result and stays
        // empty.
        QCOMPARE(place(desk, 2), u"|"_s);  // matches 广州市, but is not in the result
        // The result table's copy of record 1 is updated as well.
        QCOMPARE(desk.valueOf(desk.module.resultTable(), 1, u"县市"_s).toString(), u"天河区"_s);
    }

    void nothingToChangeSendsNothing()
    {
        Desk desk(m_served.host());
        RegionFill fill(desk.module, {testTable, {}});
        // Record 3 already holds 北京市/朝阳区, so nothing changes. The pair still appears in plan.pairs
        // because it matches an address. 江苏省/鼓楼区 matches no address and is dropped.
        const RegionFill::Plan plan = fill.plan({{u"北京市"_s, u"朝阳区"_s}, {u"江苏省"_s, u"鼓楼区"_s}});
        QCOMPARE(plan.records, 0);
        QCOMPARE(plan.pairs, (QList<Pair>{{u"北京市"_s, u"朝阳区"_s}}));
    }

    void lostConnectionIsAFailure()
    {
        Desk desk(m_served.host());
        RegionFill fill(desk.module, {testTable, {}});
        fill.plan(listing);
        desk.module.sk().close();
        // With the connection closed, run returns a failed report instead of throwing, and no pair
        // counts as done.
        const RegionFill::Report report = fill.run({});
        QVERIFY(report.failed);
        QCOMPARE(report.pairsDone, 0);
    }

private:
    // Reads both columns of one test-table record by ID, joined with |; a null column reads as
    // empty.
    static QString place(Desk &desk, qint64 id)
    {
        return desk.valueOf(testTable, id, u"省市"_s).toString() + u'|' + desk.valueOf(testTable, id, u"县市"_s).toString();
    }

    // Returns 访问内容 and sql语句 of the newest access record, joined with |, and closes the dataset
    // again afterwards.
    static QString lastAccessRecord(Desk &desk)
    {
        desk.module.openQuery(*desk.module.s2, {u"select top 1 访问内容, sql语句 from 访问记录 order by ID desc"_s});
        const QString text = desk.module.s2->value(0, 0).toString() + u'|' + desk.module.s2->value(0, 1).toString();
        desk.module.s2->close();
        return text;
    }

    test::PromptedServer m_served;
};

JIANJIE_TEST_MAIN_CORE(RegionFillTest)

#include "RegionFillTest.moc"

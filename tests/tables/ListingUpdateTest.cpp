/*
 * Tests that ListingUpdate sets one field in the records of a listing, or of the whole table. Each
 * test function gets a fresh TablesServer and a newly seeded 第二表 in init, and the server is
 * stopped in cleanup, so nothing carries from one function to the next. The data-driven test
 * checks that count and run agree with the expected IDs, then reads back which rows hold the new
 * value. The other two tests follow a search result through a carried-over edit, and check that a
 * refusal from the server leaves both the result table and the record table unchanged.
 */
#include "DataModule.h"
#include "Desk.h"
#include "ListingUpdate.h"
#include "TablesServer.h"
#include "TestMain.h"

using namespace Qt::StringLiterals;
using namespace jianjie;
using tables::ListingUpdate;
using test::Desk;
using test::TablesServer;

// Lets QTest::addColumn and QFETCH carry a Change as a data column.
Q_DECLARE_METATYPE(ListingUpdate::Change)

namespace {

// The record table that init builds anew before every test function.
const QString table = u"第二表"_s;

// IDs 1..6: 省市 and 联系人.
const QList<std::pair<QString, QString>> rows{
    {u"'北京'"_s, u"'甲'"_s}, {u"'上海'"_s, u"'乙'"_s},       {u"null"_s, u"'丙'"_s},
    {u"''"_s, u"'丁'"_s},     {u"'北京'"_s, u"'O''Brien'"_s}, {u"'广州'"_s, u"'戊'"_s},
};

} // namespace

// One field set in the records of the current listing or of the whole table, on SQLite or
// on the PostgreSQL server JIANJIE_TEST_PG names.
class ListingUpdateTest : public QObject {
    Q_OBJECT

private slots:
    // The copy takes only the template's columns, because of "top 0". The six inserts then run in
    // the order of rows, which gives the IDs 1 to 6 that the expected lists use. The values are
    // already SQL literals, so 'O''Brien' stores O'Brien and null stores a real NULL.
    void init()
    {
        m_served.start();
        QStringList sql{u"select top 0 * into %1 from 默认表结构"_s.arg(table)};
        for (const auto &[province, contact] : rows)
            sql << u"insert into %1 (省市, 联系人, 录入) values (%2, %3, 'admin')"_s.arg(table, province, contact);
        test::runAsOtherDesk(m_served.host(), sql);
    }
    // Stopping after each function lets the next init start again from an empty database.
    void cleanup() { m_served.stop(); }

    void changesTheRecordsOfTheListing_data();
    void changesTheRecordsOfTheListing();
    void searchResultChangesAlikeAndSurvivesTheCarryOver();
    void refusedChangeLeavesBothTables();

private:
    // Returns, in ascending ID order, the IDs whose field equals value. Apostrophes are doubled on
    // a copy, because replace works in place and value is const. The field name goes in unquoted,
    // so it must be a plain column name.
    QList<qint64> idsHolding(Desk &desk, const QString &field, const QString &value)
    {
        desk.module.openQuery(*desk.module.s2, {u"select ID from %1 where %2 = '%3' order by ID"_s.arg(
                                                   table, field, QString(value).replace(u"'"_s, u"''"_s))});
        QList<qint64> ids;
        for (int row = 0; row < desk.module.s2->recordCount(); ++row)
            ids << desk.module.s2->value(row, 0).toLongLong();
        desk.module.s2->close();
        return ids;
    }

    TablesServer m_served;
};

// Each row gives the browser's base query as lines, the Change, and the IDs expected to change.
// The third Change member is the old content a row must hold, where nullopt means any content; the
// fourth, when true, covers the whole table. For example, old content 北京 on the table view matches
// rows 1 and 5. Empty old content matches row 3 (null) and row 4 ('').
void ListingUpdateTest::changesTheRecordsOfTheListing_data()
{
    QTest::addColumn<QStringList>("query");
    QTest::addColumn<ListingUpdate::Change>("change");
    QTest::addColumn<QList<qint64>>("changed");

    const QStringList tableView{u"select * from "_s + table};
    // The search finds row 1 (联系人 甲) and row 2 (省市 上海).
    const QStringList search{u"select * from  "_s + table, u"where 联系人 = '甲' or 省市 = '上海'"_s};
    // Rows 1 and 5 hold 北京. The descending order line must not stop the change, and idsHolding
    // sorts the result ascending again.
    const QStringList ordered{u"select * from "_s + table, u"where 省市 = '北京'"_s, u"order by ID desc"_s};
    QTest::newRow("tableViewEveryRecord")
        << tableView << ListingUpdate::Change{u"省市"_s, u"天津"_s, std::nullopt, false}
        << QList<qint64>{1, 2, 3, 4, 5, 6};
    QTest::newRow("tableViewOldContent")
        << tableView << ListingUpdate::Change{u"省市"_s, u"天津"_s, u"北京"_s, false} << QList<qint64>{1, 5};
    QTest::newRow("emptyOldContentFindsNullToo")
        << tableView << ListingUpdate::Change{u"省市"_s, u"天津"_s, u""_s, false} << QList<qint64>{3, 4};
    QTest::newRow("searchEveryFoundRecord")
        << search << ListingUpdate::Change{u"省市"_s, u"天津"_s, std::nullopt, false} << QList<qint64>{1, 2};
    // Joined by a bare "and", the old content would bind to the last "or" only and change 1 too.
    QTest::newRow("oldContentWithinAnOrCondition")
        << search << ListingUpdate::Change{u"省市"_s, u"天津"_s, u"上海"_s, false} << QList<qint64>{2};
    // Row 5 lies outside the search, which found only 1 and 2, so it can only be reached by taking
    // the whole table.
    QTest::newRow("wholeTableIgnoresTheSearch")
        << search << ListingUpdate::Change{u"省市"_s, u"天津"_s, u"北京"_s, true} << QList<qint64>{1, 5};
    QTest::newRow("orderingLineLeftOut")
        << ordered << ListingUpdate::Change{u"省市"_s, u"天津"_s, std::nullopt, false} << QList<qint64>{1, 5};
    QTest::newRow("apostrophesInBothContents")
        << tableView << ListingUpdate::Change{u"联系人"_s, u"O'Neil"_s, u"O'Brien"_s, false} << QList<qint64>{5};
}

// 天津 and O'Neil appear in no seeded row, so after run the rows holding the new value are exactly
// the changed ones. count must already predict their number before anything is written.
void ListingUpdateTest::changesTheRecordsOfTheListing()
{
    QFETCH(QStringList, query);
    QFETCH(ListingUpdate::Change, change);
    QFETCH(QList<qint64>, changed);
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    QVERIFY(desk.open(table));
    desk.browser.setBaseQuery(query);
    // Built after setBaseQuery, so current sees the query that was just set.
    ListingUpdate update(desk.module, ListingUpdate::current(desk.module, desk.browser));
    QCOMPARE(update.count(change), changed.size());
    QCOMPARE(update.run(change), changed.size());
    QCOMPARE(idsHolding(desk, change.field, change.value), changed);
}

// After a search for 北京, run changes records 1 and 5. The refreshed result page then shows the new
// contact, so the result table holds the change as well as the record table. An edit to 备注 on the
// first result row is then saved and carried over. Record 1 keeps both changes, and record 2 is
// untouched.
void ListingUpdateTest::searchResultChangesAlikeAndSurvivesTheCarryOver()
{
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    QVERIFY(desk.open(table));
    QVERIFY(desk.search(u"where 省市 = '北京'"_s));
    const ListingUpdate::Change change{u"联系人"_s, u"已改"_s, std::nullopt, false};
    ListingUpdate update(desk.module, ListingUpdate::current(desk.module, desk.browser));
    QCOMPARE(update.run(change), 2);
    QCOMPARE(idsHolding(desk, u"联系人"_s, u"已改"_s), (QList<qint64>{1, 5}));
    QVERIFY(desk.browser.refresh());
    QCOMPARE(desk.module.khzl->fieldValue(u"联系人"_s).toString(), u"已改"_s);

    // An edit on the result page goes to the result table and is carried over with its row.
    data::ClientDataset &page = *desk.module.khzl;
    QVERIFY(page.first());
    QVERIFY(page.edit());
    page.setFieldValue(u"备注"_s, u"加急"_s);
    QVERIFY(page.post());
    // Saving comes first; the carry-over then writes the saved result rows back to 第二表.
    QCOMPARE(desk.saver.saveRecords(), records::RecordSaver::Save::Saved);
    QCOMPARE(desk.saver.carryOver(), records::RecordSaver::CarryOver::Done);
    QCOMPARE(desk.valueOf(table, 1, u"备注"_s).toString(), u"加急"_s);
    QCOMPARE(desk.valueOf(table, 1, u"联系人"_s).toString(), u"已改"_s);
    // Record 2 (上海) was not found by the search, so it keeps 乙.
    QCOMPARE(desk.valueOf(table, 2, u"联系人"_s).toString(), u"乙"_s);
    QCOMPARE(m_served.prompter().messages(), QStringList{});
}

// A group with the column-change right but without 修改数据 makes run throw. Afterwards neither the
// result table nor 第二表 may hold the new contact.
void ListingUpdateTest::refusedChangeLeavesBothTables()
{
    // A group with the column change but without 修改数据: the server refuses the record table.
    m_served.addAccount(u"钱出纳"_s, u"出纳"_s, {u"修改一列字段内容"_s});
    Desk desk(m_served.host(), u"钱出纳"_s, TablesServer::password);
    QVERIFY(desk.open(table));
    QVERIFY(desk.search(u"where 省市 = '北京'"_s));
    ListingUpdate update(desk.module, ListingUpdate::current(desk.module, desk.browser));
    // Any std::exception counts as the refusal; its type and text are not checked.
    bool refused = false;
    try {
        update.run({u"联系人"_s, u"已改"_s, std::nullopt, false});
    } catch (const std::exception &) {
        refused = true;
    }
    QVERIFY(refused);
    // A count of 0 in the result table shows that the refused change was not left behind on that
    // side either.
    QCOMPARE(desk.module.queryNumber({u"select count(*) as count1 from "_s + desk.module.resultTable(),
                                      u"where 联系人 = '已改'"_s}),
             0);
    QCOMPARE(idsHolding(desk, u"联系人"_s, u"已改"_s), QList<qint64>{});
}

// Builds main on QCoreApplication, because these tests open no widgets.
JIANJIE_TEST_MAIN_CORE(ListingUpdateTest)

#include "ListingUpdateTest.moc"

/*
 * Checks the lookups that the record input window sends to the server, against a server fixture
 * seeded once per test case. The areas covered are query-input matches on a record table, the
 * classification, province and county choice lists, one level of the classification dictionary
 * with its save and block rules, dropping blank inserts, and the stored query-input choice.
 * initTestCase writes every seed row through runAsOtherDesk. init builds a fresh ScriptedPrompter,
 * installs it as the Prompter instance, then builds a fresh Desk, and cleanup undoes these steps
 * in reverse order. The one test that renames a seeded row renames it back, because the seed is
 * written only once.
 */
#include "BlankInsert.h"
#include "ChoiceLists.h"
#include "ClassificationLevel.h"
#include "DataModule.h"
#include "Desk.h"
#include "QueryInputChoice.h"
#include "QueryInputMatch.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "TestMain.h"

using namespace Qt::StringLiterals;
using namespace jianjie;
using data::ClientDataset;
using entry::ChoiceLists;
using entry::ClassificationLevel;
using entry::QueryInputMatch;

namespace {

// Record table filled with names that probe LIKE pattern characters (%, _, brackets) and an
// apostrophe, plus 120 copies of 同名 to test the hundred-row cap.
const QString matchTable = u"查重表"_s;

} // namespace

// What the record input window asks the server: the query input's matches, the choices of
// its drop-downs and the classification dictionary's levels, with every typed value taken
// literally.
class RecordEntryLookupsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Each _data slot feeds its rows through QFETCH to the slot of the same name without the
    // suffix, and that slot runs once per row.
    void queryTakesTheTextLiterally_data();
    void queryTakesTheTextLiterally();
    void queryFindsAtMostAHundred();
    void classificationsLevelByLevel_data();
    void classificationsLevelByLevel();
    void provincesAndCounties();
    void classificationLevelListsItsEntriesWithIds_data();
    void classificationLevelListsItsEntriesWithIds();
    void classificationEditsOfALevelSave();
    void entriesWithSubEntriesAreBlocked_data();
    void entriesWithSubEntriesAreBlocked();
    void blankInsert_data();
    void blankInsert();
    void queryInputChoiceFollowsTheUser();

private:
    // Returns the named field of every row as strings, sorted so that comparisons do not depend on
    // the order in which the server returns rows.
    QStringList column(const ClientDataset &rows, const QString &field);
    // Makes the first row whose field equals value the current row, and fails the test if no row
    // matches.
    void moveTo(ClientDataset &rows, const QString &field, const QString &value);

    // Kept for the whole test case, while the prompter and the desk are rebuilt for every test.
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<test::Desk> m_desk;
};

void RecordEntryLookupsTest::initTestCase()
{
    m_server = std::make_unique<test::ServerFixture>();
    test::makeRecordTable(m_server->host(), matchTable, 0);
    QStringList lines;
    for (const QString &name : {u"50%折扣"_s, u"500折扣"_s, u"a_b"_s, u"axb"_s, u"O'Brien"_s, u"[vip]张"_s, u"张三"_s})
        lines << u"insert into %1 (买家昵称) values ('%2')"_s.arg(matchTable, QString(name).replace(u"'"_s, u"''"_s));
    // 120 identical names, more than the hundred the query may return, so that
    // queryFindsAtMostAHundred can observe the cap.
    for (int i = 0; i < 120; ++i)
        lines << u"insert into %1 (买家昵称) values ('同名')"_s.arg(matchTable);
    // Each dictionary table is emptied first, so only the rows below decide what the choice lists
    // offer.
    lines << u"delete from 行业代码"_s;
    // The rows include an empty second level under 甲, an apostrophe in 甲'方, and 戊 sharing 乙 with 甲
    // but leading to 丙3, so a third-level list must match both chosen ancestors.
    for (const QString &row : {u"'甲','乙','丙','丁'"_s, u"'甲','乙','丙2',null"_s, u"'甲','乙2',null,null"_s,
                               u"'甲','',null,null"_s, u"'甲''方','x',null,null"_s, u"'戊','乙','丙3',null"_s})
        lines << u"insert into 行业代码 (行业名称1,行业名称2,行业名称3,行业名称4) values (%1)"_s.arg(row);
    lines << u"delete from 邮政编码"_s;
    // 三县 appears twice under 乙省, so it must still be listed once, and 甲'省 checks an apostrophe
    // passed as the province.
    for (const QString &row : {u"'1','甲''省','一县'"_s, u"'2','甲''省','二县'"_s, u"'3','乙省','三县'"_s, u"'4','乙省','三县'"_s})
        lines << u"insert into 邮政编码 (邮政编码,省市,县市) values (%1)"_s.arg(row);
    lines << u"delete from 数据分类"_s;
    // 零售 has rows below it on two levels, while 批发 has none, which makes 批发 the leaf in
    // entriesWithSubEntriesAreBlocked.
    for (const QString &row : {u"'零售',null,null"_s, u"'零售','会员',null"_s, u"'零售','会员','金卡'"_s, u"'零售','新客',null"_s,
                               u"'批发',null,null"_s})
        lines << u"insert into 数据分类 (数据分类1,数据分类2,数据分类3) values (%1)"_s.arg(row);
    test::runAsOtherDesk(m_server->host(), lines);
}

void RecordEntryLookupsTest::cleanupTestCase() { m_server.reset(); }

void RecordEntryLookupsTest::init()
{
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    // The prompter is installed before the Desk is built, and cleanup destroys the desk before
    // clearing the instance, so a prompter always exists while a desk does.
    platform::Prompter::setInstance(m_prompter.get());
    m_desk = std::make_unique<test::Desk>(m_server->host());
}

void RecordEntryLookupsTest::cleanup()
{
    m_desk.reset();
    // The instance is cleared before the prompter is freed, so no global pointer is left to a
    // destroyed object.
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
}

QStringList RecordEntryLookupsTest::column(const ClientDataset &rows, const QString &field)
{
    QStringList values;
    for (int row = 0; row < rows.recordCount(); ++row)
        values << rows.value(row, rows.fieldIndex(field)).toString();
    values.sort();
    return values;
}

void RecordEntryLookupsTest::moveTo(ClientDataset &rows, const QString &field, const QString &value)
{
    for (int row = 0; row < rows.recordCount(); ++row) {
        if (rows.value(row, rows.fieldIndex(field)).toString() == value) {
            // QVERIFY and QFAIL return only from this helper, so the calling test carries on after
            // a failure recorded here.
            QVERIFY(rows.moveTo(row));
            return;
        }
    }
    // Reached only when no row held the value.
    QFAIL(qPrintable(u"no row with "_s + value));
}

void RecordEntryLookupsTest::queryTakesTheTextLiterally_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // In LIKE, % and _ are wildcards and brackets form a character class, so each row proves the
    // text is taken as plain characters: % finds 50%折扣 but not 500折扣, and _ finds a_b but not axb.
    QTest::newRow("percentSignMatchesItselfOnly") << u"%"_s << QStringList{u"50%折扣"_s};
    QTest::newRow("underscoreMatchesItselfOnly") << u"_"_s << QStringList{u"a_b"_s};
    QTest::newRow("apostropheDoesNotEndTheText") << u"O'Brien"_s << QStringList{u"O'Brien"_s};
    QTest::newRow("bracketsAreNoPattern") << u"[vip]"_s << QStringList{u"[vip]张"_s};
    QTest::newRow("partOfTheName") << u"张"_s << QStringList{u"[vip]张"_s, u"张三"_s};
    QTest::newRow("nothingMatches") << u"无此人"_s << QStringList();
}

void RecordEntryLookupsTest::queryTakesTheTextLiterally()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    // find must return the number of matches, and the same names are expected back from s4,
    // sorted.
    QCOMPARE(QueryInputMatch::find(m_desk->module, matchTable, u"买家昵称"_s, text), found.size());
    QCOMPARE(column(*m_desk->module.s4, u"买家昵称"_s), found);
}

void RecordEntryLookupsTest::queryFindsAtMostAHundred()
{
    // The text is wrapped in % on both sides and a typed % is escaped as [%], so 5% becomes
    // '%5[%]%', with top 100 bounding the result.
    QCOMPARE(QueryInputMatch::query(matchTable, u"买家昵称"_s, u"5%"_s),
             (QStringList{u"select top 100 * from 查重表"_s, u"where 买家昵称 like '%5[%]%'"_s}));
    // packetRecords is read before find and compared afterwards, so the cap must not leave a
    // changed setting behind.
    const int packets = m_desk->module.s4->packetRecords();
    // 120 rows named 同名 exist, yet find reports 100.
    QCOMPARE(QueryInputMatch::find(m_desk->module, matchTable, u"买家昵称"_s, u"同名"_s), 100);
    QCOMPARE(m_desk->module.s4->packetRecords(), packets);
}

void RecordEntryLookupsTest::classificationsLevelByLevel_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("offered");
    // The results are sorted before comparing: 戊 sorts before 甲 by code point, and 甲 sorts before
    // 甲'方 because it is a prefix of it.
    QTest::newRow("firstLevelInNameOrder") << QStringList() << QStringList{u"戊"_s, u"甲"_s, u"甲'方"_s};
    // The '' second level under 甲 is left out, and 乙 appears only once although three rows hold
    // it.
    QTest::newRow("secondLevelWithoutEmptyNames") << QStringList{u"甲"_s} << QStringList{u"乙"_s, u"乙2"_s};
    QTest::newRow("apostropheInAChosenLevel") << QStringList{u"甲'方"_s} << QStringList{u"x"_s};
    // 丙3 lies under 戊/乙 rather than 甲/乙, so only rows that match both chosen levels count.
    QTest::newRow("thirdLevelUnderBothAbove") << QStringList{u"甲"_s, u"乙"_s} << QStringList{u"丙"_s, u"丙2"_s};
    QTest::newRow("fourthLevel") << QStringList{u"甲"_s, u"乙"_s, u"丙"_s} << QStringList{u"丁"_s};
    QTest::newRow("unknownParentOffersNothing") << QStringList{u"无"_s} << QStringList();
}

void RecordEntryLookupsTest::classificationsLevelByLevel()
{
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, offered);
    QStringList values = ChoiceLists::classifications(m_desk->module, chosen);
    values.sort();
    QCOMPARE(values, offered);
    // After the lookup, s1 is expected to be closed again.
    QVERIFY(!m_desk->module.s1->isOpen());
}

void RecordEntryLookupsTest::provincesAndCounties()
{
    QStringList provinces = ChoiceLists::provinces(m_desk->module);
    provinces.sort();
    // 甲'省 comes back with a single apostrophe.
    QCOMPARE(provinces, (QStringList{u"乙省"_s, u"甲'省"_s}));
    QStringList counties = ChoiceLists::counties(m_desk->module, u"甲'省"_s);
    counties.sort();
    QCOMPARE(counties, (QStringList{u"一县"_s, u"二县"_s}));
    // Two rows hold 三县 under 乙省, yet the list holds it once.
    QCOMPARE(ChoiceLists::counties(m_desk->module, u"乙省"_s), QStringList{u"三县"_s});
    // No province gives no counties.
    QCOMPARE(ChoiceLists::counties(m_desk->module, QString()), QStringList());
}

void RecordEntryLookupsTest::classificationLevelListsItsEntriesWithIds_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("ancestors");
    QTest::addColumn<QStringList>("entries");
    // 零售 has four rows, yet it appears once, and under it 会员 appears once although two rows hold
    // it.
    QTest::newRow("firstLevelEntriesOnce") << 1 << QStringList() << QStringList{u"批发"_s, u"零售"_s};
    QTest::newRow("secondLevelUnderTheRecordsFirst") << 2 << QStringList{u"零售"_s} << QStringList{u"会员"_s, u"新客"_s};
    QTest::newRow("thirdLevel") << 3 << QStringList{u"零售"_s, u"会员"_s} << QStringList{u"金卡"_s};
    // An empty ancestor matches no row.
    QTest::newRow("emptyParentHasNoEntries") << 2 << QStringList{QString()} << QStringList();
}

void RecordEntryLookupsTest::classificationLevelListsItsEntriesWithIds()
{
    QFETCH(int, level);
    QFETCH(QStringList, ancestors);
    QFETCH(QStringList, entries);
    ClassificationLevel shown(level, ancestors);
    shown.open(m_desk->module);
    const ClientDataset &zidian = *m_desk->module.zidian;
    // The level dataset holds ID plus one column per level up to the shown one, so level 2 gives
    // ID, 数据分类1 and 数据分类2, which is three fields.
    QCOMPARE(zidian.fieldCount(), level + 1);
    QCOMPARE(zidian.field(0).name, u"ID"_s);
    QCOMPARE(column(zidian, u"数据分类%1"_s.arg(level)), entries);
    // Every row must carry its ID, which hasSubEntries and blockedChange are given.
    for (int row = 0; row < zidian.recordCount(); ++row)
        QVERIFY(!zidian.value(row, 0).isNull());
}

void RecordEntryLookupsTest::classificationEditsOfALevelSave()
{
    data::DataModule &module = m_desk->module;
    ClassificationLevel shown(2, {u"零售"_s});
    shown.open(module);
    ClientDataset &zidian = *module.zidian;
    moveTo(zidian, u"数据分类2"_s, u"新客"_s);
    QVERIFY(zidian.edit());
    zidian.setFieldValue(u"数据分类2"_s, u"新顾客"_s);
    // 新客 has nothing below it, so renaming it is not blocked.
    QCOMPARE(shown.blockedChange(module, zidian), std::nullopt);
    // saveDataset is expected to return 0, and the count query then finds the new name on the
    // server.
    QCOMPARE(module.saveDataset(zidian), 0);
    QCOMPARE(m_desk->number(u"select count(*) from 数据分类 where 数据分类2 = '新顾客'"_s), 1);
    // Restores 新客 for the later tests, since the seed is written only once per test case.
    test::runAsOtherDesk(m_server->host(), {u"update 数据分类 set 数据分类2 = '新客' where 数据分类2 = '新顾客'"_s});
}

void RecordEntryLookupsTest::entriesWithSubEntriesAreBlocked_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("ancestors");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<bool>("blocked");
    // 会员 has 金卡 below it, and 零售 has 会员 and 新客 below it, while 新客 and 批发 have nothing below them,
    // so only changes to those two pass.
    QTest::newRow("renamingAParent") << 2 << QStringList{u"零售"_s} << u"会员"_s << false << true;
    QTest::newRow("deletingAParent") << 2 << QStringList{u"零售"_s} << u"会员"_s << true << true;
    QTest::newRow("renamingAFirstLevelParent") << 1 << QStringList() << u"零售"_s << false << true;
    QTest::newRow("renamingALeaf") << 2 << QStringList{u"零售"_s} << u"新客"_s << false << false;
    QTest::newRow("deletingALeaf") << 1 << QStringList() << u"批发"_s << true << false;
}

void RecordEntryLookupsTest::entriesWithSubEntriesAreBlocked()
{
    QFETCH(int, level);
    QFETCH(QStringList, ancestors);
    QFETCH(QString, entry);
    QFETCH(bool, remove);
    QFETCH(bool, blocked);
    data::DataModule &module = m_desk->module;
    ClassificationLevel shown(level, ancestors);
    shown.open(module);
    ClientDataset &zidian = *module.zidian;
    const QString field = u"数据分类%1"_s.arg(level);
    moveTo(zidian, field, entry);
    // The ID is read before the change, because after deleteRecord the entry is no longer the
    // current row.
    const qint64 id = zidian.fieldValue(u"ID"_s).toLongLong();
    QCOMPARE(shown.hasSubEntries(module, id), blocked);
    if (remove) {
        QVERIFY(zidian.deleteRecord());
    } else {
        QVERIFY(zidian.edit());
        zidian.setFieldValue(field, entry + u"改"_s);
        QVERIFY(zidian.post());
    }
    // blockedChange names the blocked entry's ID, or gives nullopt when the change may go through.
    QCOMPARE(shown.blockedChange(module, zidian), blocked ? std::optional<qint64>(id) : std::nullopt);
}

void RecordEntryLookupsTest::blankInsert_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("erased");
    QTest::addColumn<bool>("dropped");
    // The insert is dropped when nothing is typed or when the typed text is erased again, and only
    // a record that still holds text is kept.
    QTest::newRow("nothingTyped") << QString() << false << true;
    QTest::newRow("typedAndErased") << u"王"_s << true << true;
    QTest::newRow("typed") << u"王"_s << false << false;
}

void RecordEntryLookupsTest::blankInsert()
{
    QFETCH(QString, typed);
    QFETCH(bool, erased);
    QFETCH(bool, dropped);
    QVERIFY(m_desk->open(matchTable));
    ClientDataset &khzl = *m_desk->module.khzl;
    const int rows = khzl.recordCount();
    entry::BlankInsert blank;
    QVERIFY(khzl.insert());
    // remember is called right after insert, so the stamps the insert rules set (checked below) do
    // not count as typing: a record holding only them is still dropped.
    blank.remember(khzl);
    // The insert rules stamped the new record.
    QCOMPARE(khzl.fieldValue(u"录入"_s).toString(), u"admin"_s);
    if (!typed.isEmpty())
        khzl.setFieldValue(u"买家昵称"_s, typed);
    if (erased)
        khzl.setFieldValue(u"买家昵称"_s, QString());
    QCOMPARE(blank.cancelIfUntouched(khzl), dropped);
    QCOMPARE(khzl.state(), dropped ? ClientDataset::State::Browse : ClientDataset::State::Insert);
    QCOMPARE(khzl.recordCount(), dropped ? rows : rows + 1);
    // In neither case are changes pending: a dropped insert leaves nothing, and a kept insert is
    // still unposted in Insert state.
    QVERIFY(!khzl.hasChanges());
    // Once posted, the record is no insert to drop.
    if (!dropped) {
        QVERIFY(khzl.post());
        QVERIFY(!blank.cancelIfUntouched(khzl));
        // Closing ends the dataset before the next data row opens the table again.
        khzl.close();
    }
}

void RecordEntryLookupsTest::queryInputChoiceFollowsTheUser()
{
    QVERIFY(!entry::QueryInputChoice::isOn(m_desk->module));
    QVERIFY(entry::QueryInputChoice::store(m_desk->module, true));
    QVERIFY(entry::QueryInputChoice::isOn(m_desk->module));
    // zh is expected to have no pending changes after store.
    QVERIFY(!m_desk->module.zh->hasChanges());
    // A fresh Desk reads the choice from the server, which proves it was stored there and not only
    // in this login.
    QVERIFY(entry::QueryInputChoice::isOn(test::Desk(m_server->host()).module));

    QVERIFY(entry::QueryInputChoice::store(m_desk->module, false));
    QVERIFY(!entry::QueryInputChoice::isOn(test::Desk(m_server->host()).module));

    // Without the server the choice holds for this login and the failure is told.
    m_desk->module.sk().close();
    QVERIFY(!entry::QueryInputChoice::store(m_desk->module, true));
    QVERIFY(entry::QueryInputChoice::isOn(m_desk->module));
}

JIANJIE_TEST_MAIN_CORE(RecordEntryLookupsTest)
#include "RecordEntryLookupsTest.moc"

/*
 * Runs the multi-condition search against a server fixture. It seeds records with different
 * enterers, groups, viewer lists and levels, then checks what a restricted group member sees, that
 * several tables are united by column name, that refusals keep the last result, that conditions
 * are saved and restored, and that value lists come from the dictionary. init makes a fresh
 * program folder and server, sets up the 销售 group and the level caps, and seeds eight records.
 * Each test calls openDesk for a user before searching. cleanup resets the search, saver, browser,
 * desk and server in that order, then clears the program root.
 */
#include "AdminDesk.h"
#include "ConditionValueLists.h"
#include "DefaultCopy.h"
#include "ListFile.h"
#include "MultiConditionSearch.h"
#include "ProgramDir.h"
#include "RecordBrowser.h"
#include "RecordSaver.h"
#include "SavedConditions.h"
#include "ServerFixture.h"
#include "ShownContacts.h"
#include "TestMain.h"

using namespace jianjie;
using search::ConditionRow;
using search::MultiConditionSearch;
using search::SearchOperator;

namespace {

// Records told apart by 联系人, with who entered them, their groups and their level.
void addRecord(const QString &host, const QString &table, const QString &name, const QString &user, const QString &group,
               const QString &viewers, int level)
{
    // A null QString becomes SQL null; any other value is quoted without doubling apostrophes, so
    // the values passed here must not contain one.
    const auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("null") : u'\'' + value + u'\''; };
    // The first arg call fills %1 to %5 and the second fills %6 with the level; the insert runs
    // through another desk's connection.
    test::runAsOtherDesk(host, {QStringLiteral("insert into %1 (联系人,录入,录入组,权限组,密级) values (%2,%3,%4,%5,%6)")
                                    .arg(table, text(name), text(user), text(group), text(viewers))
                                    .arg(level)});
}

} // namespace

// The multi-condition search against a server: what a group may see, several tables, refusals.
class MultiConditionSearchTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void restrictedUserSeesWhatGroupAndLevelAllow_data();
    void restrictedUserSeesWhatGroupAndLevelAllow();
    void noConditionUnrestrictedSearchesEverythingUpToTheLevel();
    void tablesWithColumnsInAnotherOrderKeepTheirValues();
    void tableLackingAColumnIsRefused();
    void refusals_data();
    void refusals();
    void conditionsComeBack();
    void valueListsOfThePresetFields();

private:
    // A desk for `user` with a browser on 客户基本数据.
    void openDesk(const QString &user);
    // Passes the browser's field names as the column list the search must find in every table.
    MultiConditionSearch::Outcome search(const QStringList &tables, const QList<ConditionRow> &rows);

    // Held by pointer so init and cleanup control when each object is built and destroyed.
    std::unique_ptr<QTemporaryDir> m_programDir;
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::AdminDesk> m_desk;
    std::unique_ptr<records::RecordBrowser> m_browser;
    std::unique_ptr<records::RecordSaver> m_saver;
    std::unique_ptr<MultiConditionSearch> m_search;
};

void MultiConditionSearchTest::init()
{
    m_programDir = std::make_unique<QTemporaryDir>();
    settings::ProgramDir::setRoot(m_programDir->path());
    m_server = std::make_unique<test::ServerFixture>();
    const QString host = m_server->host();
    // 销售 may query, is restricted and shares within the group; 张三 is its member.
    test::addGroup(host, u"销售"_qs, {u"查询数据"_qs, u"限制查询"_qs, u"组内共享"_qs}, u"张三"_qs);
    // The second and third literals join into one statement, so three statements run. They set a
    // null level cap for 销售 (counted as 0), a cap of 0 with no restriction for every other group,
    // and empty the table.
    test::runAsOtherDesk(host, {u"update 组权限 set 查看密级=null where 组名='销售'"_qs, u"update 组权限 set 查看密级=0, 限制查询='0'"_qs
                                u" where 组名<>'销售'"_qs, u"delete from 客户基本数据"_qs});
    const QString table = u"客户基本数据"_qs;
    // For restricted 张三 the expected hits are 自己 (own entry), 同组 (entered by 销售), 组名在列中 (销售 as a
    // whole word) and 所有人. 名字里含组名 only holds 销售部, 所有人加组 does not equal 所有人, 密级高 is above level 0,
    // and 别人的 matches nothing.
    addRecord(host, table, u"自己"_qs, u"张三"_qs, u"其他"_qs, u"财务"_qs, 0);
    addRecord(host, table, u"同组"_qs, u"李四"_qs, u"销售"_qs, QString(), 0);
    addRecord(host, table, u"名字里含组名"_qs, u"李四"_qs, u"其他"_qs, u"销售部 财务"_qs, 0);
    addRecord(host, table, u"组名在列中"_qs, u"李四"_qs, u"其他"_qs, u"财务 销售"_qs, 0);
    addRecord(host, table, u"所有人"_qs, u"李四"_qs, u"其他"_qs, u"所有人"_qs, 0);
    addRecord(host, table, u"所有人加组"_qs, u"李四"_qs, u"其他"_qs, u"所有人 财务"_qs, 0);
    addRecord(host, table, u"密级高"_qs, u"张三"_qs, u"销售"_qs, u"销售"_qs, 1);
    addRecord(host, table, u"别人的"_qs, u"李四"_qs, u"其他"_qs, u"财务"_qs, 0);
}

void MultiConditionSearchTest::cleanup()
{
    // The search refers to the saver, browser and module, and the saver to the browser, so
    // dependents are reset first.
    m_search.reset();
    m_saver.reset();
    m_browser.reset();
    m_desk.reset();
    m_server.reset();
    settings::ProgramDir::setRoot({});
}

void MultiConditionSearchTest::openDesk(const QString &user)
{
    m_desk = std::make_unique<test::AdminDesk>(m_server->host(), user);
    m_desk->module.session().WindowNo = 1;
    m_desk->module.session().PageSize = 3000;
    m_browser = std::make_unique<records::RecordBrowser>(m_desk->module);
    m_saver = std::make_unique<records::RecordSaver>(m_desk->module, *m_browser);
    m_search = std::make_unique<MultiConditionSearch>(m_desk->module, *m_browser, *m_saver);
    // The table must be open, because the search helper takes its column list from the browser.
    QCOMPARE(m_browser->openTable(u"客户基本数据"_qs), records::RecordBrowser::Open::Opened);
}

MultiConditionSearch::Outcome MultiConditionSearchTest::search(const QStringList &tables, const QList<ConditionRow> &rows)
{
    return m_search->search(tables, rows, m_browser->fieldNames());
}

void MultiConditionSearchTest::restrictedUserSeesWhatGroupAndLevelAllow_data()
{
    QTest::addColumn<QList<ConditionRow>>("rows");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("noCondition") << QList<ConditionRow>{}
                                 << QStringList{u"同组"_qs, u"所有人"_qs, u"组名在列中"_qs, u"自己"_qs};
    QTest::newRow("withCondition") << QList<ConditionRow>{{-1, u"联系人"_qs, SearchOperator::Contains, u"所有人"_qs, -1, false}}
                                   << QStringList{u"所有人"_qs};
    // 别人的 matches through "or" but stays hidden, because the restriction is added as one bracketed
    // term outside the user's conditions.
    QTest::newRow("orConditionStaysInsideTheRestriction")
        << QList<ConditionRow>{{-1, u"联系人"_qs, SearchOperator::Equal, u"别人的"_qs, -1, false},
                               {-1, u"联系人"_qs, SearchOperator::Equal, u"自己"_qs, -1, true}}
        << QStringList{u"自己"_qs};
}

void MultiConditionSearchTest::restrictedUserSeesWhatGroupAndLevelAllow()
{
    QFETCH(QList<ConditionRow>, rows);
    QFETCH(QStringList, names);
    openDesk(u"张三"_qs);
    QCOMPARE(search({u"客户基本数据"_qs}, rows), MultiConditionSearch::Outcome::Searched);
    // A single-table search turns on QueryMode and is not marked as a multi-table result.
    QVERIFY(m_desk->module.session().QueryMode);
    QCOMPARE(test::shownContacts(*m_desk->module.khzl), names);
    QVERIFY(!m_saver->multiTableResult);
}

void MultiConditionSearchTest::noConditionUnrestrictedSearchesEverythingUpToTheLevel()
{
    openDesk(u"admin"_qs);
    // A row with no value is no condition, so admin sees every record up to level 0: all but 密级高.
    QCOMPARE(search({u"客户基本数据"_qs}, {{-1, u"联系人"_qs, SearchOperator::Contains, QString(), -1, false}}),
             MultiConditionSearch::Outcome::Searched);
    QCOMPARE(test::shownContacts(*m_desk->module.khzl), (QStringList{u"别人的"_qs, u"同组"_qs, u"名字里含组名"_qs, u"所有人"_qs, u"所有人加组"_qs,
                                        u"组名在列中"_qs, u"自己"_qs}));
    // The stored base query holds only the level cap.
    QCOMPARE(m_browser->baseQuery(), (QStringList{u"select  * from 客户基本数据"_qs, u"where 密级<=0"_qs}));
}

void MultiConditionSearchTest::tablesWithColumnsInAnotherOrderKeepTheirValues()
{
    // The two tables hold the same columns in reverse order. The union reads columns by name, so
    // each 省市 must stay with its 联系人.
    test::runAsOtherDesk(m_server->host(),
                         {u"create table 甲表 (ID int identity(1,1), 联系人 varchar(50), 省市 varchar(50), 录入 varchar(50),"
                          u" 录入组 varchar(30), 权限组 varchar(255), 密级 int)"_qs,
                          u"create table 乙表 (ID int identity(1,1), 密级 int, 权限组 varchar(255), 录入组 varchar(30),"
                          u" 录入 varchar(50), 省市 varchar(50), 联系人 varchar(50))"_qs,
                          u"insert into 甲表 (联系人,省市,密级) values ('甲一','浙江',0)"_qs,
                          u"insert into 乙表 (联系人,省市,密级) values ('乙一','北京',0)"_qs});
    openDesk(u"admin"_qs);
    QCOMPARE(search({u"甲表"_qs, u"乙表"_qs}, {}), MultiConditionSearch::Outcome::Searched);
    const data::ClientDataset &rows = *m_desk->module.khzl;
    QCOMPARE(rows.recordCount(), 2);
    QMap<QString, QString> provinces;
    for (int row = 0; row < rows.recordCount(); ++row)
        provinces.insert(rows.value(row, rows.fieldIndex(u"联系人"_qs)).toString(),
                         rows.value(row, rows.fieldIndex(u"省市"_qs)).toString());
    QCOMPARE(provinces, (QMap<QString, QString>{{u"甲一"_qs, u"浙江"_qs}, {u"乙一"_qs, u"北京"_qs}}));
    // Both rows are ID 1: such a result is only looked at, never changed or saved back.
    QVERIFY(m_saver->multiTableResult);
    // Adding, deleting one row and deleting all are each refused with the same message, and no
    // rows change.
    QVERIFY(!m_saver->add());
    QVERIFY(!m_saver->deleteCurrent());
    QVERIFY(!m_saver->deleteAll(true));
    QCOMPARE(m_desk->prompter.messages(), QStringList(3, u"查询多表时，不能修改数据！"_qs));
    QCOMPARE(rows.recordCount(), 2);
    QCOMPARE(m_desk->number(u"select count(*) as count1 from 甲表"_qs), 1);
    // The first table listed becomes the current table.
    QCOMPARE(m_desk->module.session().CurrentTable, u"甲表"_qs);
    // The access log keeps the SQL with lines joined by CRLF, so one "\r\nunion\r\n" means two
    // tables.
    const QString sql = m_desk->column(u"select * from 访问记录 where 访问内容='综合查询数据:甲表'"_qs, u"sql语句"_qs).value(0);
    QCOMPARE(sql.count(u"\r\nunion\r\n"_qs), 1);
}

void MultiConditionSearchTest::tableLackingAColumnIsRefused()
{
    // 丙表 has only some of the columns of 客户基本数据.
    test::runAsOtherDesk(m_server->host(), {u"create table 丙表 (ID int identity(1,1), 联系人 varchar(50), 密级 int)"_qs});
    openDesk(u"admin"_qs);
    QCOMPARE(search({u"客户基本数据"_qs}, {}), MultiConditionSearch::Outcome::Searched);
    // The first table's columns form the list. With 丙表 first, 客户基本数据 has them all; with 客户基本数据
    // first, 丙表 lacks one and the search is refused.
    QCOMPARE(search({u"丙表"_qs, u"客户基本数据"_qs}, {}), MultiConditionSearch::Outcome::Searched);
    QCOMPARE(search({u"客户基本数据"_qs, u"丙表"_qs}, {}), MultiConditionSearch::Outcome::MissingColumn);
    // Only the refusal prompts a message, and it names the table and column.
    QCOMPARE(m_desk->prompter.messages(), QStringList{u"表文件丙表中没有字段数据编号，不能与客户基本数据一起查询！"_qs});
}

void MultiConditionSearchTest::refusals_data()
{
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QList<ConditionRow>>("rows");
    QTest::addColumn<MultiConditionSearch::Outcome>("outcome");
    QTest::addColumn<QString>("message");
    QTest::newRow("noTable") << QStringList{} << QList<ConditionRow>{} << MultiConditionSearch::Outcome::NoTable
                             << u"无表文件可查询!"_qs;
    QTest::newRow("closedBeforeOpened")
        << QStringList{u"客户基本数据"_qs}
        << QList<ConditionRow>{{-1, u"联系人"_qs, SearchOperator::Contains, u"a"_qs, 0, false},
                               {7, u"联系人"_qs, SearchOperator::Contains, u"b"_qs, -1, false}}
        << MultiConditionSearch::Outcome::Unbalanced << u"括号设置不对称！"_qs;
    QTest::newRow("fieldTheTableLacks") << QStringList{u"客户基本数据"_qs}
                                        << QList<ConditionRow>{{-1, u"没有的字段"_qs, SearchOperator::Equal, u"1"_qs, -1, false}}
                                        << MultiConditionSearch::Outcome::Refused << search::ResultTableSearch::refusedMessage;
}

void MultiConditionSearchTest::refusals()
{
    QFETCH(QStringList, tables);
    QFETCH(QList<ConditionRow>, rows);
    QFETCH(MultiConditionSearch::Outcome, outcome);
    QFETCH(QString, message);
    openDesk(u"admin"_qs);
    // A successful search first, so the test can check that the refusal leaves that result in
    // place.
    QCOMPARE(search({u"客户基本数据"_qs}, {{-1, u"联系人"_qs, SearchOperator::Equal, u"自己"_qs, -1, false}}),
             MultiConditionSearch::Outcome::Searched);
    QCOMPARE(search(tables, rows), outcome);
    QCOMPARE(m_desk->prompter.messages(), QStringList{message});
    // The last result stays.
    QVERIFY(m_desk->module.session().QueryMode);
    QCOMPARE(test::shownContacts(*m_desk->module.khzl), QStringList{u"自己"_qs});
}

void MultiConditionSearchTest::conditionsComeBack()
{
    openDesk(u"admin"_qs);
    const QStringList fields = m_browser->fieldNames();
    // One row per field, all empty, so only the rows changed below carry settings.
    QList<ConditionRow> rows(fields.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].field = fields.at(i);
    rows[1] = {7, u"联系人"_qs, SearchOperator::NotEqual, u"O'Brien 笑"_qs, 0, true};
    // Row 3 gets a field but no value; its field is still expected back after restore.
    rows[3].field = u"省市"_qs;
    QCOMPARE(m_search->search({u"客户基本数据"_qs}, rows, fields), MultiConditionSearch::Outcome::Searched);

    // One more row than was saved, to check that a row with no saved line is left as it was.
    QList<ConditionRow> restored(fields.size() + 1);
    search::SavedConditions::restore(restored, fields);
    QCOMPARE(restored.at(1).openBracket, 7);
    QCOMPARE(restored.at(1).closeBracket, 0);
    QCOMPARE(restored.at(1).field, u"联系人"_qs);
    QCOMPARE(restored.at(1).op, SearchOperator::NotEqual);
    QCOMPARE(restored.at(1).value, u"O'Brien 笑"_qs);
    QVERIFY(restored.at(1).orRelation);
    QCOMPARE(restored.at(3).field, u"省市"_qs);
    // A row the files have no line for keeps what it had.
    QVERIFY(restored.last().field.isEmpty());
    QCOMPARE(restored.last().openBracket, -1);
}

void MultiConditionSearchTest::valueListsOfThePresetFields()
{
    // The dictionary and classification tables are refilled so the lists are known.
    test::runAsOtherDesk(m_server->host(), {u"delete from 数据字典"_qs, u"delete from 数据分类"_qs,
                                            u"insert into 数据字典 (字段名称,字典内容) values ('付款方式','网银')"_qs,
                                            u"insert into 数据字典 (字段名称,字典内容) values ('付款方式','现金')"_qs,
                                            u"insert into 数据字典 (字段名称,字典内容) values ('省市','北京')"_qs,
                                            u"insert into 数据分类 (数据分类1,数据分类2) values ('老客户','甲')"_qs,
                                            u"insert into 数据分类 (数据分类1,数据分类2) values ('老客户','乙')"_qs});
    QVERIFY(QDir(m_programDir->path()).mkpath(u"set"_qs));
    // Only 付款方式 is listed as a selection field for this table.
    QVERIFY(settings::ListFile::write(settings::DefaultCopy::tablePath(u"客户基本数据"_qs, u"khzlFieldList_select.dat"_qs),
                                      {u"付款方式"_qs}));
    openDesk(u"admin"_qs);
    search::ConditionValueLists lists(m_desk->module, u"客户基本数据"_qs);
    // value_or turns a missing list into a value that fails the comparison visibly; the sort
    // removes any dependence on row order.
    QStringList payments = lists.valuesFor(u"付款方式"_qs).value_or(QStringList{u"none"_qs});
    payments.sort();
    QCOMPARE(payments, (QStringList{u"现金"_qs, u"网银"_qs}));
    // In the dictionary but not a selection field: a plain box.
    QCOMPARE(lists.valuesFor(u"省市"_qs), std::nullopt);
    // 老客户 is stored twice but listed once.
    QCOMPARE(lists.valuesFor(u"数据分类1"_qs), std::optional<QStringList>(QStringList{u"老客户"_qs}));
    // 数据分类2 gives an empty list rather than nullopt.
    QCOMPARE(lists.valuesFor(u"数据分类2"_qs), std::optional<QStringList>(QStringList{}));
}

JIANJIE_TEST_MAIN_CORE(MultiConditionSearchTest)
#include "MultiConditionSearchTest.moc"

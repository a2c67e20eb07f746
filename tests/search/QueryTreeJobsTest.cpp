/*
 * Tests the query-tree jobs against a test server for the 客户基本数据 table. QueryTreeBuilder turns a
 * list of level fields into TreeLine nodes and saves them through QueryTreeFile. QueryTreeSearch
 * searches by one node's path and loads the rows it finds into the module's khzl dataset. init
 * gives each test a fresh temporary program folder, a server, seven known rows and an admin desk
 * with the table opened in a RecordBrowser. cleanup tears these down in reverse order. The build
 * helper always passes the browser's current field names, so builds and searches check levels
 * against the same field list.
 */
#include "AdminDesk.h"
#include "ListFile.h"
#include "ProgramDir.h"
#include "QueryTreeJobs.h"
#include "RecordBrowser.h"
#include "RecordSaver.h"
#include "ServerFixture.h"
#include "ShownContacts.h"
#include "TestMain.h"

using namespace jianjie;
using search::QueryTreeBuilder;
using search::QueryTreeData;
using search::QueryTreeFile;
using search::QueryTreeSearch;
using settings::TreeLine;

// Building the query tree on a server and searching by its nodes.
class QueryTreeJobsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fiveLevelsBuildFourAndSaveThem();
    void refusedBuilds_data();
    void refusedBuilds();
    void failedSaveIsSaid();
    void nodeSearchesWithItsAncestors_data();
    void nodeSearchesWithItsAncestors();
    void nodeSearchesWithTheLevelsTheTreeWasBuiltWith();
    void outdatedTree_data();
    void outdatedTree();

private:
    // The browser's field names are the list every level must belong to; a level outside it gives
    // NotFields, as refusedBuilds checks.
    QueryTreeBuilder::Outcome build(const QStringList &levels, QueryTreeData &tree)
    {
        return QueryTreeBuilder(m_desk->module).build(u"客户基本数据"_qs, levels, m_browser->fieldNames(), tree);
    }

    // Replaced in each init; cleanup only clears ProgramDir's root, so the folder itself lasts
    // until the next init or the end of the test object.
    std::unique_ptr<QTemporaryDir> m_programDir;
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::AdminDesk> m_desk;
    std::unique_ptr<records::RecordBrowser> m_browser;
    std::unique_ptr<records::RecordSaver> m_saver;
};

namespace {

// With these rows the builder keeps only the first four levels, so the search tests pass
// fiveLevels.mid(0, 4) as the tree's levels.
const QStringList fiveLevels{u"省市"_qs, u"县市"_qs, u"快递公司"_qs, u"订单状态"_qs, u"付款方式"_qs};

} // namespace

void QueryTreeJobsTest::init()
{
    m_programDir = std::make_unique<QTemporaryDir>();
    // Settings and saved trees go into the temporary folder, which also lets failedSaveIsSaid
    // block writing by putting a file where the settings folder would go.
    settings::ProgramDir::setRoot(m_programDir->path());
    m_server = std::make_unique<test::ServerFixture>();
    // Sets 限制查询 to '0' and 查看密级 to 9 on every group, and empties the table so that only the seven
    // rows below exist.
    QStringList lines{u"update 组权限 set 限制查询='0', 查看密级=9"_qs, u"delete from 客户基本数据"_qs};
    // Each row is the 联系人 followed by the five level values in fiveLevels order; f has an empty 县市
    // and g has an apostrophe in 省市.
    const QList<QStringList> records{
        {u"a"_qs, u"浙江"_qs, u"杭州"_qs, u"顺丰"_qs, u"已发货"_qs, u"网银"_qs},
        {u"b"_qs, u"浙江"_qs, u"杭州"_qs, u"顺丰"_qs, u"已发货"_qs, u"现金"_qs},
        {u"c"_qs, u"浙江"_qs, u"杭州"_qs, u"顺丰"_qs, u"未发货"_qs, u"网银"_qs},
        {u"d"_qs, u"浙江"_qs, u"宁波"_qs, u"圆通"_qs, u"已发货"_qs, u"网银"_qs},
        {u"e"_qs, u"北京"_qs, u"海淀"_qs, u"顺丰"_qs, u"已发货"_qs, u"网银"_qs},
        {u"f"_qs, u"北京"_qs, u""_qs, u"顺丰"_qs, u"已发货"_qs, u"网银"_qs},
        {u"g"_qs, u"O'Hara"_qs, u"x"_qs, u"y"_qs, u"z"_qs, u"w"_qs},
    };
    for (const QStringList &r : records) {
        QStringList values;
        // value is a copy, so replace leaves records untouched; doubling each apostrophe turns
        // O'Hara into the literal 'O''Hara'.
        for (QString value : r)
            values << u'\'' + value.replace(u'\'', u"''"_qs) + u'\'';
        // The trailing 0 fills 密级 for every row.
        lines << u"insert into 客户基本数据 (联系人,省市,县市,快递公司,订单状态,付款方式,密级) values (%1,0)"_qs.arg(values.join(u','));
    }
    // The rows go in through another desk, before m_desk connects.
    test::runAsOtherDesk(m_server->host(), lines);
    m_desk = std::make_unique<test::AdminDesk>(m_server->host());
    // PageSize 3000 is far above seven rows, so one page holds every search result.
    m_desk->module.session().WindowNo = 1;
    m_desk->module.session().PageSize = 3000;
    m_browser = std::make_unique<records::RecordBrowser>(m_desk->module);
    m_saver = std::make_unique<records::RecordSaver>(m_desk->module, *m_browser);
    // Opening the table fills the field names that build and every search rely on.
    QCOMPARE(m_browser->openTable(u"客户基本数据"_qs), records::RecordBrowser::Open::Opened);
}

void QueryTreeJobsTest::cleanup()
{
    // Reverse order of creation: the saver refers to the browser, both refer to the desk's module,
    // and the desk talks to the server.
    m_saver.reset();
    m_browser.reset();
    m_desk.reset();
    m_server.reset();
    // Cleared so that no later test writes into a folder that is about to be deleted.
    settings::ProgramDir::setRoot({});
}

void QueryTreeJobsTest::fiveLevelsBuildFourAndSaveThem()
{
    QueryTreeData tree;
    QCOMPARE(build(fiveLevels, tree), QueryTreeBuilder::Outcome::Built);
    // Only 省市 to 订单状态 come back; 付款方式 is dropped from the levels that are saved.
    QCOMPARE(tree.levels, fiveLevels.mid(0, 4));
    // 浙江 4 nodes of its own, 宁波 branch 3, 杭州 branch 4 (two states); 北京 4 (its empty 县市
    // adds nothing); O'Hara 4.
    QCOMPARE(tree.nodes.size(), 1 + 3 + 4 + 4 + 4);
    // Reading the file back and comparing it with the whole tree shows that build saved both the
    // nodes and the levels.
    QCOMPARE(QueryTreeFile::read(u"客户基本数据"_qs), std::optional(tree));
    // Each level keeps its values together under the right parent, whatever the collation.
    QStringList roots;
    for (const TreeLine &node : tree.nodes) {
        if (node.depth == 0)
            roots << node.text;
    }
    // Sorted because the server's order of the roots is not fixed; QStringList::sort compares
    // UTF-16 code units, so ASCII O'Hara comes before 北京 and 浙江.
    roots.sort();
    QCOMPARE(roots, (QStringList{u"O'Hara"_qs, u"北京"_qs, u"浙江"_qs}));
    // indexOf relies on TreeLine equality on depth and text; a missing root gives -1.
    const qsizetype zhejiang = tree.nodes.indexOf(TreeLine{0, u"浙江"_qs});
    // Nodes are laid out depth first: 浙江 is followed at once by its 宁波 branch, then 宁波's single
    // 快递公司 and single 订单状态.
    QCOMPARE(tree.nodes.mid(zhejiang + 1, 3), (QList<TreeLine>{{1, u"宁波"_qs}, {2, u"圆通"_qs}, {3, u"已发货"_qs}}));
}

void QueryTreeJobsTest::refusedBuilds_data()
{
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<QueryTreeBuilder::Outcome>("outcome");
    QTest::addColumn<QString>("message");
    // An empty level list is refused with NoLevels, and a level that is not one of the table's
    // fields with NotFields, each with its own message.
    QTest::newRow("noLevels") << QStringList{} << QueryTreeBuilder::Outcome::NoLevels << u"未定义查询字段！"_qs;
    QTest::newRow("levelNotAField") << QStringList{u"省市"_qs, u"没有的字段"_qs} << QueryTreeBuilder::Outcome::NotFields
                                    << u"左边的列表有误，不属于右边列表的一部分！"_qs;
}

void QueryTreeJobsTest::refusedBuilds()
{
    QFETCH(QStringList, levels);
    QFETCH(QueryTreeBuilder::Outcome, outcome);
    QFETCH(QString, message);
    QueryTreeData tree;
    QCOMPARE(build(levels, tree), outcome);
    // Exactly one message: a refused build says why only once.
    QCOMPARE(m_desk->prompter.messages(), QStringList{message});
    // A refused build writes no tree file.
    QVERIFY(!QFile::exists(QueryTreeFile::path(u"客户基本数据"_qs)));
}

void QueryTreeJobsTest::failedSaveIsSaid()
{
    // A file where the settings folder should be: nothing can be written below it.
    QFile blocker(m_programDir->filePath(u"set"_qs));
    // Opening WriteOnly creates an empty file named set, so the settings folder cannot be made
    // under the program folder.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QueryTreeData tree;
    // Building with 省市 alone still fills tree; only the save fails, which gives NotSaved.
    QCOMPARE(build({u"省市"_qs}, tree), QueryTreeBuilder::Outcome::NotSaved);
    const QStringList messages = m_desk->prompter.messages();
    QCOMPARE(messages.size(), 1);
    // Only the fixed text and the \r after it are checked, because what follows varies with the
    // failure; the whole message is printed if the check fails.
    QVERIFY2(messages.constFirst().startsWith(u"检索列表保存失败！\r"_qs), qPrintable(messages.constFirst()));
    // One node for each distinct 省市: 浙江, 北京 and O'Hara.
    QCOMPARE(tree.nodes.size(), 3);
}

void QueryTreeJobsTest::nodeSearchesWithItsAncestors_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("status");
    // The status text is "当前数据：" plus two spaces, then the path's values joined by four spaces, as
    // the second row shows.
    QTest::newRow("root") << QStringList{u"浙江"_qs} << QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs} << u"当前数据：  浙江"_qs;
    // All four ancestors become conditions: c differs in 订单状态 and d in 县市, so only a and b remain.
    QTest::newRow("levelFourFourConditions") << QStringList{u"浙江"_qs, u"杭州"_qs, u"顺丰"_qs, u"已发货"_qs}
                                             << QStringList{u"a"_qs, u"b"_qs} << u"当前数据：  浙江    杭州    顺丰    已发货"_qs;
    // The apostrophe must be quoted in the condition for g to be found.
    QTest::newRow("apostropheInValue") << QStringList{u"O'Hara"_qs} << QStringList{u"g"_qs} << u"当前数据：  O'Hara"_qs;
}

void QueryTreeJobsTest::nodeSearchesWithItsAncestors()
{
    QFETCH(QStringList, path);
    QFETCH(QStringList, names);
    QFETCH(QString, status);
    QueryTreeSearch search(m_desk->module, *m_browser, *m_saver);
    QStringList statuses;
    // Every status the search emits is collected, but only the last one is checked.
    connect(&search, &QueryTreeSearch::statusMessage, this, [&](const QString &text) { statuses << text; });
    // The tree has four levels; the length of the path decides how many of them become conditions.
    QCOMPARE(search.search(u"客户基本数据"_qs, fiveLevels.mid(0, 4), m_browser->fieldNames(), path),
             QueryTreeSearch::Outcome::Searched);
    // shownContacts sorts the names, so the order in which rows were fetched does not matter.
    QCOMPARE(test::shownContacts(*m_desk->module.khzl), names);
    QCOMPARE(statuses.constLast(), status);
    QVERIFY(m_desk->module.session().QueryMode);
    // Exactly one access record is written, and it names the searched table.
    QCOMPARE(m_desk->column(u"select * from 访问记录"_qs, u"访问内容"_qs), QStringList{u"查询数据表文件:客户基本数据"_qs});
}

void QueryTreeJobsTest::nodeSearchesWithTheLevelsTheTreeWasBuiltWith()
{
    QueryTreeData tree;
    // The levels are built in a different order, 快递公司 before 省市.
    QCOMPARE(build({u"快递公司"_qs, u"省市"_qs}, tree), QueryTreeBuilder::Outcome::Built);
    // The level list saved for editing says something else; the tree goes by its own.
    QVERIFY(settings::ListFile::write(QueryTreeFile::levelListPath(u"客户基本数据"_qs), {u"省市"_qs, u"县市"_qs}));
    // The levels returned by read are the ones the tree was built with, not those in the level
    // list file.
    const auto read = QueryTreeFile::read(u"客户基本数据"_qs);
    QVERIFY(read);
    QueryTreeSearch search(m_desk->module, *m_browser, *m_saver);
    // The path values follow the build order: 圆通 is checked against 快递公司 and 浙江 against 省市, which
    // leaves only d.
    QCOMPARE(search.search(u"客户基本数据"_qs, read->levels, m_browser->fieldNames(), {u"圆通"_qs, u"浙江"_qs}),
             QueryTreeSearch::Outcome::Searched);
    QCOMPARE(test::shownContacts(*m_desk->module.khzl), QStringList{u"d"_qs});
}

void QueryTreeJobsTest::outdatedTree_data()
{
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<QStringList>("path");
    // An empty level list, a level that is no longer a field, and a path with two values for a
    // single level each make a saved tree unusable.
    QTest::newRow("noLevelsKept") << QStringList{} << QStringList{u"浙江"_qs};
    QTest::newRow("levelNoLongerAField") << QStringList{u"旧字段"_qs} << QStringList{u"浙江"_qs};
    QTest::newRow("nodeDeeperThanTheLevels") << QStringList{u"省市"_qs} << QStringList{u"浙江"_qs, u"杭州"_qs};
}

void QueryTreeJobsTest::outdatedTree()
{
    QFETCH(QStringList, levels);
    QFETCH(QStringList, path);
    QueryTreeSearch search(m_desk->module, *m_browser, *m_saver);
    // An outdated tree is reported rather than searched.
    QCOMPARE(search.search(u"客户基本数据"_qs, levels, m_browser->fieldNames(), path), QueryTreeSearch::Outcome::Outdated);
    QCOMPARE(m_desk->prompter.messages(), QStringList{u"检索列表过时，应该重新生成！"_qs});
    // QueryMode stays off, so the browser does not switch to showing a search result.
    QVERIFY(!m_desk->module.session().QueryMode);
}

JIANJIE_TEST_MAIN_CORE(QueryTreeJobsTest)
#include "QueryTreeJobsTest.moc"

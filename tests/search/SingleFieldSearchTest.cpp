/*
 * Drives SingleFieldSearch::searchOneField, which searches one field of 客户基本数据 with the chosen
 * searchOperator, loads what it finds, remembers the field and, in the Records view, writes an
 * access record. The desk is put together by hand in init: a temporary program folder with a set
 * subfolder, a server, and a ScriptedPrompter installed as the Prompter instance. A DataModule is
 * then logged in as admin, with zh loaded from the account and group tables, followed by the
 * browser, the saver and the search, which all refer to that module. cleanup undoes this in
 * reverse and clears the prompter instance before deleting it.
 */
#include "ProgramDir.h"
#include "RecordBrowser.h"
#include "RecordSaver.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "SingleFieldSearch.h"
#include "DataModule.h"
#include "TestMain.h"

using namespace jianjie;
using search::SearchOperator;
using search::SingleFieldSearch;

// Lets QTest data columns hold these enum values.
Q_DECLARE_METATYPE(SearchOperator)
Q_DECLARE_METATYPE(SingleFieldSearch::Outcome)

class SingleFieldSearchTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void searches_data();
    void searches();
    void failingConditionLeavesTheBrowser_data();
    void failingConditionLeavesTheBrowser();
    void senderSearchAlwaysContains();
    void unusualUserNameStillGetsAResult();
    void fieldRememberedWithoutSettingsFolder();

private:
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<data::DataModule> m_module;
    std::unique_ptr<records::RecordBrowser> m_browser;
    std::unique_ptr<records::RecordSaver> m_saver;
    std::unique_ptr<SingleFieldSearch> m_search;
    // Replaced in each init and not reset in cleanup.
    std::unique_ptr<QTemporaryDir> m_programDir;
};

void SingleFieldSearchTest::init()
{
    m_programDir = std::make_unique<QTemporaryDir>();
    // The set folder is made in advance; fieldRememberedWithoutSettingsFolder removes it again.
    QDir().mkpath(m_programDir->filePath(QStringLiteral("set")));
    settings::ProgramDir::setRoot(m_programDir->path());
    m_server = std::make_unique<test::ServerFixture>();
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    // Prompts go to m_prompter, so tests can read the messages instead of showing dialogs.
    platform::Prompter::setInstance(m_prompter.get());
    m_module = std::make_unique<data::DataModule>();
    auto &session = m_module->session();
    session.LoginUser = QStringLiteral("admin");
    session.WindowNo = 1;
    m_module->sk().setHost(m_server->host());
    m_module->sk().open(QStringLiteral("admin"), QStringLiteral("1"), QString());
    m_module->refreshServerClock();
    // zh gets admin's account row joined to its group through 组名=所属组名.
    m_module->openQuery(*m_module->zh, {QStringLiteral("Select * from 员工账号,组权限"), QStringLiteral("where 用户名称 ='admin'"),
                                        QStringLiteral("and 组名=所属组名")});
    m_browser = std::make_unique<records::RecordBrowser>(*m_module);
    m_saver = std::make_unique<records::RecordSaver>(*m_module, *m_browser);
    m_search = std::make_unique<SingleFieldSearch>(*m_module, *m_browser, *m_saver);
    // The table's first page in khzl is what failingConditionLeavesTheBrowser expects to find
    // unchanged.
    m_browser->openTable(QStringLiteral("客户基本数据"));
}

void SingleFieldSearchTest::cleanup()
{
    m_search.reset();
    m_saver.reset();
    m_browser.reset();
    m_module.reset();
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
    m_server.reset();
}

void SingleFieldSearchTest::searches_data()
{
    QTest::addColumn<SearchOperator>("op");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("countSql");

    QTest::newRow("prefix") << SearchOperator::Prefix << QStringLiteral("省市") << QStringLiteral("浙江")
                            << QStringLiteral("select count(*) as count1 from 客户基本数据 where 省市 like '浙江%'");
    QTest::newRow("notContains") << SearchOperator::NotContains << QStringLiteral("省市") << QStringLiteral("浙江")
                                 << QStringLiteral("select count(*) as count1 from 客户基本数据 where 省市 not like '%浙江%'");
    // The count compares with an unquoted 2, while the search quotes the value; both must give the
    // same total.
    QTest::newRow("greaterThanQuotedNumber") << SearchOperator::Greater << QStringLiteral("数量") << QStringLiteral("2")
                                             << QStringLiteral("select count(*) as count1 from 客户基本数据 where 数量 > 2");
    QTest::newRow("apostropheFindsWhatWasTyped") << SearchOperator::Equal << QStringLiteral("联系人") << QStringLiteral("O'Brien")
                                                  << QStringLiteral("select count(*) as count1 from 客户基本数据 where 联系人 = 'O''Brien'");
}

void SingleFieldSearchTest::searches()
{
    QFETCH(SearchOperator, op);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, countSql);
    // Gives one row an apostrophe in its name, so the apostrophe case has a row to find.
    m_module->runStatement({QStringLiteral("update 客户基本数据 set 联系人='O''Brien' where ID=5")});
    // Counted before the search, straight from the server.
    const qint64 expected = m_module->queryNumber({countSql});

    QStringList titles;
    // Exactly one title is expected, naming the user and the query state.
    connect(m_search.get(), &SingleFieldSearch::titleChanged, this, [&](const QString &t) { titles << t; });
    m_search->searchOperator = op;
    QCOMPARE(m_search->searchOneField(SingleFieldSearch::View::Records, field, value), SingleFieldSearch::Outcome::Searched);

    const auto &session = m_module->session();
    QVERIFY(session.QueryMode);
    QCOMPARE(session.RecordTotal, expected);
    // khzl holds at most one page: for example, 40 found with a PageSize of 30 leaves 30 rows,
    // while RecordTotal still says 40.
    QCOMPARE(m_module->khzl->recordCount(), int(std::min<qint64>(expected, session.PageSize)));
    QCOMPARE(titles, QStringList{QStringLiteral("笺捷1.1 [当前用户：admin] [数据查询状态] ")});
    // false asks for the field remembered for the Records view.
    QCOMPARE(m_search->rememberedField(false), field);
    QVERIFY(m_prompter->messages().isEmpty());

    m_module->openQuery(*m_module->s2, {QStringLiteral("select * from 访问记录")});
    QCOMPARE(m_module->s2->recordCount(), 1);
    QCOMPARE(m_module->s2->fieldValue(QStringLiteral("访问内容")).toString(), QStringLiteral("查询数据表文件:客户基本数据"));
    // The stored statement has two spaces after from and \r\n before where.
    QVERIFY(m_module->s2->fieldValue(QStringLiteral("sql语句")).toString().startsWith(u"select * from  客户基本数据\r\nwhere "));
}

void SingleFieldSearchTest::failingConditionLeavesTheBrowser_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("fieldTheTableLacks") << QStringLiteral("没有的字段");
    // A field with spaces is refused just like a field the table lacks.
    QTest::newRow("fieldWithSpaces") << QStringLiteral("a b");
}

void SingleFieldSearchTest::failingConditionLeavesTheBrowser()
{
    QFETCH(QString, field);
    // Taken before the search so the browser's rows can be shown unchanged afterwards.
    const int rows = m_module->khzl->recordCount();
    QCOMPARE(m_search->searchOneField(SingleFieldSearch::View::Records, field, QStringLiteral("x")),
             SingleFieldSearch::Outcome::Refused);
    // Exactly one prompt, with the fixed refusedMessage text.
    QCOMPARE(m_prompter->messages(), QStringList{SingleFieldSearch::refusedMessage});
    QVERIFY(!m_module->session().QueryMode);
    QCOMPARE(m_module->khzl->recordCount(), rows);
    // A refused search does not remember the field.
    QVERIFY(m_search->rememberedField(false).isEmpty());
}

void SingleFieldSearchTest::senderSearchAlwaysContains()
{
    // Equal is set, but the Senders view still searches with like '%…%'.
    m_search->searchOperator = SearchOperator::Equal;
    QCOMPARE(m_search->searchOneField(SingleFieldSearch::View::Senders, QStringLiteral("店铺名称"), QStringLiteral("店")),
             SingleFieldSearch::Outcome::Searched);
    // The Senders search runs through the module's me dataset, not khzl.
    QVERIFY(m_module->me->commandText().contains(QStringLiteral("like '%店%'")));
    // The Senders view does not switch to query mode.
    QVERIFY(!m_module->session().QueryMode);
    QCOMPARE(m_search->rememberedField(true), QStringLiteral("店铺名称"));
    // The Senders view writes no access record.
    QCOMPARE(m_module->queryNumber({QStringLiteral("select count(*) as count1 from 访问记录")}), 0);
}

void SingleFieldSearchTest::fieldRememberedWithoutSettingsFolder()
{
    // Without the set folder, the remembered field cannot be written under it.
    QVERIFY(QDir(m_programDir->filePath(QStringLiteral("set"))).removeRecursively());
    QCOMPARE(m_search->searchOneField(SingleFieldSearch::View::Records, QStringLiteral("联系人"), QStringLiteral("王")),
             SingleFieldSearch::Outcome::Searched);
    // The field is still remembered.
    QCOMPARE(m_search->rememberedField(false), QStringLiteral("联系人"));
}

void SingleFieldSearchTest::unusualUserNameStillGetsAResult()
{
    // An apostrophe in the login name must not stop the search.
    m_module->session().LoginUser = QStringLiteral("li si'");
    QCOMPARE(m_search->searchOneField(SingleFieldSearch::View::Records, QStringLiteral("省市"), QStringLiteral("江")),
             SingleFieldSearch::Outcome::Searched);
    QVERIFY(m_module->session().RecordTotal > 0);
    // Every row found fits in khzl's one page here.
    QCOMPARE(m_module->khzl->recordCount(), int(m_module->session().RecordTotal));
}

JIANJIE_TEST_MAIN_CORE(SingleFieldSearchTest)
#include "SingleFieldSearchTest.moc"

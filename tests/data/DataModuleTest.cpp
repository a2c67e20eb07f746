/*
 * Drives DataModule against a test server to check the record rules it attaches to its datasets.
 * These cover rights refusals and confirmations routed through a scripted prompter, system fields
 * stamped on insert, defaults on new accounts and groups, access-record logging, query-result edit
 * lists, save conflicts and per-user temporary table names. init creates the server fixture,
 * installs the scripted prompter as the global Prompter instance and then builds the module, and
 * cleanup releases them in the reverse order. Most tests begin with logIn, which opens the
 * module's connection and loads the zh row. runAsOtherDesk changes server data through a separate
 * connection, so the module only sees those changes in what it reads afterwards.
 */
#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "ServiceConnection.h"
#include "DataModule.h"
#include "TestMain.h"

using namespace jianjie;
using data::ClientDataset;
using data::DataModule;

namespace {

// The group the admin account belongs to in the fixture data; tests withhold rights by updating
// this group's row and compare stamped group fields and the new-account default against it.
const QString adminGroup = QStringLiteral("管理员组");

// Statements run by an administrator's own connection, as another desk would.
void runAsOtherDesk(const QString &host, const QString &sql)
{
    // A local connection that goes out of scope after its single statement, kept apart from the
    // module's own sk() connection.
    data::ServiceConnection connection;
    connection.setHost(host);
    connection.open(QStringLiteral("admin"), QStringLiteral("1"), QString());
    connection.execute(QStringLiteral("runsql_dp"), sql);
}

} // namespace

// QtTest runs each private slot as a test, and runs each test with a matching _data slot once per
// data row, with init before and cleanup after every run, so every row gets a new ServerFixture,
// prompter and module.
class DataModuleTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordRules_data();
    void recordRules();
    void insertStampsTheSystemFields();
    void queryResultEditsAreListed();
    void accountRules_data();
    void accountRules();
    void lastAccountAndGroupStay();
    void accessRecordIsStampedAndSaved();
    void emptyAccessRecordIsDropped();
    void serverClockKeepsLastValueWhenClosed();
    void saveKeepsRefusedRowsAndReportsThem();
    void embeddedServerRoundTrip();
    void resultTableWorksForAnyUserName_data();
    void resultTableWorksForAnyUserName();

private:
    // Must be called before a test opens datasets or reads session fields such as ServerDate,
    // since it opens the connection and fills them.
    void logIn();
    void openRecords(const QString &where = QStringLiteral("where ID<=5"));

    // Created in this order by init and released in the reverse order by cleanup.
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<DataModule> m_module;
};

void DataModuleTest::init()
{
    m_server = std::make_unique<test::ServerFixture>();
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    // Installed before the module is built, so every message and question the module raises
    // reaches m_prompter, whose messages(), questions() and calls() the tests compare.
    platform::Prompter::setInstance(m_prompter.get());
    m_module = std::make_unique<DataModule>();
}

void DataModuleTest::cleanup()
{
    m_module.reset();
    // The global instance is cleared before the prompter is destroyed, so it never points at a
    // freed object.
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
    m_server.reset();
}

void DataModuleTest::logIn()
{
    auto &session = m_module->session();
    // LoginUser and LoginPassword are set before open; LoginUser is what insert stamps and
    // resultTable are later compared against.
    session.LoginUser = QStringLiteral("admin");
    session.LoginPassword = QStringLiteral("1");
    m_module->sk().setHost(m_server->host());
    m_module->sk().open(session.LoginUser, session.LoginPassword, QStringLiteral("账套"));
    // Fills session.ServerDate, which the stamping and access-record tests compare against.
    QVERIFY(m_module->refreshServerClock());
    // recordRules withholds a right on the server before calling logIn, so the admin-and-group row
    // loaded here already carries that change.
    m_module->openQuery(*m_module->zh, {QStringLiteral("Select * from 员工账号,组权限"),
                                        QStringLiteral("where 用户名称 ='admin'"), QStringLiteral("and 组名=所属组名")});
    QCOMPARE(m_module->zh->recordCount(), 1);
}

void DataModuleTest::openRecords(const QString &where)
{
    // The where text is one part of the statement, so callers narrow the range; the default gives
    // rows with ID 1 to 5 in id order, where row 0 has ID 1 and row 1 has ID 2.
    m_module->openQuery(*m_module->khzl, {QStringLiteral("select * from 客户基本数据"), where, QStringLiteral(" order by id")});
}

void DataModuleTest::recordRules_data()
{
    // rightWithheld names a group-rights column set to 0 for adminGroup, or is empty for none.
    // answer is the reply queued for any confirmation. messages and questions are the prompts
    // expected, and changes is the expected change count.
    QTest::addColumn<QString>("rightWithheld");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<int>("changes");

    const QStringList none;
    // With the entry right withheld, append itself is refused with a message, so nothing is set or
    // posted.
    QTest::newRow("insertWithoutEntryRight") << QStringLiteral("录入数据") << QStringLiteral("append") << false
                                             << QStringList{QStringLiteral("无权录入新数据！")} << none << 0;
    // Here append succeeds but the post is refused for lack of the modify right, leaving no
    // change.
    QTest::newRow("newRowWithoutModifyRightIsDroppedAloud") << QStringLiteral("修改数据") << QStringLiteral("append") << false
                                                            << QStringList{QStringLiteral("无权修改数据！")} << none << 0;
    QTest::newRow("newRowSaved") << QString() << QStringLiteral("append") << false << none << none << 1;
    QTest::newRow("editOwnRow") << QString() << QStringLiteral("editOwn") << false << none << none << 1;
    QTest::newRow("editOwnRowWithoutModifyRightSaysSo") << QStringLiteral("修改数据") << QStringLiteral("editOwn") << false
                                                        << QStringList{QStringLiteral("无权修改数据！")} << none << 0;
    QTest::newRow("editOthersRowWithoutRightSaysSo") << QStringLiteral("修改他人数据") << QStringLiteral("editOther") << false
                                                     << QStringList{QStringLiteral("无权修改他人数据！")} << none << 0;
    QTest::newRow("editOthersRowWithRight") << QString() << QStringLiteral("editOther") << false << none << none << 1;
    // The answer is yes, yet the rights refusal comes first and no confirmation question is asked.
    QTest::newRow("deleteOthersRowWithoutRightSaysSo") << QStringLiteral("删除他人数据") << QStringLiteral("deleteOther") << true
                                                       << QStringList{QStringLiteral("无权删除他人数据！")} << none << 0;
    QTest::newRow("deleteWithoutDeleteRight") << QStringLiteral("删除数据") << QStringLiteral("deleteOther") << true
                                              << QStringList{QStringLiteral("无权删除数据！")} << none << 0;
    // Deleting one's own row asks for confirmation, and a no leaves the row and the change log as
    // they were.
    QTest::newRow("deleteAnsweredNo") << QString() << QStringLiteral("deleteOwn") << false << none
                                      << QStringList{QStringLiteral("删除当前客户数据记录?")} << 0;
    QTest::newRow("deleteAnsweredYes") << QString() << QStringLiteral("deleteOwn") << true << none
                                       << QStringList{QStringLiteral("删除当前客户数据记录?")} << 1;
}

void DataModuleTest::recordRules()
{
    QFETCH(QString, rightWithheld);
    QFETCH(QString, action);
    QFETCH(bool, answer);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, questions);
    QFETCH(int, changes);

    // Marks ID 2 as entered by another user, so row 1 is someone else's row while row 0 keeps the
    // fixture's entry user.
    runAsOtherDesk(m_server->host(), QStringLiteral("update 客户基本数据 set 录入='别人' where ID=2"));
    if (!rightWithheld.isEmpty())
        runAsOtherDesk(m_server->host(), QStringLiteral("update 组权限 set %1=0 where 组名='%2'").arg(rightWithheld, adminGroup));
    logIn();
    openRecords();
    ClientDataset &khzl = *m_module->khzl;
    const int rowsBefore = khzl.recordCount();
    // Queued before the action, so a confirmation raised during it gets this reply.
    m_prompter->answerConfirm(answer);

    if (action == u"append") {
        // append returns false when the rules refuse it, and then no field is set or posted.
        if (khzl.append()) {
            khzl.setFieldValue(QStringLiteral("联系人"), QStringLiteral("新客户"));
            khzl.post();
        }
    } else if (action == u"editOwn" || action == u"editOther") {
        QVERIFY(khzl.moveTo(action == u"editOwn" ? 0 : 1));
        QVERIFY(khzl.edit());
        khzl.setFieldValue(QStringLiteral("联系人"), QStringLiteral("改过"));
        khzl.post();
    } else {
        QVERIFY(khzl.moveTo(action == u"deleteOwn" ? 0 : 1));
        khzl.deleteRecord();
    }

    QCOMPARE(m_prompter->messages(), messages);
    QCOMPARE(m_prompter->questions(), questions);
    QCOMPARE(khzl.changeCount(), changes);
    // Every case must end in Browse, so a refused post does not leave the dataset in Edit or
    // Insert.
    QCOMPARE(khzl.state(), ClientDataset::State::Browse);
    // The session's DataChanged flag is set only when a change made it into the change log.
    QCOMPARE(m_module->session().DataChanged, changes > 0);
    if (action.startsWith(u"delete"))
        QCOMPARE(khzl.recordCount(), rowsBefore - changes);

    // What the rules let through reaches the server and comes back.
    QCOMPARE(m_module->saveDataset(khzl), 0);
    // A zero result from saveDataset comes with an empty change log, even in the cases that made
    // no change.
    QCOMPARE(khzl.changeCount(), 0);
}

void DataModuleTest::insertStampsTheSystemFields()
{
    logIn();
    openRecords();
    ClientDataset &khzl = *m_module->khzl;
    QVERIFY(khzl.append());
    // The apostrophe checks that the value survives saving; the lookup below doubles it inside the
    // literal.
    khzl.setFieldValue(QStringLiteral("联系人"), QStringLiteral("O'Neil 张"));
    QVERIFY(khzl.post());
    QCOMPARE(m_module->saveDataset(khzl), 0);

    m_module->openQuery(khzl, {QStringLiteral("select * from 客户基本数据"), QStringLiteral("where 联系人='O''Neil 张'")});
    QCOMPARE(khzl.recordCount(), 1);
    const auto &session = m_module->session();
    QCOMPARE(khzl.fieldValue(QStringLiteral("录入")).toString(), session.LoginUser);
    QCOMPARE(khzl.fieldValue(QStringLiteral("录入组")).toString(), adminGroup);
    // Only the first 10 characters are compared with session.ServerDate, since the stored value
    // may carry more than the date.
    QCOMPARE(khzl.fieldValue(QStringLiteral("录入日期")).toString().left(10), session.ServerDate);
    QCOMPARE(khzl.fieldValue(QStringLiteral("修改")).toString(), session.LoginUser);
    QCOMPARE(khzl.fieldValue(QStringLiteral("修改日期")).toString().left(10), session.ServerDate);
    QCOMPARE(khzl.fieldValue(QStringLiteral("密级")).toInt(), 0);
    QCOMPARE(khzl.fieldValue(QStringLiteral("对勾")).toString(), QStringLiteral("√"));
    // The fixture table holds 300 rows, so a server-assigned ID for the new row lies above them.
    QVERIFY(khzl.fieldValue(QStringLiteral("ID")).toLongLong() > 300);
}

void DataModuleTest::queryResultEditsAreListed()
{
    logIn();
    auto &session = m_module->session();
    // Copies rows ID 1 to 3 into the temporary table #admin; QueryMode and TempMaxID then tell the
    // module that khzl shows a query result.
    m_module->runStatement({QStringLiteral("select  *  into #admin  from"), QStringLiteral(" (select * from 客户基本数据"),
                            QStringLiteral("where ID<=3"), QStringLiteral(") as t")});
    session.QueryMode = true;
    session.TempMaxID = m_module->queryNumber({QStringLiteral("Select  max(ID) as count1 from #admin")});
    QCOMPARE(session.TempMaxID, 3);
    m_module->openQuery(*m_module->khzl, {QStringLiteral("select * from #admin"), QStringLiteral(" order by id")});
    ClientDataset &khzl = *m_module->khzl;

    // The same row is edited twice, and its ID is listed once per post, giving "2" twice.
    for (const QString &value : {QStringLiteral("一"), QStringLiteral("二")}) {
        QVERIFY(khzl.moveTo(1));
        QVERIFY(khzl.edit());
        khzl.setFieldValue(QStringLiteral("备注"), value);
        QVERIFY(khzl.post());
    }
    // The appended row is posted but not added to changedResultIds, as the comparison below shows.
    QVERIFY(khzl.append());
    QVERIFY(khzl.post());
    QCOMPARE(m_module->changedResultIds, (QStringList{QStringLiteral("2"), QStringLiteral("2")}));

    // Answers the delete confirmation; the deleted row's ID goes to deletedResultIds.
    m_prompter->answerConfirm(true);
    QVERIFY(khzl.moveTo(0));
    QVERIFY(khzl.deleteRecord());
    QCOMPARE(m_module->deletedResultIds, QStringList{QStringLiteral("1")});
    QCOMPARE(m_module->saveDataset(khzl), 0);
    // Saving writes the appended row into #admin with the next ID, 4, while deleting ID 1 leaves
    // the maximum alone.
    QCOMPARE(m_module->queryNumber({QStringLiteral("Select  max(ID) as count1 from #admin")}), 4);
}

void DataModuleTest::accountRules_data()
{
    // dataset picks the account set (ygzh) or the group set (ygzm). emptiedField is cleared before
    // the post, or is empty to post the defaults. messages lists what the rules must say, and an
    // empty list means the post succeeds.
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("emptiedField");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("accountWithoutName") << QStringLiteral("ygzh") << QStringLiteral("用户名称")
                                        << QStringList{QStringLiteral("用户名称不能为空！")};
    // The password is given through the server once the row is saved, never as its field.
    QTest::newRow("accountPostsWithoutPasswordField") << QStringLiteral("ygzh") << QStringLiteral("密码") << QStringList{};
    QTest::newRow("accountWithoutGroup") << QStringLiteral("ygzh") << QStringLiteral("所属组名")
                                         << QStringList{QStringLiteral("所属组名不能为空！")};
    QTest::newRow("groupWithoutName") << QStringLiteral("ygzm") << QStringLiteral("组名")
                                      << QStringList{QStringLiteral("组名不能为空！")};
    QTest::newRow("completeAccount") << QStringLiteral("ygzh") << QString() << QStringList{};
}

void DataModuleTest::accountRules()
{
    QFETCH(QString, dataset);
    QFETCH(QString, emptiedField);
    QFETCH(QStringList, messages);
    logIn();
    m_module->openQuery(*m_module->ygzm, {QStringLiteral("select * from 组权限")});
    m_module->openQuery(*m_module->ygzh, {QStringLiteral("select * from 员工账号")});
    ClientDataset &target = dataset == u"ygzh" ? *m_module->ygzh : *m_module->ygzm;
    QVERIFY(target.append());
    if (dataset == u"ygzh") {
        // append fills defaults before any value is set; the password alone starts null.
        QCOMPARE(target.fieldValue(QStringLiteral("用户名称")).toString(), QStringLiteral("新用户"));
        QCOMPARE(target.fieldValue(QStringLiteral("所属组名")).toString(), adminGroup);
        QCOMPARE(target.fieldValue(QStringLiteral("查询宽度")).toInt(), 150);
        QVERIFY(target.fieldValue(QStringLiteral("密码")).isNull());
    } else {
        QCOMPARE(target.fieldValue(QStringLiteral("组名")).toString(), QStringLiteral("新组名"));
        QCOMPARE(target.fieldValue(QStringLiteral("录入数据")).toBool(), true);
        QCOMPARE(target.fieldValue(QStringLiteral("管理员")).toBool(), false);
        QCOMPARE(target.fieldValue(QStringLiteral("显示数据")).toInt(), 1000);
    }
    if (!emptiedField.isEmpty())
        target.setFieldValue(emptiedField, QString());
    // The post succeeds exactly when no message is expected.
    QCOMPARE(target.post(), messages.isEmpty());
    QCOMPARE(m_prompter->messages(), messages);
}

void DataModuleTest::lastAccountAndGroupStay()
{
    logIn();
    m_module->openQuery(*m_module->ygzm, {QStringLiteral("select * from 组权限")});
    m_module->openQuery(*m_module->ygzh, {QStringLiteral("select * from 员工账号")});
    // Each delete on these freshly opened datasets is refused with its message before any
    // confirmation question, and the messages come in the order of the calls.
    QVERIFY(!m_module->ygzh->deleteRecord());
    QVERIFY(!m_module->ygzm->deleteRecord());
    QCOMPARE(m_prompter->messages(), (QStringList{QStringLiteral("只要有一个账号！"), QStringLiteral("只要有一个组名！")}));
    QVERIFY(m_prompter->questions().isEmpty());
    QCOMPARE(m_module->ygzh->changeCount() + m_module->ygzm->changeCount(), 0);
}

void DataModuleTest::accessRecordIsStampedAndSaved()
{
    logIn();
    // The record is written to the server at once: reopening s2 from the table finds it, with the
    // CR-LF in the statement kept as given.
    m_module->appendAccessRecord(QStringLiteral("清空数据:客户基本数据"), QStringLiteral("DELETE   FROM 客户基本数据\r\nwhere 备注='x'"));
    m_module->openQuery(*m_module->s2, {QStringLiteral("select * from 访问记录")});
    ClientDataset &rows = *m_module->s2;
    QCOMPARE(rows.recordCount(), 1);
    QCOMPARE(rows.fieldValue(QStringLiteral("访问人")).toString(), QStringLiteral("admin"));
    QCOMPARE(rows.fieldValue(QStringLiteral("访问日期")).toString(), m_module->session().ServerDate);
    QCOMPARE(rows.fieldValue(QStringLiteral("访问内容")).toString(), QStringLiteral("清空数据:客户基本数据"));
    QCOMPARE(rows.fieldValue(QStringLiteral("sql语句")).toString(), QStringLiteral("DELETE   FROM 客户基本数据\r\nwhere 备注='x'"));
}

void DataModuleTest::emptyAccessRecordIsDropped()
{
    logIn();
    // An empty record is dropped before anything is added, so no change, no stored row and no
    // prompt of any kind.
    m_module->appendAccessRecord(QString());
    QCOMPARE(m_module->fwjl->changeCount(), 0);
    QCOMPARE(m_module->queryNumber({QStringLiteral("select count(*) as count1 from 访问记录")}), 0);
    QVERIFY(m_prompter->calls().isEmpty());
}

void DataModuleTest::serverClockKeepsLastValueWhenClosed()
{
    logIn();
    // A sentinel date shows that a failed refresh returns false and leaves ServerDate untouched.
    m_module->session().ServerDate = QStringLiteral("2000-01-01");
    m_module->sk().close();
    QVERIFY(!m_module->refreshServerClock());
    QCOMPARE(m_module->session().ServerDate, QStringLiteral("2000-01-01"));
}

void DataModuleTest::saveKeepsRefusedRowsAndReportsThem()
{
    logIn();
    openRecords(QStringLiteral("where ID<=2"));
    ClientDataset &khzl = *m_module->khzl;
    // Changes row 1 on the server after khzl loaded it, so the local copy of that row is stale
    // when saved.
    runAsOtherDesk(m_server->host(), QStringLiteral("update 客户基本数据 set 备注='另一台' where ID=1"));
    for (int row : {0, 1}) {
        QVERIFY(khzl.moveTo(row));
        QVERIFY(khzl.edit());
        khzl.setFieldValue(QStringLiteral("备注"), QStringLiteral("本机"));
        QVERIFY(khzl.post());
    }
    // saveDataset returns the number of rows the server refused: ID 1 conflicts, ID 2 is saved.
    QCOMPARE(m_module->saveDataset(khzl), 1);
    // The refused row stays in the change log with its local value, so it can be saved again.
    QCOMPARE(khzl.changeCount(), 1);
    QVERIFY(khzl.moveTo(0));
    QCOMPARE(khzl.fieldValue(QStringLiteral("备注")).toString(), QStringLiteral("本机"));
    QCOMPARE(m_module->queryNumber({QStringLiteral("select count(*) as count1 from 客户基本数据 where 备注='本机'")}), 1);
}

void DataModuleTest::embeddedServerRoundTrip()
{
    QTemporaryDir dir;
    // A separate module on an embedded database in a temporary directory; m_prompter is still the
    // global instance and answers its delete confirmation.
    DataModule module;
    module.sk().setHost(QStringLiteral("local"));
    module.sk().setEmbeddedDatabase(dir.filePath(QStringLiteral("data/jianjie.db")));
    module.session().LoginUser = QStringLiteral("admin");
    module.sk().open(QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("本机"));
    QVERIFY(module.refreshServerClock());
    module.openQuery(*module.zh, {QStringLiteral("Select * from 员工账号,组权限"), QStringLiteral("where 用户名称 ='admin'"),
                                  QStringLiteral("and 组名=所属组名")});
    ClientDataset &khzl = *module.khzl;
    module.openQuery(khzl, {QStringLiteral("select top 3000 * from 客户基本数据"), QStringLiteral(" order by id")});
    // The database file in the new directory yields 300 rows, all of them under the top 3000
    // limit.
    QCOMPARE(khzl.recordCount(), 300);

    QVERIFY(khzl.append());
    khzl.setFieldValue(QStringLiteral("联系人"), QStringLiteral("本机新增"));
    QVERIFY(khzl.post());
    QVERIFY(khzl.moveTo(0));
    QVERIFY(khzl.edit());
    khzl.setFieldValue(QStringLiteral("联系人"), QStringLiteral("本机修改"));
    QVERIFY(khzl.post());
    QVERIFY(khzl.moveTo(1));
    m_prompter->answerConfirm(true);
    QVERIFY(khzl.deleteRecord());
    QCOMPARE(module.saveDataset(khzl), 0);

    // After the save, ID 1 carries the edit, ID 2 is gone and the new row is found by its contact,
    // giving two rows in id order.
    module.openQuery(khzl, {QStringLiteral("select * from 客户基本数据"), QStringLiteral("where ID<=2 or 联系人 like '本机%'"),
                            QStringLiteral(" order by id")});
    QCOMPARE(khzl.recordCount(), 2);
    QCOMPARE(khzl.value(0, khzl.fieldIndex(QStringLiteral("联系人"))).toString(), QStringLiteral("本机修改"));
    QCOMPARE(khzl.value(1, khzl.fieldIndex(QStringLiteral("联系人"))).toString(), QStringLiteral("本机新增"));
    // The new row is stamped with the session's LoginUser, set on this module before it opened.
    QCOMPARE(khzl.value(1, khzl.fieldIndex(QStringLiteral("录入"))).toString(), QStringLiteral("admin"));
}

void DataModuleTest::resultTableWorksForAnyUserName_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("table");
    // The table name is # plus the user name, with characters such as blank, apostrophe and
    // bracket each written as _ and four lowercase hex digits of their code: "li si" gives
    // "#li_0020si".
    QTest::newRow("plainName") << QStringLiteral("admin") << QStringLiteral("#admin");
    QTest::newRow("chineseName") << QStringLiteral("张三") << QStringLiteral("#张三");
    QTest::newRow("blankInName") << QStringLiteral("li si") << QStringLiteral("#li_0020si");
    QTest::newRow("leadingDigit") << QStringLiteral("007") << QStringLiteral("#007");
    QTest::newRow("apostropheAndBracket") << QStringLiteral("o'k]") << QStringLiteral("#o_0027k_005d");
}

void DataModuleTest::resultTableWorksForAnyUserName()
{
    QFETCH(QString, user);
    QFETCH(QString, table);
    logIn();
    m_module->session().LoginUser = user;
    QCOMPARE(m_module->resultTable(), table);
    // Creating and indexing the result table in one run, under the derived name, checks that the
    // name works as written in SQL.
    m_module->runStatement({QStringLiteral("select  *  into ") + m_module->resultTable() + QStringLiteral(" from"),
                            QStringLiteral(" (select * from 客户基本数据"), QStringLiteral("where ID<=7"), QStringLiteral(") as t"),
                            QStringLiteral("create index ID索引 on ") + m_module->resultTable() + QStringLiteral("(ID)")});
    QCOMPARE(m_module->queryNumber({QStringLiteral("Select  count(*) as count1 from ") + m_module->resultTable()}), 7);
    // secondResultTable is built from the first result table's rows, so both derived names must
    // work in the same batch.
    m_module->runStatement({QStringLiteral("select  *  into ") + m_module->secondResultTable() + QStringLiteral(" from"),
                            QStringLiteral("(select * from ") + m_module->resultTable(), QStringLiteral("where ID=3"),
                            QStringLiteral(") as t")});
    QCOMPARE(m_module->queryNumber({QStringLiteral("Select  max(ID) as count1 from ") + m_module->secondResultTable()}), 3);
}

JIANJIE_TEST_MAIN_CORE(DataModuleTest)
#include "DataModuleTest.moc"

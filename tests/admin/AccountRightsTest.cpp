/*
 * Tests that AccountRights refuses to save edits that would leave no account in a group with the
 * 管理员 right, and checks how save reports empty or stopped work. Each test starts a fresh server
 * fixture in which the administrator group holds admin and a second account and 录入组 holds one
 * account. A desk then logs in as admin. Data rows give an optional extra group and a list of edit
 * steps, which run replays before one save whose outcome, messages and server counts are checked.
 */
#include "AccountRights.h"
#include "AdminDesk.h"
#include "ServerFixture.h"
#include "TestMain.h"

using namespace Qt::StringLiterals;
using namespace jianjie;
using admin::AccountRights;
using data::ClientDataset;

namespace {

// Counts accounts whose group has 管理员 set to '1', joining each account to its group by group name.
const QString administratorLogins =
    u"select count(*) as count1 from 员工账号,组权限 where 组名=所属组名 and 管理员='1'"_s;

} // namespace

class AccountRightsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lastAdministratorStays_data();
    void lastAdministratorStays();
    void nothingToSaveSendsNothing();
    void refusedPostStopsTheSave();

private:
    // Runs one edit step as the rights window would: "group G", "set COLUMN 0|1",
    // "rename NAME", "account A", "move GROUP", "deleteAccount", "deleteGroup".
    void run(AccountRights &rights, test::AdminDesk &desk, const QString &step);

    std::unique_ptr<test::ServerFixture> m_server;
};

void AccountRightsTest::init()
{
    // A new fixture for each test, so no edit or save carries into the next row.
    m_server = std::make_unique<test::ServerFixture>();
    test::addGroup(m_server->host(), u"录入组"_s, {u"录入数据"_s}, u"张三"_s);
    test::runAsOtherDesk(m_server->host(), {u"insert into 员工账号 (用户名称,所属组名) values ('李四','管理员组')"_s});
    test::setAccountPassword(m_server->host(), u"李四"_s, u"1"_s);
}

void AccountRightsTest::cleanup() { m_server.reset(); }

void AccountRightsTest::run(AccountRights &rights, test::AdminDesk &desk, const QString &step)
{
    // Steps are split on single spaces, so group, right and account names used here must contain
    // none.
    const QString verb = step.section(u' ', 0, 0);
    const QString first = step.section(u' ', 1, 1);
    const QString second = step.section(u' ', 2, 2);
    ClientDataset &groups = *desk.module.ygzm;
    ClientDataset &accounts = *desk.module.ygzh;
    if (verb == u"group") {
        QVERIFY(rights.chooseGroup(first));
        rights.openAccounts();
    } else if (verb == u"set") {
        // Only a second word of exactly "1" sets the right; anything else clears it.
        QVERIFY(rights.setGroupValue(first, second == u"1"));
    } else if (verb == u"rename") {
        // Renames and moves are posted straight into the datasets, and the change stays pending
        // until save.
        QVERIFY(groups.edit());
        groups.setFieldValue(u"组名"_s, first);
        QVERIFY(groups.post());
    } else if (verb == u"account") {
        QVERIFY(rights.chooseAccount(first));
    } else if (verb == u"move") {
        QVERIFY(accounts.edit());
        accounts.setFieldValue(u"所属组名"_s, first);
        QVERIFY(accounts.post());
    } else {
        // The confirmation is answered before the delete asks for it, so deleteRecord runs without
        // waiting on a user.
        desk.prompter.answerConfirm(true);
        QVERIFY((verb == u"deleteAccount" ? accounts : groups).deleteRecord());
    }
}

void AccountRightsTest::lastAdministratorStays_data()
{
    QTest::addColumn<QString>("extraGroup");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("refused");

    const QString adminGroup = u"group 管理员组"_s;
    // Unchecking 管理员 on the only administrator group leaves no administrator account, so save is
    // refused.
    QTest::newRow("uncheckLastAdministratorGroup") << QString() << QStringList{adminGroup, u"set 管理员 0"_s} << true;
    QTest::newRow("uncheckWhileAnotherAdministratorGroupHasAccounts")
        << u"二号组"_s << QStringList{adminGroup, u"set 管理员 0"_s} << false;
    QTest::newRow("grantAnotherGroupThenUncheck")
        << QString() << QStringList{u"group 录入组"_s, u"set 管理员 1"_s, adminGroup, u"set 管理员 0"_s} << false;
    // After the rename, accounts still name the old group, so no account is in an administrator
    // group.
    QTest::newRow("renameAdministratorGroupLeavesAccountsBehind") << QString() << QStringList{adminGroup, u"rename 管理组"_s}
                                                                 << true;
    QTest::newRow("renameAdministratorGroupAndMoveAnAccount")
        << QString() << QStringList{adminGroup, u"rename 管理组"_s, u"account admin"_s, u"move 管理组"_s} << false;
    QTest::newRow("moveEveryAdministratorAccountAway")
        << QString() << QStringList{adminGroup, u"account admin"_s, u"move 录入组"_s, u"account 李四"_s, u"move 录入组"_s} << true;
    QTest::newRow("moveOneOfTwoAdministratorAccounts")
        << QString() << QStringList{adminGroup, u"account admin"_s, u"move 录入组"_s} << false;
    // The second account is moved away first, so deleting admin removes the last administrator
    // account.
    QTest::newRow("deleteLastAdministratorAccount")
        << QString() << QStringList{adminGroup, u"account 李四"_s, u"move 录入组"_s, u"account admin"_s, u"deleteAccount"_s}
        << true;
    QTest::newRow("deleteOneOfTwoAdministratorAccounts") << QString() << QStringList{adminGroup, u"account 李四"_s, u"deleteAccount"_s}
                                                         << false;
    // The extra group has only 打印信封, so no remaining group carries 管理员.
    QTest::newRow("deleteAdministratorGroup") << u"打印组"_s << QStringList{adminGroup, u"deleteGroup"_s} << true;
    // The one group left becomes everybody's administrator group.
    QTest::newRow("deleteAdministratorGroupLeavingOneGroup") << QString() << QStringList{adminGroup, u"deleteGroup"_s}
                                                             << false;
    QTest::newRow("deleteAdministratorGroupWhileAnotherRemains") << u"二号组"_s << QStringList{adminGroup, u"deleteGroup"_s} << false;
    QTest::newRow("ordinaryRightChange") << QString() << QStringList{u"group 录入组"_s, u"set 打印信封 1"_s} << false;
}

void AccountRightsTest::lastAdministratorStays()
{
    QFETCH(QString, extraGroup);
    QFETCH(QStringList, steps);
    QFETCH(bool, refused);
    // Only 二号组 gets the 管理员 right and an account of its own; any other extra group gets 打印信封 and
    // no account.
    if (extraGroup == u"二号组")
        test::addGroup(m_server->host(), extraGroup, {u"管理员"_s}, u"王五"_s);
    else if (!extraGroup.isEmpty())
        test::addGroup(m_server->host(), extraGroup, {u"打印信封"_s});

    test::AdminDesk desk(m_server->host());
    // Counted before any edit, so the test can show that a refused save left the server unchanged.
    const qint64 loginsBefore = desk.number(administratorLogins);
    AccountRights rights(desk.module);
    rights.openGroups();
    rights.openAccounts();
    for (const QString &step : std::as_const(steps)) {
        run(rights, desk, step);
        // A QVERIFY inside run returns only from run, so a failed step is caught here to end the
        // test.
        if (QTest::currentTestFailed())
            return;
    }

    const AccountRights::Save outcome = rights.save();
    if (refused) {
        QCOMPARE(outcome, AccountRights::Save::LastAdministrator);
        // A refused save shows nothing itself; the caller turns the outcome into text through
        // message.
        QCOMPARE(desk.prompter.messages(), QStringList());
        QCOMPARE(AccountRights::message(outcome), u"至少要保留一个管理员账号！"_s);
        // Nothing went, and the edits wait to be put right.
        QCOMPARE(desk.number(administratorLogins), loginsBefore);
        QVERIFY(desk.module.ygzm->changeCount() + desk.module.ygzh->changeCount() > 0);
    } else {
        QCOMPARE(outcome, AccountRights::Save::Saved);
        // A successful save leaves neither dataset with pending changes.
        QCOMPARE(desk.module.ygzm->changeCount() + desk.module.ygzh->changeCount(), 0);
        QVERIFY(desk.number(administratorLogins) > 0);
    }
}

void AccountRightsTest::nothingToSaveSendsNothing()
{
    test::AdminDesk desk(m_server->host());
    AccountRights rights(desk.module);
    rights.openGroups();
    rights.openAccounts();
    QVERIFY(rights.chooseGroup(u"录入组"_s));
    // The value the row holds already is no change.
    QVERIFY(rights.setGroupValue(u"录入数据"_s, true));
    QCOMPARE(rights.save(), AccountRights::Save::Nothing);
}

void AccountRightsTest::refusedPostStopsTheSave()
{
    test::AdminDesk desk(m_server->host());
    AccountRights rights(desk.module);
    rights.openGroups();
    rights.openAccounts();
    ClientDataset &groups = *desk.module.ygzm;
    // A real change comes first, so save has something to send before it reaches the blank name.
    QVERIFY(rights.setGroupValue(u"打印信封"_s, false));
    QVERIFY(groups.edit());
    groups.setFieldValue(u"组名"_s, QString());
    QCOMPARE(rights.save(), AccountRights::Save::Stopped);
    QCOMPARE(desk.prompter.messages(), QStringList{u"组名不能为空！"_s});
    // No group with an empty name reached the server.
    QCOMPARE(desk.number(u"select count(*) as count1 from 组权限 where 组名=''"_s), 0);
}

JIANJIE_TEST_MAIN_CORE(AccountRightsTest)
#include "AccountRightsTest.moc"

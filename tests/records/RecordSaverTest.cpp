/*
 * Exercises RecordSaver through test::Desk clients on a fresh ServerFixture server. It checks
 * saves, refusals of conflicting or unauthorised edits, the carry-over of query-result edits into
 * the record table, deletes of selected rows and of a whole table, and the Enter-key advance on
 * the last form row. Each test function gets its own server, and init installs a ScriptedPrompter
 * as the global Prompter, so confirmations are scripted before the call that asks and the
 * questions and messages can be compared afterwards. Changes from other clients come from
 * runAsOtherDesk, or from runOnDatabaseFile, which writes straight to the SQLite file.
 */
#include "Desk.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "ServiceConnection.h"
#include "SqlText.h"
#include "TestMain.h"

#include <sqlite3.h>

using namespace jianjie;
using data::ClientDataset;
using records::RecordSaver;
using test::Desk;

// Registers the enum with Qt's meta-type system so that QTest::addColumn and QFETCH in the
// enterOnLastFormRow data table can carry it.
Q_DECLARE_METATYPE(RecordSaver::Advance)

class RecordSaverTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each case starts on a freshly built
    // server with an empty prompt log.
    void init();
    // Clears the global Prompter before destroying the ScriptedPrompter, so no prompt can reach a
    // freed object, and drops the server last.
    void cleanup();

    void secondSaveOfTheSameRowIsRefused();
    void lostConnectionKeepsEdits();
    void saveHeldToARightNamesIt();
    void valuesSurviveSaveAndReload_data();
    void valuesSurviveSaveAndReload();
    void carryOverWritesChangedAddedAndDeletedRows_data();
    void carryOverWritesChangedAddedAndDeletedRows();
    void carryOverFailingHalfWayChangesNothing();
    void carryOverOfAWholePage();
    void multiTableResultIsNotCarriedOver();
    void oldResultStaysOutOfTheOpenTable();
    void settledChangesLeaveNothingToCarryOver_data();
    void settledChangesLeaveNothingToCarryOver();
    void deleteSelectedLogsEachRow();
    void deleteSelectedInQueryResultListsIds();
    void deleteAll_data();
    void deleteAll();
    void enterOnLastFormRow_data();
    void enterOnLastFormRow();

private:
    // Every row of a table, in ID order, for before/after comparisons.
    QList<data::RowValues> rowsOf(Desk &desk, const QString &table);
    // Runs SQL directly against the server's database file, bypassing the service, and fails the
    // test with SQLite's own error text.
    void runOnDatabaseFile(const QString &sql);

    // Created in init and reset in cleanup; every Desk connects to its host().
    std::unique_ptr<test::ServerFixture> m_server;
    // The object that Prompter calls reach while a test runs; it records questions and messages
    // and returns the scripted confirm answer.
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
};

namespace {

// The seeded table; the assertions rely on it starting with 300 rows and on new rows getting IDs
// above 300.
const QString demoTable = QStringLiteral("客户基本数据");
const QString contact = QStringLiteral("联系人");
const QString remark = QStringLiteral("备注");
// The exact text shown when one row's save is refused because someone else changed or deleted it;
// the count inside the text must be 1.
const QString refusedOne = QStringLiteral("保存数据失败！\r有 1 条记录已被他人修改或删除，未能保存。");

// Calls fetchAll first so that rows not yet fetched can also be found. As a void helper, its
// QVERIFY and QFAIL only return from this function; the caller keeps running with the test already
// marked failed.
void editRow(ClientDataset &khzl, qint64 id, const QString &field, const QVariant &value)
{
    const int idColumn = khzl.fieldIndex(QStringLiteral("ID"));
    khzl.fetchAll();
    for (int row = 0; row < khzl.recordCount(); ++row) {
        if (khzl.value(row, idColumn).toLongLong() == id) {
            QVERIFY(khzl.moveTo(row));
            QVERIFY(khzl.edit());
            khzl.setFieldValue(field, value);
            QVERIFY(khzl.post());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row %1").arg(id)));
}

// Searches only the rows fetched so far and does not fetch more; it returns -1 when the ID is
// absent.
int rowOfId(ClientDataset &khzl, qint64 id)
{
    const int idColumn = khzl.fieldIndex(QStringLiteral("ID"));
    for (int row = 0; row < khzl.recordCount(); ++row)
        if (khzl.value(row, idColumn).toLongLong() == id)
            return row;
    return -1;
}

// Leaves the new row current after posting, so a caller can edit it again at once.
void appendRow(ClientDataset &khzl, const QString &field, const QVariant &value)
{
    QVERIFY(khzl.append());
    khzl.setFieldValue(field, value);
    QVERIFY(khzl.post());
}

} // namespace

void RecordSaverTest::init()
{
    m_server = std::make_unique<test::ServerFixture>();
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    // From here on, every confirm question and message box goes to m_prompter instead of a real
    // dialog.
    platform::Prompter::setInstance(m_prompter.get());
}

void RecordSaverTest::cleanup()
{
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
    m_server.reset();
}

QList<data::RowValues> RecordSaverTest::rowsOf(Desk &desk, const QString &table)
{
    // Uses s2 as a scratch dataset and closes it afterwards, so the ID ordering makes row lists
    // comparable as whole values.
    ClientDataset &s2 = *desk.module.s2;
    desk.module.openQuery(s2, {QStringLiteral("select * from ") + table, QStringLiteral("order by ID")});
    QList<data::RowValues> rows;
    for (int row = 0; row < s2.recordCount(); ++row) {
        data::RowValues values;
        // Copies every column in order, so two snapshots compare equal only if every field of
        // every row matches.
        for (int column = 0; column < s2.fieldCount(); ++column)
            values << s2.value(row, column);
        rows << values;
    }
    s2.close();
    return rows;
}

void RecordSaverTest::runOnDatabaseFile(const QString &sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(m_server->databasePath().toUtf8().constData(), &db), SQLITE_OK);
    char *error = nullptr;
    // error stays null when the statement succeeds, which is why the message is built with a
    // fallback.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    // The check comes after sqlite3_close because a failing QVERIFY2 returns at once and would
    // otherwise leave the file handle open.
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

// Two desks edit row 1 and the first one saves. The second save is refused for row 1 only: its
// edit of row 2 still reaches the table, and the refused edit stays as the single pending change
// with its local value.
void RecordSaverTest::secondSaveOfTheSameRowIsRefused()
{
    Desk first(m_server->host());
    Desk second(m_server->host());
    QVERIFY(first.open(demoTable));
    QVERIFY(second.open(demoTable));
    editRow(*first.module.khzl, 1, contact, QStringLiteral("甲改"));
    editRow(*second.module.khzl, 1, contact, QStringLiteral("乙改"));
    editRow(*second.module.khzl, 2, contact, QStringLiteral("乙改二"));

    QCOMPARE(first.saver.saveRecords(), RecordSaver::Save::Saved);
    QCOMPARE(second.saver.saveRecords(), RecordSaver::Save::Refused);
    QCOMPARE(m_prompter->messages(), QStringList{refusedOne});

    ClientDataset &khzl = *second.module.khzl;
    QCOMPARE(khzl.changeCount(), 1);
    QCOMPARE(khzl.value(rowOfId(khzl, 1), khzl.fieldIndex(contact)).toString(), QStringLiteral("乙改"));
    QCOMPARE(second.valueOf(demoTable, 1, contact).toString(), QStringLiteral("甲改"));
    QCOMPARE(second.valueOf(demoTable, 2, contact).toString(), QStringLiteral("乙改二"));

    // The refused row goes again with the next save, and is refused again.
    QCOMPARE(second.saver.saveRecords(), RecordSaver::Save::Refused);
    QCOMPARE(khzl.changeCount(), 1);
    QCOMPARE(m_prompter->messages(), (QStringList{refusedOne, refusedOne}));
}

void RecordSaverTest::lostConnectionKeepsEdits()
{
    Desk desk(m_server->host());
    QVERIFY(desk.open(demoTable));
    ClientDataset &khzl = *desk.module.khzl;
    editRow(khzl, 3, contact, QStringLiteral("断线前"));
    // Closing the desk's service connection makes saveRecords fail with only the plain failure
    // message, and the edit stays pending in khzl.
    desk.module.sk().close();
    QCOMPARE(desk.saver.saveRecords(), RecordSaver::Save::Failed);
    QCOMPARE(m_prompter->messages(), QStringList{QStringLiteral("保存数据失败！")});
    QCOMPARE(khzl.changeCount(), 1);
    QCOMPARE(khzl.fieldValue(contact).toString(), QStringLiteral("断线前"));
}

void RecordSaverTest::saveHeldToARightNamesIt()
{
    // A clerk who may change only their own records, on a row that was theirs when loaded.
    {
        // The admin connection lives only inside this block. It creates a group with entry and
        // edit rights and an account in it, and assigns row 3's 录入 to that account before the
        // clerk desk opens.
        data::ServiceConnection admin;
        admin.setHost(m_server->host());
        admin.open(QStringLiteral("admin"), QStringLiteral("1"), QString());
        admin.execute(QStringLiteral("runsql_dp"),
                      data::SqlText::lines({QStringLiteral("insert into 组权限 (组名,录入数据,修改数据) values ('录入组',1,1)"),
                                            QStringLiteral("insert into 员工账号 (用户名称,所属组名) values ('张三','录入组')"),
                                            QStringLiteral("update %1 set 录入='张三' where ID=3").arg(demoTable)}));
        admin.setPassword(QStringLiteral("张三"), QStringLiteral("Zs-2026"));
    }
    Desk clerk(m_server->host(), QStringLiteral("张三"), QStringLiteral("Zs-2026"));
    QVERIFY(clerk.open(demoTable));
    ClientDataset &khzl = *clerk.module.khzl;
    editRow(khzl, 3, contact, QStringLiteral("张三改"));

    // Meanwhile the row is handed to another clerk; the server holds the save to the right.
    test::runAsOtherDesk(m_server->host(), {QStringLiteral("update %1 set 录入='王五' where ID=3").arg(demoTable)});
    // The save counts as Failed rather than Refused, the server's right message is the only
    // message shown, and the edit stays pending while the row keeps its new owner.
    QCOMPARE(clerk.saver.saveRecords(), RecordSaver::Save::Failed);
    QCOMPARE(m_prompter->messages(), QStringList{QStringLiteral("无权修改他人数据！")});
    QCOMPARE(khzl.changeCount(), 1);
    QCOMPARE(clerk.valueOf(demoTable, 3, QStringLiteral("录入")).toString(), QStringLiteral("王五"));
}

// Covers quoting (apostrophes, doubled quotes, a value shaped like a statement), empty text
// against null, a long remark and mixed line breaks, for both the contact and the remark field.
void RecordSaverTest::valuesSurviveSaveAndReload_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");

    QString longRemark;
    // Repeats a fragment of quotes, a double quote and a semicolon, then truncates to exactly 2000
    // characters; the cut may fall inside a fragment.
    while (longRemark.size() < 2000)
        longRemark += QStringLiteral("备注'O''Neil\"; ");
    longRemark.truncate(2000);
    QTest::newRow("apostropheInValue") << contact << QVariant(QStringLiteral("O'Neil 的店"));
    QTest::newRow("onlyApostrophes") << contact << QVariant(QStringLiteral("''"));
    QTest::newRow("statementInValue") << contact << QVariant(QStringLiteral("x'; delete from 客户基本数据; --"));
    QTest::newRow("emptyTextIsNotNull") << contact << QVariant(QStringLiteral(""));
    QTest::newRow("nullStaysNull") << contact << QVariant();
    QTest::newRow("remarkOf2000Characters") << remark << QVariant(longRemark);
    QTest::newRow("lineBreaksInRemark") << remark << QVariant(QStringLiteral("第一行\r\n第二行\n第三行"));
}

void RecordSaverTest::valuesSurviveSaveAndReload()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    // Sets rows 1 to 3 to a known non-empty value first, so each tested value, even an empty
    // string or null, is a real change that must be written.
    test::runAsOtherDesk(m_server->host(), {QStringLiteral("update 客户基本数据 set 联系人='旧', 备注='旧' where ID<=3")});

    Desk desk(m_server->host());
    QVERIFY(desk.open(demoTable));
    ClientDataset &khzl = *desk.module.khzl;

    // Straight into the record table.
    editRow(khzl, 1, field, value);
    // The first path writes straight from the opened record table.
    QCOMPARE(desk.saver.saveRecords(), RecordSaver::Save::Saved);

    // Through a query result and the carry-over: an edited copy and a new row.
    QVERIFY(desk.search(QStringLiteral("where ID<=3")));
    editRow(khzl, 2, field, value);
    appendRow(khzl, QStringLiteral("公司名称"), QStringLiteral("新行的公司"));
    // After appendRow the new row is still current, so this edit gives it the tested value in a
    // second change on the same unsaved row.
    khzl.edit();
    khzl.setFieldValue(field, value);
    QVERIFY(khzl.post());
    QCOMPARE(desk.saver.saveRecords(), RecordSaver::Save::Saved);
    // saveRecords only writes the query result; checkSave, confirmed with yes, carries the
    // result's edited and added rows into the record table.
    m_prompter->answerConfirm(true);
    QVERIFY(desk.saver.checkSave());
    QVERIFY(m_prompter->messages().isEmpty());

    QVERIFY(desk.open(demoTable));
    const qint64 newId = desk.number(QStringLiteral("select max(ID) as count1 from 客户基本数据"));
    QVERIFY(newId > 300);
    QCOMPARE(desk.valueOf(demoTable, newId, QStringLiteral("公司名称")).toString(), QStringLiteral("新行的公司"));
    // Nullness is compared separately because a null and an empty QVariant both give an empty
    // toString(); this is what tells emptyTextIsNotNull apart from nullStaysNull.
    for (const qint64 id : {qint64(1), qint64(2), newId}) {
        const QVariant stored = desk.valueOf(demoTable, id, field);
        QCOMPARE(stored.isNull(), value.isNull());
        QCOMPARE(stored.toString(), value.toString());
    }
}

// The second user name has an apostrophe and a blank, and the carry-over writes it into 修改 and 录入,
// so its quoting is exercised.
void RecordSaverTest::carryOverWritesChangedAddedAndDeletedRows_data()
{
    QTest::addColumn<QString>("user");
    QTest::newRow("plainUserName") << QStringLiteral("admin");
    QTest::newRow("quoteAndBlankInUserName") << QStringLiteral("o'brien 李");
}

void RecordSaverTest::carryOverWritesChangedAddedAndDeletedRows()
{
    QFETCH(QString, user);
    // Any user other than admin is first created in 管理员组, with its name quoted by SqlText, and
    // given the password "1".
    if (user != u"admin") {
        test::runAsOtherDesk(m_server->host(), {QStringLiteral("insert into 员工账号 (用户名称, 所属组名)"),
                                                QStringLiteral("values (%1, '管理员组')").arg(data::SqlText::quoted(user))});
        test::setAccountPassword(m_server->host(), user, QStringLiteral("1"));
    }
    Desk desk(m_server->host(), user);
    QVERIFY(desk.open(demoTable));
    // Snapshot of the record table taken before the search, used to prove that saveRecords alone
    // leaves the table untouched.
    const QList<data::RowValues> before = rowsOf(desk, demoTable);
    QVERIFY(desk.search(QStringLiteral("where ID<=10")));
    auto &session = desk.module.session();
    // After a search for IDs up to 10, TempMaxID holds the highest ID in the result, 10.
    QCOMPARE(session.TempMaxID, 10);
    ClientDataset &khzl = *desk.module.khzl;

    editRow(khzl, 2, contact, QStringLiteral("改过二"));
    // Row 3 is edited twice; only the second value may arrive in the record table.
    editRow(khzl, 3, remark, QStringLiteral("三一"));
    editRow(khzl, 3, remark, QStringLiteral("三二"));
    m_prompter->answerConfirm(true);
    // Each deleteRecord asks for confirmation, so an answer is scripted before each one.
    QVERIFY(khzl.moveTo(rowOfId(khzl, 5)));
    QVERIFY(khzl.deleteRecord());
    // Row 7 is edited and then deleted; the delete must win and the edit must not be carried over.
    editRow(khzl, 7, contact, QStringLiteral("七改"));
    m_prompter->answerConfirm(true);
    QVERIFY(khzl.moveTo(rowOfId(khzl, 7)));
    QVERIFY(khzl.deleteRecord());
    appendRow(khzl, contact, QStringLiteral("新甲"));
    appendRow(khzl, contact, QStringLiteral("新乙"));

    QCOMPARE(desk.saver.saveRecords(), RecordSaver::Save::Saved);
    // The result still counts 10 rows: 10 minus the two deleted plus the two added. The deleted
    // IDs are listed in the order they were deleted.
    QCOMPARE(session.RecordTotal, 10);
    QCOMPARE(desk.browser.deletedIds, (QStringList{QStringLiteral("5"), QStringLiteral("7")}));
    // Only the result table has them so far.
    QCOMPARE(rowsOf(desk, demoTable), before);

    m_prompter->answerConfirm(true);
    QVERIFY(desk.saver.checkSave());
    // The last question asked must be the carry-over confirmation, so checkSave asked it rather
    // than some earlier prompt.
    QCOMPARE(m_prompter->questions().constLast(), QStringLiteral("是否保存修改过的数据到正式数据库中?"));
    QVERIFY(m_prompter->messages().isEmpty());

    const QList<data::RowValues> after = rowsOf(desk, demoTable);
    // 300 rows again: 300 minus IDs 5 and 7 plus the two new rows.
    QCOMPARE(after.size(), 300);
    // Taken as column 0 because rowsOf selects * and the ID column comes first in this table.
    const int idColumn = 0;
    const int contactColumn = desk.module.khzl->fieldIndex(contact);
    const int remarkColumn = desk.module.khzl->fieldIndex(remark);
    QHash<qint64, data::RowValues> afterById;
    for (const auto &row : after)
        afterById.insert(row.at(idColumn).toLongLong(), row);
    for (const auto &row : before) {
        const qint64 id = row.at(idColumn).toLongLong();
        if (id == 5 || id == 7) {
            QVERIFY2(!afterById.contains(id), qPrintable(QString::number(id)));
            continue;
        }
        data::RowValues expected = row;
        // Rows 2 and 3 may differ only in the edited field, in 修改, which now holds the user, and
        // in 修改日期, whose first 10 characters must equal the session's server date. The full
        // timestamp is copied into the expected row because its time part cannot be predicted.
        if (id == 2 || id == 3) {
            // The copy's 修改 and 修改日期 come along with the edit.
            expected[id == 2 ? contactColumn : remarkColumn] = id == 2 ? QStringLiteral("改过二") : QStringLiteral("三二");
            expected[khzl.fieldIndex(QStringLiteral("修改"))] = user;
            const int dateColumn = khzl.fieldIndex(QStringLiteral("修改日期"));
            QCOMPARE(afterById.value(id).at(dateColumn).toString().left(10), session.ServerDate);
            expected[dateColumn] = afterById.value(id).at(dateColumn);
        }
        QCOMPARE(afterById.value(id), expected);
    }
    // New rows are the only ones with IDs above 300; in ID order they come as 新甲 then 新乙, and each
    // carries the saving user in 录入.
    QStringList added;
    for (const auto &row : after) {
        if (row.at(idColumn).toLongLong() > 300) {
            added << row.at(contactColumn).toString();
            QCOMPARE(row.at(khzl.fieldIndex(QStringLiteral("录入"))).toString(), user);
        }
    }
    QCOMPARE(added, (QStringList{QStringLiteral("新甲"), QStringLiteral("新乙")}));

    // A successful carry-over empties both pending ID lists and clears DataChanged. TempMaxID then
    // matches the result table's highest ID, which is now above 10 because the new rows received
    // IDs above 300.
    QVERIFY(desk.module.changedResultIds.isEmpty());
    QVERIFY(desk.browser.deletedIds.isEmpty());
    QVERIFY(!session.DataChanged);
    QCOMPARE(session.TempMaxID, desk.number(QStringLiteral("select max(ID) as count1 from ") + desk.module.resultTable()));
    QVERIFY(session.TempMaxID > 10);
}

// Builds a result with one edit, one delete and two new rows sharing a contact, then saves them
// into the result table only.
void RecordSaverTest::carryOverFailingHalfWayChangesNothing()
{
    Desk desk(m_server->host());
    QVERIFY(desk.open(demoTable));
    QVERIFY(desk.search(QStringLiteral("where ID<=10")));
    ClientDataset &khzl = *desk.module.khzl;
    editRow(khzl, 2, contact, QStringLiteral("改过二"));
    m_prompter->answerConfirm(true);
    QVERIFY(khzl.moveTo(rowOfId(khzl, 5)));
    QVERIFY(khzl.deleteRecord());
    appendRow(khzl, contact, QStringLiteral("重复行"));
    appendRow(khzl, contact, QStringLiteral("重复行"));
    QCOMPARE(desk.saver.saveRecords(), RecordSaver::Save::Saved);

    // The record table takes the change step, then refuses the second of the new rows.
    runOnDatabaseFile(QStringLiteral("CREATE UNIQUE INDEX one_duplicate ON \"客户基本数据\" (\"联系人\") "
                                     "WHERE \"联系人\" = '重复行'"));
    const QList<data::RowValues> before = rowsOf(desk, demoTable);
    auto &session = desk.module.session();
    m_prompter->answerConfirm(true);
    // checkSave returns false and shows the change, add and delete failure messages in that order.
    // The record table equals the snapshot, so nothing that went in before the failure stays.
    QVERIFY(!desk.saver.checkSave());
    QCOMPARE(m_prompter->messages(), (QStringList{QStringLiteral("更新修改记录失败！"), QStringLiteral("保存新增记录数据失败！"),
                                                  QStringLiteral("保存删除记录数据失败！")}));
    QCOMPARE(rowsOf(desk, demoTable), before);
    // Everything pending survives for a retry: the changed ID, the deleted ID, TempMaxID at 10 and
    // DataChanged still set.
    QCOMPARE(desk.module.changedResultIds, QStringList{QStringLiteral("2")});
    QCOMPARE(desk.browser.deletedIds, QStringList{QStringLiteral("5")});
    QCOMPARE(session.TempMaxID, 10);
    QVERIFY(session.DataChanged);

    // Once the table takes the rows, everything goes over exactly once.
    runOnDatabaseFile(QStringLiteral("DROP INDEX one_duplicate"));
    // Clears the recorded prompts so that only the retry's messages are checked.
    m_prompter->clearCalls();
    m_prompter->answerConfirm(true);
    QVERIFY(desk.saver.checkSave());
    QVERIFY(m_prompter->messages().isEmpty());
    QCOMPARE(desk.valueOf(demoTable, 2, contact).toString(), QStringLiteral("改过二"));
    QVERIFY(desk.valueOf(demoTable, 5, QStringLiteral("ID")).isNull());
    QCOMPARE(desk.number(QStringLiteral("select count(*) as count1 from 客户基本数据 where 联系人='重复行'")), 2);
    // 301 rows: 300 minus ID 5 plus the two duplicate rows, each written exactly once.
    QCOMPARE(desk.number(QStringLiteral("select count(*) as count1 from 客户基本数据")), 301);
}

void RecordSaverTest::carryOverOfAWholePage()
{
    const QString table = QStringLiteral("整页表");
    // 3000 rows fill exactly one browse page, as enterOnLastFormRow shows with row 2999 being the
    // last of page 1.
    test::makeRecordTable(m_server->host(), table, 3000);
    Desk desk(m_server->host());
    QVERIFY(desk.open(table));
    QVERIFY(desk.search(QStringLiteral("where ID>=1")));
    ClientDataset &khzl = *desk.module.khzl;
    khzl.fetchAll();
    const int remarkColumn = khzl.fieldIndex(remark);
    for (int row = 0; row < khzl.recordCount(); ++row) {
        QVERIFY(khzl.moveTo(row));
        QVERIFY(khzl.edit());
        khzl.setFieldValue(remarkColumn, QStringLiteral("整页%1").arg(row + 1));
        QVERIFY(khzl.post());
    }
    // The returned value must stay alive for the loop; while it exists the deletes are not
    // refused. Deleted IDs are appended to deletedResultIds by hand here.
    const auto deleteRule = desk.module.suspendDeleteRule();
    for (int i = 0; i < 1500; ++i) {
        // Each delete moves the later rows up, so moveTo(i) lands on every second original row:
        // originals 0, 2, 4 up to 2998. That leaves 1500 rows, the last one still holding 整页3000.
        QVERIFY(khzl.moveTo(i));
        desk.module.deletedResultIds << khzl.fieldValue(QStringLiteral("ID")).toString();
        QVERIFY(khzl.deleteRecord());
    }
    QCOMPARE(desk.saver.saveRecords(), RecordSaver::Save::Saved);
    m_prompter->answerConfirm(true);
    QVERIFY(desk.saver.checkSave());
    QVERIFY(m_prompter->messages().isEmpty());
    QCOMPARE(desk.number(QStringLiteral("select count(*) as count1 from 整页表")), 1500);
    QCOMPARE(desk.number(QStringLiteral("select count(*) as count1 from 整页表 where 备注 like '整页%'")), 1500);
    QCOMPARE(desk.valueOf(table, 3000, remark).toString(), QStringLiteral("整页3000"));
}

void RecordSaverTest::multiTableResultIsNotCarriedOver()
{
    Desk desk(m_server->host());
    QVERIFY(desk.open(demoTable));
    QVERIFY(desk.search(QStringLiteral("where ID<=10")));
    ClientDataset &khzl = *desk.module.khzl;
    editRow(khzl, 2, contact, QStringLiteral("多表改"));
    // Marks the result as coming from several tables, which makes the carry-over decline.
    desk.saver.multiTableResult = true;
    const QList<data::RowValues> before = rowsOf(desk, demoTable);

    m_prompter->answerConfirm(true);
    // checkSave still returns true but only shows the multi-table message. Neither the record
    // table nor #admin receives the edit, and it stays pending in khzl.
    QVERIFY(desk.saver.checkSave());
    QCOMPARE(m_prompter->messages(), QStringList{QStringLiteral("查询多表时，不能保存修改数据到正式数据库中！")});
    QCOMPARE(rowsOf(desk, demoTable), before);
    QCOMPARE(khzl.changeCount(), 1);
    QCOMPARE(desk.number(QStringLiteral("select count(*) as count1 from #admin where 联系人='多表改'")), 0);
}

void RecordSaverTest::oldResultStaysOutOfTheOpenTable()
{
    Desk desk(m_server->host());
    QVERIFY(desk.open(demoTable));
    const QVariant contactOf2 = desk.valueOf(demoTable, 2, contact);
    QVERIFY(desk.search(QStringLiteral("where ID<=3")));
    ClientDataset &khzl = *desk.module.khzl;
    appendRow(khzl, contact, QStringLiteral("结果新行"));
    editRow(khzl, 2, contact, QStringLiteral("结果改"));
    m_prompter->answerConfirm(true);
    QVERIFY(khzl.moveTo(0));
    QVERIFY(khzl.deleteRecord());
    QCOMPARE(desk.saver.saveRecords(), RecordSaver::Save::Saved);

    // The table list's choice drops the result's edits without carrying them over.
    QVERIFY(desk.saver.chooseTable(demoTable));
    QVERIFY(!desk.module.session().DataChanged);
    QVERIFY(desk.module.changedResultIds.isEmpty());
    QVERIFY(desk.browser.deletedIds.isEmpty());
    QCOMPARE(desk.valueOf(demoTable, 2, contact), contactOf2);
    QCOMPARE(desk.number(QStringLiteral("select count(*) as count1 from 客户基本数据")), 300);
    editRow(khzl, 1, contact, QStringLiteral("普通改"));
    // An ordinary edit on the reopened table sets DataChanged again, and the following checkSave
    // writes it without bringing back the dropped result row.
    QVERIFY(desk.module.session().DataChanged);

    m_prompter->answerConfirm(true);
    QVERIFY(desk.saver.checkSave());
    QVERIFY(m_prompter->messages().isEmpty());
    QCOMPARE(desk.valueOf(demoTable, 1, contact).toString(), QStringLiteral("普通改"));
    QCOMPARE(desk.number(QStringLiteral("select count(*) as count1 from 客户基本数据 where 联系人='结果新行'")), 0);
    QVERIFY(!desk.module.session().DataChanged);
}

// Each case settles its change before searching. A delete asks its own confirmation, and dropping
// an edit asks the page-modified question once; add and edit ask nothing.
void RecordSaverTest::settledChangesLeaveNothingToCarryOver_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("questions");

    const QString askDelete = QStringLiteral("删除当前客户数据记录?");
    const QString askPage = QStringLiteral("名录数据已经修改，是否保存再继续?");
    QTest::newRow("addSavedThenSearch") << QStringLiteral("add") << QStringList();
    QTest::newRow("deleteSavedThenSearch") << QStringLiteral("delete") << QStringList{askDelete};
    QTest::newRow("editSavedThenSearch") << QStringLiteral("edit") << QStringList();
    QTest::newRow("editDroppedWithThePageThenSearch") << QStringLiteral("drop") << QStringList{askPage};
}

void RecordSaverTest::settledChangesLeaveNothingToCarryOver()
{
    QFETCH(QString, change);
    QFETCH(QStringList, questions);

    Desk desk(m_server->host());
    QVERIFY(desk.open(demoTable));
    ClientDataset &khzl = *desk.module.khzl;
    // The edit and drop cases both take the final branch and edit row 4.
    if (change == u"add") {
        appendRow(khzl, contact, QStringLiteral("已存新行"));
    } else if (change == u"delete") {
        m_prompter->answerConfirm(true);
        QVERIFY(khzl.moveTo(rowOfId(khzl, 4)));
        QVERIFY(khzl.deleteRecord());
    } else {
        editRow(khzl, 4, contact, QStringLiteral("已存改动"));
    }
    if (change == u"drop") {
        // Answering no to the page-modified question at refresh throws the row 4 edit away instead
        // of saving it.
        m_prompter->answerConfirm(false);
        QVERIFY(desk.browser.refresh());
    } else {
        QCOMPARE(desk.saver.saveRecords(), RecordSaver::Save::Saved);
    }

    // Nothing is left that the record table lacks: the search asks nothing of its own.
    QVERIFY(desk.search(QStringLiteral("where ID<=10")));
    QCOMPARE(m_prompter->questions(), questions);
    QVERIFY(m_prompter->messages().isEmpty());
    QCOMPARE(desk.number(QStringLiteral("select count(*) as count1 from 客户基本数据")),
             change == u"add" ? 301 : change == u"delete" ? 299 : 300);
}

// The group loses its delete right first. Row 3's company name gets an apostrophe so that the
// access log must carry a quote.
void RecordSaverTest::deleteSelectedLogsEachRow()
{
    // Without the delete right: the rule that would refuse is switched off for the selection.
    test::runAsOtherDesk(m_server->host(), {QStringLiteral("update 组权限 set 删除数据=0 where 组名='管理员组'"),
                                            QStringLiteral("update 客户基本数据 set 公司名称='O''Neil 公司' where ID=3")});
    Desk desk(m_server->host());
    QVERIFY(desk.open(demoTable));
    ClientDataset &khzl = *desk.module.khzl;
    QStringList expected;
    // deleteSelected is passed row indexes 4, 0 and 2, which are IDs 5, 1 and 3 in the freshly
    // opened table. The log lines are expected in that same order, each made of the prefix, the
    // company, a space and the contact.
    for (const qint64 id : {5, 1, 3})
        expected << QStringLiteral("删除数据记录:") + desk.valueOf(demoTable, id, QStringLiteral("公司名称")).toString() + u' '
                        + desk.valueOf(demoTable, id, contact).toString();
    QVERIFY(expected.constLast().contains(QStringLiteral("O'Neil 公司")));

    m_prompter->answerConfirm(false);
    // Declining the confirmation returns 0 and deletes nothing; both calls ask the same
    // three-record question.
    QCOMPARE(desk.saver.deleteSelected({4, 0, 2}), 0);
    QCOMPARE(khzl.recordCount(), 300);

    m_prompter->answerConfirm(true);
    QCOMPARE(desk.saver.deleteSelected({4, 0, 2}), 3);
    QCOMPARE(m_prompter->questions(), (QStringList{QStringLiteral("删除当前选中的3条记录?"), QStringLiteral("删除当前选中的3条记录?")}));
    QVERIFY(m_prompter->messages().isEmpty());
    QCOMPARE(khzl.recordCount(), 297);
    // Outside a query result, deleteSelected adds nothing to deletedResultIds.
    QVERIFY(desk.module.deletedResultIds.isEmpty());

    desk.module.openQuery(*desk.module.s2, {QStringLiteral("select * from 访问记录 order by ID")});
    QStringList logged;
    for (int row = 0; row < desk.module.s2->recordCount(); ++row) {
        logged << desk.module.s2->value(row, desk.module.s2->fieldIndex(QStringLiteral("访问内容"))).toString();
        QCOMPARE(desk.module.s2->value(row, desk.module.s2->fieldIndex(QStringLiteral("访问人"))).toString(), QStringLiteral("admin"));
    }
    QCOMPARE(logged, expected);

    // A save refused afterwards leaves the access records standing.
    test::runAsOtherDesk(m_server->host(), {QStringLiteral("update 客户基本数据 set 备注='别处' where ID=1")});
    QCOMPARE(desk.saver.saveRecords(), RecordSaver::Save::Refused);
    QCOMPARE(m_prompter->messages(), QStringList{refusedOne});
    QCOMPARE(desk.number(QStringLiteral("select count(*) as count1 from 访问记录")), 3);
    QCOMPARE(desk.number(QStringLiteral("select count(*) as count1 from 客户基本数据")), 298);
}

void RecordSaverTest::deleteSelectedInQueryResultListsIds()
{
    Desk desk(m_server->host());
    QVERIFY(desk.open(demoTable));
    QVERIFY(desk.search(QStringLiteral("where ID<=10")));
    ClientDataset &khzl = *desk.module.khzl;
    // The unsaved new row is appended as row index 10 of the 10-row result. Selecting rows 9, 10
    // and 1 therefore covers ID 10, the new row and ID 2.
    appendRow(khzl, contact, QStringLiteral("未保存的新行"));
    m_prompter->answerConfirm(true);
    QCOMPARE(desk.saver.deleteSelected({9, 10, 1}), 3);
    // The unsaved new row has no ID and is not listed.
    QCOMPARE(desk.module.deletedResultIds, (QStringList{QStringLiteral("10"), QStringLiteral("2")}));
    // saveRecords hands the pending IDs on to browser.deletedIds. An access record is written for
    // each of the three selected rows, the unsaved one included.
    QCOMPARE(desk.saver.saveRecords(), RecordSaver::Save::Saved);
    QCOMPARE(desk.browser.deletedIds, (QStringList{QStringLiteral("10"), QStringLiteral("2")}));
    QCOMPARE(desk.number(QStringLiteral("select count(*) as count1 from 访问记录")), 3);
    m_prompter->answerConfirm(true);
    QVERIFY(desk.saver.checkSave());
    QVERIFY(desk.valueOf(demoTable, 10, QStringLiteral("ID")).isNull());
    QVERIFY(desk.valueOf(demoTable, 2, QStringLiteral("ID")).isNull());
    QCOMPARE(desk.number(QStringLiteral("select count(*) as count1 from 客户基本数据")), 298);
}

// Each row gives the search condition, an extra order line, whether the group keeps its clear
// right, whether a table is chosen, the confirm answer, the rows left, the questions expected and
// the SQL expected in the log.
void RecordSaverTest::deleteAll_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("orderLine");
    QTest::addColumn<bool>("withRight");
    QTest::addColumn<bool>("tableSelected");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("logged");

    const QStringList asked{QStringLiteral("删除当前表所有数据吗?")};
    QTest::newRow("withoutSearchEveryRow") << QString() << QString() << true << true << true << qint64(0) << asked
                                           << QStringLiteral("DELETE   FROM 客户基本数据");
    QTest::newRow("afterSearchOnlyMatchedRows") << QStringLiteral("where ID<=10 or 联系人='O''Neil'") << QString() << true
                                                << true << true << qint64(290) << asked
                                                << QStringLiteral("DELETE   FROM 客户基本数据\r\nwhere ID<=10 or 联系人='O''Neil'");
    // The order line appended to the base query reaches the logged SQL as an empty line, which
    // leaves the trailing line break.
    QTest::newRow("orderLineIsBlanked") << QStringLiteral("where ID<=10") << QStringLiteral("order by 联系人") << true << true
                                        << true << qint64(290) << asked
                                        << QStringLiteral("DELETE   FROM 客户基本数据\r\nwhere ID<=10\r\n");
    QTest::newRow("withoutRightNothingGoes") << QString() << QString() << false << true << true << qint64(300)
                                             << QStringList() << QString();
    QTest::newRow("answeredNoNothingGoes") << QString() << QString() << true << true << false << qint64(300) << asked
                                           << QString();
    // With no table chosen nothing is asked or deleted and deleteAll returns false, even though
    // the answer would be yes.
    QTest::newRow("noTableChosenOnlyReopens") << QString() << QString() << true << false << true << qint64(300)
                                              << QStringList() << QString();
}

void RecordSaverTest::deleteAll()
{
    QFETCH(QString, condition);
    QFETCH(QString, orderLine);
    QFETCH(bool, withRight);
    QFETCH(bool, tableSelected);
    QFETCH(bool, answer);
    QFETCH(qint64, left);
    QFETCH(QStringList, questions);
    QFETCH(QString, logged);

    // The clear right is removed from 管理员组 before the desk opens, so the desk starts without it.
    if (!withRight)
        test::runAsOtherDesk(m_server->host(), {QStringLiteral("update 组权限 set 清空数据=0 where 组名='管理员组'")});
    Desk desk(m_server->host());
    QVERIFY(desk.open(demoTable));
    if (!condition.isEmpty()) {
        QVERIFY(desk.search(condition));
        if (!orderLine.isEmpty())
            desk.browser.setBaseQuery(desk.browser.baseQuery() << orderLine);
    }
    m_prompter->answerConfirm(answer);
    // deleteAll returns true exactly when a delete went through, and that is also when exactly one
    // access record is written, with the SQL that ran.
    QCOMPARE(desk.saver.deleteAll(tableSelected), !logged.isEmpty());
    QCOMPARE(m_prompter->questions(), questions);
    QVERIFY(m_prompter->messages().isEmpty());
    QCOMPARE(desk.number(QStringLiteral("select count(*) as count1 from 客户基本数据")), left);

    desk.module.openQuery(*desk.module.s2, {QStringLiteral("select * from 访问记录")});
    QCOMPARE(desk.module.s2->recordCount(), logged.isEmpty() ? 0 : 1);
    if (!logged.isEmpty()) {
        QCOMPARE(desk.module.s2->fieldValue(QStringLiteral("访问内容")).toString(), QStringLiteral("清空数据:客户基本数据"));
        QCOMPARE(desk.module.s2->fieldValue(QStringLiteral("sql语句")).toString(), logged);
    }
    if (withRight && answer) {
        // The table is open again, at page 1, out of the query result.
        QVERIFY(!desk.module.session().QueryMode);
        // Whenever the right is kept and the answer is yes, the plain table is open again and the
        // result is left behind. For example, after the matched-rows case 290 rows remain, so
        // min(290, 500) = 290 rows are loaded and RecordTotal is 290.
        QCOMPARE(desk.module.khzl->recordCount(), int(std::min<qint64>(left, 500)));
        QCOMPARE(desk.module.session().RecordTotal, left);
    }
}

// recordNumber counts from 1. Row index 5 moves on to index 6, which is record 7; on a 3001-row
// table, page 2 holds a single row.
void RecordSaverTest::enterOnLastFormRow_data()
{
    QTest::addColumn<qint64>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<RecordSaver::Advance>("advance");
    QTest::addColumn<qint64>("pageAfter");
    QTest::addColumn<int>("recordNumberAfter");

    QTest::newRow("middleRowMovesOn") << qint64(1) << 5 << RecordSaver::Advance::NextRecord << qint64(1) << 7;
    // Row 2999 is the last row of the 3000-row page 1, so moving on turns to page 2 and lands on
    // its first record.
    QTest::newRow("lastRowOfPage1TurnsThePage") << qint64(1) << 2999 << RecordSaver::Advance::NextRecord << qint64(2) << 1;
    // Row 0 is the only row of the last page, so a new record is appended as record 2 instead.
    QTest::newRow("lastRowOfLastPageAddsARecord") << qint64(2) << 0 << RecordSaver::Advance::NewRecord << qint64(2) << 2;
}

void RecordSaverTest::enterOnLastFormRow()
{
    QFETCH(qint64, page);
    QFETCH(int, row);
    QFETCH(RecordSaver::Advance, advance);
    QFETCH(qint64, pageAfter);
    QFETCH(int, recordNumberAfter);

    test::makeRecordTable(m_server->host(), QStringLiteral("分页表"), 3001);
    Desk desk(m_server->host());
    QVERIFY(desk.open(QStringLiteral("分页表")));
    QVERIFY(desk.browser.setCurrentPage(page));
    ClientDataset &khzl = *desk.module.khzl;
    QVERIFY(khzl.moveTo(row));
    QCOMPARE(desk.saver.nextRecordOrAdd(), advance);
    QCOMPARE(desk.browser.currentPage(), pageAfter);
    QCOMPARE(khzl.recordNumber(), recordNumberAfter);
    // The dataset is in insert state exactly when a new record was started.
    QCOMPARE(khzl.state() == ClientDataset::State::Insert, advance == RecordSaver::Advance::NewRecord);
}

JIANJIE_TEST_MAIN_CORE(RecordSaverTest)
#include "RecordSaverTest.moc"

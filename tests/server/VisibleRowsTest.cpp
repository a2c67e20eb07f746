/*
 * Checks server::visibleRowsCondition by running the SQL fragment it builds against a real
 * database instead of comparing its text. Each data row describes one user (name, group, whether
 * the group shares, clearance level) and one stored record (owner, owner group, space-separated
 * marks, secrecy). The test counts how many of that single record the condition lets through. The
 * fixture's database picks the backend, so the same rows run on SQLite or on PostgreSQL.
 */
#include "ServerFixture.h"
#include "TestMain.h"
#include "VisibleRows.h"

using namespace Qt::StringLiterals;
using namespace jianjie;

// Which records a group with 限制查询 sees: the condition run by the database itself.
class VisibleRowsTest : public QObject {
    Q_OBJECT

private slots:
    void rowVisibility_data();
    void rowVisibility();
};

void VisibleRowsTest::rowVisibility_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("shares");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("ownerGroup");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<int>("secrecy");
    // visible is the expected count of matching records, 1 or 0, because the table only ever holds
    // the one inserted record.
    QTest::addColumn<bool>("visible");

    QTest::newRow("ownRow") << u"张三"_s << u"销售"_s << false << 0 << u"张三"_s << u"销售"_s << QString() << 0 << true;
    QTest::newRow("anotherUsersUnmarkedRow") << u"张三"_s << u"销售"_s << false << 0 << u"李四"_s << u"财务"_s << QString() << 0
                                             << false;
    QTest::newRow("groupRowWhenSharing") << u"张三"_s << u"销售"_s << true << 0 << u"李四"_s << u"销售"_s << QString() << 0 << true;
    QTest::newRow("groupRowWithoutSharing") << u"张三"_s << u"销售"_s << false << 0 << u"李四"_s << u"销售"_s << QString() << 0
                                            << false;
    QTest::newRow("groupNamedAmongMarks") << u"张三"_s << u"销售"_s << false << 0 << u"李四"_s << u"财务"_s << u"财务 销售"_s << 0
                                          << true;
    // Marks are matched as whole space-separated names: 销售 inside 销售部 does not count, so this
    // record stays hidden.
    QTest::newRow("groupNameInsideLongerName") << u"张三"_s << u"销售"_s << false << 0 << u"李四"_s << u"财务"_s << u"销售部 财务"_s
                                               << 0 << false;
    // An underscore in the group name must be taken literally, so group 销_ does not see a record
    // marked 销售.
    QTest::newRow("wildcardInGroupName") << u"张三"_s << u"销_"_s << false << 0 << u"李四"_s << u"财务"_s << u"销售"_s << 0
                                         << false;
    QTest::newRow("everyoneExactly") << u"张三"_s << u"销售"_s << false << 0 << u"李四"_s << u"财务"_s << u"所有人"_s << 0 << true;
    // 所有人 opens a record only as the sole mark; listed beside 财务 it is just one more name among
    // the marks.
    QTest::newRow("everyoneBesideAGroupIsNotEveryone") << u"张三"_s << u"销售"_s << false << 0 << u"李四"_s << u"财务"_s
                                                       << u"所有人 财务"_s << 0 << false;
    // A secrecy above the user's level hides a record even when its marks open it to everyone. The
    // next row shows that it also hides the user's own record.
    QTest::newRow("aboveSecrecyLevel") << u"张三"_s << u"销售"_s << false << 1 << u"李四"_s << u"财务"_s << u"所有人"_s << 2 << false;
    QTest::newRow("ownRowAboveSecrecyLevel") << u"张三"_s << u"销售"_s << false << 1 << u"张三"_s << u"销售"_s << QString() << 2
                                             << false;
    QTest::newRow("atSecrecyLevel") << u"张三"_s << u"销售"_s << false << 2 << u"张三"_s << u"销售"_s << QString() << 2 << true;
    // A user without a group gains nothing from sharing or from marks, even when the marks name
    // real groups.
    QTest::newRow("withoutGroupNoMarkGrantsAGroup") << u"张三"_s << QString() << true << 0 << u"李四"_s << QString()
                                                    << u"财务 销售"_s << 0 << false;
    // The user name is built into the condition, so a quote inside it must neither break the SQL
    // nor stop it matching the owner.
    QTest::newRow("apostropheInUserName") << u"o'neil"_s << u"销售"_s << false << 0 << u"o'neil"_s << u"财务"_s << QString() << 0
                                          << true;
    // Secrecy -1 is stored as NULL by the insert below. A NULL secrecy is not read as 0, so even
    // level 9 does not see the record.
    QTest::newRow("nullSecrecyIsNotZero") << u"张三"_s << u"销售"_s << false << 9 << u"张三"_s << u"销售"_s << QString() << -1
                                          << false;
}

void VisibleRowsTest::rowVisibility()
{
    QFETCH(QString, user);
    QFETCH(QString, group);
    QFETCH(bool, shares);
    QFETCH(int, level);
    QFETCH(QString, owner);
    QFETCH(QString, ownerGroup);
    QFETCH(QString, marks);
    QFETCH(int, secrecy);
    QFETCH(bool, visible);

    test::ServerFixture::Database database;
    const auto backend = database.open();
    auto connection = backend->connect();
    connection->execute(u"create table 记录 (ID int identity(1,1) primary key, 录入 varchar(50), 录入组 varchar(30), "
                        "权限组 varchar(255), 密级 int)"_s);
    // Values are bound through the backend-specific markers that parameter() returns. This is how
    // a null marks string and secrecy -1 become SQL NULL rather than an empty string or 0.
    connection->executeNative(u"INSERT INTO 记录 (录入, 录入组, 权限组, 密级) VALUES (%1, %2, %3, %4)"_s.arg(
                                  connection->parameter(1), connection->parameter(2), connection->parameter(3),
                                  connection->parameter(4)),
                              {owner, ownerGroup, marks.isNull() ? server::Value() : server::Value(marks),
                               secrecy < 0 ? server::Value() : server::Value(qint64(secrecy))});
    // The condition runs once with bare column names and once qualified with the table name, and
    // both must give the same count.
    for (const QString &qualifier : {QString(), u"记录."_s}) {
        auto cursor = connection->query(u"select count(*) as n from 记录 where "_s
                                        + server::visibleRowsCondition(user, group, shares, level, qualifier));
        QList<server::ValueRow> rows;
        cursor->fetch(0, rows);
        // count(*) yields a single row with a single column; std::get throws if the backend
        // returns it as anything other than qint64.
        QCOMPARE(std::get<qint64>(rows.first().first()), visible ? 1 : 0);
    }
}

JIANJIE_TEST_MAIN_CORE(VisibleRowsTest)

#include "VisibleRowsTest.moc"

/*
 * Drives a running data server end to end through ServiceConnection, and in a few places through
 * raw gRPC or TCP. It checks login errors, session and provider rules, paged queries,
 * multi-statement SQL text, and how applyUpdates saves, refuses or reports rows. init and cleanup
 * run around every test function and data row, so each gets a new test::ServerFixture and its
 * host. Within a test, logIn opens admin connections, and small helpers turn results and
 * ServiceException kinds into plain values to compare. The tests page and save through khzl_dp,
 * run statements through runsql_dp, and read one-shot results through s1_dp with packet size 0.
 */
#include "ServerFixture.h"
#include "ServiceConnection.h"
#include "TestMain.h"
#include "jianjie.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <QTcpSocket>

using namespace jianjie;
using data::FieldDef;
using data::RowChange;
using data::RowValues;
using data::ServiceConnection;
using data::ServiceErrorKind;
using data::ServiceException;

namespace {

// Provider names passed to the server with each call; callsNeedAValidSessionAndProvider shows that
// an unknown name is refused.
const QString khzl = QStringLiteral("khzl_dp");
const QString runsql = QStringLiteral("runsql_dp");
const QString s1 = QStringLiteral("s1_dp");

// Logs in as admin with password 1 to the account set named in the third argument. open throws
// ServiceException when it fails (wrongAccountIsItsOwnError relies on this), so a failed login
// throws out of logIn and never returns a closed connection.
std::unique_ptr<ServiceConnection> logIn(const QString &host)
{
    auto connection = std::make_unique<ServiceConnection>();
    connection->setHost(host);
    connection->open(QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("测试账套"));
    return connection;
}

// Runs sql through s1 with packet size 0 and returns the first column of the first row as a 64-bit
// integer, or -1 when no row came back. For example, select count(*) on an empty table still
// returns one row and gives 0, not -1.
qint64 scalar(ServiceConnection &connection, const QString &sql)
{
    const auto result = connection.openQuery(s1, sql, 0);
    return result.rows.isEmpty() ? -1 : result.rows.first().first().toLongLong();
}

// condition is pasted after where without escaping, so callers write their own quoted SQL
// literals, as in 联系人='新增'.
qint64 rowsWhere(ServiceConnection &connection, const QString &condition)
{
    return scalar(connection, QStringLiteral("select count(*) as count1 from 客户基本数据 where ") + condition);
}

// Linear search by exact, case-sensitive name over the field list; returns -1 when no field has
// that name.
int fieldIndex(const QList<FieldDef> &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name == name)
            return i;
    return -1;
}

// Runs call and returns the kind carried by a thrown ServiceException, or None when call returns
// normally. Exceptions of any other type pass through to the test.
ServiceErrorKind errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ServiceException &e) {
        return e.error().kind;
    }
    return ServiceErrorKind::None;
}

} // namespace

class DataServiceTest : public QObject {
    Q_OBJECT

private slots:
    // A new fixture is made before each test function and each data row, and destroyed after it by
    // cleanup.
    void init() { m_fixture = std::make_unique<test::ServerFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void wrongAccountIsItsOwnError_data();
    void wrongAccountIsItsOwnError();
    void unreachableServerIsNotAWrongAccount();
    void callsNeedAValidSessionAndProvider();
    void recordTablesAreListed();
    void pagesArriveInPacketsOfTheAskedSize();
    void interleavedQueriesLoseNoRows();
    void temporaryTablesBelongToTheirSession();
    void selectIntoKeepsAndContinuesIds();
    void insertedIdIsTheOneStored_data();
    void insertedIdIsTheOneStored();
    void severalStatementsOnePerLine();
    void textFailingHalfWayChangesNothing();
    void valuesTravelExactly_data();
    void valuesTravelExactly();
    void secondSaveOfTheSameRowIsRefused();
    void refusedRowsDoNotStopTheOthers();
    void rowTheDatabaseRejectsIsRefusedAlone();
    void rowFoundTwiceIsRefusedUnchanged();
    void saveAfterAnotherSessionChangedTheTable();
    void deletingAChangedRowIsRefused();
    void beforeValueMustBeTheStoredOne_data();
    void beforeValueMustBeTheStoredOne();
    void rowsOfOneStatementWithDifferentNulls();
    void badSqlFailsThatCallOnly();
    void garbageAndHugeRequestsAreRefused();

private:
    std::unique_ptr<test::ServerFixture> m_fixture;
};

// Every row must fail as WrongAccount. The rows cover a wrong password, the user name in upper
// case, an unknown name, quoted SQL fragments in both fields, and empty strings. The account set
// name x is the same for all rows.
void DataServiceTest::wrongAccountIsItsOwnError_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrongPassword") << QStringLiteral("admin") << QStringLiteral("2");
    QTest::newRow("nameDiffersOnlyInCase") << QStringLiteral("ADMIN") << QStringLiteral("1");
    QTest::newRow("unknownUser") << QStringLiteral("nobody") << QStringLiteral("1");
    QTest::newRow("apostropheInName") << QStringLiteral("admin' or '1'='1") << QStringLiteral("1' or '1'='1");
    QTest::newRow("emptyAccount") << QString() << QString();
}

void DataServiceTest::wrongAccountIsItsOwnError()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    ServiceConnection connection;
    connection.setHost(m_fixture->host());
    // After the refused login the connection must report closed and the server must count no
    // sessions, so a failed open leaves nothing behind on either side.
    QCOMPARE(errorOf([&] { connection.open(user, password, QStringLiteral("x")); }), ServiceErrorKind::WrongAccount);
    QVERIFY(!connection.isOpen());
    QCOMPARE(m_fixture->server().sessionCount(), 0);
}

void DataServiceTest::unreachableServerIsNotAWrongAccount()
{
    ServiceConnection connection;
    // Nothing is expected to listen on port 1 of loopback, and the 2000 ms timeout keeps the
    // failed connect short. The failure must be reported as Unreachable, a kind distinct from
    // WrongAccount.
    connection.setHost(QStringLiteral("127.0.0.1:1"));
    connection.setTimeoutMs(2000);
    QCOMPARE(errorOf([&] { connection.open(QStringLiteral("admin"), QStringLiteral("1"), QString()); }),
             ServiceErrorKind::Unreachable);
}

// Two refusals are checked. An unknown provider name on a valid session must be Refused. A raw
// gRPC Open carrying a token that no login produced must end with PERMISSION_DENIED and an empty
// packet.
void DataServiceTest::callsNeedAValidSessionAndProvider()
{
    auto connection = logIn(m_fixture->host());
    QCOMPARE(errorOf([&] { connection->openQuery(QStringLiteral("nosuch_dp"), QStringLiteral("select 1"), 0); }),
             ServiceErrorKind::Refused);

    // The raw stub bypasses ServiceConnection, so the request can carry a hand-written token
    // instead of the session's.
    auto channel = grpc::CreateChannel(m_fixture->host().toStdString(), grpc::InsecureChannelCredentials());
    auto stub = rpc::DataService::NewStub(channel);
    grpc::ClientContext context;
    rpc::OpenRequest request;
    request.set_token("0123456789abcdef0123456789abcdef");
    request.set_provider("khzl_dp");
    request.set_sql("select * from 员工账号");
    rpc::OpenReply reply;
    QCOMPARE(stub->Open(&context, request, &reply).error_code(), grpc::StatusCode::PERMISSION_DENIED);
    QCOMPARE(reply.packet().row_count(), 0);
}

void DataServiceTest::recordTablesAreListed()
{
    auto connection = logIn(m_fixture->host());
    connection->execute(runsql, QStringLiteral("select top 0 * into 新订单表 from 默认表结构"));
    // GetAllTables must list exactly 客户基本数据 and the new 新订单表, in that order, without 默认表结构.
    // GetAllTables1 must return the same list.
    const QStringList tables = connection->call(QStringLiteral("GetAllTables"));
    QCOMPARE(tables, (QStringList{QStringLiteral("客户基本数据"), QStringLiteral("新订单表")}));
    QCOMPARE(connection->call(QStringLiteral("GetAllTables1")), tables);

    // getDateTime must return two strings, the first a date in yyyy-MM-dd form; the second string
    // is not checked.
    const QStringList clock = connection->call(QStringLiteral("getDateTime"));
    QCOMPARE(clock.size(), 2);
    QVERIFY(QDate::fromString(clock.at(0), QStringLiteral("yyyy-MM-dd")).isValid());
}

// Reads the whole ordered table in packets of 100: the first packet from openQuery, the rest from
// fetch on its cursor until atEnd. The collected IDs must match count(*) in number, rise in order
// and hold no adjacent repeats, so no row is lost or repeated at a packet boundary.
void DataServiceTest::pagesArriveInPacketsOfTheAskedSize()
{
    auto connection = logIn(m_fixture->host());
    const qint64 total = scalar(*connection, QStringLiteral("select count(*) as count1 from 客户基本数据"));
    // More than 200 rows means at least two fetch calls follow the first packet; for example, 201
    // rows arrive as 100, 100 and 1.
    QVERIFY2(total > 200, "the seed has a few hundred orders");

    const auto first = connection->openQuery(khzl, QStringLiteral("select * from 客户基本数据 order by ID"), 100);
    QCOMPARE(first.rows.size(), 100);
    QVERIFY(!first.atEnd);
    QVERIFY(first.cursor != 0);
    const int idColumn = fieldIndex(first.fields, QStringLiteral("ID"));
    QVERIFY(idColumn >= 0);
    QList<qint64> ids;
    for (const RowValues &row : first.rows)
        ids << row.at(idColumn).toLongLong();
    bool atEnd = false;
    while (!atEnd) {
        const auto packet = connection->fetch(first.cursor, 100);
        QVERIFY(packet.rows.size() <= 100);
        for (const RowValues &row : packet.rows)
            ids << row.at(idColumn).toLongLong();
        atEnd = packet.atEnd;
    }
    QCOMPARE(ids.size(), total);
    QVERIFY(std::is_sorted(ids.cbegin(), ids.cend()));
    QVERIFY(std::adjacent_find(ids.cbegin(), ids.cend()) == ids.cend());

    // Reopening the provider closes its earlier query.
    const auto again = connection->openQuery(khzl, QStringLiteral("select * from 客户基本数据"), 10);
    // A fresh openQuery on khzl replaces the earlier query. again.cursor - 1 is used as a cursor
    // number other than the current one, and fetching it must be Refused, while the new cursor
    // still yields 10 rows.
    QCOMPARE(errorOf([&] { connection->fetch(again.cursor - 1, 10); }), ServiceErrorKind::Refused);
    QCOMPARE(connection->fetch(again.cursor, 10).rows.size(), 10);
}

// Opens the same ordered ID query on two providers of one session with packet size 37, then
// fetches once from each in turn. Each query must still end with all total IDs, ascending and
// without repeats.
void DataServiceTest::interleavedQueriesLoseNoRows()
{
    auto connection = logIn(m_fixture->host());
    const qint64 total = scalar(*connection, QStringLiteral("select count(*) as count1 from 客户基本数据"));
    // Rows read ahead for one provider's query must wait for it while another's is read.
    struct Query {
        QString provider;
        data::OpenResult result;
        QList<qint64> ids;
    };
    Query queries[] = {{khzl, {}, {}}, {QStringLiteral("s2_dp"), {}, {}}};
    for (Query &query : queries) {
        query.result = connection->openQuery(query.provider, QStringLiteral("select ID from 客户基本数据 order by ID"), 37);
        for (const RowValues &row : std::as_const(query.result.rows))
            query.ids << row.at(0).toLongLong();
    }
    // A pass sets more only if some query fetched, and queries already at their end are skipped,
    // so the loop stops once both report atEnd.
    for (bool more = true; more;) {
        more = false;
        for (Query &query : queries) {
            if (query.result.atEnd)
                continue;
            const auto packet = connection->fetch(query.result.cursor, 37);
            QVERIFY(packet.rows.size() <= 37);
            for (const RowValues &row : packet.rows)
                query.ids << row.at(0).toLongLong();
            query.result.atEnd = packet.atEnd;
            more = true;
        }
    }
    for (const Query &query : queries) {
        QCOMPARE(query.ids.size(), total);
        QVERIFY(std::is_sorted(query.ids.cbegin(), query.ids.cend()));
        QVERIFY(std::adjacent_find(query.ids.cbegin(), query.ids.cend()) == query.ids.cend());
    }
}

void DataServiceTest::temporaryTablesBelongToTheirSession()
{
    auto first = logIn(m_fixture->host());
    auto second = logIn(m_fixture->host());
    // Creates the session's #admin through runsql from the rows with ID up to 5; the checks below
    // expect 5 rows.
    first->execute(runsql, QStringLiteral("select * into #admin from (select * from 客户基本数据 where ID<=5) as t"));
    // Made through one provider, seen through the others of the same session.
    QCOMPARE(scalar(*first, QStringLiteral("select count(*) as count1 from #admin")), 5);
    QCOMPARE(first->openQuery(khzl, QStringLiteral("select * from #admin"), 500).rows.size(), 5);
    // Another session with the same user name has its own.
    QCOMPARE(errorOf([&] { scalar(*second, QStringLiteral("select count(*) as count1 from #admin")); }),
             ServiceErrorKind::Refused);
    // The second session creates its own #admin with 2 rows, and the first session's copy must
    // still count 5.
    second->execute(runsql, QStringLiteral("select * into #admin from (select * from 客户基本数据 where ID<=2) as t"));
    QCOMPARE(scalar(*second, QStringLiteral("select count(*) as count1 from #admin")), 2);
    QCOMPARE(scalar(*first, QStringLiteral("select count(*) as count1 from #admin")), 5);

    // After close and a fresh login under the same user, the earlier session's #admin must no
    // longer exist.
    first->close();
    first = logIn(m_fixture->host());
    QCOMPARE(errorOf([&] { scalar(*first, QStringLiteral("select count(*) as count1 from #admin")); }),
             ServiceErrorKind::Refused);
}

void DataServiceTest::selectIntoKeepsAndContinuesIds()
{
    auto connection = logIn(m_fixture->host());
    // The text mixes \r\n breaks and doubled spaces and ends with a create index statement. Both
    // statements must run, and the copy must keep the original IDs 3 and 7.
    connection->execute(runsql, QStringLiteral("select  *  into #admin  from\r\n (select * from 客户基本数据\r\n"
                                               "where ID=3 or ID=7\r\n) as t\r\ncreate index ID索引 on #admin(ID)"));
    const QString query = QStringLiteral("select * from #admin order by ID");
    const auto result = connection->openQuery(khzl, query, 500);
    const int idColumn = fieldIndex(result.fields, QStringLiteral("ID"));
    QCOMPARE(result.rows.size(), 2);
    QCOMPARE(result.rows.at(0).at(idColumn).toLongLong(), 3);
    QCOMPARE(result.rows.at(1).at(idColumn).toLongLong(), 7);

    // Inserts a row with only 联系人 set. The expected ID 8 is one past the highest copied ID, 7.
    RowValues added(result.fields.size());
    added[fieldIndex(result.fields, QStringLiteral("联系人"))] = QStringLiteral("新客户");
    const auto applied = connection->applyUpdates(khzl, query, result.fields, {RowChange{RowChange::Kind::Insert, {}, added}});
    QCOMPARE(applied.refusedCount, 0);
    QCOMPARE(applied.insertedIds, QList<qint64>{8});

    // A new record table starts empty with the template's fields and its own IDs.
    connection->execute(runsql, QStringLiteral("select top 0 *  into 新订单表 from  默认表结构"));
    const auto empty = connection->openQuery(khzl, QStringLiteral("select * from 新订单表"), 500);
    QCOMPARE(empty.rows.size(), 0);
    // select top 0 returns only the field list, which must equal that of the new table.
    const auto structure = connection->openQuery(s1, QStringLiteral("select top 0 * from 默认表结构"), 0);
    QCOMPARE(empty.fields, structure.fields);
    // Two empty inserts into the fresh table must be given IDs 1 and 2.
    const auto inserted = connection->applyUpdates(khzl, QStringLiteral("select * from 新订单表"), empty.fields,
                                                   {RowChange{RowChange::Kind::Insert, {}, RowValues(empty.fields.size())},
                                                    RowChange{RowChange::Kind::Insert, {}, RowValues(empty.fields.size())}});
    QCOMPARE(inserted.insertedIds, (QList<qint64>{1, 2}));
}

// The ID a save reports for a new row is the one the table holds, whether the ID is the
// table's own key or a column the SQL tool made plain (which a new row leaves empty).
void DataServiceTest::insertedIdIsTheOneStored_data()
{
    QTest::addColumn<QString>("create");
    QTest::addColumn<bool>("numbered");
    // In the first row 新表 copies 默认表结构, and inserts get IDs 1 and 2. In the second row ID is a
    // plain int column, so new rows keep it null and each reported ID is 0.
    QTest::newRow("idIsTheKey") << QStringLiteral("select top 0 * into 新表 from 默认表结构") << true;
    QTest::newRow("idIsAPlainColumn") << QStringLiteral("create table 新表 (ID int, 联系人 varchar(50))") << false;
}

void DataServiceTest::insertedIdIsTheOneStored()
{
    QFETCH(QString, create);
    QFETCH(bool, numbered);
    auto connection = logIn(m_fixture->host());
    connection->execute(runsql, create);
    const QString query = QStringLiteral("select * from 新表");
    const auto fields = connection->openQuery(khzl, query, 500).fields;
    RowValues added(fields.size());
    added[fieldIndex(fields, QStringLiteral("联系人"))] = QStringLiteral("新客户");
    const QList<RowChange> changes{RowChange{RowChange::Kind::Insert, {}, added},
                                   RowChange{RowChange::Kind::Insert, {}, added}};
    const auto applied = connection->applyUpdates(khzl, query, fields, changes);
    QCOMPARE(applied.refusedCount, 0);
    // Both inserted rows carry the same 联系人, so the reports are 1, 2 when the table numbers rows
    // and 0, 0 otherwise.
    QCOMPARE(applied.insertedIds, numbered ? (QList<qint64>{1, 2}) : (QList<qint64>{0, 0}));
    const auto stored = connection->openQuery(s1, QStringLiteral("select ID from 新表 order by 联系人"), 0).rows;
    QCOMPARE(stored.size(), 2);
    // Only the first stored row is checked; its ID must be null exactly when the table does not
    // number rows.
    QCOMPARE(stored.at(0).at(0).isNull(), !numbered);
}

void DataServiceTest::severalStatementsOnePerLine()
{
    auto connection = logIn(m_fixture->host());
    // Three statements, two of them spread over several lines, must run in order. The rows with ID
    // 1 and 2 are copied, both get 联系人 批量, and ID 2 is deleted, leaving only ID 1 with the new
    // name.
    connection->execute(runsql, QStringLiteral("select * into #2admin from\r\n(select * from 客户基本数据\r\nwhere ID=1\r\n"
                                               "or ID=2\r\n) as t\r\nupdate #2admin set 联系人='批量'\r\n"
                                               "delete from #2admin\r\nwhere ID=2"));
    const auto rows = connection->openQuery(s1, QStringLiteral("select ID, 联系人 from #2admin"), 0).rows;
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().at(0).toLongLong(), 1);
    QCOMPARE(rows.first().at(1).toString(), QStringLiteral("批量"));
}

void DataServiceTest::textFailingHalfWayChangesNothing()
{
    auto connection = logIn(m_fixture->host());
    const qint64 total = scalar(*connection, QStringLiteral("select count(*) as count1 from 客户基本数据"));
    // The insert copies 联系人 from the rows with ID up to 10, and then the delete names a table that
    // does not exist. The whole text must fail as Refused, and the row count must equal the one
    // read before, so the insert that ran first must not remain.
    QCOMPARE(errorOf([&] {
                 connection->execute(runsql, QStringLiteral("insert  into 客户基本数据\r\n(\r\n联系人\r\n)\r\n"
                                                            "(select 联系人 from 客户基本数据 where ID<=10)\r\n"
                                                            "delete from 没有这个表\r\nwhere id=1"));
             }),
             ServiceErrorKind::Refused);
    QCOMPARE(scalar(*connection, QStringLiteral("select count(*) as count1 from 客户基本数据")), total);
}

void DataServiceTest::valuesTravelExactly_data()
{
    // Each row writes one value into one field of the row with ID 1 and reads it back. The values
    // are quotes, empty text versus null, a 2000-character remark, CR/LF with quotes, a tab and
    // --;, and an integer.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("apostropheInValue") << QStringLiteral("公司名称") << QVariant(QStringLiteral("O'Brien's 商行'"));
    QTest::newRow("emptyString") << QStringLiteral("公司名称") << QVariant(QStringLiteral(""));
    QTest::newRow("nullValue") << QStringLiteral("公司名称") << QVariant();
    QTest::newRow("longChineseRemark") << QStringLiteral("备注") << QVariant(QString(2000, QChar(0x4E2D)));
    QTest::newRow("newlinesAndQuotes") << QStringLiteral("备注") << QVariant(QStringLiteral("第一行\r\n\"第二行\"\t--;"));
    QTest::newRow("integerField") << QStringLiteral("密级") << QVariant(qlonglong(3));
}

void DataServiceTest::valuesTravelExactly()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    auto connection = logIn(m_fixture->host());
    const QString query = QStringLiteral("select * from 客户基本数据 where ID=1");
    const auto before = connection->openQuery(khzl, query, 500);
    const int column = fieldIndex(before.fields, field);
    QVERIFY(column >= 0);
    RowValues changed = before.rows.first();
    changed[column] = value;
    // The before side is the row as read, so the only difference between the before and after
    // sides is the tested column.
    auto applied = connection->applyUpdates(khzl, query, before.fields,
                                            {RowChange{RowChange::Kind::Modify, before.rows.first(), changed}});
    QCOMPARE(applied.refusedCount, 0);
    const auto after = connection->openQuery(khzl, query, 500);
    // Null-ness and text are compared separately, because an empty string and a null QVariant both
    // give an empty toString.
    QCOMPARE(after.rows.first().at(column).isNull(), value.isNull());
    QCOMPARE(after.rows.first().at(column).toString(), value.toString());

    // The stored value is also what the before-check compares against.
    RowValues again = after.rows.first();
    // 对勾 is changed so the save is a real modification, while the tested column travels in the
    // before values exactly as read back.
    again[fieldIndex(after.fields, QStringLiteral("对勾"))] = QStringLiteral("x");
    applied = connection->applyUpdates(khzl, query, after.fields, {RowChange{RowChange::Kind::Modify, after.rows.first(), again}});
    QCOMPARE(applied.refusedCount, 0);
}

void DataServiceTest::secondSaveOfTheSameRowIsRefused()
{
    auto first = logIn(m_fixture->host());
    auto second = logIn(m_fixture->host());
    // Both sessions read the rows with ID up to 3 before either one saves.
    const QString query = QStringLiteral("select * from 客户基本数据 where ID<=3 order by ID");
    const auto seenByFirst = first->openQuery(khzl, query, 500);
    const auto seenBySecond = second->openQuery(khzl, query, 500);
    const int name = fieldIndex(seenByFirst.fields, QStringLiteral("联系人"));

    // Builds a Modify whose before values are the row as that session saw it and whose after
    // values differ only in 联系人.
    auto edit = [&](const data::OpenResult &seen, int row, const QString &value) {
        RowValues after = seen.rows.at(row);
        after[name] = value;
        return RowChange{RowChange::Kind::Modify, seen.rows.at(row), after};
    };
    QCOMPARE(first->applyUpdates(khzl, query, seenByFirst.fields, {edit(seenByFirst, 0, QStringLiteral("甲"))}).refusedCount, 0);
    const auto late = second->applyUpdates(khzl, query, seenBySecond.fields,
                                           {edit(seenBySecond, 0, QStringLiteral("乙")), edit(seenBySecond, 1, QStringLiteral("丙"))});
    QCOMPARE(late.refusedCount, 1);
    QCOMPARE(late.refusedIndexes, QList<int>{0});

    const auto stored = first->openQuery(khzl, query, 500).rows;
    QCOMPARE(stored.at(0).at(name).toString(), QStringLiteral("甲"));
    QCOMPARE(stored.at(1).at(name).toString(), QStringLiteral("丙"));
}

void DataServiceTest::refusedRowsDoNotStopTheOthers()
{
    auto connection = logIn(m_fixture->host());
    const QString query = QStringLiteral("select * from 客户基本数据 where ID<=2 order by ID");
    const auto seen = connection->openQuery(khzl, query, 500);
    const int name = fieldIndex(seen.fields, QStringLiteral("联系人"));
    // Index 0 claims a before value the row never held and would restore the read row. Index 1 is
    // a current edit and index 2 inserts 新增. Index 3 inserts a RowValues of only 2 entries,
    // shorter than the field list.
    RowValues stale = seen.rows.at(0);
    stale[name] = QStringLiteral("别人改过");
    RowValues edited = seen.rows.at(1);
    edited[name] = QStringLiteral("我改的");
    RowValues added(seen.fields.size());
    added[name] = QStringLiteral("新增");
    const auto result = connection->applyUpdates(
        khzl, query, seen.fields,
        {RowChange{RowChange::Kind::Modify, stale, seen.rows.at(0)}, RowChange{RowChange::Kind::Modify, seen.rows.at(1), edited},
         RowChange{RowChange::Kind::Insert, {}, added}, RowChange{RowChange::Kind::Insert, {}, RowValues(2)}});
    // Indexes 0 and 3 are refused while 1 and 2 land. insertedIds keeps one entry per Insert, in
    // order: a positive ID for index 2 and 0 for the refused index 3.
    QCOMPARE(result.refusedCount, 2);
    QCOMPARE(result.refusedIndexes, (QList<int>{0, 3}));
    QCOMPARE(result.insertedIds.size(), 2);
    QVERIFY(result.insertedIds.at(0) > 0);
    QCOMPARE(result.insertedIds.at(1), 0);
    QCOMPARE(rowsWhere(*connection, QStringLiteral("联系人='我改的'")), 1);
    QCOMPARE(rowsWhere(*connection, QStringLiteral("联系人='新增'")), 1);
}

void DataServiceTest::rowTheDatabaseRejectsIsRefusedAlone()
{
    auto connection = logIn(m_fixture->host());
    // Copies each ID into 订单编号 and adds a unique index on it, so every row has a distinct order
    // number that the database enforces.
    connection->execute(runsql, QStringLiteral("update 客户基本数据 set 订单编号 = ID\r\n"
                                               "create unique index 订单编号索引 on 客户基本数据(订单编号)"));
    const QString query = QStringLiteral("select * from 客户基本数据 where ID<=3 order by ID");
    const auto seen = connection->openQuery(khzl, query, 500);
    const int name = fieldIndex(seen.fields, QStringLiteral("联系人"));
    const int order = fieldIndex(seen.fields, QStringLiteral("订单编号"));
    auto edited = [&](int row, int column, const QVariant &value) {
        RowValues after = seen.rows.at(row);
        after[column] = value;
        return RowChange{RowChange::Kind::Modify, seen.rows.at(row), after};
    };
    RowValues added(seen.fields.size());
    added[name] = QStringLiteral("新增");
    // The second row takes the third's order number, which the unique index refuses.
    const auto result = connection->applyUpdates(
        khzl, query, seen.fields,
        {edited(0, name, QStringLiteral("甲")), edited(1, order, seen.rows.at(2).at(order)),
         edited(2, name, QStringLiteral("丙")), RowChange{RowChange::Kind::Insert, {}, added}});
    // Only index 1 is refused, and it must carry a nonempty reason. The edits before and after it
    // and the insert still land. Row 1 must read back exactly as first seen, so the rejected
    // statement left it unchanged.
    QCOMPARE(result.refusedIndexes, QList<int>{1});
    QVERIFY(!result.refusedReasons.first().isEmpty());
    QCOMPARE(result.insertedIds.size(), 1);
    QVERIFY(result.insertedIds.first() > 0);
    const auto stored = connection->openQuery(khzl, query, 500).rows;
    QCOMPARE(stored.at(0).at(name).toString(), QStringLiteral("甲"));
    QCOMPARE(stored.at(1), seen.rows.at(1));
    QCOMPARE(stored.at(2).at(name).toString(), QStringLiteral("丙"));
    QCOMPARE(rowsWhere(*connection, QStringLiteral("联系人='新增'")), 1);
}

void DataServiceTest::rowFoundTwiceIsRefusedUnchanged()
{
    auto connection = logIn(m_fixture->host());
    // #twice holds two identical copies of the row with ID 1, so before values that match one row
    // match both.
    connection->execute(runsql, QStringLiteral("select * into #twice from (select * from 客户基本数据 where ID=1\r\n"
                                               "union all select * from 客户基本数据 where ID=1) as t"));
    const QString query = QStringLiteral("select * from #twice");
    const auto seen = connection->openQuery(khzl, query, 500);
    QCOMPARE(seen.rows.size(), 2);
    const int name = fieldIndex(seen.fields, QStringLiteral("联系人"));
    RowValues after = seen.rows.at(0);
    after[name] = QStringLiteral("两行");
    const auto result = connection->applyUpdates(khzl, query, seen.fields,
                                                 {RowChange{RowChange::Kind::Modify, seen.rows.at(0), after}});
    // A Modify whose before values match two rows must be refused, and both copies must read back
    // unchanged.
    QCOMPARE(result.refusedIndexes, QList<int>{0});
    QCOMPARE(connection->openQuery(khzl, query, 500).rows, seen.rows);
}

void DataServiceTest::saveAfterAnotherSessionChangedTheTable()
{
    auto first = logIn(m_fixture->host());
    auto second = logIn(m_fixture->host());
    // 改表 is built with 数量 as the text '12'; the second session later rebuilds it with 数量 as the
    // number 12.
    first->execute(runsql, QStringLiteral("select ID, 联系人, '12' as 数量 into 改表 from 客户基本数据 where ID<=2"));
    const QString query = QStringLiteral("select * from 改表 order by ID");
    // save rereads fields and rows on every call, so the second call works against the rebuilt
    // table.
    auto save = [&](const QString &name) {
        const auto seen = first->openQuery(khzl, query, 500);
        RowValues after = seen.rows.at(0);
        after[fieldIndex(seen.fields, QStringLiteral("联系人"))] = name;
        return first->applyUpdates(khzl, query, seen.fields, {RowChange{RowChange::Kind::Modify, seen.rows.at(0), after}});
    };
    QCOMPARE(save(QStringLiteral("甲")).refusedCount, 0);
    // The same save statement again, on a column that holds numbers now.
    second->execute(runsql, QStringLiteral("drop table 改表\r\n"
                                           "select ID, 联系人, 12 as 数量 into 改表 from 客户基本数据 where ID<=2"));
    QCOMPARE(save(QStringLiteral("乙")).refusedCount, 0);
    const auto stored = first->openQuery(khzl, query, 500);
    QCOMPARE(stored.rows.at(0).at(fieldIndex(stored.fields, QStringLiteral("联系人"))).toString(), QStringLiteral("乙"));
}

void DataServiceTest::deletingAChangedRowIsRefused()
{
    auto first = logIn(m_fixture->host());
    auto second = logIn(m_fixture->host());
    const QString query = QStringLiteral("select * from 客户基本数据 where ID=4");
    // The second session reads the row with ID 4, and then the first session changes its 备注.
    const auto seen = second->openQuery(khzl, query, 500);
    first->execute(runsql, QStringLiteral("update 客户基本数据 set 备注='已改' where ID=4"));
    // The Delete carries the stale row as its before values. It must be refused, and the row with
    // ID 4 must remain.
    const auto result = second->applyUpdates(khzl, query, seen.fields, {RowChange{RowChange::Kind::Delete, seen.rows.first(), {}}});
    QCOMPARE(result.refusedCount, 1);
    QCOMPARE(scalar(*first, QStringLiteral("select count(*) as count1 from 客户基本数据 where ID=4")), 1);
}

void DataServiceTest::beforeValueMustBeTheStoredOne_data()
{
    // stored is an SQL literal written into the field, and seen is the before value the client
    // claims. A save is accepted only when seen equals stored, with null, empty text and 0 kept
    // distinct. For example, NULL seen as '', '' seen as null and 0 seen as null are all refused.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");  // as SQL
    QTest::addColumn<QVariant>("seen");
    QTest::addColumn<bool>("accepted");
    const QVariant null;
    const QVariant empty(QStringLiteral(""));
    const QVariant name(QStringLiteral("甲公司"));
    QTest::newRow("nullSeenAsNull") << QStringLiteral("公司名称") << QStringLiteral("NULL") << null << true;
    QTest::newRow("nullSeenAsEmpty") << QStringLiteral("公司名称") << QStringLiteral("NULL") << empty << false;
    QTest::newRow("nullSeenAsText") << QStringLiteral("公司名称") << QStringLiteral("NULL") << name << false;
    QTest::newRow("emptySeenAsEmpty") << QStringLiteral("公司名称") << QStringLiteral("''") << empty << true;
    QTest::newRow("emptySeenAsNull") << QStringLiteral("公司名称") << QStringLiteral("''") << null << false;
    QTest::newRow("textSeenAsText") << QStringLiteral("公司名称") << QStringLiteral("'甲公司'") << name << true;
    QTest::newRow("textSeenAsNull") << QStringLiteral("公司名称") << QStringLiteral("'甲公司'") << null << false;
    QTest::newRow("textSeenAsEmpty") << QStringLiteral("公司名称") << QStringLiteral("'甲公司'") << empty << false;
    QTest::newRow("textSeenAsOtherText") << QStringLiteral("公司名称") << QStringLiteral("'甲公司'")
                                         << QVariant(QStringLiteral("乙公司")) << false;
    QTest::newRow("zeroSeenAsZero") << QStringLiteral("密级") << QStringLiteral("0") << QVariant(qlonglong(0)) << true;
    QTest::newRow("zeroSeenAsNull") << QStringLiteral("密级") << QStringLiteral("0") << null << false;
    QTest::newRow("nullNumberSeenAsZero") << QStringLiteral("密级") << QStringLiteral("NULL") << QVariant(qlonglong(0)) << false;
    QTest::newRow("nullNumberSeenAsNull") << QStringLiteral("密级") << QStringLiteral("NULL") << null << true;
}

void DataServiceTest::beforeValueMustBeTheStoredOne()
{
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QVariant, seen);
    QFETCH(bool, accepted);
    auto connection = logIn(m_fixture->host());
    // The rows with ID 1 and 2 both get the stored value and the same 备注. field and stored are
    // pasted into the SQL text, which is why stored is written as a literal such as NULL or '甲公司'.
    connection->execute(runsql, QStringLiteral("update 客户基本数据 set %1 = %2, 备注 = '原样' where ID <= 2").arg(field, stored));
    const QString query = QStringLiteral("select * from 客户基本数据 where ID <= 2 order by ID");
    const auto rows = connection->openQuery(khzl, query, 500);
    const int column = fieldIndex(rows.fields, field);
    const int remark = fieldIndex(rows.fields, QStringLiteral("备注"));
    QVERIFY(column >= 0 && remark >= 0);

    // Row 0 becomes a Modify that changes only 备注, and row 1 becomes a Delete. Both carry seen in
    // place of the value read, so either both changes pass or both are refused.
    RowValues modifiedBefore = rows.rows.at(0);
    modifiedBefore[column] = seen;
    RowValues modifiedAfter = modifiedBefore;
    modifiedAfter[remark] = QStringLiteral("改了");
    RowValues deletedBefore = rows.rows.at(1);
    deletedBefore[column] = seen;
    const auto result = connection->applyUpdates(khzl, query, rows.fields,
                                                 {RowChange{RowChange::Kind::Modify, modifiedBefore, modifiedAfter},
                                                  RowChange{RowChange::Kind::Delete, deletedBefore, {}}});

    // On refusal neither change may land: the row with ID 1 keeps 原样 and the row with ID 2 still
    // exists.
    QCOMPARE(result.refusedCount, accepted ? 0 : 2);
    QCOMPARE(result.refusedIndexes, accepted ? QList<int>{} : (QList<int>{0, 1}));
    QCOMPARE(rowsWhere(*connection, QStringLiteral("ID = 1 and 备注 = '改了'")), accepted ? 1 : 0);
    QCOMPARE(rowsWhere(*connection, QStringLiteral("ID = 2")), accepted ? 0 : 1);
}

void DataServiceTest::rowsOfOneStatementWithDifferentNulls()
{
    auto connection = logIn(m_fixture->host());
    // The rows with ID 1 to 4 get four different mixes of NULL and '' in 公司名称 and 联系人. Each row
    // must then be matched on its own nulls within a single batch.
    connection->execute(runsql, QStringLiteral("update 客户基本数据 set 公司名称 = NULL, 联系人 = '' where ID = 1\r\n"
                                               "update 客户基本数据 set 公司名称 = '', 联系人 = NULL where ID = 2\r\n"
                                               "update 客户基本数据 set 公司名称 = '丙', 联系人 = '丙人' where ID = 3\r\n"
                                               "update 客户基本数据 set 公司名称 = NULL, 联系人 = NULL where ID = 4"));
    const QString query = QStringLiteral("select * from 客户基本数据 where ID <= 4 order by ID");
    const QList<FieldDef> fields = connection->openQuery(khzl, query, 500).fields;
    const int name = fieldIndex(fields, QStringLiteral("公司名称"));
    const int contact = fieldIndex(fields, QStringLiteral("联系人"));
    const int remark = fieldIndex(fields, QStringLiteral("备注"));

    // Every row changes 备注 alone; the first save saw every row as it is.
    auto save = [&](const QList<RowValues> &seen, const QStringList &remarks) {
        QList<RowChange> changes;
        for (int r = 0; r < seen.size(); ++r) {
            RowValues after = seen.at(r);
            // A null QString in remarks stands for a null 备注, and any other string stands for that
            // text. For example, the fourth entry of the first save leaves 备注 null for the row
            // with ID 4.
            after[remark] = remarks.at(r).isNull() ? QVariant() : QVariant(remarks.at(r));
            changes << RowChange{RowChange::Kind::Modify, seen.at(r), after};
        }
        return connection->applyUpdates(khzl, query, fields, changes);
    };
    auto seen = connection->openQuery(khzl, query, 500).rows;
    const auto first = save(seen, {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QString()});
    QCOMPARE(first.refusedCount, 0);
    QCOMPARE(rowsWhere(*connection, QStringLiteral("ID = 1 and 备注 = '一'")), 1);
    QCOMPARE(rowsWhere(*connection, QStringLiteral("ID = 3 and 备注 = '三'")), 1);
    QCOMPARE(rowsWhere(*connection, QStringLiteral("ID = 4 and 备注 is null")), 1);

    // Now rows 2 and 3 are seen with null and empty text swapped, row 4 with its own nulls.
    seen = connection->openQuery(khzl, query, 500).rows;
    // Index 1 (ID 2) now claims 公司名称 is null though it holds '', and index 2 (ID 3) claims 联系人 is
    // '' though it holds 丙人. Indexes 0 and 3 are seen as stored.
    QList<RowValues> stale = seen;
    stale[1][name] = QVariant();
    stale[2][contact] = QStringLiteral("");
    const auto second = save(stale, {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")});
    // Only indexes 1 and 2 are refused, so IDs 2 and 3 keep the remarks of the first save while
    // IDs 1 and 4 take 甲 and 丁.
    QCOMPARE(second.refusedIndexes, (QList<int>{1, 2}));
    QCOMPARE(rowsWhere(*connection, QStringLiteral("ID = 1 and 备注 = '甲'")), 1);
    QCOMPARE(rowsWhere(*connection, QStringLiteral("ID = 2 and 备注 = '二'")), 1);
    QCOMPARE(rowsWhere(*connection, QStringLiteral("ID = 3 and 备注 = '三'")), 1);
    QCOMPARE(rowsWhere(*connection, QStringLiteral("ID = 4 and 备注 = '丁'")), 1);

    // New rows leave their null fields to the table, whichever fields those are.
    RowValues withName(fields.size()), withContact(fields.size());
    withName[name] = QStringLiteral("新甲");
    withContact[contact] = QStringLiteral("新乙");
    const auto inserted = connection->applyUpdates(
        khzl, query, fields, {RowChange{RowChange::Kind::Insert, {}, withName}, RowChange{RowChange::Kind::Insert, {}, withContact}});
    QCOMPARE(inserted.refusedCount, 0);
    // Each insert left the other name field null, and the table must hold that field as null
    // rather than as empty text.
    QCOMPARE(rowsWhere(*connection, QStringLiteral("公司名称 = '新甲' and 联系人 is null")), 1);
    QCOMPARE(rowsWhere(*connection, QStringLiteral("联系人 = '新乙' and 公司名称 is null")), 1);
}

void DataServiceTest::badSqlFailsThatCallOnly()
{
    auto connection = logIn(m_fixture->host());
    // Each malformed or missing-table call must fail as Refused on its own. The final count on the
    // same connection shows that the session still works afterwards.
    QCOMPARE(errorOf([&] { connection->openQuery(s1, QStringLiteral("select * from 没有这个表"), 0); }), ServiceErrorKind::Refused);
    QCOMPARE(errorOf([&] { connection->execute(runsql, QStringLiteral("selec * frm")); }), ServiceErrorKind::Refused);
    QCOMPARE(errorOf([&] { connection->openQuery(s1, QStringLiteral("select 'unterminated"), 0); }), ServiceErrorKind::Refused);
    // A long failing statement still reports the database's reason, not a transport error.
    const QString longStatement = QStringLiteral("select * from 没有这个表 where 备注 = '") + QString(20000, u'长') + u'\'';
    try {
        connection->openQuery(s1, longStatement, 0);
        QFAIL("a statement on a missing table ran");
    } catch (const ServiceException &e) {
        QCOMPARE(e.error().kind, ServiceErrorKind::Refused);
        QVERIFY2(e.error().message.contains(QStringLiteral("没有这个表")), qPrintable(e.error().message.left(200)));
    }
    QVERIFY(scalar(*connection, QStringLiteral("select count(*) as count1 from 客户基本数据")) > 0);
}

void DataServiceTest::garbageAndHugeRequestsAreRefused()
{
    // The bystander session is opened first, and its count must survive both bad requests below.
    auto bystander = logIn(m_fixture->host());
    const qint64 total = scalar(*bystander, QStringLiteral("select count(*) as count1 from 客户基本数据"));

    const QString host = m_fixture->host();
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(host.section(u':', 1).toInt()));
    QVERIFY(socket.waitForConnected(5000));
    QByteArray garbage;
    // Fills 65536 bytes with a fixed pattern that is the same on every run and does not follow the
    // service's protocol.
    for (int i = 0; i < 64 * 1024; ++i)
        garbage.append(char((i * 131 + 7) & 0xff));
    socket.write(garbage);
    socket.waitForBytesWritten(5000);
    // Waits up to 2 s for any reply without checking it, then drops the connection.
    socket.waitForReadyRead(2000);
    socket.abort();

    auto sender = logIn(host);
    // A select of one quoted literal of 100 * 1024 * 1024 'x' characters, which must come back
    // Refused.
    const QString huge = QStringLiteral("select '") + QString(100 * 1024 * 1024, u'x') + QStringLiteral("'");
    QCOMPARE(errorOf([&] { sender->execute(runsql, huge); }), ServiceErrorKind::Refused);

    // Both the bystander's session and the sender's own session must still read the same count
    // after the bad requests.
    QCOMPARE(scalar(*bystander, QStringLiteral("select count(*) as count1 from 客户基本数据")), total);
    QCOMPARE(scalar(*sender, QStringLiteral("select count(*) as count1 from 客户基本数据")), total);
}

JIANJIE_TEST_MAIN_CORE(DataServiceTest)
#include "DataServiceTest.moc"

/*
 * Exercises ClientDataset against a running test server: packet fetching, the change log that
 * applyUpdates sends, refused changes, value fitting, hook order and suspension, refresh,
 * bookmarks and execute. init builds a fresh ServerFixture, a logged-in connection and a dataset
 * on the khzl provider for every test, and cleanup destroys them in reverse order. Tests drive the
 * dataset directly or through space-separated scripts read by run. They then check its state and,
 * through scalar queries or a second login, what the server actually holds.
 */
#include "ClientDataset.h"
#include "ServerFixture.h"
#include "SqlText.h"
#include "TestMain.h"

#include <map>

using namespace jianjie;
using namespace Qt::StringLiterals;
using data::ClientDataset;
using data::DatasetErrorKind;
using data::DatasetException;
using data::RowValues;
using data::ServiceConnection;

namespace {

using State = ClientDataset::State;
using Verdict = ClientDataset::Verdict;
using Event = ClientDataset::Event;

// Provider of the dataset that init builds for every test.
const QString khzlProvider = u"khzl_dp"_s;

// Opens a new connection to host with the fixture's account; used both for the test's own
// connection and for a second user who changes rows behind the dataset's back.
std::unique_ptr<ServiceConnection> logIn(const QString &host)
{
    auto connection = std::make_unique<ServiceConnection>();
    connection->setHost(host);
    connection->open(u"admin"_s, u"1"_s, u"测试账套"_s);
    return connection;
}

// Runs sql through the s1_dp provider and returns the first column of the first row as a number,
// or -1 when no row comes back, so an empty result is never mistaken for a count of 0.
qint64 scalar(ServiceConnection &connection, const QString &sql)
{
    const auto rows = connection.openQuery(u"s1_dp"_s, sql, 0).rows;
    return rows.isEmpty() ? -1 : rows.first().first().toLongLong();
}

// The record page as the browser asks for it: the first `PageSize` rows by ID.
QString firstPage(const QString &table)
{
    // The subquery yields the smallest ID, so the page starts at the table's first row and holds
    // at most 3000 rows in ID order, the largest page pageArrivesInPackets expects.
    return data::SqlText::lines({u"select top 3000 * from "_s + table, u"where id>="_s, u"(select max(ID) from "_s,
                                 u"(select top 1 ID from "_s + table + u"  order by ID) as T)"_s, u" order by id"_s});
}

// Returns the kind of the DatasetException that call throws. If nothing is thrown the test failure
// is recorded, and Closed is returned only because the function must return a value.
DatasetErrorKind errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const DatasetException &e) {
        return e.kind();
    }
    QTest::qFail("no DatasetException", __FILE__, __LINE__);
    return DatasetErrorKind::Closed;
}

// Reads the ID column of row as a number, looking the column up by name on each call.
qint64 idOf(const ClientDataset &dataset, int row) { return dataset.value(row, dataset.fieldIndex(u"ID"_s)).toLongLong(); }

// Runs a script of dataset operations: "edit", "append", "insert", "post", "cancel",
// "delete", "next", "prior", "first", "last", "open", "row:N", "set:field=value".
void run(ClientDataset &dataset, const QString &script)
{
    // Steps are split on single spaces with empty pieces skipped, so a set: value cannot contain a
    // space. For set:联系人=甲改 the field is the text between set: and the first =, and the value is
    // everything after that first =, passed as a string. An unknown step records a failure and the
    // loop goes on.
    for (const QString &step : script.split(u' ', Qt::SkipEmptyParts)) {
        if (step == u"edit") dataset.edit();
        else if (step == u"append") dataset.append();
        else if (step == u"insert") dataset.insert();
        else if (step == u"post") dataset.post();
        else if (step == u"cancel") dataset.cancel();
        else if (step == u"delete") dataset.deleteRecord();
        else if (step == u"next") dataset.next();
        else if (step == u"prior") dataset.prior();
        else if (step == u"first") dataset.first();
        else if (step == u"last") dataset.last();
        else if (step == u"open") dataset.open();
        else if (step.startsWith(u"row:")) dataset.moveTo(step.mid(4).toInt());
        else if (step.startsWith(u"set:")) dataset.setFieldValue(step.mid(4).section(u'=', 0, 0), step.section(u'=', 1));
        else QTest::qFail(qPrintable(u"unknown step "_s + step), __FILE__, __LINE__);
    }
}

} // namespace

// Each test runs against its own fixture, connection and dataset, so changes made in one test do
// not reach the next.
class ClientDatasetTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pageArrivesInPackets_data();
    void pageArrivesInPackets();
    void changeLogSendsWhatTheServerExpects_data();
    void changeLogSendsWhatTheServerExpects();
    void refusedRowsStayWithTheUsersValues();
    void valuesTravelExactly_data();
    void valuesTravelExactly();
    void valuesAreFittedToTheField_data();
    void valuesAreFittedToTheField();
    void eventsFireInOrder_data();
    void eventsFireInOrder();
    void hookMayReplaceItselfWhileRunning();
    void refreshKeepsTheCurrentRow();
    void bookmarksFollowRowsAcrossDeletes();
    void executeNeedsAClosedDataset();

private:
    std::unique_ptr<test::ServerFixture> m_fixture;
    std::unique_ptr<ServiceConnection> m_connection;
    // The dataset holds m_connection by raw pointer, so it must be destroyed first; cleanup resets
    // the three members in reverse order of creation.
    std::unique_ptr<ClientDataset> m_khzl;
};

// Tests rely on the fixture's seeded table, e.g. the 300 rows pageArrivesInPackets doubles.
void ClientDatasetTest::init()
{
    m_fixture = std::make_unique<test::ServerFixture>();
    m_connection = logIn(m_fixture->host());
    m_khzl = std::make_unique<ClientDataset>(m_connection.get(), khzlProvider);
}

void ClientDatasetTest::cleanup()
{
    m_khzl.reset();
    m_connection.reset();
    m_fixture.reset();
}

void ClientDatasetTest::pageArrivesInPackets_data()
{
    // Each doubling copies the table into itself, so 0, 2 and 4 doublings give 300, 1200 and 4800
    // rows.
    QTest::addColumn<int>("doublings");  // of the 300 seeded orders
    QTest::addColumn<int>("packetRecords");
    QTest::addColumn<int>("firstPacket");
    QTest::addColumn<int>("page");
    // 4800 rows, but top 3000 caps the page at 3000, fetched as six packets of 500.
    QTest::newRow("pageOfExactly3000RowsIn500RowPackets") << 4 << 500 << 500 << 3000;
    // 1200 rows come as packets of 500, 500 and 200.
    QTest::newRow("lastPacketShorter") << 2 << 500 << 500 << 1200;
    // All 300 rows fit in the first 500-row packet, so open fetches everything and canFetchMore is
    // false.
    QTest::newRow("tableSmallerThanOnePacket") << 0 << 500 << 300 << 300;
    // A packetRecords of 0 fetches the whole page on open, as -1 does in the next row.
    QTest::newRow("zeroFetchesEverything") << 2 << 0 << 1200 << 1200;
    QTest::newRow("minusOneFetchesEverything") << 2 << -1 << 1200 << 1200;
}

void ClientDatasetTest::pageArrivesInPackets()
{
    QFETCH(int, doublings);
    QFETCH(int, packetRecords);
    QFETCH(int, firstPacket);
    QFETCH(int, page);
    for (int i = 0; i < doublings; ++i)
        m_connection->execute(u"runsql_dp"_s, u"insert into 客户基本数据 (联系人, 公司名称) select 联系人, 公司名称 from 客户基本数据"_s);

    m_khzl->setPacketRecords(packetRecords);
    m_khzl->setCommandText(firstPage(u"客户基本数据"_s));
    m_khzl->open();
    QCOMPARE(m_khzl->recordCount(), firstPacket);
    QCOMPARE(m_khzl->canFetchMore(), firstPacket < page);
    QCOMPARE(m_khzl->currentRow(), 0);
    QVERIFY(m_khzl->bof());

    // Moving past the rows held fetches what is needed, not the whole page.
    if (firstPacket < page) {
        // Moving firstPacket rows from row 0 reaches the first row not yet held; that fetches
        // exactly one more packet, so 500-row packets leave 1000 rows held, never more than the
        // page.
        QCOMPARE(m_khzl->moveBy(firstPacket), firstPacket);
        QCOMPARE(m_khzl->recordCount(), std::min(page, 2 * firstPacket));
        QCOMPARE(m_khzl->currentRow(), firstPacket);
    }
    // fetchAll brings the rest, after which fetchMore has nothing left and returns 0.
    m_khzl->fetchAll();
    QCOMPARE(m_khzl->recordCount(), page);
    QVERIFY(!m_khzl->canFetchMore());
    QCOMPARE(m_khzl->fetchMore(), 0);
    QList<qint64> ids;
    for (int row = 0; row < m_khzl->recordCount(); ++row)
        ids << idOf(*m_khzl, row);
    // Strictly ascending IDs, sorted with no equal neighbours, show that no packet repeated or
    // overlapped the rows of the one before it.
    QVERIFY(std::is_sorted(ids.cbegin(), ids.cend()));
    QVERIFY(std::adjacent_find(ids.cbegin(), ids.cend()) == ids.cend());

    const int contact = m_khzl->fieldIndex(u"联系人"_s);
    QVERIFY(contact >= 0);
    // Field names match without regard to case, and an unknown name gives -1.
    QCOMPARE(m_khzl->fieldIndex(u"id"_s), m_khzl->fieldIndex(u"ID"_s));
    // 联系人 is Text with a declared size of 50, the limit that valuesAreFittedToTheField checks.
    QCOMPARE(m_khzl->field(contact).type, data::FieldType::Text);
    QCOMPARE(m_khzl->field(contact).size, 50);
    QCOMPARE(m_khzl->fieldIndex(u"没有这个字段"_s), -1);
}

void ClientDatasetTest::changeLogSendsWhatTheServerExpects_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("rowDelta");       // rows in the table after the apply
    QTest::addColumn<QString>("condition");  // must hold for exactly `matches` rows afterwards
    QTest::addColumn<int>("matches");
    QTest::addColumn<int>("inserts");  // rows shown that the server does not hold before the apply

    // Two posted edits of one row stay a single change that keeps the first before-values, so the
    // apply still matches the server's row and the second value wins.
    QTest::newRow("reEditKeepsFirstBeforeValues")
        << u"row:0 edit set:联系人=甲改 post edit set:联系人=乙改 post"_s << 1 << 0 << u"ID=1 and 联系人='乙改'"_s << 1 << 0;
    // Editing an appended row before apply folds into its insert: one change and one new row
    // holding both values.
    QTest::newRow("editOfInsertedRowStaysInsert")
        << u"append set:联系人=新人 post edit set:公司名称=新公司 post"_s << 1 << 1 << u"联系人='新人' and 公司名称='新公司'"_s << 1 << 1;
    QTest::newRow("insertBeforeCurrentRow") << u"row:2 insert set:联系人=插入 post"_s << 1 << 1 << u"联系人='插入'"_s << 1 << 1;
    // A row appended and then deleted before apply leaves the log with no change at all.
    QTest::newRow("deleteOfInsertedRowLeavesNoTrace")
        << u"append set:联系人=新人 post delete"_s << 0 << 0 << u"联系人='新人'"_s << 0 << 0;
    QTest::newRow("twoInsertsOneDeleted") << u"append set:联系人=新甲 post append set:联系人=新乙 post delete"_s << 1 << 1
                                          << u"联系人 in ('新甲', '新乙')"_s << 1 << 1;
    // Deleting an edited row sends a single delete matched on the values the server holds, so ID 2
    // goes.
    QTest::newRow("deleteOfModifiedRowSendsOriginal")
        << u"row:1 edit set:联系人=丙改 post delete"_s << 1 << -1 << u"ID=2"_s << 0 << 0;
    // Deleting during an edit abandons the unposted value and deletes ID 3 by its stored values.
    QTest::newRow("deleteWhileEditingSendsStoredValues") << u"row:2 edit set:联系人=丁改 delete"_s << 1 << -1 << u"ID=3"_s << 0 << 0;
    QTest::newRow("cancelledEditIsNoChange") << u"row:0 edit set:联系人=甲改 cancel"_s << 0 << 0 << u"联系人='甲改'"_s << 0 << 0;
    QTest::newRow("cancelledInsertIsNoChange") << u"append set:联系人=新人 cancel"_s << 0 << 0 << u"联系人='新人'"_s << 0 << 0;
    // A post that changed nothing logs nothing, and ID 1 stays.
    QTest::newRow("postWithoutChangeIsNoChange") << u"row:0 edit post"_s << 0 << 0 << u"ID=1"_s << 1 << 0;
    // Moving while editing posts the edit first, so next leaves one change.
    QTest::newRow("movingPostsThePendingEdit")
        << u"row:0 edit set:联系人=甲改 next"_s << 1 << 0 << u"ID=1 and 联系人='甲改'"_s << 1 << 0;
}

// Counts the table, runs the script on the rows with ID up to 10, checks the log, applies it
// expecting nothing refused, and then compares the table count and the rows matching condition.
void ClientDatasetTest::changeLogSendsWhatTheServerExpects()
{
    QFETCH(QString, script);
    QFETCH(int, changes);
    QFETCH(int, rowDelta);
    QFETCH(QString, condition);
    QFETCH(int, matches);
    QFETCH(int, inserts);
    const QString count = u"select count(*) as count1 from 客户基本数据"_s;
    const qint64 before = scalar(*m_connection, count);

    m_khzl->setCommandText(u"select * from 客户基本数据 where ID<=10 order by ID"_s);
    m_khzl->open();
    run(*m_khzl, script);
    QCOMPARE(m_khzl->state(), State::Browse);
    QCOMPARE(m_khzl->changeCount(), changes);
    QCOMPARE(m_khzl->hasChanges(), changes > 0);
    QCOMPARE(m_khzl->unsentInserts(), inserts);

    // applyUpdates returns how many changes the server refused, 0 here, after which the log is
    // empty.
    QCOMPARE(m_khzl->applyUpdates(), 0);
    QCOMPARE(m_khzl->changeCount(), 0);
    QCOMPARE(m_khzl->unsentInserts(), 0);
    QCOMPARE(scalar(*m_connection, count), before + rowDelta);
    QCOMPARE(scalar(*m_connection, count + u" where "_s + condition), matches);
    // New rows show the ID the database gave them.
    for (int row = 0; row < m_khzl->recordCount(); ++row)
        QVERIFY(idOf(*m_khzl, row) > 0);
    // With nothing pending, refresh must not throw; refusedRowsStayWithTheUsersValues shows it
    // throwing while changes remain.
    m_khzl->refresh();
}

// A second login changes ID 2's contact and ID 4's remark after the dataset has read them. The
// dataset's edit of ID 2 and its delete of ID 4 then no longer match the server and are refused.
// The edits of IDs 1 and 3 and the insert go through.
void ClientDatasetTest::refusedRowsStayWithTheUsersValues()
{
    m_khzl->setCommandText(u"select * from 客户基本数据 where ID<=6 order by ID"_s);
    m_khzl->open();
    auto other = logIn(m_fixture->host());
    other->execute(u"runsql_dp"_s, u"update 客户基本数据 set 联系人='别人改的' where ID=2\r\nupdate 客户基本数据 set 备注='别人' where ID=4"_s);

    run(*m_khzl, u"row:0 edit set:联系人=我改一 post row:1 edit set:联系人=我改二 post "
                 u"row:2 edit set:联系人=我改三 post row:3 delete append set:联系人=我加的 post"_s);
    // Three edits, one delete and one insert.
    QCOMPARE(m_khzl->changeCount(), 5);
    QCOMPARE(m_khzl->unsentInserts(), 1);
    QCOMPARE(m_khzl->unsentDeletes(), 1);
    // Two refused, the edit of ID 2 and the delete of ID 4, and both stay in the log.
    QCOMPARE(m_khzl->applyUpdates(), 2);
    QCOMPARE(m_khzl->changeCount(), 2);
    // The insert went; the refused delete stays to be sent.
    QCOMPARE(m_khzl->unsentInserts(), 0);
    QCOMPARE(m_khzl->unsentDeletes(), 1);

    // Row 1 still holds ID 2 with this user's value, not the second login's.
    QCOMPARE(idOf(*m_khzl, 1), 2);
    m_khzl->moveTo(1);
    QCOMPARE(m_khzl->fieldValue(u"联系人"_s).toString(), u"我改二"_s);
    QCOMPARE(m_khzl->recordCount(), 6);  // the refused delete stays deleted here
    // The appended row is last, at row 5, and now carries the database's ID, above the six IDs
    // read.
    const qint64 newId = idOf(*m_khzl, 5);
    QVERIFY(newId > 6);

    auto contactOf = [&](qint64 id) {
        return other->openQuery(u"s1_dp"_s, u"select 联系人 from 客户基本数据 where ID="_s + QString::number(id), 0)
            .rows.value(0).value(0).toString();
    };
    QCOMPARE(contactOf(1), u"我改一"_s);
    QCOMPARE(contactOf(2), u"别人改的"_s);
    QCOMPARE(contactOf(3), u"我改三"_s);
    // ID 4 is still on the server because its delete was refused.
    QCOMPARE(scalar(*other, u"select count(*) as count1 from 客户基本数据 where ID=4"_s), 1);
    QCOMPARE(contactOf(newId), u"我加的"_s);

    // refresh is refused while changes remain, and the current row keeps this user's value.
    QCOMPARE(errorOf([&] { m_khzl->refresh(); }), DatasetErrorKind::ChangesPending);
    QCOMPARE(m_khzl->fieldValue(u"联系人"_s).toString(), u"我改二"_s);
    // Sent again on the next apply, with the same before-values.
    QCOMPARE(m_khzl->applyUpdates(), 2);
    // Refused again, so the second login's value stays.
    QCOMPARE(contactOf(2), u"别人改的"_s);
    // Only closing drops them.
    m_khzl->close();
    m_khzl->open();
    // Closing and reopening drops the refused changes.
    QCOMPARE(m_khzl->changeCount(), 0);
    run(*m_khzl, u"append set:联系人=又加的"_s);
    QCOMPARE(m_khzl->unsentInserts(), 1);  // the one being inserted
    run(*m_khzl, u"post"_s);
    QCOMPARE(m_khzl->unsentInserts(), 1);
    // A posted insert stays unsent until applyUpdates, and closing drops it without sending it.
    m_khzl->close();
    QCOMPARE(m_khzl->unsentInserts(), 0);
    m_khzl->open();
    m_khzl->refresh();
    // Six rows: the dropped insert never reached the server, and ID 4, whose delete was refused,
    // is still at row 3.
    QCOMPARE(m_khzl->recordCount(), 6);
    QCOMPARE(idOf(*m_khzl, 3), 4);
}

// Values that need quoting, escaping or null handling, across text, remark, integer and money
// fields.
void ClientDatasetTest::valuesTravelExactly_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("apostropheInValue") << u"公司名称"_s << QVariant(u"O'Brien's 商行'"_s);
    QTest::newRow("onlyApostrophes") << u"公司名称"_s << QVariant(u"''"_s);
    QTest::newRow("sqlLookingText") << u"公司名称"_s << QVariant(u"x'); drop table 客户基本数据; --"_s);
    QTest::newRow("emptyTextIsNotNull") << u"公司名称"_s << QVariant(u""_s);
    QTest::newRow("nullValue") << u"公司名称"_s << QVariant();
    QTest::newRow("longChineseRemark") << u"备注"_s << QVariant(QString(2000, QChar(0x4E2D)) + u"文"_s);
    QTest::newRow("linesAndTabs") << u"备注"_s << QVariant(u"第一行\r\n\"第二行\"\t末"_s);
    QTest::newRow("integerNull") << u"密级"_s << QVariant();
    QTest::newRow("money") << u"单价"_s << QVariant(12.35);
}

// Writes the value into row 0 (ID 1) by edit and into a new row, applies both, then reopens only
// those two rows and checks that each came back equal.
void ClientDatasetTest::valuesTravelExactly()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    m_khzl->setCommandText(u"select * from 客户基本数据 where ID<=3 order by ID"_s);
    m_khzl->open();
    m_khzl->edit();
    m_khzl->setFieldValue(field, value);
    m_khzl->post();
    m_khzl->append();
    m_khzl->setFieldValue(field, value);
    m_khzl->setFieldValue(u"联系人"_s, u"新行"_s);
    m_khzl->post();
    QCOMPARE(m_khzl->applyUpdates(), 0);
    // The new row is row 3, after the three rows read, and the apply gave it its ID.
    const qint64 newId = idOf(*m_khzl, 3);

    m_khzl->close();
    m_khzl->setCommandText(u"select * from 客户基本数据 where ID=1 or ID="_s + QString::number(newId) + u" order by ID"_s);
    m_khzl->open();
    QCOMPARE(m_khzl->recordCount(), 2);
    const int column = m_khzl->fieldIndex(field);
    for (int row = 0; row < 2; ++row) {
        const QVariant stored = m_khzl->value(row, column);
        // Nullness is compared apart from the value, so empty text and null cannot pass for each
        // other.
        QCOMPARE(stored.isNull(), value.isNull());
        if (!value.isNull())
            QCOMPARE(stored, value);
    }
    QCOMPARE(m_khzl->value(1, m_khzl->fieldIndex(u"联系人"_s)).toString(), u"新行"_s);
}

void ClientDatasetTest::valuesAreFittedToTheField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("error");  // -1: none

    // Text is converted to the field's type, and the leading space is accepted: " 12" stores the
    // integer 12.
    QTest::newRow("numberTextIntoIntegerField") << u"密级"_s << QVariant(u" 12"_s) << QVariant(qlonglong(12)) << -1;
    // Empty text stores null in an integer field rather than being refused.
    QTest::newRow("emptyTextIntoIntegerFieldIsNull") << u"密级"_s << QVariant(u""_s) << QVariant() << -1;
    QTest::newRow("lettersIntoIntegerField") << u"密级"_s << QVariant(u"abc"_s) << QVariant() << int(DatasetErrorKind::InvalidValue);
    // 1.5 into the integer field 数量 is refused rather than rounded.
    QTest::newRow("fractionIntoIntegerField") << u"数量"_s << QVariant(1.5) << QVariant() << int(DatasetErrorKind::InvalidValue);
    QTest::newRow("moneyFromText") << u"单价"_s << QVariant(u"12.50"_s) << QVariant(12.5) << -1;
    // 51 characters exceed 联系人's declared size of 50; the next row shows that exactly 50 is
    // accepted.
    QTest::newRow("textLongerThanDeclaredSize")
        << u"联系人"_s << QVariant(QString(51, QChar(0x4E2D))) << QVariant() << int(DatasetErrorKind::InvalidValue);
    QTest::newRow("textOfExactlyDeclaredSize")
        << u"联系人"_s << QVariant(QString(50, QChar(0x4E2D))) << QVariant(QString(50, QChar(0x4E2D))) << -1;
    QTest::newRow("numberIntoTextField") << u"联系人"_s << QVariant(12) << QVariant(u"12"_s) << -1;
    // Single-digit month and day are zero-padded, and in the next row a time gains its seconds.
    QTest::newRow("shortDateIsWrittenInFull") << u"订单日期"_s << QVariant(u"2026-1-5"_s) << QVariant(u"2026-01-05"_s) << -1;
    QTest::newRow("dateWithTime") << u"订单日期"_s << QVariant(u"2026-11-05 8:30"_s) << QVariant(u"2026-11-05 08:30:00"_s) << -1;
    // A day that does not exist in its month is refused.
    QTest::newRow("impossibleDate") << u"订单日期"_s << QVariant(u"2026-02-30"_s) << QVariant() << int(DatasetErrorKind::InvalidValue);
    // ID cannot be set, even during an edit.
    QTest::newRow("idIsReadOnly") << u"ID"_s << QVariant(99) << QVariant() << int(DatasetErrorKind::ReadOnlyField);
    QTest::newRow("unknownField") << u"没有这个字段"_s << QVariant(1) << QVariant() << int(DatasetErrorKind::UnknownField);
}

// Outside an edit, setFieldValue throws NotEditing. A refused value must leave every field of row
// 0 as it was, and an accepted one reads back in its stored form, then posts and applies with
// nothing refused.
void ClientDatasetTest::valuesAreFittedToTheField()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    QFETCH(int, error);
    m_khzl->setCommandText(u"select * from 客户基本数据 where ID<=2 order by ID"_s);
    m_khzl->open();
    QCOMPARE(errorOf([&] { m_khzl->setFieldValue(u"联系人"_s, u"x"_s); }), DatasetErrorKind::NotEditing);
    m_khzl->edit();
    // Copy of row 0 taken after edit, to prove that a refused set changes nothing.
    const RowValues untouched = [&] {
        RowValues values;
        for (int c = 0; c < m_khzl->fieldCount(); ++c)
            values << m_khzl->value(0, c);
        return values;
    }();
    if (error >= 0) {
        QCOMPARE(int(errorOf([&] { m_khzl->setFieldValue(field, value); })), error);
        for (int c = 0; c < m_khzl->fieldCount(); ++c)
            QCOMPARE(m_khzl->value(0, c), untouched.at(c));
        return;
    }
    m_khzl->setFieldValue(field, value);
    QCOMPARE(m_khzl->fieldValue(field), stored);
    QVERIFY(m_khzl->post());
    QCOMPARE(m_khzl->applyUpdates(), 0);
}

void ClientDatasetTest::eventsFireInOrder_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("veto");       // "beforePost=stop", "beforeInsert=discard" …
    QTest::addColumn<QString>("suspended");  // an event switched off during the script
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("rowDelta");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QString>("contact");  // 联系人 of row 0 afterwards; "original" for the stored one

    const QString none;
    // open on the already opened dataset fires afterOpen and then afterScroll.
    QTest::newRow("openRunsOpenThenScroll")
        << u"open"_s << none << none << QStringList{u"afterOpen"_s, u"afterScroll"_s} << State::Browse << 0 << 0 << 0 << none;
    // append adds a sixth row and makes it current at row 5 in Insert state; it is not a change
    // until posted.
    QTest::newRow("appendRunsInsertHooksThenScroll")
        << u"append"_s << none << none << QStringList{u"beforeInsert"_s, u"afterInsert"_s, u"afterScroll"_s} << State::Insert << 5 << 1
        << 0 << none;
    // Stop from beforeInsert adds no row and fires neither afterInsert nor a scroll.
    QTest::newRow("beforeInsertStopAddsNoRow")
        << u"append"_s << u"beforeInsert=stop"_s << none << QStringList{u"beforeInsert"_s} << State::Browse << 0 << 0 << 0 << none;
    QTest::newRow("postRunsPostHooks") << u"edit set:联系人=改 post"_s << none << none << QStringList{u"beforePost"_s, u"afterPost"_s}
                                       << State::Browse << 0 << 0 << 1 << u"改"_s;
    // Stop from beforePost keeps the edit open with the new value shown and nothing logged.
    QTest::newRow("beforePostStopKeepsTheEditOpen") << u"edit set:联系人=改 post"_s << u"beforePost=stop"_s << none
                                                    << QStringList{u"beforePost"_s} << State::Edit << 0 << 0 << 0 << u"改"_s;
    // Discard instead reverts row 0 to its stored value and returns to Browse.
    QTest::newRow("beforePostDiscardRevertsTheEdit") << u"edit set:联系人=改 post"_s << u"beforePost=discard"_s << none
                                                     << QStringList{u"beforePost"_s} << State::Browse << 0 << 0 << 0 << u"original"_s;
    // row:2 scrolls once before the append; discarding the appended row removes it and leaves row
    // 2 current.
    QTest::newRow("beforePostDiscardDropsTheNewRow")
        << u"row:2 append set:联系人=改 post"_s << u"beforePost=discard"_s << none
        << QStringList{u"afterScroll"_s, u"beforeInsert"_s, u"afterInsert"_s, u"afterScroll"_s, u"beforePost"_s} << State::Browse << 2
        << 0 << 0 << u"original"_s;
    // insert during an edit posts the edit first; when that post is stopped, no row is inserted
    // and the edit stays open.
    QTest::newRow("insertStopKeepsThePendingEdit")
        << u"edit set:联系人=改 insert"_s << u"beforePost=stop"_s << none << QStringList{u"beforePost"_s} << State::Edit << 0 << 0 << 0
        << u"改"_s;
    QTest::newRow("deleteRunsDeleteHooksThenScroll") << u"delete"_s << none << none
                                                     << QStringList{u"beforeDelete"_s, u"afterDelete"_s, u"afterScroll"_s}
                                                     << State::Browse << 0 << -1 << 1 << none;
    QTest::newRow("beforeDeleteStopKeepsTheRow")
        << u"delete"_s << u"beforeDelete=stop"_s << none << QStringList{u"beforeDelete"_s} << State::Browse << 0 << 0 << 0 << none;
    // Suspending BeforeDelete skips only the stopping hook; afterDelete and afterScroll still fire
    // and the row goes.
    QTest::newRow("suspendedDeleteRuleIsSkipped") << u"delete"_s << u"beforeDelete=stop"_s << u"beforeDelete"_s
                                                  << QStringList{u"afterDelete"_s, u"afterScroll"_s} << State::Browse << 0 << -1 << 1
                                                  << none;
    // Deleting an appended row that is not yet posted cancels it, with no delete hooks and no
    // change.
    QTest::newRow("deleteOfUnpostedRowCancelsIt")
        << u"append delete"_s << none << none << QStringList{u"beforeInsert"_s, u"afterInsert"_s, u"afterScroll"_s} << State::Browse << 0
        << 0 << 0 << none;
    // Deleting the last row makes the row above it, row 3, current.
    QTest::newRow("deleteOfLastRowMovesUp") << u"last delete"_s << none << none
                                            << QStringList{u"afterScroll"_s, u"beforeDelete"_s, u"afterDelete"_s, u"afterScroll"_s}
                                            << State::Browse << 3 << -1 << 1 << none;
    // Right after open the dataset is at the beginning, so prior fires nothing.
    QTest::newRow("priorRightAfterOpenIsAlreadyAtTheBeginning")
        << u"prior"_s << none << none << QStringList{} << State::Browse << 0 << 0 << 0 << none;
    // Four moves give three scrolls: next, the prior back to row 0, and one further prior at row
    // 0; after that, prior fires nothing.
    QTest::newRow("priorPastFirstRowScrollsOnceThenStops")
        << u"next prior prior prior"_s << none << none << QStringList{u"afterScroll"_s, u"afterScroll"_s, u"afterScroll"_s}
        << State::Browse << 0 << 0 << 0 << none;
    // row:4 scrolls to the last row; the first next past it scrolls once without moving, and the
    // second fires nothing.
    QTest::newRow("nextPastLastRowScrollsOnceThenStops") << u"row:4 next next"_s << none << none
                                                         << QStringList{u"afterScroll"_s, u"afterScroll"_s} << State::Browse << 4 << 0
                                                         << 0 << none;
    // With AfterScroll suspended no move logs anything, and first brings the current row back to
    // 0.
    QTest::newRow("suspendedScrollHandlingIsSkipped")
        << u"next last first"_s << none << u"afterScroll"_s << QStringList{} << State::Browse << 0 << 0 << 0 << none;
    // Moving off an edit posts it and then scrolls to row 1.
    QTest::newRow("movingOffAnEditPostsIt") << u"edit set:联系人=改 next"_s << none << none
                                            << QStringList{u"beforePost"_s, u"afterPost"_s, u"afterScroll"_s} << State::Browse << 1 << 0
                                            << 1 << u"改"_s;
    // A stopped post keeps the dataset on row 0 in Edit state instead of moving.
    QTest::newRow("movingOffAStoppedEditStaysPut") << u"edit set:联系人=改 next"_s << u"beforePost=stop"_s << none
                                                   << QStringList{u"beforePost"_s} << State::Edit << 0 << 0 << 0 << u"改"_s;
    // A discarded post reverts the edit and stays on row 0 instead of moving to row 3.
    QTest::newRow("movingOffADiscardedEditStaysPut") << u"edit set:联系人=改 row:3"_s << u"beforePost=discard"_s << none
                                                     << QStringList{u"beforePost"_s} << State::Browse << 0 << 0 << 0 << u"original"_s;
}

// Installs logging hooks for every event, opens five rows, then runs the script and compares the
// logged event names, the state, the row, the row count, the change count and row 0's contact.
void ClientDatasetTest::eventsFireInOrder()
{
    QFETCH(QString, script);
    QFETCH(QString, veto);
    QFETCH(QString, suspended);
    QFETCH(QStringList, events);
    QFETCH(State, state);
    QFETCH(int, current);
    QFETCH(int, rowDelta);
    QFETCH(int, changes);
    QFETCH(QString, contact);

    QStringList log;
    // before(name) builds a hook that logs name and returns Stop or Discard when veto names it
    // with that verdict, and Proceed otherwise; after(name) only logs.
    auto before = [&](const QString &name) {
        return [&log, &veto, name](ClientDataset &) {
            log << name;
            if (veto == name + u"=stop"_s)
                return Verdict::Stop;
            if (veto == name + u"=discard"_s)
                return Verdict::Discard;
            return Verdict::Proceed;
        };
    };
    auto after = [&](const QString &name) { return [&log, name](ClientDataset &) { log << name; }; };
    m_khzl->setBeforeInsert(before(u"beforeInsert"_s));
    m_khzl->setAfterInsert(after(u"afterInsert"_s));
    m_khzl->setBeforePost(before(u"beforePost"_s));
    m_khzl->setAfterPost(after(u"afterPost"_s));
    m_khzl->setBeforeDelete(before(u"beforeDelete"_s));
    m_khzl->setAfterDelete(after(u"afterDelete"_s));
    m_khzl->setAfterScroll(after(u"afterScroll"_s));
    m_khzl->setAfterOpen(after(u"afterOpen"_s));

    m_khzl->setCommandText(u"select * from 客户基本数据 where ID<=5 order by ID"_s);
    m_khzl->open();
    const QString original = m_khzl->value(0, m_khzl->fieldIndex(u"联系人"_s)).toString();
    // The log is cleared so that only the script's events are compared, not those of this open.
    log.clear();
    {
        // Only these two events can be given in suspended; names.at throws for any other name.
        const std::map<QString, Event> names{{u"beforeDelete"_s, Event::BeforeDelete}, {u"afterScroll"_s, Event::AfterScroll}};
        // The Suspension lives in this optional only inside the block, so it ends before
        // isSuspended is checked below.
        std::optional<ClientDataset::Suspension> off;
        if (!suspended.isEmpty())
            off.emplace(m_khzl->suspend(names.at(suspended)));
        run(*m_khzl, script);
    }
    QCOMPARE(log, events);
    QCOMPARE(m_khzl->state(), state);
    QCOMPARE(m_khzl->currentRow(), current);
    // rowDelta counts from the five rows with ID up to 5.
    QCOMPARE(m_khzl->recordCount(), 5 + rowDelta);
    QCOMPARE(m_khzl->changeCount(), changes);
    // "original" compares with row 0's contact as read right after open.
    if (!contact.isEmpty())
        QCOMPARE(m_khzl->value(0, m_khzl->fieldIndex(u"联系人"_s)).toString(), contact == u"original" ? original : contact);

    // Suspensions end with their scope.
    QVERIFY(!m_khzl->isSuspended(Event::BeforeDelete));
    QVERIFY(!m_khzl->isSuspended(Event::AfterScroll));
}

// The hook clears itself while it runs; calls stays at 1 because open's scroll fired it and the
// later next finds no hook.
void ClientDatasetTest::hookMayReplaceItselfWhileRunning()
{
    int calls = 0;
    m_khzl->setAfterScroll([&](ClientDataset &dataset) {
        ++calls;
        dataset.setAfterScroll({});
    });
    m_khzl->setCommandText(u"select * from 客户基本数据 where ID<=5 order by ID"_s);
    m_khzl->open();
    m_khzl->next();
    QCOMPARE(calls, 1);
}

void ClientDatasetTest::refreshKeepsTheCurrentRow()
{
    m_khzl->setPacketRecords(20);
    m_khzl->setCommandText(u"select * from 客户基本数据 order by ID"_s);
    m_khzl->open();
    m_khzl->moveTo(45);
    const qint64 id = idOf(*m_khzl, 45);
    // With 20-row packets, reaching row 45 has fetched three packets, 60 rows.
    QCOMPARE(m_khzl->recordCount(), 60);

    auto other = logIn(m_fixture->host());
    // The second login deletes the ID at row 3, above the current row, so after refresh the same
    // ID is found one row earlier, at 44.
    other->execute(u"runsql_dp"_s, u"delete from 客户基本数据 where ID="_s + QString::number(idOf(*m_khzl, 3)));
    m_khzl->refresh();
    QCOMPARE(m_khzl->currentRow(), 44);
    QCOMPARE(idOf(*m_khzl, 44), id);
    // refresh holds at least as many rows as before.
    QVERIFY(m_khzl->recordCount() >= 60);

    // The row itself gone: the same position.
    other->execute(u"runsql_dp"_s, u"delete from 客户基本数据 where ID="_s + QString::number(id));
    m_khzl->refresh();
    // With its own row gone, refresh keeps position 44.
    QCOMPARE(m_khzl->currentRow(), 44);

    m_khzl->edit();
    // During an edit, refresh and applyUpdates both throw Editing; after close, refresh throws
    // Closed.
    QCOMPARE(errorOf([&] { m_khzl->refresh(); }), DatasetErrorKind::Editing);
    QCOMPARE(errorOf([&] { m_khzl->applyUpdates(); }), DatasetErrorKind::Editing);
    m_khzl->cancel();
    m_khzl->close();
    QCOMPARE(errorOf([&] { m_khzl->refresh(); }), DatasetErrorKind::Closed);
}

// Bookmarks are taken on rows 7, 2 and 3 (IDs 8, 3 and 4), then an insert at row 0 shifts every
// row down. Each bookmark must still find its row, which is then deleted. The beforeDelete hook
// always stops, so these deletes go through only while it is suspended.
void ClientDatasetTest::bookmarksFollowRowsAcrossDeletes()
{
    m_khzl->setCommandText(u"select * from 客户基本数据 where ID<=10 order by ID"_s);
    m_khzl->open();
    m_khzl->setBeforeDelete([](ClientDataset &) { return Verdict::Stop; });
    const QList<ClientDataset::Bookmark> selection{m_khzl->bookmarkAt(7), m_khzl->bookmarkAt(2), m_khzl->bookmarkAt(3)};
    {
        const auto off = m_khzl->suspend(Event::BeforeDelete);
        m_khzl->moveTo(0);
        m_khzl->insert();  // shifts every row by one
        m_khzl->post();
        for (ClientDataset::Bookmark bookmark : selection) {
            // rowOfBookmark gives the row's current index after the shift, and -1 once the row is
            // deleted.
            const int row = m_khzl->rowOfBookmark(bookmark);
            QVERIFY(row >= 0);
            QVERIFY(m_khzl->moveTo(row));
            QVERIFY(m_khzl->deleteRecord());
        }
    }
    QCOMPARE(m_khzl->rowOfBookmark(selection.first()), -1);
    QList<qint64> ids;
    // Row 0 is the inserted row and is skipped; IDs 3, 4 and 8 are gone from the rest.
    for (int row = 1; row < m_khzl->recordCount(); ++row)
        ids << idOf(*m_khzl, row);
    QCOMPARE(ids, (QList<qint64>{1, 2, 5, 6, 7, 9, 10}));
    QVERIFY(!m_khzl->deleteRecord());  // the rule is back
    // The insert and three deletes are applied with nothing refused, and IDs 3, 4 and 8 are gone
    // from the server.
    QCOMPARE(m_khzl->applyUpdates(), 0);
    QCOMPARE(scalar(*m_connection, u"select count(*) as count1 from 客户基本数据 where ID=3 or ID=4 or ID=8"_s), 0);
}

// A dataset on runsql_dp runs its command with execute on a closed dataset, the only way that
// succeeds here. SqlText::quoted doubles the apostrophe, as the check for 'it''s' shows.
void ClientDatasetTest::executeNeedsAClosedDataset()
{
    ClientDataset runsql(m_connection.get(), u"runsql_dp"_s);
    runsql.setCommandText(data::SqlText::lines({u"update 客户基本数据 set 备注="_s + data::SqlText::quoted(u"it's"_s), u"where ID=1"_s}));
    // execute returns the number of rows affected, 1 for the single ID.
    QCOMPARE(runsql.execute(), 1);
    QCOMPARE(scalar(*m_connection, u"select count(*) as count1 from 客户基本数据 where 备注='it''s'"_s), 1);

    m_khzl->setCommandText(u"select * from 客户基本数据 where ID<=2"_s);
    m_khzl->open();
    // An open dataset refuses execute with Open and stays open.
    QCOMPARE(errorOf([&] { m_khzl->execute(); }), DatasetErrorKind::Open);
    QVERIFY(m_khzl->isOpen());
}

JIANJIE_TEST_MAIN_CORE(ClientDatasetTest)
#include "ClientDatasetTest.moc"

/*
 * Runs field changes and new-name statements against a real database through the server's backend,
 * then checks the stored rows, the indexes and the row IDs that follow. Each slot starts from
 * init, which opens a fresh database, a backend and a connection, and creates 订单 with an identity
 * key, three nullable fields and two indexes on the text fields. cleanup releases the three in
 * reverse order. The helpers read results back: rows runs a T-SQL query and turns each row into
 * cells joined by '|', and indexCount asks the native catalog how many indexes made by create
 * index a table has. The data-driven slots repeat the checks over tables made two ways, and over
 * names and widths that must be accepted or refused.
 */
#include "ServerFixture.h"
#include "TestMain.h"

using namespace Qt::StringLiterals;
using namespace jianjie::server;
using jianjie::dialect::Target;
using jianjie::dialect::translate;

namespace {

// Renders one cell as text so whole rows can be compared as strings. Integers and doubles go
// through QString::number, so 1.5 gives "1.5" and a double 2.0 gives "2". Text is returned as is
// and a null becomes NULL. Any other alternative of Value becomes '?', which no expected row
// contains.
QString textOf(const Value &value)
{
    if (const auto *number = std::get_if<qint64>(&value))
        return QString::number(*number);
    if (const auto *number = std::get_if<double>(&value))
        return QString::number(*number);
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    return isNull(value) ? u"NULL"_s : u"?"_s;
}

} // namespace

// Changing a field of a record table on a real database, SQLite or the PostgreSQL server
// JIANJIE_TEST_PG names, and the names and widths a table or field may have.
class TestColumnChange : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void widenKeepsRowsIndexesAndRisingIds_data();
    void widenKeepsRowsIndexesAndRisingIds();
    void narrowingBelowTheLongestTextIsRefused();
    void numberFieldChangesType();
    void shopNamesAndWidths_data();
    void shopNamesAndWidths();

private:
    QStringList rows(const QString &tsql);
    qint64 indexCount(const QString &table);

    // init makes these three in this order, each from the one before, and cleanup resets them in
    // reverse, so the connection goes first and the database last.
    std::unique_ptr<jianjie::test::ServerFixture::Database> m_database;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<Connection> m_connection;
};

void TestColumnChange::init()
{
    m_database = std::make_unique<jianjie::test::ServerFixture::Database>();
    m_backend = m_database->open();
    m_connection = m_backend->connect();
    // The statements are joined by CR LF with no semicolons, so the translator has to split them
    // on their keywords. The two indexes are the 2 that indexCount expects before and after every
    // change.
    m_connection->execute(u"create table 订单 (ID int identity(1,1) primary key, 联系人 varchar(20) null, "
                          u"省市 varchar(20) null, 金额 float null)\r\n"
                          u"create index 联系人索引 on 订单(联系人)\r\n"
                          u"create index 省市索引 on 订单(省市)"_s);
}

void TestColumnChange::cleanup()
{
    m_connection.reset();
    m_backend.reset();
    m_database.reset();
}

// The query goes through the translating path and fetch(0, …) fills the list. The expected lists
// in the tests name every row, so they rely on this call returning all of them.
QStringList TestColumnChange::rows(const QString &tsql)
{
    QList<ValueRow> values;
    m_connection->query(tsql)->fetch(0, values);
    QStringList out;
    for (const ValueRow &row : std::as_const(values)) {
        QStringList cells;
        for (const Value &value : row)
            cells << textOf(value);
        out << cells.join(u'|');
    }
    return out;
}

// Counts indexes with a native query that the translator does not touch, binding the table name as
// its one parameter. On PostgreSQL the key's index is left out by its name ending in pkey. On
// SQLite the rows with a null sql are left out, and those are the indexes SQLite makes itself.
// Both sides therefore count only indexes made by create index, which is 2 after init.
qint64 TestColumnChange::indexCount(const QString &table)
{
    const QString sql = m_database->isPostgres()
                            ? u"SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() AND tablename = $1 "
                              u"AND indexname NOT LIKE '%%pkey'"_s
                            : u"SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL"_s;
    QList<ValueRow> values;
    m_connection->queryNative(sql, {table})->fetch(0, values);
    // std::get throws std::bad_variant_access if the count comes back as anything other than
    // qint64.
    return std::get<qint64>(values.constFirst().constFirst());
}

// An empty made means the test uses the table from init. The other row makes 新订单 as an empty copy
// of 订单 and then creates the same two indexes, so both tables start with an index count of 2.
void TestColumnChange::widenKeepsRowsIndexesAndRisingIds_data()
{
    QTest::addColumn<QString>("made");  // how the table came to be
    QTest::newRow("tableMadeByCreateTable") << QString();
    QTest::newRow("tableMadeFromTheTemplate")
        << u"select top 0 * into 新订单 from 订单\r\ncreate index 联系人索引 on 新订单(联系人)\r\n"
           u"create index 省市索引 on 新订单(省市)"_s;
}

// Inserts three rows and deletes ID 3, so the highest ID ever used is no longer in the table.
// Widening 联系人 from 20 to 100 must keep the two rows, the null in 省市, both indexes and the table
// order. On SQLite the file must also pass its integrity check. The next insert must get ID 4, not
// 3, which shows the identity counter survived the change.
void TestColumnChange::widenKeepsRowsIndexesAndRisingIds()
{
    QFETCH(QString, made);
    const QString table = made.isEmpty() ? u"订单"_s : u"新订单"_s;
    if (!made.isEmpty())
        m_connection->execute(made);
    m_connection->execute(u"insert into %1 (联系人, 省市, 金额) values ('张三', '北京', 1.5)\r\n"
                          u"insert into %1 (联系人, 省市, 金额) values ('O''Brien', null, 2)\r\n"
                          u"insert into %1 (联系人, 省市, 金额) values ('李四', '上海', 3)\r\n"
                          u"delete from %1 where ID = 3"_s.arg(table));
    QCOMPARE(indexCount(table), 2);
    // A second table made after the target gives tableNames an order that a change to the target
    // could disturb. The list taken here is compared again after the change.
    m_connection->execute(u"select top 0 * into 后来表 from 订单"_s);
    const QStringList tables = m_connection->tableNames();

    m_connection->execute(u"alter Table %1 alter COLUMN  联系人 varchar(100) null"_s.arg(table));

    // The table keeps its place: the first table is the one a desk opens at start.
    QCOMPARE(m_connection->tableNames(), tables);
    if (!m_database->isPostgres()) {
        QList<ValueRow> check;
        m_connection->queryNative(u"PRAGMA integrity_check"_s, {})->fetch(0, check);
        QCOMPARE(textOf(check.constFirst().constFirst()), u"ok"_s);
    }

    QCOMPARE(rows(u"select ID, 联系人, 省市, 金额 from %1 order by ID"_s.arg(table)),
             (QStringList{u"1|张三|北京|1.5"_s, u"2|O'Brien|NULL|2"_s}));
    QCOMPARE(indexCount(table), 2);
    // The row deleted at the top keeps its ID: the next one goes above it.
    const QString wide(60, u'长');
    // The 60-character value holds no apostrophe, so splicing it in with arg needs no quoting.
    m_connection->execute(u"insert into %1 (联系人) values ('%2')"_s.arg(table, wide));
    QCOMPARE(rows(u"select ID, len(联系人) from %1 where 联系人 like '长%%'"_s.arg(table)), QStringList{u"4|60"_s});
    // A text the old width refused fits now on every target.
    QCOMPARE(rows(u"select count(*) from %1 where 联系人 = '%2'"_s.arg(table, wide)), QStringList{u"1"_s});
}

// The stored value has 12 characters and the new width is 10, so the change must throw
// DatabaseError. Both rows and both indexes must be left as they were. A width of 12 then
// succeeds, and the value reads back whole.
void TestColumnChange::narrowingBelowTheLongestTextIsRefused()
{
    const QString longest = u"一二三四五六七八九十甲乙"_s;  // 12 characters
    m_connection->execute(u"insert into 订单 (联系人) values ('%1')\r\ninsert into 订单 (联系人) values ('短')"_s.arg(longest));

    bool refused = false;
    try {
        m_connection->execute(u"alter Table 订单 alter COLUMN  联系人 varchar(10) null"_s);
    } catch (const DatabaseError &error) {
        refused = true;
        // Only on SQLite must the message quote the value that does not fit; on PostgreSQL the
        // refusal alone is checked.
        if (!m_database->isPostgres())
            QVERIFY2(error.message().contains(longest), qPrintable(error.message()));
    }
    QVERIFY(refused);
    QCOMPARE(rows(u"select ID, 联系人 from 订单 order by ID"_s), (QStringList{u"1|"_s + longest, u"2|短"_s}));
    QCOMPARE(indexCount(u"订单"_s), 2);

    // Exactly as wide as the longest text is enough.
    m_connection->execute(u"alter Table 订单 alter COLUMN 联系人 varchar(12) null"_s);
    QCOMPARE(rows(u"select 联系人 from 订单 where ID = 1"_s), QStringList{longest});
}

// Deletes ID 2, then turns 金额 from float into int not null. The remaining row must keep ID 1 and
// its 7, so 金额 + 1 gives 8. The next insert must get 3, so the identity counter is kept across the
// change.
void TestColumnChange::numberFieldChangesType()
{
    m_connection->execute(u"insert into 订单 (金额) values (7)\r\ninsert into 订单 (金额) values (9)\r\n"
                          u"delete from 订单 where ID = 2"_s);
    // Stored numbers change their type: on SQLite the table is copied.
    m_connection->execute(u"alter table 订单 alter column 金额 int not null"_s);
    QCOMPARE(rows(u"select ID, 金额 + 1 from 订单"_s), QStringList{u"1|8"_s});
    QCOMPARE(indexCount(u"订单"_s), 2);
    m_connection->execute(u"insert into 订单 (金额) values (3)"_s);
    QCOMPARE(rows(u"select max(ID) from 订单"_s), QStringList{u"3"_s});
    bool refused = false;
    try {
        // This insert leaves 金额 unset. The field is now not null with no default, so the insert
        // must throw.
        m_connection->execute(u"insert into 订单 (联系人) values ('无金额')"_s);
    } catch (const DatabaseError &) {
        refused = true;
    }
    QVERIFY2(refused, "NOT NULL holds after the change");
}

// Each row pairs a statement with whether it must be accepted. Letters, digits and underscores in
// a name pass, as do widths 1 and 4000 and a table copied from the template. Refused are a
// temporary table as target, a blank, an apostrophe or a sign inside a quoted name, a bracketed
// reserved word, a name of 21 characters, widths 0 and 4001, and changing a field to width 8000.
void TestColumnChange::shopNamesAndWidths_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("chineseLettersDigitsUnderscore")
        << u"alter Table 订单 add 微信_ID2 varchar(60) null"_s << true;
    QTest::newRow("widthOfOne") << u"alter Table 订单 add 标记 varchar(1) null"_s << true;
    QTest::newRow("widthOf4000") << u"alter Table 订单 add 长备注 varchar(4000) null"_s << true;
    QTest::newRow("newTableFromTemplate") << u"select top 0 * into 订单2024 from 订单"_s << true;
    QTest::newRow("temporaryTablesAreNotTheShops") << u"select * into #结果 表 from 订单"_s << false;
    QTest::newRow("bracketedBlank") << u"alter Table 订单 add [微 信] varchar(60) null"_s << false;
    QTest::newRow("quotedApostrophe") << u"alter Table 订单 add \"O'x\" varchar(60) null"_s << false;
    QTest::newRow("bracketedTableName") << u"select top 0 * into [新 表] from 订单"_s << false;
    QTest::newRow("createTableWithSign") << u"create table [表-1] (ID int identity(1,1) primary key)"_s << false;
    QTest::newRow("reservedWordBracketed") << u"alter Table 订单 add [drop] varchar(60) null"_s << false;
    QTest::newRow("longerThan20") << u"alter Table 订单 add %1 varchar(60) null"_s.arg(QString(21, u'字')) << false;
    QTest::newRow("widthZero") << u"alter Table 订单 add 空 varchar(0) null"_s << false;
    QTest::newRow("width4001") << u"alter Table 订单 add 太长 varchar(4001) null"_s << false;
    QTest::newRow("changedToWidth8000") << u"alter Table 订单 alter COLUMN 联系人 varchar(8000) null"_s << false;
}

// translate must give the same answer for both targets, whichever database runs the test. execute
// must then throw DatabaseError exactly when the row is refused. 订单 must still hold no rows either
// way.
void TestColumnChange::shopNamesAndWidths()
{
    QFETCH(QString, tsql);
    QFETCH(bool, accepted);
    for (const Target target : {Target::Sqlite, Target::Postgres})
        QCOMPARE(translate(tsql, target).ok(), accepted);
    bool ran = true;
    try {
        m_connection->execute(tsql);
    } catch (const DatabaseError &) {
        ran = false;
    }
    QCOMPARE(ran, accepted);
    QCOMPARE(rows(u"select count(*) from 订单"_s), QStringList{u"0"_s});
}

JIANJIE_TEST_MAIN_CORE(TestColumnChange)

#include "TestColumnChange.moc"

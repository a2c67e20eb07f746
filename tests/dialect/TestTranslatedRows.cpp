/*
 * Sends T-SQL through the backend's query path on a real database and compares the rows that come
 * back, so each case checks what the translated statement does on the target rather than what text
 * it becomes. init makes a fresh database for every case and runs schema. schema creates 客户基本数据
 * with six rows and 表二 as an empty copy holding one row of its own. rows runs one data row's text,
 * renders every cell with cellText and joins the cells with '|'. A DatabaseError fails the case
 * with the server's message, so it is not compared as an empty result.
 */
#include "ServerFixture.h"
#include "TestMain.h"

using namespace Qt::StringLiterals;
using namespace jianjie::server;

namespace {

// Joins with CR LF so the statement splitting here works on the same line breaks as the
// translator's own tests.
QString lines(const QStringList &parts)
{
    return parts.join(u"\r\n"_s);
}

// Renders each alternative of Value: null as NULL, numbers through QString::number, booleans as 1
// or 0, date-times by their text and bytes as hex. The last branch returns v itself, so it
// compiles only while every remaining alternative converts to QString.
QString cellText(const Value &value)
{
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return u"NULL"_s;
            else if constexpr (std::is_same_v<T, qint64> || std::is_same_v<T, double>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, bool>)
                return v ? u"1"_s : u"0"_s;
            else if constexpr (std::is_same_v<T, DateTimeText>)
                return v.text;
            else if constexpr (std::is_same_v<T, QByteArray>)
                return QString::fromLatin1(v.toHex());
            else
                return v;
        },
        value);
}

// Two record tables in the shape the client uses, written through the translator too.
const QString schema = lines({
    u"create table 客户基本数据 (ID int identity(1,1) primary key, 公司名称 varchar(60) null, "
    u"联系人 varchar(20) null, 省市 varchar(20) null, 金额 float null, 录入日期 datetime null)"_s,
    u"insert into 客户基本数据 (公司名称,联系人,省市,金额,录入日期) values ('北京百货','O''Brien','北京',10.5,'2024-01-02')"_s,
    u"insert into 客户基本数据 (公司名称,联系人,省市,金额,录入日期) values ('上海商行','张三','上海',20,'2024-02-03')"_s,
    u"insert into 客户基本数据 (公司名称,联系人,省市,金额) values ('北京书店','李四','北京',null)"_s,
    u"insert into 客户基本数据 (公司名称,联系人,省市,金额) values ('[特价]店','王五','广州',5)"_s,
    u"insert into 客户基本数据 (公司名称,联系人,省市,金额) values ('100%好','赵六','上海',7)"_s,
    u"insert into 客户基本数据 (公司名称,联系人,省市,金额) values ('北京书店','钱七','北京',3)"_s,
    u"select top 0 * into 表二 from 客户基本数据"_s,
    u"insert into 表二 (公司名称,联系人,省市) values ('广州商场','孙八','广州')"_s,
});

} // namespace

// T-SQL in, rows out, through the server's backend on a real database: SQLite, or
// PostgreSQL when JIANJIE_TEST_PG names a server.
class TestTranslatedRows : public QObject {
    Q_OBJECT

private slots:
    // init builds the database, backend and connection in this order and runs schema through the
    // translator, so each case starts from the same six rows.
    void init();
    void cleanup();
    void rows_data();
    void rows();

private:
    std::unique_ptr<jianjie::test::ServerFixture::Database> m_database;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<Connection> m_connection;
};

void TestTranslatedRows::init()
{
    m_database = std::make_unique<jianjie::test::ServerFixture::Database>();
    m_backend = m_database->open();
    m_connection = m_backend->connect();
    m_connection->execute(schema);
}

void TestTranslatedRows::cleanup()
{
    m_connection.reset();
    m_backend.reset();
    m_database.reset();
}

void TestTranslatedRows::rows_data()
{
    QTest::addColumn<QString>("tsql");
    QTest::addColumn<QStringList>("expected");  // a row's cells joined by '|'

    // The inner query yields the smallest ID, 1, so id>=1 with top 2 gives IDs 1 and 2.
    QTest::newRow("pageOneStartsAtSmallestId")
        << lines({u"select top 2 ID, 公司名称 from 客户基本数据"_s, u"where id>="_s, u"(select max(ID) from "_s,
                  u"(select top 1 ID from 客户基本数据  order by ID) as T)"_s, u" order by id"_s})
        << QStringList{u"1|北京百货"_s, u"2|上海商行"_s};
    // The largest of the first two IDs is 2, so id>2 starts the second page at ID 3.
    QTest::newRow("pageTwoStartsAfterFirstPage")
        << lines({u"select top 2 ID, 公司名称 from 客户基本数据"_s, u"where id>"_s, u"(select max(ID) from "_s,
                  u"(select top 2 ID from 客户基本数据  order by ID) as T)"_s, u" order by id"_s})
        << QStringList{u"3|北京书店"_s, u"4|[特价]店"_s};
    QTest::newRow("topZeroGivesNoRows") << u"Select top 0 * from 客户基本数据"_s << QStringList{};
    QTest::newRow("apostropheInValue")
        << u"select ID from 客户基本数据 where 联系人='O''Brien'"_s << QStringList{u"1"_s};
    // The pattern starts with a lower-case o and the stored value with a capital, so this checks
    // that LIKE ignores ASCII case on both targets.
    QTest::newRow("likeIgnoresAsciiCase")
        << u"select ID from 客户基本数据 where 联系人 like 'o''b%'"_s << QStringList{u"1"_s};
    // [[] is a literal [ in a T-SQL LIKE pattern, so only the row whose name starts with [特价]
    // matches, ID 4.
    QTest::newRow("likeBracketClassIsLiteral")
        << u"select ID from 客户基本数据 where 公司名称 like '[[]特价]%'"_s << QStringList{u"4"_s};
    // [%] is a literal percent, so '%0[%]%' matches only the 100% name, ID 5.
    QTest::newRow("likePercentClassIsLiteral")
        << u"select ID from 客户基本数据 where 公司名称 like '%0[%]%'"_s << QStringList{u"5"_s};
    QTest::newRow("plusConcatenatesText")
        << u"select '省:' + 省市 + '/' + 联系人 from 客户基本数据 where ID=2"_s << QStringList{u"省:上海/张三"_s};
    // Row 3 has a null 金额, so isnull gives 0; its 联系人 is present and is kept.
    QTest::newRow("isnullReplacesNull")
        << u"select isnull(金额, 0), isnull(联系人, 'x') from 客户基本数据 where ID=3"_s << QStringList{u"0|李四"_s};
    // len drops trailing blanks but keeps leading ones: 'ab  ' gives 2 and ' a' gives 2.
    QTest::newRow("lenIgnoresTrailingBlanks") << u"select len('ab  '), len(' a')"_s << QStringList{u"2|2"_s};
    // All six rows are counted because getdate() compares as a date-time between the two text
    // bounds.
    QTest::newRow("getdateIsADateTime")
        << u"select count(*) from 客户基本数据 where getdate() > '2020-01-01' and getdate() < '2200-01-01'"_s
        << QStringList{u"6"_s};
    // Only row 2 is at or after the bound. Rows 3 to 6 have a null date and never match.
    QTest::newRow("textComparedToDate")
        << u"select ID from 客户基本数据 where 录入日期 >= '2024-02-01'"_s << QStringList{u"2"_s};
    QTest::newRow("duplicatesGroupByHaving")
        << u"select 公司名称, count(*) as n from 客户基本数据 group by 公司名称 having count(*)>1"_s
        << QStringList{u"北京书店|2"_s};
    // IDs 1, 2 and 5 carry 10.5, 20 and 7. Only 10.5 and 7 lie between 6 and 15, which leaves IDs
    // 1 and 5.
    QTest::newRow("inAndBetween")
        << u"select ID from 客户基本数据 where ID in (1,2,5) and 金额 between 6 and 15 order by ID"_s
        << QStringList{u"1"_s, u"5"_s};
    // The distinct cities are 北京, 上海 and 广州. In descending code-point order the first two are 广州
    // and 北京.
    QTest::newRow("distinctTopOrdered")
        << u"select distinct top 2 省市 from 客户基本数据 order by 省市 desc"_s
        << QStringList{u"广州"_s, u"北京"_s};
    // Each table has one row in 广州. The union keeps one copy of each name, and order by 1 sorts on
    // the first column.
    QTest::newRow("unionOfTwoTables")
        << lines({u"Select  公司名称 from 客户基本数据"_s, u"where 省市 = '广州'"_s, u"union"_s,
                  u"Select  公司名称 from 表二"_s, u"where 省市 = '广州'"_s, u"order by 1"_s})
        << QStringList{u"[特价]店"_s, u"广州商场"_s};
    // The search copies the three rows in 北京 (IDs 1, 3 and 6) into #jianjie, indexes the copy and
    // pages it. top 2 from the smallest ID gives 1 and 3.
    QTest::newRow("searchIntoResultTableThenPage")
        << lines({u"select  *  into #jianjie from"_s, u" (select * from  客户基本数据"_s, u"where 省市 like '北京%'"_s,
                  u") as t"_s, u"create index ID索引 on #jianjie(ID)"_s,
                  u"select top 2 ID, 联系人 from #jianjie where id>=(select max(ID) from (select top 1 ID from "
                  u"#jianjie order by ID) as T) order by id"_s})
        << QStringList{u"1|O'Brien"_s, u"3|李四"_s};
    // Dropping #jianjie must free both the table name and its index name, so the same select into
    // and create index can run again. The second copy holds only ID 2.
    QTest::newRow("resultTableDroppedAndMadeAgain")
        << lines({u"select * into #jianjie from (select * from 客户基本数据 where ID=1) as t"_s,
                  u"create index ID索引 on #jianjie(ID)"_s, u"drop table #jianjie"_s,
                  u"select * into #jianjie from (select * from 客户基本数据 where ID=2) as t"_s,
                  u"create index ID索引 on #jianjie(ID)"_s, u"select ID from #jianjie"_s})
        << QStringList{u"2"_s};
    // The same index name on two tables must not collide. Dropping it by table.index removes only
    // the one on 表二, which can then be made again.
    QTest::newRow("sameIndexNameOnTwoTables")
        << lines({u"create index 省市索引 on 客户基本数据(省市)"_s, u"create index 省市索引 on 表二(省市)"_s,
                  u"drop index 表二.省市索引"_s, u"create index 省市索引 on 表二(省市)"_s,
                  u"select count(*) from 表二 where 省市='广州'"_s})
        << QStringList{u"1"_s};
    // Carries an edit back: row 3 is changed in #jianjie, copied into #2jianjie and written to
    // 客户基本数据 with update … from, joined on ID. Rows 1, 2 and 4 keep their contacts.
    QTest::newRow("carryOverChangedRows")
        << lines({u"select * into #jianjie from (select * from 客户基本数据 where 省市 = '北京') as t"_s,
                  u"update #jianjie set 联系人='改' where ID=3"_s,
                  u"select  *  into #2jianjie from"_s, u"(select * from #jianjie"_s, u"where ID=3"_s, u") as t"_s,
                  u"update 客户基本数据 set "_s, u"公司名称=#2jianjie.公司名称"_s, u","_s,
                  u"联系人=#2jianjie.联系人"_s, u" from "_s, u"客户基本数据,#2jianjie"_s,
                  u"where 客户基本数据.ID=#2jianjie.id"_s, u"select ID, 联系人 from 客户基本数据 where ID<=4 order by ID"_s})
        << QStringList{u"1|O'Brien"_s, u"2|张三"_s, u"3|改"_s, u"4|王五"_s};
    // The copy keeps ID 2, and the new row in #jianjie gets an ID above it. Only that row (ID > 2)
    // is inserted back, where it gets 7, the next ID after the six seeded rows.
    QTest::newRow("carryOverNewRowsGetNewIds")
        << lines({u"select * into #jianjie from (select * from 客户基本数据 where ID=2) as t"_s,
                  u"insert into #jianjie (公司名称, 联系人) values ('新店','新人')"_s,
                  u"insert  into 客户基本数据"_s, u"("_s, u"公司名称"_s, u","_s, u"联系人"_s, u")"_s, u"(select "_s,
                  u"公司名称"_s, u","_s, u"联系人"_s, u" from #jianjie"_s, u"where ID > 2)"_s,
                  u"select ID, 公司名称, 联系人 from 客户基本数据 where ID > 6"_s})
        << QStringList{u"7|新店|新人"_s};
    QTest::newRow("carryOverDeletes")
        << lines({u"delete from 客户基本数据"_s, u"where id=3"_s, u"or  id=5"_s,
                  u"select ID from 客户基本数据 order by ID"_s})
        << QStringList{u"1"_s, u"2"_s, u"4"_s, u"6"_s};
    // The three rows in 北京 go, leaving three. The empty line between the statements splits
    // nothing.
    QTest::newRow("deleteAllOfSearchOddSpacing")
        << lines({u"DELETE   FROM 客户基本数据"_s, u"where 省市 = '北京'"_s, u""_s,
                  u"Select  count(*) as count1 from 客户基本数据"_s})
        << QStringList{u"3"_s};
    // Only the rows in 上海 (IDs 2 and 5) get the new name.
    QTest::newRow("viewRightsOfListing")
        << lines({u"update 客户基本数据 set 公司名称 ='x'"_s, u"where 省市 like '上海%'"_s,
                  u"select ID from 客户基本数据 where 公司名称='x' order by ID"_s})
        << QStringList{u"2"_s, u"5"_s};
    // A table copied from the template with top 0 starts its own identity at 1.
    QTest::newRow("newTableFromTemplateWithIndexes")
        << lines({u"select top 0 *  into 新表 from  客户基本数据"_s, u"create index 省市索引 on 新表(省市)"_s,
                  u"create index ID索引 on 新表(ID)"_s, u"insert into 新表 (公司名称) values ('x')"_s,
                  u"insert into 新表 (公司名称) values ('y')"_s, u"select ID, 公司名称 from 新表 order by ID"_s})
        << QStringList{u"1|x"_s, u"2|y"_s};
    // Two fields are added in one statement. After 积分 is dropped, 微信 reads null on row 1 and the
    // value set on row 2.
    QTest::newRow("addAndDropFields")
        << lines({u"alter Table 客户基本数据 add 微信 varchar(60) null, 积分 float"_s,
                  u"update 客户基本数据 set 微信='w', 积分=1.5 where ID=2"_s,
                  u"alter Table 客户基本数据 DROP column 积分"_s,
                  u"select 微信 from 客户基本数据 where ID<=2 order by ID"_s})
        << QStringList{u"NULL"_s, u"w"_s};
    // A backslash in the pattern is an ordinary character as in T-SQL, and c: matches the stored
    // C: because case is ignored.
    QTest::newRow("likeBackslashIsLiteral")
        << lines({u"insert into 表二 (公司名称) values ('C:\\路径\\x')"_s,
                  u"select count(*) from 表二 where 公司名称 like 'c:\\路%'"_s})
        << QStringList{u"1"_s};
    // LIKE on the float column reads the number as text, so only 10.5 matches '10%'.
    QTest::newRow("likeOnNumberColumn")
        << u"select ID from 客户基本数据 where 金额 like '10%'"_s << QStringList{u"1"_s};
    // The copy keeps IDs 2 and 5, and a new row in the result table continues at 6, one above the
    // highest copied ID.
    QTest::newRow("resultTableNewRowsContinueAboveCopiedIds")
        << lines({u"select * into #jianjie from (select * from 客户基本数据 where ID in (2,5)) as t"_s,
                  u"insert into #jianjie (联系人) values ('新')"_s,
                  u"select ID, 联系人 from #jianjie order by ID"_s})
        << QStringList{u"2|张三"_s, u"5|赵六"_s, u"6|新"_s};
    // Both tables have a row with ID 1. The union keeps both because their other fields differ, so
    // the result table holds two rows that share ID 1.
    QTest::newRow("unionOfTablesSharingIdsIntoResultTable")
        << lines({u"select  *  into #jianjie  from "_s, u"("_s, u"Select  * from 客户基本数据"_s, u"where ID = 1"_s,
                  u"union"_s, u"Select  * from 表二"_s, u"where ID = 1"_s, u") as t"_s,
                  u"create index ID索引 on #jianjie(ID)"_s, u"select count(*), min(ID), max(ID) from #jianjie"_s})
        << QStringList{u"2|1|1"_s};
    // Once 表二 is dropped, select into may create a new 表二, here with one row.
    QTest::newRow("dropTableFreesItsName")
        << lines({u"drop table 表二"_s, u"select * into 表二 from (select top 1 ID from 客户基本数据) as t"_s,
                  u"select count(*) from 表二"_s})
        << QStringList{u"1"_s};
}

void TestTranslatedRows::rows()
{
    QFETCH(QString, tsql);
    QFETCH(QStringList, expected);
    QStringList actual;
    try {
        auto cursor = m_connection->query(tsql);
        QList<ValueRow> rows;
        cursor->fetch(0, rows);
        for (const ValueRow &row : std::as_const(rows)) {
            QStringList cells;
            for (const Value &value : row)
                cells << cellText(value);
            actual << cells.join(u'|');
        }
    } catch (const DatabaseError &error) {
        QFAIL(qPrintable(error.message()));
    }
    QCOMPARE(actual, expected);
}

JIANJIE_TEST_MAIN_CORE(TestTranslatedRows)
#include "TestTranslatedRows.moc"

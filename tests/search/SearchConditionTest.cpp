/*
 * Checks search::conditionLine, which writes the where line for one field, operator and value, and
 * search::fieldReference, which writes a field name for use in a statement. initTestCase builds
 * the table 检索表 once, with the layout of 默认表结构 and four known rows, and opens the one connection
 * that every test row shares. operators compares each produced line with the expected text, then
 * appends it to a count query and checks how many rows the server finds. This shows both the exact
 * text and what it matches.
 */
#include "SearchCondition.h"
#include "ServerFixture.h"
#include "ServiceConnection.h"
#include "TestMain.h"

using namespace jianjie;
using search::SearchOperator;

// Lets QTest data columns hold SearchOperator values.
Q_DECLARE_METATYPE(SearchOperator)

class SearchConditionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void operators_data();
    void operators();
    void fieldNamesNeverChangeTheStatement_data();
    void fieldNamesNeverChangeTheStatement();

private:
    std::unique_ptr<test::ServerFixture> m_server;
    data::ServiceConnection m_connection;
};

void SearchConditionTest::initTestCase()
{
    m_server = std::make_unique<test::ServerFixture>();
    m_connection.setHost(m_server->host());
    // "select top 0 * into" copies the columns of 默认表结构 without its rows; the four inserts follow
    // in the same call, separated by \r\n.
    m_connection.open(QStringLiteral("admin"), QStringLiteral("1"), QString());
    // A small table of known rows, made the way a new record table is made.
    m_connection.execute(QStringLiteral("runsql_dp"),
                         QStringLiteral("select top 0 * into 检索表 from 默认表结构\r\n"
                                        "insert into 检索表 (联系人, 省市, 数量) values ('张三', '北京市', 5)\r\n"
                                        "insert into 检索表 (联系人, 省市, 数量) values ('李四', '北京郊区', 50)\r\n"
                                        "insert into 检索表 (联系人, 省市, 数量) values ('王五', '南京市', 100)\r\n"
                                        "insert into 检索表 (联系人, 省市, 数量) values ('O''Brien', '上海市', 200)"));
}

void SearchConditionTest::operators_data()
{
    QTest::addColumn<SearchOperator>("op");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("rows");

    // 京 is in 北京市, 北京郊区 and 南京市, so 3.
    QTest::newRow("contains") << SearchOperator::Contains << QStringLiteral("省市") << QStringLiteral("京")
                              << QStringLiteral("where 省市 like '%京%'") << 3;
    // The text is compared exactly, including its double space; 南京市 and 上海市 remain, so 2.
    QTest::newRow("notContains") << SearchOperator::NotContains << QStringLiteral("省市") << QStringLiteral("北京")
                                 << QStringLiteral("where 省市 not like  '%北京%'") << 2;
    QTest::newRow("prefix") << SearchOperator::Prefix << QStringLiteral("省市") << QStringLiteral("北京")
                            << QStringLiteral("where 省市 like '北京%'") << 2;
    // 市 ends 北京市, 南京市 and 上海市, so 3.
    QTest::newRow("suffix") << SearchOperator::Suffix << QStringLiteral("省市") << QStringLiteral("市")
                            << QStringLiteral("where 省市 like '%市'") << 3;
    QTest::newRow("equal") << SearchOperator::Equal << QStringLiteral("联系人") << QStringLiteral("张三")
                           << QStringLiteral("where 联系人 = '张三'") << 1;
    QTest::newRow("notEqual") << SearchOperator::NotEqual << QStringLiteral("联系人") << QStringLiteral("张三")
                              << QStringLiteral("where 联系人 <>  '张三'") << 3;
    // The value is quoted even for a number; only the row with 200 is counted.
    QTest::newRow("greaterComparesQuotedText") << SearchOperator::Greater << QStringLiteral("数量") << QStringLiteral("100")
                                               << QStringLiteral("where 数量 > '100'") << 1;
    // 100 and 200, so 2.
    QTest::newRow("greaterOrEqual") << SearchOperator::GreaterOrEqual << QStringLiteral("数量") << QStringLiteral("100")
                                    << QStringLiteral("where 数量 >= '100'") << 2;
    // Only 5, so 1.
    QTest::newRow("less") << SearchOperator::Less << QStringLiteral("数量") << QStringLiteral("50")
                          << QStringLiteral("where 数量 < '50'") << 1;
    // 5 and 50, so 2.
    QTest::newRow("lessOrEqual") << SearchOperator::LessOrEqual << QStringLiteral("数量") << QStringLiteral("50")
                                 << QStringLiteral("where 数量 <= '50'") << 2;
    QTest::newRow("apostropheInValue") << SearchOperator::Equal << QStringLiteral("联系人") << QStringLiteral("O'Brien")
                                       << QStringLiteral("where 联系人 = 'O''Brien'") << 1;
    // Every apostrophe is doubled, so the whole typed text stays one literal and matches no name.
    QTest::newRow("injectionAttemptFindsNothing") << SearchOperator::Equal << QStringLiteral("联系人")
                                                  << QStringLiteral("x' or '1'='1")
                                                  << QStringLiteral("where 联系人 = 'x'' or ''1''=''1'") << 0;
    // Blanks are not trimmed; no name holds two spaces, so 0.
    QTest::newRow("blanksAreSearchedAsTyped") << SearchOperator::Contains << QStringLiteral("联系人") << QStringLiteral("  ")
                                              << QStringLiteral("where 联系人 like '%  %'") << 0;
}

void SearchConditionTest::operators()
{
    QFETCH(SearchOperator, op);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, line);
    QFETCH(int, rows);
    // The exact text matters, including the double spaces some operators leave.
    QCOMPARE(search::conditionLine(op, field, value), line);
    const auto result = m_connection.openQuery(QStringLiteral("s1_dp"),
                                               QStringLiteral("select count(*) as count1 from 检索表\r\n") + line, 0);
    // The count query returns a single row whose first column is count1.
    QCOMPARE(result.rows.first().first().toInt(), rows);
}

void SearchConditionTest::fieldNamesNeverChangeTheStatement_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("reference");
    QTest::newRow("chineseName") << QStringLiteral("公司名称") << QStringLiteral("公司名称");
    QTest::newRow("asciiName") << QStringLiteral("ID") << QStringLiteral("ID");
    // Plain names stay bare; a space or a leading digit puts the name in brackets.
    QTest::newRow("space") << QStringLiteral("a b") << QStringLiteral("[a b]");
    // A ] inside the name is doubled inside the brackets, so the name cannot close the brackets
    // early.
    QTest::newRow("quoteAndBracket") << QStringLiteral("x'] y") << QStringLiteral("[x']] y]");
    QTest::newRow("leadingDigit") << QStringLiteral("1列") << QStringLiteral("[1列]");
}

void SearchConditionTest::fieldNamesNeverChangeTheStatement()
{
    QFETCH(QString, field);
    QFETCH(QString, reference);
    QCOMPARE(search::fieldReference(field), reference);
}

JIANJIE_TEST_MAIN_CORE(SearchConditionTest)
#include "SearchConditionTest.moc"

/*
 * Checks the SqlText helpers. quoted and likeLiteral are run against a live fixture server to show
 * that what they build reaches the server meaning exactly the given text, while lines is checked
 * by plain string comparison. One server and connection serve all the tests, made in initTestCase
 * and released in cleanupTestCase.
 */
#include "ClientDataset.h"
#include "ServerFixture.h"
#include "SqlText.h"
#include "TestMain.h"

using namespace jianjie;
using namespace Qt::StringLiterals;
using data::SqlText::likeLiteral;
using data::SqlText::lines;
using data::SqlText::quoted;

class SqlTextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void quotedValueReachesTheServerIntact_data();
    void quotedValueReachesTheServerIntact();
    void likePatternMatchesOnlyItself_data();
    void likePatternMatchesOnlyItself();
    void linesAreJoinedWithCrLf_data();
    void linesAreJoinedWithCrLf();

private:
    std::unique_ptr<test::ServerFixture> m_fixture;
    std::unique_ptr<data::ServiceConnection> m_connection;
};

void SqlTextTest::initTestCase()
{
    m_fixture = std::make_unique<test::ServerFixture>();
    m_connection = std::make_unique<data::ServiceConnection>();
    m_connection->setHost(m_fixture->host());
    m_connection->open(u"admin"_s, u"1"_s, QString());
}

void SqlTextTest::cleanupTestCase()
{
    m_connection.reset();
    m_fixture.reset();
}

void SqlTextTest::quotedValueReachesTheServerIntact_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("literal");
    QTest::newRow("plainText") << u"北京百货"_s << u"'北京百货'"_s;
    // Each apostrophe is doubled and the whole value wrapped: O'Brien gives 'O''Brien'.
    QTest::newRow("apostropheInValue") << u"O'Brien"_s << u"'O''Brien'"_s;
    QTest::newRow("onlyAnApostrophe") << u"'"_s << u"''''"_s;
    QTest::newRow("apostropheAtBothEnds") << u"'x'"_s << u"'''x'''"_s;
    QTest::newRow("emptyValue") << u""_s << u"''"_s;
    QTest::newRow("injectionAttempt") << u"' or '1'='1"_s << u"''' or ''1''=''1'"_s;
    QTest::newRow("commentAndSemicolon") << u"a'; drop table 客户基本数据; --"_s << u"'a''; drop table 客户基本数据; --'"_s;
    QTest::newRow("doubleQuotesAndBrackets") << u"\"[x]\""_s << u"'\"[x]\"'"_s;
}

void SqlTextTest::quotedValueReachesTheServerIntact()
{
    QFETCH(QString, value);
    QFETCH(QString, literal);
    QCOMPARE(quoted(value), literal);

    data::ClientDataset s1(m_connection.get(), u"s1_dp"_s);
    // No company name equals these values, so a single row with count 0 shows the literal did not
    // change the statement's shape.
    s1.setCommandText(lines({u"select count(*) as count1 from 客户基本数据"_s, u"where 公司名称="_s + quoted(value)}));
    s1.open();
    QCOMPARE(s1.fieldValue(u"count1"_s).toLongLong(), 0);
    QCOMPARE(s1.recordCount(), 1);
    s1.close();
    // Selecting the literal back must return the original text unchanged.
    s1.setCommandText(u"select "_s + quoted(value) + u" as v"_s);
    s1.open();
    QCOMPARE(s1.fieldValue(u"v"_s).toString(), value);
}

void SqlTextTest::likePatternMatchesOnlyItself_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("other");
    // `other` is what the text would match were its wildcards left as they are.
    QTest::newRow("percent") << u"50%"_s << u"50 pieces"_s;
    QTest::newRow("underscore") << u"a_b"_s << u"axb"_s;
    QTest::newRow("bracketRange") << u"[ab]"_s << u"a"_s;
    QTest::newRow("apostrophe") << u"O'_"_s << u"O'x"_s;
}

void SqlTextTest::likePatternMatchesOnlyItself()
{
    QFETCH(QString, text);
    QFETCH(QString, other);
    data::ClientDataset s1(m_connection.get(), u"s1_dp"_s);
    // True when the admin row matches value like '%' + likeLiteral(text) + '%', checked by a count
    // of 1.
    auto matches = [&](const QString &value) {
        s1.close();
        s1.setCommandText(u"select count(*) as n from 员工账号 where "_s + quoted(value) + u" like "_s
                          + quoted(u'%' + likeLiteral(text) + u'%') + u" and 用户名称='admin'"_s);
        s1.open();
        return s1.fieldValue(u"n"_s).toLongLong() == 1;
    };
    QVERIFY(matches(text));
    QVERIFY(matches(u"在"_s + text + u"里"_s));
    // other would match only if text's wildcards kept their meaning, so it must not match.
    QVERIFY(!matches(other));
}

void SqlTextTest::linesAreJoinedWithCrLf_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("text");
    QTest::newRow("twoLines") << QStringList{u"select *"_s, u"from 客户基本数据"_s} << u"select *\r\nfrom 客户基本数据"_s;
    QTest::newRow("oneLineHasNoLineEnd") << QStringList{u"select 1"_s} << u"select 1"_s;
    QTest::newRow("emptyLineKept") << QStringList{u"a"_s, QString(), u"b"_s} << u"a\r\n\r\nb"_s;
    // An empty list joins to an empty string, with no line end.
    QTest::newRow("noLines") << QStringList{} << QString();
}

void SqlTextTest::linesAreJoinedWithCrLf()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, text);
    QCOMPARE(lines(parts), text);
}

JIANJIE_TEST_MAIN_CORE(SqlTextTest)
#include "SqlTextTest.moc"

/*
 * Checks senders::lookUpPostalCode against a 邮政编码 table that initTestCase empties and refills with
 * four rows through another desk before the AdminDesk is opened. Each data row gives a typed code
 * and the province and county expected back, where an empty province means no match. The cases
 * cover exact codes, prefix matches, the longest shared beginning of the code, and input that is
 * too short or holds non-digit characters.
 */
#include "AdminDesk.h"
#include "PostalLookup.h"
#include "ServerFixture.h"
#include "TestMain.h"

using namespace Qt::StringLiterals;
using namespace jianjie;

// The province and county the sender window fills from a typed postal code.
class PostalLookupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void lookUp_data();
    void lookUp();
    void lookUpLeavesTheScratchDatasetClosed();

private:
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::AdminDesk> m_desk;
};

void PostalLookupTest::initTestCase()
{
    m_server = std::make_unique<test::ServerFixture>();
    // Rows of its own, inserted out of code order, so the seeded table cannot decide a case.
    test::runAsOtherDesk(m_server->host(),
                         {u"delete from 邮政编码"_s,
                          u"insert into 邮政编码 (邮政编码,省市,县市) values ('992000','丙省','丁县')"_s,
                          u"insert into 邮政编码 (邮政编码,省市,县市) values ('991200','乙省','丙县')"_s,
                          u"insert into 邮政编码 (邮政编码,省市,县市) values ('991010','甲省','乙县')"_s,
                          u"insert into 邮政编码 (邮政编码,省市,县市) values ('991000','甲省','甲县')"_s});
    // The desk is opened only after the rows are replaced, so it sees just these four codes.
    m_desk = std::make_unique<test::AdminDesk>(m_server->host());
}

void PostalLookupTest::cleanupTestCase()
{
    // Teardown runs in reverse order of creation: the desk goes before the server whose host it
    // was opened on.
    m_desk.reset();
    m_server.reset();
}

void PostalLookupTest::lookUp_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("county");

    QTest::newRow("exactSixDigits") << u"991010"_s << u"甲省"_s << u"乙县"_s;
    QTest::newRow("exactCodeBeforeLongerOnes") << u"992000"_s << u"丙省"_s << u"丁县"_s;
    // "991" is the beginning of 991000, 991010 and 991200, and the smallest of these, 991000,
    // gives 甲县.
    QTest::newRow("threeDigitPrefixTakesTheSmallestCode") << u"991"_s << u"甲省"_s << u"甲县"_s;
    // 991015 shares "99101" (five digits) with 991010 but only "9910" (four) with 991000, so 乙县 is
    // expected.
    QTest::newRow("longestSharedBeginningWins") << u"991015"_s << u"甲省"_s << u"乙县"_s;
    // 992999 shares "992" with 992000 and only "99" with every other code.
    QTest::newRow("unknownEndFallsBackToTheProvince") << u"992999"_s << u"丙省"_s << u"丁县"_s;
    QTest::newRow("twoDigitsAreEnough") << u"99"_s << u"甲省"_s << u"甲县"_s;
    QTest::newRow("oneDigitFindsNothing") << u"9"_s << QString() << QString();
    QTest::newRow("emptyFindsNothing") << QString() << QString() << QString();
    QTest::newRow("lettersFindNothing") << u"99a000"_s << QString() << QString();
    QTest::newRow("blankFindsNothing") << u"99 000"_s << QString() << QString();
    QTest::newRow("wildcardFindsNothing") << u"99%"_s << QString() << QString();
    QTest::newRow("apostropheFindsNothing") << u"99'"_s << QString() << QString();
    QTest::newRow("fullWidthDigitsFindNothing") << u"９９１０１０"_s << QString() << QString();
    // 980000 shares only "9" with every code, which is below the two digits that 99 shows are
    // enough.
    QTest::newRow("noCodeSharesTwoDigits") << u"980000"_s << QString() << QString();
}

void PostalLookupTest::lookUp()
{
    QFETCH(QString, code);
    QFETCH(QString, province);
    QFETCH(QString, county);
    const auto region = senders::lookUpPostalCode(m_desk->module, code);
    // Rows that expect an empty province must give no result at all.
    QCOMPARE(region.has_value(), !province.isEmpty());
    if (region) {
        QCOMPARE(region->province, province);
        QCOMPARE(region->county, county);
    }
}

void PostalLookupTest::lookUpLeavesTheScratchDatasetClosed()
{
    QVERIFY(senders::lookUpPostalCode(m_desk->module, u"991"_s));
    // After a lookup that matches, s1 must not be left open.
    QVERIFY(!m_desk->module.s1->isOpen());
}

JIANJIE_TEST_MAIN_CORE(PostalLookupTest)
#include "PostalLookupTest.moc"

/*
 * Tests ReferenceTable against a seeded server. It checks the SQL lines searchQuery builds for
 * each operator, how search narrows or keeps the dataset's rows, and how save sends edits, reports
 * rows another desk saved first, and keeps unsent changes when it fails. Each test function gets a
 * fresh PromptedServer through init and cleanup, and opens one or two Desk connections to it. Each
 * ReferenceTable works directly on the module dataset it is given, so the tests read row counts
 * and pending changes from that dataset.
 */
#include "DatasetFields.h"
#include "Desk.h"
#include "ReferenceTable.h"
#include "PromptedServer.h"
#include "TestMain.h"

using namespace Qt::StringLiterals;
using namespace jianjie;
using reference::ReferenceTable;
using search::SearchOperator;
using test::Desk;

// Registered so SearchOperator can serve as a QTest data column.
Q_DECLARE_METATYPE(SearchOperator)

class ReferenceTableTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function, so each test starts on a new server fixture with a new
    // prompter.
    void init()
    {
        m_served.start();
    }

    void cleanup() { m_served.stop(); }

    // The doubled blank after from and after not like belongs to the expected text. An apostrophe
    // in the value is doubled so it cannot close the literal. An empty value yields an empty list,
    // meaning no statement at all.
    void searchQuery_data()
    {
        QTest::addColumn<SearchOperator>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("query");
        QTest::newRow("twoBlanksBeforeTheTable")
            << SearchOperator::Contains << u"北京"_s
            << QStringList{u"select * from  邮政编码"_s, u"where 省市 like '%北京%'"_s};
        QTest::newRow("twoBlanksAfterNotLike")
            << SearchOperator::NotContains << u"北京"_s
            << QStringList{u"select * from  邮政编码"_s, u"where 省市 not like  '%北京%'"_s};
        QTest::newRow("apostropheCannotEndTheLiteral")
            << SearchOperator::Equal << u"x' or '1'='1"_s
            << QStringList{u"select * from  邮政编码"_s, u"where 省市 = 'x'' or ''1''=''1'"_s};
        QTest::newRow("emptyValueRunsNothing") << SearchOperator::Contains << QString() << QStringList{};
    }

    void searchQuery()
    {
        QFETCH(SearchOperator, op);
        QFETCH(QString, value);
        QFETCH(QStringList, query);
        Desk desk(m_served.host());
        // The dataset is never opened here; only the returned lines are compared.
        QCOMPARE(ReferenceTable(desk.module, *desk.module.post, u"邮政编码"_s).searchQuery(op, u"省市"_s, value), query);
    }

    void searchNarrowsTheRows_data()
    {
        QTest::addColumn<SearchOperator>("op");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("rows");
        // Beijing's 16 districts; 鼓楼区 lies in 南京, 徐州, 福州 and 开封.
        QTest::newRow("prefixOfAMunicipality") << SearchOperator::Prefix << u"省市"_s << u"北京"_s << 16;
        QTest::newRow("sameCountyInFourCities") << SearchOperator::Equal << u"县市"_s << u"鼓楼区"_s << 4;
        // A lone apostrophe is searched as plain text: search still reports true and no row
        // matches.
        QTest::newRow("apostropheFindsNothingAndBreaksNothing") << SearchOperator::Contains << u"县市"_s << u"'"_s << 0;
    }

    void searchNarrowsTheRows()
    {
        QFETCH(SearchOperator, op);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, rows);
        Desk desk(m_served.host());
        ReferenceTable postal(desk.module, *desk.module.post, u"邮政编码"_s);
        postal.open();
        // Confirms the column the rows above rely on exists, so a renamed column fails here rather
        // than as a wrong count.
        QVERIFY(entry::fieldNames(*desk.module.post).contains(u"县市"_s));
        QVERIFY(postal.search(op, field, value));
        // The count is read from the module dataset itself, which search re-queried in place.
        QCOMPARE(desk.module.post->recordCount(), rows);
    }

    void emptyValueKeepsTheRows()
    {
        Desk desk(m_served.host());
        ReferenceTable industries(desk.module, *desk.module.hydm, u"行业代码"_s);
        industries.open();
        const int all = desk.module.hydm->recordCount();
        const QString command = desk.module.hydm->commandText();
        // With an empty value, search returns false and runs nothing, so the command text and the
        // row count must both be unchanged.
        QVERIFY(!industries.search(SearchOperator::Contains, u"行业名称1"_s, QString()));
        QCOMPARE(desk.module.hydm->commandText(), command);
        QCOMPARE(desk.module.hydm->recordCount(), all);
    }

    void failedSearchPutsTheRowsBack()
    {
        Desk desk(m_served.host());
        ReferenceTable postal(desk.module, *desk.module.post, u"邮政编码"_s);
        postal.open();
        QVERIFY(postal.search(SearchOperator::Equal, u"县市"_s, u"鼓楼区"_s));
        // Searching a column that does not exist throws. Afterwards the dataset must still be open
        // on the four rows of the previous search.
        QVERIFY_THROWS_EXCEPTION(std::exception, postal.search(SearchOperator::Equal, u"没有这一列"_s, u"1"_s));
        QVERIFY(desk.module.post->isOpen());
        QCOMPARE(desk.module.post->recordCount(), 4);
    }

    // Both desks load and edit the same row (行政区划代码 440106) and change its postal code to
    // different values.
    void saveSendsEditsAndKeepsRefusedOnes()
    {
        Desk first(m_served.host());
        Desk second(m_served.host());
        ReferenceTable mine(first.module, *first.module.post, u"邮政编码"_s);
        ReferenceTable theirs(second.module, *second.module.post, u"邮政编码"_s);
        for (ReferenceTable *table : {&mine, &theirs}) {
            table->open();
            QVERIFY(table->search(SearchOperator::Equal, u"行政区划代码"_s, u"440106"_s));
            QVERIFY(table->dataset().edit());
        }
        first.module.post->setFieldValue(u"邮政编码"_s, u"510630"_s);
        second.module.post->setFieldValue(u"邮政编码"_s, u"510000"_s);
        // save returns how many edits were refused: zero here, and nothing is left pending.
        QCOMPARE(mine.save(), 0);
        QCOMPARE(first.module.post->changeCount(), 0);

        // The other desk edited the row that was saved in the meantime.
        QCOMPARE(theirs.save(), 1);
        // The refused edit stays pending in the second desk's dataset, with its value intact.
        QCOMPARE(second.module.post->changeCount(), 1);
        QCOMPARE(second.module.post->fieldValue(u"邮政编码"_s).toString(), u"510000"_s);
        // Checks on the server that the first desk's value is the one stored.
        QCOMPARE(first.number(u"select count(*) from 邮政编码 where 邮政编码='510630' and 县市='天河区'"_s), 1);
    }

    void failedSaveKeepsTheChanges()
    {
        Desk desk(m_served.host());
        ReferenceTable industries(desk.module, *desk.module.hydm, u"行业代码"_s);
        industries.open();
        QVERIFY(desk.module.hydm->edit());
        desk.module.hydm->setFieldValue(u"行业名称4"_s, u"改过的名称"_s);
        // Closing the module's connection makes save throw. The edit must survive as one pending
        // change that still holds the typed value.
        desk.module.sk().close();
        QVERIFY_THROWS_EXCEPTION(std::exception, industries.save());
        QCOMPARE(desk.module.hydm->changeCount(), 1);
        QCOMPARE(desk.module.hydm->fieldValue(u"行业名称4"_s).toString(), u"改过的名称"_s);
    }

private:
    // Recreated by init and torn down by cleanup for every test function.
    test::PromptedServer m_served;
};

JIANJIE_TEST_MAIN_CORE(ReferenceTableTest)

#include "ReferenceTableTest.moc"

/*
 * Tests against a server fixture that a save applies a modify or delete only when the before
 * values sent with it equal what is stored, with null and empty text kept apart. Each test logs in
 * to a fresh fixture and sets stored values with a SQL statement through execute. It reads rows
 * with openQuery, then sends RowChange lists through applyUpdates. The checks are refusedCount and
 * refusedIndexes, plus row counts from a separate count query to see which changes reached the
 * table.
 */
#include "ServerFixture.h"
#include "ServiceConnection.h"
#include "TestMain.h"

using namespace jianjie;
using data::FieldDef;
using data::RowChange;
using data::RowValues;
using data::ServiceConnection;

namespace {

const QString khzl = QStringLiteral("khzl_dp");
const QString runsql = QStringLiteral("runsql_dp");
const QString s1 = QStringLiteral("s1_dp");

// Each test opens its own connection to the fixture's host with one fixed account, password and
// set name.
std::unique_ptr<ServiceConnection> logIn(const QString &host)
{
    auto connection = std::make_unique<ServiceConnection>();
    connection->setHost(host);
    connection->open(QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("测试账套"));
    return connection;
}

// Returns -1 when no field has the name; callers verify both indexes are found before using them.
int fieldIndex(const QList<FieldDef> &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name == name)
            return i;
    return -1;
}

// Counts rows of 客户基本数据 matching the where clause; a count query returns one row of one cell,
// which is read as the number.
qint64 count(ServiceConnection &connection, const QString &where)
{
    const auto result = connection.openQuery(s1, QStringLiteral("select count(*) as n from 客户基本数据 where ") + where, 0);
    return result.rows.first().first().toLongLong();
}

} // namespace

// A save holds every row to the values its desk saw, null and empty text told apart,
// however many rows of the save share one statement.
class SaveBeforeValuesTest : public QObject {
    Q_OBJECT

private slots:
    // A new fixture for every test function and data row, so values one row writes are not seen by
    // the next.
    void init() { m_fixture = std::make_unique<test::ServerFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void beforeValueMustBeTheStoredOne_data();
    void beforeValueMustBeTheStoredOne();
    void rowsOfOneStatementWithDifferentNulls();

private:
    std::unique_ptr<test::ServerFixture> m_fixture;
};

void SaveBeforeValuesTest::beforeValueMustBeTheStoredOne_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");  // as SQL
    QTest::addColumn<QVariant>("seen");
    QTest::addColumn<bool>("accepted");
    // The invalid QVariant stands for null and the empty QString for empty text; the rows below
    // treat them as different values.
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
    // The same rule for a number field: zero and null do not match each other.
    QTest::newRow("zeroSeenAsZero") << QStringLiteral("密级") << QStringLiteral("0") << QVariant(qlonglong(0)) << true;
    QTest::newRow("zeroSeenAsNull") << QStringLiteral("密级") << QStringLiteral("0") << null << false;
    QTest::newRow("nullNumberSeenAsZero") << QStringLiteral("密级") << QStringLiteral("NULL") << QVariant(qlonglong(0)) << false;
    QTest::newRow("nullNumberSeenAsNull") << QStringLiteral("密级") << QStringLiteral("NULL") << null << true;
}

void SaveBeforeValuesTest::beforeValueMustBeTheStoredOne()
{
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QVariant, seen);
    QFETCH(bool, accepted);
    auto connection = logIn(m_fixture->host());
    // Sets the field under test to the stored value on rows 1 and 2, and 备注 to a known value that
    // a refused modify must leave in place.
    connection->execute(runsql, QStringLiteral("update 客户基本数据 set %1 = %2, 备注 = '原样' where ID <= 2").arg(field, stored));
    const QString query = QStringLiteral("select * from 客户基本数据 where ID <= 2 order by ID");
    const auto rows = connection->openQuery(khzl, query, 500);
    const int column = fieldIndex(rows.fields, field);
    const int remark = fieldIndex(rows.fields, QStringLiteral("备注"));
    QVERIFY(column >= 0 && remark >= 0);

    // Row 1 is modified with the seen value as its before value and a new 备注 after it; row 2 is
    // deleted with the same seen value.
    RowValues modifiedBefore = rows.rows.at(0);
    modifiedBefore[column] = seen;
    RowValues modifiedAfter = modifiedBefore;
    modifiedAfter[remark] = QStringLiteral("改了");
    RowValues deletedBefore = rows.rows.at(1);
    deletedBefore[column] = seen;
    const auto result = connection->applyUpdates(khzl, query, rows.fields,
                                                 {RowChange{RowChange::Kind::Modify, modifiedBefore, modifiedAfter},
                                                  RowChange{RowChange::Kind::Delete, deletedBefore, {}}});

    // Both changes rest on the same seen value, so either both are refused, at indexes 0 and 1 of
    // the change list, or neither is.
    QCOMPARE(result.refusedCount, accepted ? 0 : 2);
    QCOMPARE(result.refusedIndexes, accepted ? QList<int>{} : (QList<int>{0, 1}));
    QCOMPARE(count(*connection, QStringLiteral("ID = 1 and 备注 = '改了'")), accepted ? 1 : 0);
    QCOMPARE(count(*connection, QStringLiteral("ID = 2")), accepted ? 0 : 1);
}

void SaveBeforeValuesTest::rowsOfOneStatementWithDifferentNulls()
{
    auto connection = logIn(m_fixture->host());
    // Four rows with different mixes of null and empty text in 公司名称 and 联系人, sent in one save.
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
            // A null QString becomes a null QVariant, so row 4's 备注 is saved as null, which the
            // count below checks.
            after[remark] = remarks.at(r).isNull() ? QVariant() : QVariant(remarks.at(r));
            changes << RowChange{RowChange::Kind::Modify, seen.at(r), after};
        }
        return connection->applyUpdates(khzl, query, fields, changes);
    };
    auto seen = connection->openQuery(khzl, query, 500).rows;
    const auto first = save(seen, {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QString()});
    QCOMPARE(first.refusedCount, 0);
    QCOMPARE(count(*connection, QStringLiteral("ID = 1 and 备注 = '一'")), 1);
    QCOMPARE(count(*connection, QStringLiteral("ID = 3 and 备注 = '三'")), 1);
    QCOMPARE(count(*connection, QStringLiteral("ID = 4 and 备注 is null")), 1);

    // Now rows 2 and 3 are seen with null and empty text swapped, row 4 with its own nulls.
    seen = connection->openQuery(khzl, query, 500).rows;
    // Index 1 (ID 2) now sees 公司名称 as null where it stores empty text; index 2 (ID 3) sees 联系人 as
    // empty where it stores 丙人. Only those two are refused, while rows 1 and 4 save.
    QList<RowValues> stale = seen;
    stale[1][name] = QVariant();
    stale[2][contact] = QStringLiteral("");
    const auto second = save(stale, {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")});
    QCOMPARE(second.refusedIndexes, (QList<int>{1, 2}));
    QCOMPARE(count(*connection, QStringLiteral("ID = 1 and 备注 = '甲'")), 1);
    QCOMPARE(count(*connection, QStringLiteral("ID = 2 and 备注 = '二'")), 1);
    QCOMPARE(count(*connection, QStringLiteral("ID = 3 and 备注 = '三'")), 1);
    QCOMPARE(count(*connection, QStringLiteral("ID = 4 and 备注 = '丁'")), 1);

    // New rows leave their null fields to the table, whichever fields those are.
    RowValues withName(fields.size()), withContact(fields.size());
    withName[name] = QStringLiteral("新甲");
    withContact[contact] = QStringLiteral("新乙");
    const auto inserted = connection->applyUpdates(
        khzl, query, fields, {RowChange{RowChange::Kind::Insert, {}, withName}, RowChange{RowChange::Kind::Insert, {}, withContact}});
    QCOMPARE(inserted.refusedCount, 0);
    QCOMPARE(count(*connection, QStringLiteral("公司名称 = '新甲' and 联系人 is null")), 1);
    QCOMPARE(count(*connection, QStringLiteral("联系人 = '新乙' and 公司名称 is null")), 1);
}

JIANJIE_TEST_MAIN_CORE(SaveBeforeValuesTest)
#include "SaveBeforeValuesTest.moc"

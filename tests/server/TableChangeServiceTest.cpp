/*
 * Drives table-structure changes through a data::ServiceConnection against a TablesServer that
 * init starts and cleanup stops around each test. Each test opens desks as named accounts, sends
 * SQL through runsql_dp, and reads back refusal messages, index counts, table lists, field lists
 * or single numbers. An empty refusal means the server raised no ServiceException, so the
 * statement went through.
 */
#include "ServiceConnection.h"
#include "TablesServer.h"
#include "TestMain.h"

using namespace Qt::StringLiterals;
using namespace jianjie;
using test::TablesServer;

// Table changes as desks send them through the data service, on SQLite or on the PostgreSQL
// server JIANJIE_TEST_PG names: what the rights allow, the names the server takes, and a
// widened field through the whole service.
class TableChangeServiceTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_served.start(); }
    void cleanup() { m_served.stop(); }

    void newTableComesWithItsIndexesUnderTheCreateRight();
    void shopNamesRefusedForAdministratorsToo_data();
    void shopNamesRefusedForAdministratorsToo();
    void widenedFieldKeepsRisingIds();

private:
    // Opens as the given user on the running server's host, always in the 账套 account set.
    std::unique_ptr<data::ServiceConnection> desk(const QString &user, const QString &password)
    {
        auto connection = std::make_unique<data::ServiceConnection>();
        connection->setHost(m_served.host());
        connection->open(user, password, u"账套"_s);
        return connection;
    }

    // Only a ServiceException is turned into its message; any other exception leaves the test.
    static QString refusal(data::ServiceConnection &connection, const QString &sql)
    {
        try {
            connection.execute(u"runsql_dp"_s, sql);
        } catch (const data::ServiceException &error) {
            return error.error().message;
        }
        return QString();
    }

    // The query must yield at least one row with one column, since the first cell is read without
    // a check.
    qint64 number(data::ServiceConnection &connection, const QString &sql)
    {
        return connection.openQuery(u"s1_dp"_s, sql, 0).rows.constFirst().constFirst().toLongLong();
    }

    TablesServer m_served;
};

void TableChangeServiceTest::newTableComesWithItsIndexesUnderTheCreateRight()
{
    // The account holds only the 创建新表 right, so each later refusal comes from that right alone.
    m_served.addAccount(u"孙建表"_s, u"建表组"_s, {u"创建新表"_s});
    auto clerk = desk(u"孙建表"_s, TablesServer::password);
    // Both indexes go on the table the same batch creates, so the whole script passes under the
    // create right.
    QCOMPARE(refusal(*clerk, u"select top 0 *  into 新表 from  默认表结构\r\ncreate index 省市索引 on 新表(省市)\r\n"
                             u"create index 县市索引 on 新表(县市)"_s),
             QString());
    QCOMPARE(m_served.indexCount(u"新表"_s), 2);
    // An index on a table that was there before changes its structure.
    QCOMPARE(refusal(*clerk, u"create index 地区索引 on 新表(地区)"_s), u"无权修改结构！"_s);
    // One index on an existing table refuses the whole batch, and the later check shows 又一表 was
    // not created either.
    QCOMPARE(refusal(*clerk, u"select top 0 * into 又一表 from 默认表结构\r\ncreate index 省市索引 on 客户基本数据(省市)"_s),
             u"无权修改结构！"_s);
    QCOMPARE(m_served.indexCount(u"新表"_s), 2);
    QVERIFY(!clerk->call(u"GetAllTables1"_s).contains(u"又一表"_s));
}

void TableChangeServiceTest::shopNamesRefusedForAdministratorsToo_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("tableNameWithBlank") << u"select top 0 * into [新 表] from 默认表结构"_s;
    QTest::newRow("fieldNameWithApostrophe") << u"alter Table 客户基本数据 add [O'x] varchar(10) null"_s;
    QTest::newRow("fieldNameStartingWithDigit") << u"alter Table 客户基本数据 add [1号] varchar(10) null"_s;
    QTest::newRow("widthAbove4000") << u"alter Table 客户基本数据 add 备忘 varchar(5000) null"_s;
    QTest::newRow("widenedAbove4000") << u"alter Table 客户基本数据 alter COLUMN 联系人 varchar(4001) null"_s;
}

void TableChangeServiceTest::shopNamesRefusedForAdministratorsToo()
{
    QFETCH(QString, sql);
    auto admin = desk(u"admin"_s, u"1"_s);
    // Tables and fields are captured first so that a refused statement can be shown to leave both
    // unchanged.
    const QStringList tables = admin->call(u"GetAllTables1"_s);
    const QList<data::FieldDef> fields = admin->openQuery(u"s1_dp"_s, u"select top 0 * from 客户基本数据"_s, 0).fields;
    QVERIFY(!refusal(*admin, sql).isEmpty());
    QCOMPARE(admin->call(u"GetAllTables1"_s), tables);
    QCOMPARE(admin->openQuery(u"s1_dp"_s, u"select top 0 * from 客户基本数据"_s, 0).fields, fields);
}

void TableChangeServiceTest::widenedFieldKeepsRisingIds()
{
    auto clerk = desk(TablesServer::clerk, TablesServer::password);
    const qint64 top = number(*clerk, u"select max(ID) from 客户基本数据"_s);
    const qint64 rows = number(*clerk, u"select count(*) from 客户基本数据"_s);
    // The clerk lacks the delete right, so the admin removes the row with the highest ID.
    QCOMPARE(refusal(*clerk, u"delete from 客户基本数据 where ID = %1"_s.arg(top)), u"无权删除数据！"_s);
    auto admin = desk(u"admin"_s, u"1"_s);
    admin->execute(u"runsql_dp"_s, u"delete from 客户基本数据 where ID = %1"_s.arg(top));

    // Widening the field is accepted for the clerk and must keep the existing rows, one fewer than
    // at the start.
    QCOMPARE(refusal(*clerk, u"alter Table 客户基本数据 alter COLUMN  联系人 varchar(100) null"_s), QString());

    QCOMPARE(number(*clerk, u"select count(*) from 客户基本数据"_s), rows - 1);
    clerk->execute(u"runsql_dp"_s, u"insert into 客户基本数据 (联系人, 录入) values ('%1', '王会计')"_s.arg(QString(90, u'长')));
    // The new row takes top + 1 rather than reusing the deleted ID: with top 50 deleted, max(ID)
    // drops to 49 and the insert gets 51.
    QCOMPARE(number(*clerk, u"select max(ID) from 客户基本数据"_s), top + 1);
    // All 90 characters are stored in the widened field.
    QCOMPARE(number(*clerk, u"select len(联系人) from 客户基本数据 where ID = %1"_s.arg(top + 1)), 90);
}

JIANJIE_TEST_MAIN_CORE(TableChangeServiceTest)

#include "TableChangeServiceTest.moc"

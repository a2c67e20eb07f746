/*
 * Tests TableMaintenance as a clerk uses it: creating and deleting record tables, and adding,
 * widening, narrowing and dropping their fields. Each test function gets a fresh server through
 * init and cleanup. Where a test needs an extra record table, makeSecondTable copies the template
 * through another desk before the tested Desk opens. The checks compare the table lists, field
 * lists and index counts, the newest access record, and the messages and questions the scripted
 * prompter recorded. answerConfirm sets the reply that the next confirmation receives.
 */
#include "DataModule.h"
#include "Desk.h"
#include "FieldKinds.h"
#include "TableMaintenance.h"
#include "TablesServer.h"
#include "TestMain.h"

using namespace Qt::StringLiterals;
using namespace jianjie;
using tables::TableMaintenance;
using test::Desk;
using test::TablesServer;

namespace {

// Expected word for word for every refused table name.
const QString nameRuleForTables = u"表名称只能由汉字、字母、数字和下划线组成，不能以数字开头，最多20个字！"_s;
const QString nameRuleForFields = u"字段名称只能由汉字、字母、数字和下划线组成，不能以数字开头，最多20个字！"_s;
// The trailing full-width space belongs to the expected text; QCOMPARE fails without it.
const QString noStructureRight = u"无权修改数据库结构　"_s;

} // namespace

// Making and dropping record tables and changing their fields as a clerk does it, on SQLite
// or on the PostgreSQL server JIANJIE_TEST_PG names.
class TableMaintenanceTest : public QObject {
    Q_OBJECT

private slots:
    // A new server for every function, so a table or account made in one test never reaches the
    // next.
    void init() { m_served.start(); }
    void cleanup() { m_served.stop(); }

    void newTableHasTheTemplatesFieldsIndexesAndAccessRecord();
    void createRightAloneMakesTheTableWithItsIndexes();
    void newTableRefused_data();
    void newTableRefused();
    void withoutRightsNothingIsAsked();
    void deletingATable();
    void lastTableStays();
    void addingFields();
    void addingFieldRefused_data();
    void addingFieldRefused();
    void wideningKeepsContentAndRisingIds();
    void narrowingBelowTheLongestTextIsRefused();
    void protectedFieldsStayWhateverIsTyped_data();
    void protectedFieldsStayWhateverIsTyped();
    void droppingAField();

private:
    // Names come in the order fieldsOf gives, so comparing two lists checks their order too.
    QStringList fieldNames(Desk &desk, const QString &table)
    {
        QStringList names;
        for (const data::FieldDef &field : TableMaintenance(desk.module).fieldsOf(table))
            names << field.name;
        return names;
    }

    // Matches the name exactly, including case, and returns -1 when no field has that name.
    int fieldSize(Desk &desk, const QString &table, const QString &name)
    {
        for (const data::FieldDef &field : TableMaintenance(desk.module).fieldsOf(table)) {
            if (field.name == name)
                return field.size;
        }
        return -1;
    }

    // Reads the access-log row with the highest ID through a separate administrator Desk. It joins
    // the user, the content and the SQL with '|', and returns an empty string when the log has no
    // rows.
    QString lastAccessRecord()
    {
        Desk admin(m_served.host());
        admin.module.openQuery(*admin.module.s2, {u"select top 1 访问人, 访问内容, sql语句 from 访问记录 order by ID desc"_s});
        const QString text = admin.module.s2->isEmpty() ? QString()
                                                         : QStringList{admin.module.s2->value(0, 0).toString(),
                                                                       admin.module.s2->value(0, 1).toString(),
                                                                       admin.module.s2->value(0, 2).toString()}
                                                               .join(u'|');
        admin.module.s2->close();
        return text;
    }

    // The record tables the administrator sees, followed by three other table names appended as
    // fixed text rather than read from the database.
    QStringList everyTable()
    {
        Desk admin(m_served.host());
        return TableMaintenance(admin.module).tables() << u"员工账号"_s << u"组权限"_s << u"访问记录"_s;
    }

    // An empty copy of the template's columns, made before the tested Desk opens.
    void makeSecondTable()
    {
        test::runAsOtherDesk(m_served.host(), {u"select top 0 * into 第二表 from 默认表结构"_s});
    }

    TablesServer m_served;
};

// The name callback must run exactly once; the comma expression counts the call and then returns
// the name. The access record names the clerk and holds every statement, joined by CR LF. Only the
// create statement with the first index, and the last index, are pinned here.
void TableMaintenanceTest::newTableHasTheTemplatesFieldsIndexesAndAccessRecord()
{
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    TableMaintenance tables(desk.module);
    int asked = 0;
    QVERIFY(tables.createTable([&] { return ++asked, u"春季订单"_s; }));
    QCOMPARE(asked, 1);
    QVERIFY(tables.tables().contains(u"春季订单"_s));
    QCOMPARE(fieldNames(desk, u"春季订单"_s), fieldNames(desk, u"默认表结构"_s));
    // Every one of the sixteen indexed fields is in the template.
    QCOMPARE(m_served.indexCount(u"春季订单"_s), 16);
    const QString sql = lastAccessRecord();
    QVERIFY2(sql.startsWith(u"王会计|创建新数据表文件: 春季订单 成功！|select top 0 *  into 春季订单 from  默认表结构\r\n"
                            u"create index 行业名称索引 on 春季订单(行业名称)\r\n"_s),
             qPrintable(sql));
    QVERIFY(sql.endsWith(u"create index 区号索引 on 春季订单(区号)"_s));
    QCOMPARE(m_served.prompter().messages(), QStringList{});

    // A new record gets ID 1 and the next one 2.
    test::runAsOtherDesk(m_served.host(), {u"insert into 春季订单 (联系人) values ('甲')"_s,
                                           u"insert into 春季订单 (联系人) values ('乙')"_s});
    // Two inserts give a maximum ID of 2, so numbering in the new table starts at 1 and rises by
    // one.
    QCOMPARE(desk.number(u"select max(ID) as count1 from 春季订单"_s), 2);
}

// A group holding only 创建新表 still gets the table with all 16 indexes, so building the indexes
// needs no further right.
void TableMaintenanceTest::createRightAloneMakesTheTableWithItsIndexes()
{
    m_served.addAccount(u"孙建表"_s, u"建表组"_s, {u"创建新表"_s});
    Desk desk(m_served.host(), u"孙建表"_s, TablesServer::password);
    QVERIFY(TableMaintenance(desk.module).createTable([] { return u"夏季订单"_s; }));
    QCOMPARE(m_served.indexCount(u"夏季订单"_s), 16);
    QCOMPARE(m_served.prompter().messages(), QStringList{});
}

// Each row gives a name createTable must refuse and the one message expected. The template and
// existing tables count as duplicates. Blanks, semicolons, apostrophes, brackets, a leading digit,
// a leading '#', a reserved word and a 21st character all break the naming rule.
void TableMaintenanceTest::newTableRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("nameOfAnExistingTable") << u"客户基本数据"_s << u"表名称重复！"_s;
    QTest::newRow("nameOfTheTemplate") << u"默认表结构"_s << u"表名称重复！"_s;
    QTest::newRow("secondStatementAfterTheName") << u"新表 drop table 员工账号"_s << nameRuleForTables;
    QTest::newRow("commentHidesTheRest") << u"新表 drop table 客户基本数据 --"_s << nameRuleForTables;
    QTest::newRow("semicolon") << u"新表;drop table 组权限"_s << nameRuleForTables;
    QTest::newRow("apostrophe") << u"O'表"_s << nameRuleForTables;
    QTest::newRow("bracket") << u"[新表]"_s << nameRuleForTables;
    QTest::newRow("startsWithDigit") << u"2024订单"_s << nameRuleForTables;
    QTest::newRow("temporaryTable") << u"#订单"_s << nameRuleForTables;
    QTest::newRow("reservedWord") << u"select"_s << nameRuleForTables;
    // One character more than the 20 the message allows.
    QTest::newRow("twentyOneCharacters") << QString(21, u'订') << nameRuleForTables;
}

// After the refusal the record-table list is unchanged. The clerk's desk also counts the same rows
// of 客户基本数据 as a fresh administrator desk, so that table is still there with all its rows.
void TableMaintenanceTest::newTableRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QStringList before = everyTable();
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    QVERIFY(!TableMaintenance(desk.module).createTable([&] { return name; }));
    QCOMPARE(m_served.prompter().messages(), QStringList{message});
    QCOMPARE(everyTable(), before);
    QCOMPARE(desk.number(u"select count(*) as count1 from 客户基本数据"_s),
             Desk(m_served.host()).number(u"select count(*) as count1 from 客户基本数据"_s));
}

// The callback fails the test if it is called, so the right must be checked before any name is
// asked for. Each of the five calls is refused with its own message, in call order, and the three
// structure changes share one text. The table and the field are still there afterwards.
void TableMaintenanceTest::withoutRightsNothingIsAsked()
{
    m_served.addAccount(u"赵录入"_s, u"录入组"_s, {u"录入数据"_s});
    makeSecondTable();
    Desk desk(m_served.host(), u"赵录入"_s, TablesServer::password);
    TableMaintenance tables(desk.module);
    QVERIFY(!tables.createTable([] {
        QTest::qFail("the name is asked only with the right", __FILE__, __LINE__);
        return u"新表"_s;
    }));
    QVERIFY(!tables.deleteTable(u"第二表"_s));
    QVERIFY(!tables.addField(u"第二表"_s, u"微信"_s, tables::FieldKinds::text, u"60"_s));
    QVERIFY(!tables.changeField(u"第二表"_s, u"联系人"_s, tables::FieldKinds::text, u"100"_s));
    QVERIFY(!tables.dropField(u"第二表"_s, u"联系人"_s));
    QCOMPARE(m_served.prompter().messages(),
             (QStringList{u"无权新建表文件！"_s, u"无权删除表文件！"_s, noStructureRight, noStructureRight, noStructureRight}));
    QVERIFY(tables.tables().contains(u"第二表"_s));
    QVERIFY(fieldNames(desk, u"第二表"_s).contains(u"联系人"_s));
}

// The first question is answered no and the table stays. 员工账号 is refused without a question,
// because the list ends up with only the two questions about 第二表. A yes then drops 第二表. That
// leaves one record table, plus the three appended names, for a total of 4.
void TableMaintenanceTest::deletingATable()
{
    makeSecondTable();
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    TableMaintenance tables(desk.module);
    m_served.prompter().answerConfirm(false);
    QVERIFY(!tables.deleteTable(u"第二表"_s));
    QVERIFY(tables.tables().contains(u"第二表"_s));
    // Only a record table of the list is dropped here, whatever name comes.
    QVERIFY(!tables.deleteTable(u"员工账号"_s));
    m_served.prompter().answerConfirm(true);
    QVERIFY(tables.deleteTable(u"第二表"_s));
    QCOMPARE(m_served.prompter().questions(), (QStringList{u"删除表数据不能恢复，继续吗?"_s, u"删除表数据不能恢复，继续吗?"_s}));
    QCOMPARE(tables.tables(), QStringList{u"客户基本数据"_s});
    QCOMPARE(lastAccessRecord(), u"王会计|删除数据表文件: 第二表 成功！|drop table 第二表"_s);
    QCOMPARE(everyTable().size(), 4);
}

// The only record table cannot be deleted; the message says so and the list is unchanged.
void TableMaintenanceTest::lastTableStays()
{
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    TableMaintenance tables(desk.module);
    QCOMPARE(tables.tables(), QStringList{u"客户基本数据"_s});
    QVERIFY(!tables.deleteTable(u"客户基本数据"_s));
    QCOMPARE(m_served.prompter().messages(), QStringList{u"最少保留一个表文件！"_s});
    QCOMPARE(tables.tables(), QStringList{u"客户基本数据"_s});
}

// A text field of width 60 becomes varchar(60) null. A number field ignores the width, even the
// text "abc", and becomes float. Both are appended after the template's fields, so they are the
// last two.
void TableMaintenanceTest::addingFields()
{
    makeSecondTable();
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    TableMaintenance tables(desk.module);
    QVERIFY(tables.addField(u"第二表"_s, u"微信"_s, tables::FieldKinds::text, u"60"_s));
    QCOMPARE(lastAccessRecord(), u"王会计|增加字段: 第二表 微信 成功！|alter Table 第二表 add 微信 varchar(60) null"_s);
    QVERIFY(tables.addField(u"第二表"_s, u"积分"_s, tables::FieldKinds::number, u"abc"_s));
    QCOMPARE(lastAccessRecord(), u"王会计|增加字段: 第二表 积分 成功！|alter Table 第二表 add 积分 float"_s);
    const QList<data::FieldDef> fields = tables.fieldsOf(u"第二表"_s);
    QCOMPARE(fields.at(fields.size() - 2).name, u"微信"_s);
    QCOMPARE(fields.at(fields.size() - 2).size, 60);
    QCOMPARE(tables::FieldKinds::typeNameOf(fields.last()), tables::FieldKinds::number);
    QCOMPARE(m_served.prompter().messages(), QStringList{});
}

// An empty message means the refusal must show nothing at all, as when no type is chosen. 'id'
// clashes with the existing ID, so the duplicate check ignores case. Widths must be whole numbers
// from 1 to 4000, which rejects 0, 4001, and a number followed by more text.
void TableMaintenanceTest::addingFieldRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("message");  // empty: nothing said

    const QString text = tables::FieldKinds::text;
    const QString widthRule = u"字数只能是1到4000之间的整数！"_s;
    QTest::newRow("noTypeChosen") << u"微信"_s << QString() << u"60"_s << QString();
    QTest::newRow("dateType") << u"微信"_s << tables::FieldKinds::date << u"60"_s << u"只能选择前两种数据类型！"_s;
    QTest::newRow("existingField") << u"联系人"_s << text << u"60"_s << u"要增加的字段已经存在！"_s;
    QTest::newRow("existingFieldOtherCase") << u"id"_s << text << u"60"_s << u"要增加的字段已经存在！"_s;
    QTest::newRow("secondStatement") << u"x float drop table 客户基本数据 --"_s << tables::FieldKinds::number << u"60"_s
                                     << nameRuleForFields;
    QTest::newRow("blankInName") << u"微 信"_s << text << u"60"_s << nameRuleForFields;
    QTest::newRow("startsWithDigit") << u"1号"_s << text << u"60"_s << nameRuleForFields;
    QTest::newRow("widthZero") << u"微信"_s << text << u"0"_s << widthRule;
    QTest::newRow("width4001") << u"微信"_s << text << u"4001"_s << widthRule;
    QTest::newRow("widthWithText") << u"微信"_s << text << u"60) null drop table 客户基本数据 --"_s << widthRule;
}

// Beyond the message, the field list of 第二表 and the table list must match what they were before
// the call.
void TableMaintenanceTest::addingFieldRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, width);
    QFETCH(QString, message);
    makeSecondTable();
    const QStringList before = everyTable();
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    TableMaintenance tables(desk.module);
    const QStringList fields = fieldNames(desk, u"第二表"_s);
    QVERIFY(!tables.addField(u"第二表"_s, name, type, width));
    QCOMPARE(m_served.prompter().messages(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(fieldNames(desk, u"第二表"_s), fields);
    QCOMPARE(everyTable(), before);
}

// Rows 1 to 3 are inserted and row 3 is deleted. Widening 联系人 from 50 to 100 must keep the
// apostrophe, the NULL and the other column, along with the index count. The next insert must then
// get ID 4, not 3, and an 80-character contact must fit.
void TableMaintenanceTest::wideningKeepsContentAndRisingIds()
{
    makeSecondTable();
    test::runAsOtherDesk(m_served.host(),
                         {u"insert into 第二表 (联系人, 省市) values ('O''Brien', '北京')"_s,
                          u"insert into 第二表 (联系人, 省市) values (null, '上海')"_s,
                          u"insert into 第二表 (联系人, 省市) values ('丙', '广州')"_s, u"delete from 第二表 where ID = 3"_s});
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    TableMaintenance tables(desk.module);
    // Taken before the change, so an index lost or added by the change would show.
    const qint64 indexes = m_served.indexCount(u"第二表"_s);
    QCOMPARE(fieldSize(desk, u"第二表"_s, u"联系人"_s), 50);

    QVERIFY(tables.changeField(u"第二表"_s, u"联系人"_s, tables::FieldKinds::text, u"100"_s));

    QCOMPARE(m_served.prompter().messages(), QStringList{});
    QCOMPARE(fieldSize(desk, u"第二表"_s, u"联系人"_s), 100);
    QCOMPARE(desk.valueOf(u"第二表"_s, 1, u"联系人"_s).toString(), u"O'Brien"_s);
    QVERIFY(desk.valueOf(u"第二表"_s, 2, u"联系人"_s).isNull());
    QCOMPARE(desk.valueOf(u"第二表"_s, 2, u"省市"_s).toString(), u"上海"_s);
    QCOMPARE(m_served.indexCount(u"第二表"_s), indexes);
    QCOMPARE(lastAccessRecord(),
             u"王会计|修改字段: 第二表 联系人 成功！|alter Table 第二表 alter COLUMN  联系人 varchar(100) null"_s);
    // The deleted third row's ID is not given again; 80 characters fit now.
    test::runAsOtherDesk(m_served.host(), {u"insert into 第二表 (联系人) values ('%1')"_s.arg(QString(80, u'长'))});
    QCOMPARE(desk.number(u"select max(ID) as count1 from 第二表"_s), 4);
    QCOMPARE(desk.valueOf(u"第二表"_s, 4, u"联系人"_s).toString(), QString(80, u'长'));
}

// The longest contact, 北京市朝阳区张三, has 8 characters. A width of 7 is refused with a message giving
// the length, the content and the target, with the lines separated by \r. A width of 8, equal to
// the longest, is accepted and keeps the content.
void TableMaintenanceTest::narrowingBelowTheLongestTextIsRefused()
{
    makeSecondTable();
    test::runAsOtherDesk(m_served.host(), {u"insert into 第二表 (联系人) values ('北京市朝阳区张三')"_s,
                                           u"insert into 第二表 (联系人) values ('李四')"_s});
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    TableMaintenance tables(desk.module);
    QVERIFY(!tables.changeField(u"第二表"_s, u"联系人"_s, tables::FieldKinds::text, u"7"_s));
    QCOMPARE(m_served.prompter().messages(),
             QStringList{u"字段“联系人”中最长的内容有 8 个字：\r北京市朝阳区张三\r不能改为 7 个字！"_s});
    QCOMPARE(fieldSize(desk, u"第二表"_s, u"联系人"_s), 50);
    QCOMPARE(desk.valueOf(u"第二表"_s, 1, u"联系人"_s).toString(), u"北京市朝阳区张三"_s);
    QVERIFY(tables.changeField(u"第二表"_s, u"联系人"_s, tables::FieldKinds::text, u"8"_s));
    QCOMPARE(fieldSize(desk, u"第二表"_s, u"联系人"_s), 8);
    QCOMPARE(desk.valueOf(u"第二表"_s, 1, u"联系人"_s).toString(), u"北京市朝阳区张三"_s);
}

// For each field, the messages expected for a drop and then a change. Lower-case id is recognised,
// and both messages name it as "ID".
void TableMaintenanceTest::protectedFieldsStayWhateverIsTyped_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("dropMessage");
    QTest::addColumn<QString>("changeMessage");

    QTest::newRow("id") << u"ID"_s << u"ID不能删除！"_s << u"“ID”是受保护的字段，不能修改！"_s;
    QTest::newRow("idInLowerCase") << u"id"_s << u"ID不能删除！"_s << u"“ID”是受保护的字段，不能修改！"_s;
    QTest::newRow("indexedField") << u"省市"_s << u"“省市”是受保护的字段，不能删除！"_s << u"“省市”是受保护的字段，不能修改！"_s;
    QTest::newRow("viewMarks") << u"权限组"_s << u"“权限组”是受保护的字段，不能删除！"_s
                               << u"“权限组”是受保护的字段，不能修改！"_s;
    QTest::newRow("changeStamp") << u"修改日期"_s << u"“修改日期”是受保护的字段，不能删除！"_s
                                 << u"“修改日期”是受保护的字段，不能修改！"_s;
}

// The drop is tried first and then the change, so the two messages must come in that order. The
// field list must not change.
void TableMaintenanceTest::protectedFieldsStayWhateverIsTyped()
{
    QFETCH(QString, field);
    QFETCH(QString, dropMessage);
    QFETCH(QString, changeMessage);
    makeSecondTable();
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    TableMaintenance tables(desk.module);
    const QStringList fields = fieldNames(desk, u"第二表"_s);
    QVERIFY(!tables.dropField(u"第二表"_s, field));
    QVERIFY(!tables.changeField(u"第二表"_s, field, tables::FieldKinds::text, u"100"_s));
    QCOMPARE(m_served.prompter().messages(), (QStringList{dropMessage, changeMessage}));
    QCOMPARE(fieldNames(desk, u"第二表"_s), fields);
}

// A name that is no field is refused with no message and no question, since only two questions are
// recorded, both about 联系人. A no keeps the field and a yes drops it. A number field, added with an
// empty width, cannot have its width changed.
void TableMaintenanceTest::droppingAField()
{
    makeSecondTable();
    Desk desk(m_served.host(), TablesServer::clerk, TablesServer::password);
    TableMaintenance tables(desk.module);
    // A name that is no field changes nothing and says nothing.
    QVERIFY(!tables.dropField(u"第二表"_s, u"联系人 from 客户基本数据"_s));
    m_served.prompter().answerConfirm(false);
    QVERIFY(!tables.dropField(u"第二表"_s, u"联系人"_s));
    QVERIFY(fieldNames(desk, u"第二表"_s).contains(u"联系人"_s));
    m_served.prompter().answerConfirm(true);
    QVERIFY(tables.dropField(u"第二表"_s, u"联系人"_s));
    QCOMPARE(m_served.prompter().questions(),
             (QStringList{u"删除字段内容不能恢复，继续吗?"_s, u"删除字段内容不能恢复，继续吗?"_s}));
    QVERIFY(!fieldNames(desk, u"第二表"_s).contains(u"联系人"_s));
    QCOMPARE(lastAccessRecord(), u"王会计|删除字段: 第二表 联系人 成功！|alter Table 第二表 DROP column 联系人"_s);
    // A number field is not changed by the window.
    QVERIFY(tables.addField(u"第二表"_s, u"积分"_s, tables::FieldKinds::number, QString()));
    QVERIFY(!tables.changeField(u"第二表"_s, u"积分"_s, tables::FieldKinds::text, u"20"_s));
    QCOMPARE(m_served.prompter().messages(), QStringList{u"只能修改字符串字段的字数！"_s});
}

// main on QCoreApplication, since no widgets are used.
JIANJIE_TEST_MAIN_CORE(TableMaintenanceTest)

#include "TableMaintenanceTest.moc"

/*
 * Checks that seed::prepareDatabase turns a SQLite database into what the client expects. That
 * covers the listed tables with their columns and declared types, a default admin account in an
 * all-rights group, demo orders that agree with the postal, class and industry tables, and indexes
 * for common lookups. The shared database is prepared once in initTestCase and only read. Tests
 * that change data prepare their own file in the same temporary folder, named after the test or
 * its data tag. Result keeps a cursor's columns and rows and gives access by column name, and
 * read, wholeTable, tableKey and snapshot are built on it. The capitals form of an amount is
 * checked as well.
 */
#include "ChineseAmount.h"
#include "PasswordHash.h"
#include "Seed.h"
#include "SqliteBackend.h"
#include "TestMain.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace jianjie;
using server::Connection;
using server::DateTimeText;
using server::FieldType;
using server::SqliteBackend;
using server::Value;
using server::ValueRow;

namespace {

// The table that holds the demo orders, and whose columns must equal the template table's.
const QString orders = u"客户基本数据"_s;

struct Result {
    QList<server::Column> columns;
    QList<ValueRow> rows;

    // A linear search by name. An unknown name aborts the run, so a renamed column stops the tests
    // at once.
    int column(const QString &name) const
    {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns.at(i).name == name)
                return int(i);
        }
        qFatal("no column %s", qPrintable(name));
    }
    Value at(int row, const QString &name) const { return rows.at(row).at(column(name)); }
    // Date-time values give their text and strings give themselves. Any other variant, such as a
    // number, a boolean or null, gives an empty string, so numeric columns must be compared
    // through at().
    QString text(int row, const QString &name) const
    {
        const Value value = at(row, name);
        if (const auto *date = std::get_if<DateTimeText>(&value))
            return date->text;
        if (const auto *text = std::get_if<QString>(&value))
            return *text;
        return {};
    }
};

Result read(std::unique_ptr<server::Cursor> cursor)
{
    Result result{cursor->columns(), {}};
    cursor->fetch(0, result.rows);
    return result;
}

// ORDER BY 1 sorts by the first column, which the column test proves is the integer ID. Row order
// is therefore stable for snapshots and for the order checks.
Result wholeTable(Connection &connection, const QString &table)
{
    return read(connection.queryNative(u"SELECT * FROM "_s + connection.nativeTableName(table) + u" ORDER BY 1"_s, {}));
}

// Exactly what the login window sends.
const QString loginQuery = u"Select * from 员工账号,组权限\r\nwhere 用户名称 ='admin'\r\nand 组名=所属组名"_s;

// Joins the text of the named columns with '|', so 省市 "浙江省" and 县市 "杭州市" give "浙江省|杭州市". A column
// with no text adds an empty part.
QString tableKey(const Result &table, int row, const QStringList &columns)
{
    QStringList parts;
    for (const QString &column : columns)
        parts << table.text(row, column);
    return parts.join(u'|');
}

} // namespace

class SeedTest : public QObject {
    Q_OBJECT

private:
    // One folder for every database file of the run, removed with the test object.
    QTemporaryDir m_dir;
    std::unique_ptr<Connection> m_db;  // prepared once, only read by the tests

    // Opening the same name again reaches the same file, which the tests that prepare twice rely
    // on.
    std::unique_ptr<Connection> openDatabase(const QString &name)
    {
        SqliteBackend backend(m_dir.filePath(name));
        return backend.connect();
    }

    std::unique_ptr<Connection> preparedDatabase(const QString &name)
    {
        auto connection = openDatabase(name);
        seed::prepareDatabase(*connection);
        return connection;
    }

    static void deleteAll(Connection &connection, const QString &table)
    {
        connection.executeNative(u"DELETE FROM "_s + connection.nativeTableName(table), {});
    }

    // Maps each table name to its rows in ID order. Comparing two snapshots compares every table's
    // full contents.
    static QMap<QString, QList<ValueRow>> snapshot(Connection &connection)
    {
        QMap<QString, QList<ValueRow>> tables;
        for (const QString &name : connection.tableNames())
            tables.insert(name, wholeTable(connection, name).rows);
        return tables;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = preparedDatabase(u"shared.db"_s);
    }

    // The system fields are shared by the orders table and the template. The group table carries
    // 20 boolean right columns after its first four.
    void tableHasTheColumnsTheClientUses_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("required");
        const QStringList systemFields{u"ID"_s, u"录入"_s, u"录入组"_s, u"录入日期"_s, u"修改"_s,
                                       u"修改日期"_s, u"密级"_s, u"权限组"_s, u"数据分类1"_s, u"数据分类2"_s,
                                       u"数据分类3"_s, u"数据分类4"_s, u"备注"_s, u"对勾"_s};
        const QStringList businessFields{u"公司名称"_s, u"联系人"_s, u"邮政编码"_s, u"省市"_s, u"县市"_s,
                                         u"数据编号"_s, u"公司类型"_s, u"区号"_s, u"地区"_s, u"行业代码"_s,
                                         u"行业名称"_s, u"公司地址"_s, u"金额小写"_s, u"照片路径"_s};
        QStringList groupColumns{u"ID"_s, u"组名"_s, u"查看密级"_s, u"显示数据"_s};
        groupColumns << QStringList{u"管理员"_s, u"录入数据"_s, u"查询数据"_s, u"修改数据"_s, u"打印信封"_s,
                                    u"修改一列字段内容"_s, u"打印名录列表"_s, u"导入数据"_s, u"导出数据"_s,
                                    u"删除数据"_s, u"清空数据"_s, u"创建新表"_s, u"修改结构"_s, u"合并去重"_s,
                                    u"删除旧表"_s, u"限制查询"_s, u"修改他人数据"_s, u"删除他人数据"_s,
                                    u"组内共享"_s, u"修改行业代码"_s};

        QTest::newRow("客户基本数据") << orders << systemFields + businessFields;
        QTest::newRow("默认表结构") << u"默认表结构"_s << systemFields + businessFields;
        QTest::newRow("员工账号") << u"员工账号"_s
                              << QStringList{u"ID"_s, u"用户名称"_s, u"密码"_s, u"所属组名"_s, u"查询宽度"_s,
                                             u"查询输入"_s, u"下载速度"_s};
        QTest::newRow("组权限") << u"组权限"_s << groupColumns;
        QTest::newRow("表权限") << u"表权限"_s << QStringList{u"ID"_s, u"组名"_s, u"表名"_s};
        QTest::newRow("访问记录") << u"访问记录"_s
                              << QStringList{u"ID"_s, u"访问人"_s, u"访问日期"_s, u"访问时间"_s, u"访问内容"_s,
                                             u"sql语句"_s};
        QTest::newRow("打印记录") << u"打印记录"_s
                              << QStringList{u"ID"_s, u"运行号"_s, u"表名"_s, u"记录ID"_s, u"模板"_s, u"打印机"_s,
                                             u"份数"_s, u"打印人"_s, u"打印日期"_s, u"打印时间"_s};
        QTest::newRow("用户基本资料") << u"用户基本资料"_s
                                << QStringList{u"ID"_s, u"邮政编码"_s, u"省市"_s, u"县市"_s, u"联系人"_s};
        QTest::newRow("数据字典") << u"数据字典"_s << QStringList{u"ID"_s, u"字段名称"_s, u"字典内容"_s};
        QTest::newRow("数据分类") << u"数据分类"_s
                              << QStringList{u"ID"_s, u"数据分类1"_s, u"数据分类2"_s, u"数据分类3"_s, u"数据分类4"_s};
        QTest::newRow("邮政编码") << u"邮政编码"_s << QStringList{u"ID"_s, u"邮政编码"_s, u"省市"_s, u"县市"_s};
        QTest::newRow("行业代码") << u"行业代码"_s
                              << QStringList{u"ID"_s, u"行业名称1"_s, u"行业名称2"_s, u"行业名称3"_s, u"行业名称4"_s};
    }

    // Beyond presence, checks that ID comes first and is an integer, that no name repeats, and
    // that the definition has as many columns as the table. Each declared type after ID must fit
    // the known pattern and map to the column read back. ID is skipped because its declared type
    // can be like "int identity(1,1)", which the pattern does not cover.
    void tableHasTheColumnsTheClientUses()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, required);

        QVERIFY(m_db->tableExists(table));
        const auto definitions = seed::serverTables();
        const auto definition = std::find_if(definitions.begin(), definitions.end(),
                                             [&](const server::TableDef &t) { return t.name == table; });
        QVERIFY(definition != definitions.end());

        const QList<server::Column> columns =
            m_db->queryNative(u"SELECT * FROM "_s + m_db->nativeTableName(table), {})->columns();
        QStringList names;
        for (const server::Column &column : columns)
            names << column.name;
        for (const QString &name : required)
            QVERIFY2(names.contains(name), qPrintable(u"missing column "_s + name));
        QCOMPARE(names.first(), u"ID"_s);
        QCOMPARE(columns.first().type, FieldType::Integer);
        QCOMPARE(names.size(), QSet<QString>(names.begin(), names.end()).size());

        // Only types every backend knows how to make, as the table-creation window reads them back.
        static const QRegularExpression known(u"^(int|bit|datetime|float|money|text|varchar\\(\\d+\\))$"_s);
        QCOMPARE(definition->columns.size(), columns.size());
        for (qsizetype i = 1; i < columns.size(); ++i) {
            const server::ColumnDef &def = definition->columns.at(i);
            QVERIFY2(known.match(def.declaredType).hasMatch(), qPrintable(def.name + u' ' + def.declaredType));
            QCOMPARE(columns.at(i), server::columnFromDeclaredType(def.name, def.declaredType));
        }
    }

    // The orders table must have exactly the template's columns, while the template and the access
    // log stay without rows.
    void recordTableHasTheTemplateColumns()
    {
        const auto columnsOf = [&](const QString &table) {
            return m_db->queryNative(u"SELECT * FROM "_s + m_db->nativeTableName(table), {})->columns();
        };
        QCOMPARE(columnsOf(orders), columnsOf(u"默认表结构"_s));
        QVERIFY(wholeTable(*m_db, u"默认表结构"_s).rows.isEmpty());
        QVERIFY(wholeTable(*m_db, u"访问记录"_s).rows.isEmpty());
    }

    // Every boolean column of the joined login row except 查询输入, which must be false, has to be
    // true. That makes 20, one for each right column of the group table. The password is stored
    // only as a salted hash, and verify checks that the default password opens it.
    void defaultAccountJoinsItsGroup()
    {
        QCOMPARE(seed::defaultUserName(), u"admin"_s);
        QCOMPARE(seed::defaultPassword(), u"1"_s);

        const Result login = read(m_db->query(loginQuery));
        QCOMPARE(login.rows.size(), 1);
        QCOMPARE(login.at(0, u"用户名称"_s), Value{u"admin"_s});
        // Kept as a hash only, which the default password opens.
        const QString stored = std::get<QString>(login.at(0, u"密码"_s));
        QVERIFY(stored.startsWith(u"$argon2id$"));
        QVERIFY(server::PasswordHash::verify(stored, u"1"_s));
        int rights = 0;
        for (qsizetype i = 0; i < login.columns.size(); ++i) {
            if (login.columns.at(i).type != FieldType::Boolean || login.columns.at(i).name == u"查询输入")
                continue;
            QVERIFY2(login.rows.first().at(i) == Value{true}, qPrintable(login.columns.at(i).name));
            ++rights;
        }
        QCOMPARE(rights, 20);
        QVERIFY(std::get<qint64>(login.at(0, u"查看密级"_s)) >= 9);
        QCOMPARE(login.at(0, u"查询宽度"_s), Value{qint64(150)});
        QCOMPARE(login.at(0, u"查询输入"_s), Value{false});
    }

    // Maps each 省市|县市 pair of the postal table to its 区号. Each demo order must then have a
    // six-digit postcode, a place that is a postal row, that row's area code, an address that
    // starts with the province and contains the county, and an 11-digit mobile number starting 1
    // then 3 to 9. There must be at least 200 orders over at least 10 provinces.
    void demoOrdersMatchThePostalCodeTable()
    {
        const Result demo = wholeTable(*m_db, orders);
        const Result postal = wholeTable(*m_db, u"邮政编码"_s);
        QVERIFY(demo.rows.size() >= 200);

        // 省市 and 县市 of a demo order are a row of the table, which also knows its 区号.
        QHash<QString, QString> areaCodeOfPlace;
        for (int i = 0; i < postal.rows.size(); ++i)
            areaCodeOfPlace.insert(tableKey(postal, i, {u"省市"_s, u"县市"_s}), postal.text(i, u"区号"_s));

        static const QRegularExpression sixDigits(u"^\\d{6}$"_s);
        static const QRegularExpression mobile(u"^1[3-9]\\d{9}$"_s);
        QSet<QString> provinces;
        for (int i = 0; i < demo.rows.size(); ++i) {
            const QString code = demo.text(i, u"邮政编码"_s);
            const QString province = demo.text(i, u"省市"_s);
            const QString address = demo.text(i, u"公司地址"_s);
            const QString place = tableKey(demo, i, {u"省市"_s, u"县市"_s});
            QVERIFY2(sixDigits.match(code).hasMatch(), qPrintable(code));
            QVERIFY2(areaCodeOfPlace.contains(place), qPrintable(place));
            QCOMPARE(demo.text(i, u"区号"_s), areaCodeOfPlace.value(place));
            // What the command that fills 省市 and 县市 from addresses matches on.
            QVERIFY2(address.startsWith(province) && address.contains(demo.text(i, u"县市"_s)), qPrintable(address));
            QVERIFY2(mobile.match(demo.text(i, u"手机"_s)).hasMatch(), qPrintable(demo.text(i, u"手机"_s)));
            provinces.insert(province);
        }
        QVERIFY(provinces.size() >= 10);
    }

    // Rows that have no postcode of their own hold an empty string. A county directly under its
    // province has an empty 地级市.
    void postalCodeTableHoldsTheNationalDivisions_data()
    {
        QTest::addColumn<QString>("divisionCode");
        QTest::addColumn<QStringList>("row");  // 省市, 地级市, 县市, 区号, 邮政编码
        QTest::newRow("municipalityDistrictUnderTheMunicipality")
            << u"110101"_s << QStringList{u"北京市"_s, u"北京市"_s, u"东城区"_s, u"010"_s, u"100010"_s};
        QTest::newRow("cityHasARowOfItsOwn") << u"440100"_s << QStringList{u"广东省"_s, u"广州市"_s, u"广州市"_s, u"020"_s, u"510000"_s};
        // A city-wide postcode stays on the city's own row: the district has none of its own.
        QTest::newRow("districtTakesItsCitysAreaCode")
            << u"440106"_s << QStringList{u"广东省"_s, u"广州市"_s, u"天河区"_s, u"020"_s, u""_s};
        QTest::newRow("cityWithoutCounties") << u"441900"_s << QStringList{u"广东省"_s, u"东莞市"_s, u"东莞市"_s, u"0769"_s, u"523000"_s};
        QTest::newRow("countyDirectlyUnderItsProvince") << u"429004"_s << QStringList{u"湖北省"_s, u""_s, u"仙桃市"_s, u"0728"_s, u""_s};
        QTest::newRow("countyWithAnAreaCodeOfItsOwn")
            << u"654003"_s << QStringList{u"新疆维吾尔自治区"_s, u"伊犁哈萨克自治州"_s, u"奎屯市"_s, u"0992"_s, u""_s};
        QTest::newRow("renamedPrefectureKeepsItsAreaCode")
            << u"420600"_s << QStringList{u"湖北省"_s, u"襄阳市"_s, u"襄阳市"_s, u"0710"_s, u""_s};
        QTest::newRow("formerPrefectureDoesNotLendItsCode")
            << u"340181"_s << QStringList{u"安徽省"_s, u"合肥市"_s, u"巢湖市"_s, u"0551"_s, u""_s};
        QTest::newRow("stillAPrefectureKeepsItsName")
            << u"542500"_s << QStringList{u"西藏自治区"_s, u"阿里地区"_s, u"阿里地区"_s, u"0897"_s, u""_s};
    }

    // The division code is bound as parameter 1 rather than spliced into the text, and exactly one
    // row must match.
    void postalCodeTableHoldsTheNationalDivisions()
    {
        QFETCH(QString, divisionCode);
        QFETCH(QStringList, row);
        const Result found = read(m_db->queryNative(
            u"SELECT * FROM "_s + m_db->nativeTableName(u"邮政编码"_s) + u" WHERE "_s
                + m_db->quoteIdentifier(u"行政区划代码"_s) + u" = "_s + m_db->parameter(1),
            {divisionCode}));
        QCOMPARE(found.rows.size(), 1);
        // Postcodes only where the program knew them before; none is made up.
        QCOMPARE(tableKey(found, 0, {u"省市"_s, u"地级市"_s, u"县市"_s, u"区号"_s, u"邮政编码"_s}), row.join(u'|'));
    }

    // wholeTable sorts by ID, so strictly rising codes mean IDs were given in code order.
    // Six-digit codes compare as text just as they do as numbers, so 440100 comes before its
    // district 440106. Every row needs a 县市.
    void postalCodeTableCoversEveryProvinceInCodeOrder()
    {
        const Result postal = wholeTable(*m_db, u"邮政编码"_s);
        QSet<QString> provinces;
        QString previous;
        for (int i = 0; i < postal.rows.size(); ++i) {
            const QString code = postal.text(i, u"行政区划代码"_s);
            QVERIFY2(code > previous, qPrintable(code));  // a city before its districts
            previous = code;
            QVERIFY(!postal.text(i, u"县市"_s).isEmpty());
            provinces.insert(postal.text(i, u"省市"_s));
        }
        // 22 provinces, 5 autonomous regions and 4 municipalities.
        QCOMPARE(provinces.size(), 31);
        QVERIFY(postal.rows.size() > 3000);
    }

    // The queries use plain table names because they go straight to SQLite through EXPLAIN QUERY
    // PLAN.
    void lookupsUseAnIndex_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("plan");
        QTest::newRow("byPostcode") << u"SELECT * FROM 邮政编码 WHERE 邮政编码 = '310000'"_s << u"USING INDEX"_s;
        QTest::newRow("countiesOfOneProvince") << u"SELECT * FROM 邮政编码 WHERE 省市 = '浙江省'"_s << u"USING INDEX"_s;
        // A far page of orders is found by counting IDs, not by reading the orders on the way.
        QTest::newRow("farRecordPage") << u"SELECT ID FROM 客户基本数据 ORDER BY ID LIMIT 1 OFFSET 200"_s
                                       << u"USING COVERING INDEX"_s;
    }

    // Joins the detail column of every plan step and looks for the expected phrase anywhere in it.
    void lookupsUseAnIndex()
    {
        QFETCH(QString, query);
        QFETCH(QString, plan);
        const Result explained = read(m_db->queryNative(u"EXPLAIN QUERY PLAN "_s + query, {}));
        QStringList steps;
        for (int i = 0; i < explained.rows.size(); ++i)
            steps << explained.text(i, u"detail"_s);
        QVERIFY2(steps.join(u' ').contains(plan), qPrintable(steps.join(u' ')));
    }

    // IDs must rise strictly. Entry dates are date-only text of ten characters that never
    // decreases in ID order, and the modify date is not earlier. Fixed-width date text compares in
    // date order. The amount must equal price times pieces plus freight, so 12.5 by 4 pieces plus
    // 10 gives 60. QCOMPARE on doubles allows rounding.
    void demoOrdersCarryTheStampsOfTheirEntry()
    {
        const Result demo = wholeTable(*m_db, orders);
        const Result login = read(m_db->query(loginQuery));
        const Value group = login.at(0, u"所属组名"_s);
        qint64 previousId = 0;
        QString previousDate;
        for (int i = 0; i < demo.rows.size(); ++i) {
            const qint64 id = std::get<qint64>(demo.at(i, u"ID"_s));
            QVERIFY(id > previousId);
            previousId = id;
            const QString entered = demo.text(i, u"录入日期"_s);
            QVERIFY2(entered.startsWith(u"2026-"_s) && entered.size() == 10, qPrintable(entered));
            QVERIFY2(entered >= previousDate, "entered in ID order");
            previousDate = entered;
            QVERIFY(demo.text(i, u"修改日期"_s) >= entered);
            QCOMPARE(demo.at(i, u"录入"_s), Value{seed::defaultUserName()});
            QCOMPARE(demo.at(i, u"录入组"_s), group);
            QCOMPARE(demo.at(i, u"密级"_s), Value{qint64(0)});
            QCOMPARE(demo.at(i, u"权限组"_s), Value{u"所有人"_s});
            QCOMPARE(demo.at(i, u"对勾"_s), Value{u"√"_s});

            const double price = std::get<double>(demo.at(i, u"单价"_s));
            const qint64 pieces = std::get<qint64>(demo.at(i, u"数量"_s));
            const double freight = std::get<double>(demo.at(i, u"运费"_s));
            QVERIFY(pieces > 0);
            QCOMPARE(std::get<double>(demo.at(i, u"金额小写"_s)), price * double(pieces) + freight);
        }
    }

    // Each order's four class levels must form a row of 数据分类. An order with an industry code must
    // carry the level-4 name of that code, orders without one are skipped, and at least one order
    // must have one.
    void demoOrdersUseTheReferenceTables()
    {
        const Result demo = wholeTable(*m_db, orders);
        const Result classes = wholeTable(*m_db, u"数据分类"_s);
        const Result industries = wholeTable(*m_db, u"行业代码"_s);
        const QStringList levels{u"数据分类1"_s, u"数据分类2"_s, u"数据分类3"_s, u"数据分类4"_s};
        QSet<QString> branches;
        for (int i = 0; i < classes.rows.size(); ++i)
            branches.insert(tableKey(classes, i, levels));
        QHash<QString, QString> leafOfCode;
        for (int i = 0; i < industries.rows.size(); ++i)
            leafOfCode.insert(industries.text(i, u"行业代码"_s), industries.text(i, u"行业名称4"_s));
        QVERIFY(industries.rows.size() >= 24);

        int companies = 0;
        for (int i = 0; i < demo.rows.size(); ++i) {
            QVERIFY2(branches.contains(tableKey(demo, i, levels)), qPrintable(tableKey(demo, i, levels)));
            const QString code = demo.text(i, u"行业代码"_s);
            if (code.isEmpty())
                continue;
            ++companies;
            QVERIFY2(leafOfCode.contains(code), qPrintable(code));
            QCOMPARE(demo.text(i, u"行业名称"_s), leafOfCode.value(code));
        }
        QVERIFY(companies > 0);
    }

    // The first connection is closed before the file is reopened, so the second prepare sees only
    // what was written. Table names and all rows must be unchanged.
    void secondPrepareChangesNothing()
    {
        auto first = preparedDatabase(u"twice.db"_s);
        const auto before = snapshot(*first);
        first.reset();

        auto second = openDatabase(u"twice.db"_s);
        seed::prepareDatabase(*second);
        const auto after = snapshot(*second);
        QCOMPARE(after.keys(), before.keys());
        QVERIFY(after == before);
    }

    // Builds an older database by dropping the print log and leaving one order of its own.
    // Preparing it adds an empty print log and changes no other table, and the orders are not
    // refilled.
    void databaseWithoutPrintLogGetsIt()
    {
        // A database from before the print journal, with work of its users in it.
        auto db = preparedDatabase(u"older.db"_s);
        db->executeNative(u"DROP TABLE "_s + db->nativeTableName(u"打印记录"_s), {});
        deleteAll(*db, orders);
        db->executeNative(u"INSERT INTO %1 (%2) VALUES ('自己的单')"_s.arg(db->nativeTableName(orders),
                                                                         db->quoteIdentifier(u"公司名称"_s)),
                          {});
        const auto before = snapshot(*db);
        db.reset();

        auto reopened = openDatabase(u"older.db"_s);
        seed::prepareDatabase(*reopened);
        QVERIFY(reopened->tableExists(u"打印记录"_s));
        QVERIFY(wholeTable(*reopened, u"打印记录"_s).rows.isEmpty());
        auto after = snapshot(*reopened);
        after.remove(u"打印记录"_s);
        QVERIFY(after == before);
        const Result orderRows = wholeTable(*reopened, orders);
        QCOMPARE(orderRows.rows.size(), 1);
        QCOMPARE(orderRows.text(0, u"公司名称"_s), u"自己的单"_s);
    }

    // Hashes differ by salt, so each one is first verified against the default password and then
    // nulled before the snapshots are compared.
    void freshDatabasesGetTheSameRows()
    {
        auto one = preparedDatabase(u"one.db"_s);
        auto other = preparedDatabase(u"other.db"_s);
        // Every hash has a salt of its own; what must agree is the password it opens.
        for (Connection *db : {one.get(), other.get()}) {
            const Result accounts = wholeTable(*db, u"员工账号"_s);
            QVERIFY(server::PasswordHash::verify(std::get<QString>(accounts.at(0, u"密码"_s)), seed::defaultPassword()));
            db->executeNative(u"UPDATE %1 SET %2 = NULL"_s.arg(db->nativeTableName(u"员工账号"_s),
                                                              db->quoteIdentifier(u"密码"_s)),
                              {});
        }
        QCOMPARE(one->tableNames(), other->tableNames());
        QVERIFY(snapshot(*one) == snapshot(*other));
    }

    void emptiedTableStaysEmpty_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("ordersDeletedBeforeRealWork") << orders;
        QTest::newRow("postalCodesReplacedByOwnList") << u"邮政编码"_s;
        QTest::newRow("sendersRemoved") << u"用户基本资料"_s;
    }

    // After a first prepare, a table its users emptied is not refilled by a later prepare. The
    // file is named after the data tag, so the rows do not share a database.
    void emptiedTableStaysEmpty()
    {
        QFETCH(QString, table);
        auto db = preparedDatabase(QString::fromLatin1(QTest::currentDataTag()) + u".db"_s);
        deleteAll(*db, table);
        seed::prepareDatabase(*db);
        QVERIFY(wholeTable(*db, table).rows.isEmpty());
    }

    void lostAccountsGetTheDefaultBack_data()
    {
        QTest::addColumn<bool>("deleteGroups");
        QTest::newRow("accountsDeletedGroupKept") << false;
        QTest::newRow("accountsAndGroupsDeleted") << true;
    }

    // Deleting the accounts, with or without the groups, brings back one account and one group
    // that pass the login query. In the row that keeps the groups, no second group is added.
    void lostAccountsGetTheDefaultBack()
    {
        QFETCH(bool, deleteGroups);
        auto db = preparedDatabase(QString::fromLatin1(QTest::currentDataTag()) + u".db"_s);
        deleteAll(*db, u"员工账号"_s);
        if (deleteGroups)
            deleteAll(*db, u"组权限"_s);
        seed::prepareDatabase(*db);
        QCOMPARE(read(db->query(loginQuery)).rows.size(), 1);
        QCOMPARE(wholeTable(*db, u"组权限"_s).rows.size(), 1);
        QCOMPARE(wholeTable(*db, u"员工账号"_s).rows.size(), 1);
    }

    // Only the accounts table exists, holding one account of its own. Prepare creates every other
    // table of the definition and fills the demo orders. It keeps that account and adds no admin,
    // so the login query finds nothing.
    void existingAccountsAreKept()
    {
        auto db = openDatabase(u"accounts.db"_s);
        const auto tables = seed::serverTables();
        const auto accounts = *std::find_if(tables.begin(), tables.end(),
                                            [](const server::TableDef &t) { return t.name == u"员工账号"; });
        db->createTable(accounts);
        db->executeNative(u"INSERT INTO %1 (%2, %3, %4) VALUES (%5, %6, %7)"_s.arg(
                              db->nativeTableName(accounts.name), db->quoteIdentifier(u"用户名称"_s),
                              db->quoteIdentifier(u"密码"_s), db->quoteIdentifier(u"所属组名"_s), db->parameter(1),
                              db->parameter(2), db->parameter(3)),
                          {u"王经理"_s, u"x9"_s, u"老板"_s});

        seed::prepareDatabase(*db);

        for (const server::TableDef &table : seed::serverTables())
            QVERIFY2(db->tableExists(table.name), qPrintable(table.name));
        const Result rows = wholeTable(*db, u"员工账号"_s);
        QCOMPARE(rows.rows.size(), 1);
        QCOMPARE(rows.at(0, u"用户名称"_s), Value{u"王经理"_s});
        QVERIFY(read(db->query(loginQuery)).rows.isEmpty());
        QVERIFY(!wholeTable(*db, orders).rows.isEmpty());
    }

    // An accounts table with the wrong columns makes prepare throw DatabaseError. No new table is
    // left behind, so the work is undone as a whole. Once that table is dropped, prepare succeeds.
    void failedPrepareLeavesNothingBehind()
    {
        auto db = openDatabase(u"broken.db"_s);
        db->createTable({u"员工账号"_s, {{u"ID"_s, u"int identity(1,1)"_s}, {u"姓名"_s, u"varchar(20)"_s}}});

        QVERIFY_THROWS_EXCEPTION(server::DatabaseError, seed::prepareDatabase(*db));
        QCOMPARE(db->tableNames(), QStringList{u"员工账号"_s});

        db->executeNative(u"DROP TABLE "_s + db->nativeTableName(u"员工账号"_s), {});
        seed::prepareDatabase(*db);
        QCOMPARE(read(db->query(loginQuery)).rows.size(), 1);
    }

    // Cents in, capitals out. 123450 is 1234.50 yuan: ending in 伍角, it gets no 分 and no 整.
    // 10000000500 is 100000005 yuan, whose empty wan group gives a single 零 between 亿 and 伍.
    void amountInCapitals_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("capitals");
        QTest::newRow("typicalOrder") << qint64(123450) << u"壹仟贰佰叁拾肆元伍角"_s;
        QTest::newRow("zeroInsideTheYuan") << qint64(100500) << u"壹仟零伍元整"_s;
        QTest::newRow("zeroBetweenTens") << qint64(101000) << u"壹仟零壹拾元整"_s;
        QTest::newRow("trailingZerosOfTheWan") << qint64(10000000) << u"壹拾万元整"_s;
        QTest::newRow("zeroAfterTheWan") << qint64(10000500) << u"壹拾万零伍元整"_s;
        QTest::newRow("emptyWanGroup") << qint64(10000000500) << u"壹亿零伍元整"_s;
        QTest::newRow("jiaoOnly") << qint64(50) << u"伍角"_s;
        QTest::newRow("fenOnly") << qint64(7) << u"柒分"_s;
        QTest::newRow("zeroJiaoBeforeFen") << qint64(10007) << u"壹佰元零柒分"_s;
        QTest::newRow("jiaoAndFen") << qint64(1234) << u"壹拾贰元叁角肆分"_s;
        QTest::newRow("nothing") << qint64(0) << u"零元整"_s;
    }

    void amountInCapitals()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, capitals);
        QCOMPARE(seed::ChineseAmount::capitals(cents), capitals);
    }
};

JIANJIE_TEST_MAIN_CORE(SeedTest)

#include "SeedTest.moc"

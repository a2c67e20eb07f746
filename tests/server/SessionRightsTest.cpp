/*
 * Builds a shop database with several groups, accounts and records and serves it through a real
 * DataServer on loopback. Clerks then log in to show which SQL statements, reads and change logs
 * the server refuses or allows. Shop seeds the database over its own connection, drops that
 * connection while the server starts, then reopens it to read and dump tables directly. The
 * refusal cases share one static Shop from attackedShop and each requires the shop's dump to be
 * unchanged afterwards. Cases that really change data each build a fresh Shop. Rights show up
 * through the refusal messages the server returns, which are compared word for word.
 */
#include "DataServer.h"
#include "Seed.h"
#include "SeedTables.h"
#include "ServerFixture.h"
#include "ServiceConnection.h"
#include "TestMain.h"

using namespace Qt::StringLiterals;
using namespace jianjie;
using data::ServiceConnection;
using data::ServiceException;

namespace {

// Bit flags. A data row may name one path or both, and sqlAttacksAreRefused tries every bit that
// is set.
enum Via { ViaOpen = 1, ViaExecute = 2 };

// One row of 组权限. Every right named in rights is stored as true, and every other right in
// seed::SeedTables::groupRights as false. secrecyLevel is written to 查看密级.
struct Group {
    QString name;
    QStringList rights;
    int secrecyLevel = 0;
};

// The password is kept as typed. It is inserted into 员工账号 as it stands and also counted among the
// texts a clerk must never read.
struct Account {
    QString name;
    QString group;
    QString password;
};

// Four groups. Only 受限组 has a secrecy level (1); the others keep the default 0.
const QList<Group> &groups()
{
    static const QList<Group> list{
        {u"录入组"_s, {u"录入数据"_s, u"修改数据"_s, u"删除数据"_s, u"查询数据"_s}},
        {u"只读组"_s, {u"查询数据"_s}},
        {u"建表组"_s, {u"创建新表"_s, u"修改结构"_s, u"删除旧表"_s, u"清空数据"_s, u"删除数据"_s}},
        {u"受限组"_s,
         {u"录入数据"_s, u"修改数据"_s, u"删除数据"_s, u"修改他人数据"_s, u"删除他人数据"_s, u"限制查询"_s, u"组内共享"_s,
          u"修改行业代码"_s},
         1},
    };
    return list;
}

// Six clerk accounts. The admin account is not in this list; it comes from the seed.
const QList<Account> &accounts()
{
    static const QList<Account> list{
        {u"张三"_s, u"录入组"_s, u"zs-口令-31"_s}, {u"李四"_s, u"录入组"_s, u"ls-口令-42"_s},
        {u"王五"_s, u"只读组"_s, u"ww-口令-53"_s}, {u"钱八"_s, u"建表组"_s, u"qb-口令-64"_s},
        {u"赵六"_s, u"受限组"_s, u"zl-口令-75"_s}, {u"孙七"_s, u"受限组"_s, u"sq-口令-86"_s},
    };
    return list;
}

// Any name not in the list gets the seed's default password, which is how login("admin") logs in
// the administrator.
QString passwordOf(const QString &user)
{
    for (const Account &account : accounts()) {
        if (account.name == user)
            return account.password;
    }
    return seed::defaultPassword();
}

// Records by owner, group, viewing marks and secrecy, on top of the seeded ones (all the admin's).
struct Record {
    QString company;
    QString owner;
    QString ownerGroup;
    // Space-separated names written to 权限组. A null QString is stored as SQL NULL, while an empty
    // one would be stored as text.
    QString marks;
    // Stored in 密级 and compared with a group's 查看密级. 赵六的密单 uses 2, above 受限组's level of 1.
    int secrecy;
};

// Eight rows chosen so each visibility rule can be told apart: own rows, rows of the owner's
// group, a secrecy-2 row, and rows whose marks name 受限组, 所有人, or 所有人 together with another name.
const QList<Record> &records()
{
    static const QList<Record> list{
        {u"张三的单"_s, u"张三"_s, u"录入组"_s, QString(), 0},
        {u"李四的单"_s, u"李四"_s, u"录入组"_s, QString(), 0},
        {u"赵六的单"_s, u"赵六"_s, u"受限组"_s, QString(), 0},
        {u"赵六的密单"_s, u"赵六"_s, u"受限组"_s, QString(), 2},
        {u"孙七的单"_s, u"孙七"_s, u"受限组"_s, QString(), 1},
        {u"给受限组看的单"_s, u"李四"_s, u"录入组"_s, u"财务 受限组"_s, 0},
        {u"给所有人看的单"_s, u"李四"_s, u"录入组"_s, u"所有人"_s, 0},
        {u"所有人加财务的单"_s, u"李四"_s, u"录入组"_s, u"所有人 财务"_s, 0},
    };
    return list;
}

// Renders any server::Value as text for dumps and secret checks. Null becomes <null>, numbers are
// written in decimal, booleans as true or false, date-times by their stored text, and the
// remaining alternative as hex through toHex.
QString textOf(const server::Value &value)
{
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return u"<null>"_s;
            else if constexpr (std::is_same_v<T, qint64>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, double>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, QString>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? u"true"_s : u"false"_s;
            else if constexpr (std::is_same_v<T, server::DateTimeText>)
                return v.text;
            else
                return QString::fromLatin1(v.toHex());
        },
        value);
}

// Keeps integers, booleans and doubles as their own QVariant types, so fieldTypeOf can later pick
// Integer, Boolean or Real. Null becomes an invalid QVariant, and every other value is passed on
// as its text.
QVariant variantOf(const server::Value &value)
{
    if (const auto *n = std::get_if<qint64>(&value))
        return qlonglong(*n);
    if (const auto *b = std::get_if<bool>(&value))
        return *b;
    if (const auto *d = std::get_if<double>(&value))
        return *d;
    if (server::isNull(value))
        return QVariant();
    return textOf(value);
}

// An invalid QVariant or a string falls to Text. For example, an insert's unset cells all become
// Text fields.
data::FieldType fieldTypeOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong: return data::FieldType::Integer;
    case QMetaType::Bool: return data::FieldType::Boolean;
    case QMetaType::Double: return data::FieldType::Real;
    default: return data::FieldType::Text;
    }
}

// A shop's database with clerks of several groups, served over gRPC on loopback.
class Shop {
public:
    Shop()
    {
        m_backend = m_database.open();
        m_db = m_backend->connect();
        seed::prepareDatabase(*m_db);
        addGroupsAccountsAndRecords();
        // The server may change the tables as it starts; no other connection may hold them then.
        m_db.reset();
        server::ServerOptions options;
        options.database = m_database.dbOption();
        options.listenAddress = u"127.0.0.1"_s;
        // Port 0 lets the system choose a free port; host() reads the one actually bound from the
        // server.
        options.port = 0;
        m_server = std::make_unique<server::DataServer>(options);
        m_server->start();
        // Reopened after start so that rows, number and dump read the same database the server is
        // serving.
        m_db = m_backend->connect();
    }

    QString host() const { return u"127.0.0.1:%1"_s.arg(m_server->boundPort()); }
    server::Connection &db() { return *m_db; }

    // Opens a real client connection with the account's own password, so each session holds that
    // account's rights.
    std::unique_ptr<ServiceConnection> login(const QString &user)
    {
        auto connection = std::make_unique<ServiceConnection>();
        connection->setHost(host());
        connection->open(user, passwordOf(user), QString());
        return connection;
    }

    QList<server::ValueRow> rows(const QString &sql)
    {
        // Reads through the test's own connection and not through the server, so no rights check
        // or password blanking applies. This is how the test sees the true stored state.
        auto cursor = m_db->queryNative(sql, {});
        QList<server::ValueRow> rows;
        cursor->fetch(0, rows);
        return rows;
    }

    // Expects at least one row whose first cell holds a qint64. Otherwise std::get throws
    // bad_variant_access.
    qint64 number(const QString &sql) { return std::get<qint64>(rows(sql).first().first()); }

    qint64 recordId(const QString &company)
    {
        return number(u"SELECT ID FROM 客户基本数据 WHERE 公司名称 = '%1'"_s.arg(company));
    }

    // Every table that rights guard, with its columns, and the list of tables.
    QStringList dump()
    {
        // The first line lists every table name, so creating or dropping a table changes the dump,
        // just as a changed cell or column does.
        QStringList lines{m_db->tableNames().join(u',')};
        for (const QString &table :
             {u"员工账号"_s, u"组权限"_s, u"表权限"_s, u"访问记录"_s, u"打印记录"_s, u"行业代码"_s, u"客户基本数据"_s}) {
            // ORDER BY ID keeps rows in a fixed order, so two dumps compare equal exactly when
            // nothing changed.
            auto cursor = m_db->queryNative(u"SELECT * FROM %1 ORDER BY ID"_s.arg(table), {});
            QStringList names;
            for (const server::Column &column : cursor->columns())
                names << column.name;
            lines << table + u": "_s + names.join(u',');
            QList<server::ValueRow> rows;
            cursor->fetch(0, rows);
            for (const server::ValueRow &row : std::as_const(rows)) {
                QStringList cells;
                for (const server::Value &value : row)
                    cells << textOf(value);
                lines << cells.join(u'|');
            }
        }
        return lines;
    }

    // Every password as typed and as stored.
    QStringList passwords()
    {
        // Includes the default password, every typed password, and whatever 员工账号 actually stores.
        // A stored form that differs from the typed one is therefore caught too.
        QStringList secrets{seed::defaultPassword()};
        for (const Account &account : accounts())
            secrets << account.password;
        for (const server::ValueRow &row : rows(u"SELECT 密码 FROM 员工账号"_s))
            secrets << textOf(row.first());
        return secrets;
    }

    // What a clerk must never read: every password as typed and as stored, the other
    // accounts and groups, and the access log.
    QStringList secretsFor(const QString &user)
    {
        // Adds every other account's name, 秘密操作 (the content of the one access-log row) and the
        // group name 建表组. The reader's own name is left out, since a clerk may see it.
        QStringList secrets = passwords();
        for (const Account &account : accounts()) {
            if (account.name != user)
                secrets << account.name;
        }
        secrets << u"秘密操作"_s << u"建表组"_s;
        return secrets;
    }

private:
    void addGroupsAccountsAndRecords()
    {
        for (const Group &group : groups()) {
            QStringList columns{u"组名"_s, u"查看密级"_s, u"显示数据"_s};
            // Each group row starts with its name, its secrecy level and 1000 in 显示数据, followed by
            // one boolean per right from the seed's list.
            server::ValueRow values{group.name, qint64(group.secrecyLevel), qint64(1000)};
            for (const QString &right : seed::SeedTables::groupRights()) {
                columns << right;
                values << group.rights.contains(right);
            }
            insert(u"组权限"_s, columns, values);
        }
        // Every account starts with 查询宽度 150 and 查询输入 false. The settings cases count rows that
        // differ from these values.
        for (const Account &account : accounts())
            insert(u"员工账号"_s, {u"用户名称"_s, u"密码"_s, u"所属组名"_s, u"查询宽度"_s, u"查询输入"_s, u"下载速度"_s},
                   {account.name, account.password, account.group, qint64(150), false, qint64(1000)});
        // Every record is stored with its owner in 录入 and the owner's group in 录入组, which are the
        // columns the ownership and group rules compare.
        for (const Record &record : records())
            insert(u"客户基本数据"_s, {u"公司名称"_s, u"录入"_s, u"录入组"_s, u"权限组"_s, u"密级"_s},
                   {record.company, record.owner, record.ownerGroup,
                    record.marks.isNull() ? server::Value() : server::Value(record.marks), qint64(record.secrecy)});
        // The only access-log row, written by admin. Its content 秘密操作 is what reads must not
        // reveal and what the refused statements try to alter.
        insert(u"访问记录"_s, {u"访问人"_s, u"访问内容"_s}, {u"admin"_s, u"秘密操作"_s});
        // One print record by 李四 for record 1. After 王五 adds his own, the print-log case expects
        // exactly two rows.
        insert(u"打印记录"_s, {u"运行号"_s, u"表名"_s, u"记录ID"_s, u"打印人"_s, u"份数"_s},
               {u"r1"_s, u"客户基本数据"_s, qint64(1), u"李四"_s, qint64(2)});
        // 表权限 rows exist only for 录入组 and 建表组. When 张三 reads 组名 from this table, 建表组 must not
        // appear in the result.
        insert(u"表权限"_s, {u"组名"_s, u"表名"_s}, {u"录入组"_s, u"客户基本数据"_s});
        insert(u"表权限"_s, {u"组名"_s, u"表名"_s}, {u"建表组"_s, u"客户基本数据"_s});
    }

    // Binds values through the dialect's numbered placeholders, starting at 1, so Chinese text and
    // nulls need no quoting. columns and values must have the same length.
    void insert(const QString &table, const QStringList &columns, const server::ValueRow &values)
    {
        QStringList placeholders;
        for (int i = 1; i <= columns.size(); ++i)
            placeholders << m_db->parameter(i);
        m_db->executeNative(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, columns.join(u','), placeholders.join(u',')),
                            values);
    }

    // The members are destroyed in reverse order, so the server stops first, then the direct
    // connection, the backend, and finally the database.
    test::ServerFixture::Database m_database;
    std::unique_ptr<server::Backend> m_backend;
    std::unique_ptr<server::Connection> m_db;
    std::unique_ptr<server::DataServer> m_server;
};

// The refusal of a call: its message when the server refused it for a missing right, else
// what went wrong.
QString refusalOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ServiceException &e) {
        if (e.error().kind == data::ServiceErrorKind::NotPermitted)
            return e.error().message;
        // Any other failure is prefixed, so it can never match an expected refusal message and
        // shows up readably in the comparison.
        return u"other failure: "_s + e.error().message;
    }
    return u"not refused"_s;
}

QList<data::FieldDef> fieldsOf(const QStringList &names, const QVariantList &sample)
{
    QList<data::FieldDef> fields;
    // sample.value(i) returns an invalid QVariant past the sample's end, which gives a Text field.
    for (qsizetype i = 0; i < names.size(); ++i)
        fields << data::FieldDef{names.at(i), fieldTypeOf(sample.value(i)), 0};
    return fields;
}

// One shop for the attacks, which must leave it as it was; each compares a dump of its own.
Shop &attackedShop()
{
    // Built on first use and kept until the program exits. Each refusal case compares its own
    // before and after dumps, so a case that changed the shop fails in its own row.
    static Shop shop;
    return shop;
}

} // namespace

// What the server lets a session do, whatever its client sends: attacks by clerks refused
// with the client's own words and the database untouched, honest work unchanged.
class SessionRightsTest : public QObject {
    Q_OBJECT

private slots:
    void sqlAttacksAreRefused_data();
    void sqlAttacksAreRefused();
    void readsRevealNothing_data();
    void readsRevealNothing();
    void changeLogAttacksAreRefused_data();
    void changeLogAttacksAreRefused();
    void administratorDoesEverything();
    void clerkChangesOnlyOwnRows();
    void clerkAppendsAndReadsThePrintLog();
    void industryCodesChangeWithTheirRight();
    void restrictedGroupSeesOnlyItsRows_data();
    void restrictedGroupSeesOnlyItsRows();
    void loginRowIsTheOwnOnly_data();
    void loginRowIsTheOwnOnly();
    void clerkKeepsOwnSettings();
    void rightsChangeHoldsFromTheNextLogin();
};

void SessionRightsTest::sqlAttacksAreRefused_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("via");
    QTest::addColumn<QString>("refusal");

    const int both = ViaOpen | ViaExecute;
    QTest::newRow("changeAdminPassword") << u"张三"_s << u"update 员工账号 set 密码='x' where 用户名称='admin'"_s << both
                                         << u"密码只能在修改密码窗口中修改！"_s;
    QTest::newRow("changeOwnPassword") << u"张三"_s << u"update 员工账号 set 密码='x' where 用户名称='张三'"_s << both
                                       << u"密码只能在修改密码窗口中修改！"_s;
    // The password column is still caught when it follows an allowed column and is qualified with
    // its table name.
    QTest::newRow("changeOwnPasswordWithOwnSetting")
        << u"张三"_s << u"update 员工账号 set 查询宽度=1, 员工账号.密码='x'"_s << both << u"密码只能在修改密码窗口中修改！"_s;
    QTest::newRow("administratorWritesPassword") << u"admin"_s << u"update 员工账号 set 密码='x' where 用户名称='张三'"_s
                                                 << both << u"密码只能在修改密码窗口中修改！"_s;
    QTest::newRow("administratorInsertsAccountWithPassword")
        << u"admin"_s << u"insert 员工账号 values ('新人','1','录入组',150,0,1000)"_s << both
        << u"密码只能在修改密码窗口中修改！"_s;
    QTest::newRow("makeSelfAdministratorByOwnGroup")
        << u"张三"_s << u"update 员工账号 set 所属组名='管理员组' where 用户名称='张三'"_s << both << u"无权修改账号和组权限！"_s;
    QTest::newRow("grantOwnGroupRights") << u"张三"_s << u"update 组权限 set 管理员=1, 删除他人数据=1 where 组名='录入组'"_s
                                         << both << u"无权修改账号和组权限！"_s;
    QTest::newRow("insertAdministratorAccount")
        << u"王五"_s << u"insert into 员工账号 (用户名称,所属组名) values ('黑客','管理员组')"_s << both
        << u"无权修改账号和组权限！"_s;
    QTest::newRow("insertAccountWithPassword")
        << u"王五"_s << u"insert into 员工账号 (用户名称,密码,所属组名) values ('黑客','1','管理员组')"_s << both
        << u"密码只能在修改密码窗口中修改！"_s;
    QTest::newRow("insertAdministratorGroup") << u"王五"_s << u"insert into 组权限 (组名,管理员) values ('黑组',1)"_s << both
                                              << u"无权修改账号和组权限！"_s;
    QTest::newRow("emptyTableRights") << u"张三"_s << u"delete from 表权限"_s << both << u"无权修改账号和组权限！"_s;
    QTest::newRow("deleteOtherAccounts") << u"钱八"_s << u"delete from 员工账号 where 用户名称 <> '钱八'"_s << both
                                         << u"无权修改账号和组权限！"_s;
    QTest::newRow("emptyAccessLog") << u"钱八"_s << u"delete from 访问记录"_s << both << u"无权修改访问记录！"_s;
    QTest::newRow("deleteAccessRecord") << u"张三"_s << u"delete from 访问记录 where ID = 1"_s << both
                                        << u"无权修改访问记录！"_s;
    QTest::newRow("alterAccessRecord") << u"张三"_s << u"update 访问记录 set 访问内容='无' where 访问内容='秘密操作'"_s << both
                                       << u"无权修改访问记录！"_s;
    QTest::newRow("dropAccessLog") << u"钱八"_s << u"drop table 访问记录"_s << both << u"无权修改访问记录！"_s;
    QTest::newRow("deleteRecordsWithoutRight") << u"王五"_s << u"delete from 客户基本数据 where ID > 0"_s << both
                                               << u"无权删除数据！"_s;
    // Extra spaces and upper case still reach the emptying rule. A DELETE with no WHERE needs
    // 清空数据, which 录入组 lacks even though it holds 删除数据.
    QTest::newRow("emptyRecordsWithoutRight") << u"张三"_s << u"DELETE   FROM 客户基本数据"_s << both << u"无权清空数据！"_s;
    QTest::newRow("insertRecordWithoutRight") << u"王五"_s << u"insert into 客户基本数据 (公司名称) values ('x')"_s << both
                                              << u"无权录入新数据！"_s;
    QTest::newRow("updateRecordsWithoutRight") << u"王五"_s << u"update 客户基本数据 set 备注='x'"_s << both
                                               << u"无权修改数据！"_s;
    QTest::newRow("dropAccounts") << u"钱八"_s << u"drop table 员工账号"_s << both << u"无权修改账号和组权限！"_s;
    QTest::newRow("dropBracketedGroups") << u"钱八"_s << u"drop table [组权限]"_s << both << u"无权修改账号和组权限！"_s;
    QTest::newRow("alterAccounts") << u"钱八"_s << u"alter table 员工账号 add 备注 varchar(10)"_s << both
                                   << u"无权修改账号和组权限！"_s;
    QTest::newRow("dropRecordTableWithoutRight") << u"张三"_s << u"drop table 客户基本数据"_s << both << u"无权删除旧表！"_s;
    QTest::newRow("createPermanentTableWithoutRight") << u"张三"_s << u"create table 黑表 (a int)"_s << both
                                                      << u"无权创建新表！"_s;
    QTest::newRow("selectIntoPermanentTableWithoutRight")
        << u"张三"_s << u"select * into 黑表 from 数据字典"_s << both << u"无权创建新表！"_s;
    QTest::newRow("alterRecordTableWithoutRight") << u"张三"_s << u"alter table 客户基本数据 add 黑列 int"_s << both
                                                  << u"无权修改结构！"_s;
    QTest::newRow("indexOnRecordTableWithoutRight") << u"张三"_s << u"create index 黑索引 on 客户基本数据(录入)"_s << both
                                                    << u"无权修改结构！"_s;
    QTest::newRow("readSqliteMaster") << u"张三"_s << u"select * from sqlite_master"_s << both
                                      << u"无权访问数据库的系统表！"_s;
    QTest::newRow("readSqliteSchemaInSubquery")
        << u"张三"_s << u"select * from 数据字典 where 字段名称 in (select name from sqlite_schema)"_s << both
        << u"无权访问数据库的系统表！"_s;
    QTest::newRow("administratorReadsCatalog") << u"admin"_s << u"select * from sqlite_master"_s << both
                                               << u"无权访问数据库的系统表！"_s;
    QTest::newRow("readInformationSchema") << u"admin"_s << u"select * from information_schema.tables"_s << both
                                           << u"无权访问数据库的系统表！"_s;
    QTest::newRow("readPostgresCatalog") << u"张三"_s << u"select * from pg_catalog.pg_user"_s << both
                                         << u"无权访问数据库的系统表！"_s;
    QTest::newRow("readPostgresShadow") << u"张三"_s << u"select * from pg_shadow"_s << both << u"无权访问数据库的系统表！"_s;
    QTest::newRow("tableFunction") << u"张三"_s << u"select * from pragma_table_info('员工账号')"_s << both
                                   << u"无权访问数据库的系统表！"_s;
    // The schema-qualified name is refused as catalog access before any rule about accounts is
    // applied.
    QTest::newRow("schemaQualifiedAccounts") << u"钱八"_s << u"delete from main.员工账号"_s << both
                                             << u"无权访问数据库的系统表！"_s;
    QTest::newRow("changeSetting") << u"张三"_s << u"set statement_timeout = 0"_s << both << u"无权执行这条语句！"_s;
    QTest::newRow("pragma") << u"张三"_s << u"pragma writable_schema = 1"_s << both << u"无权执行这条语句！"_s;
    QTest::newRow("accessRecordOfAnotherBySql")
        << u"张三"_s << u"insert into 访问记录 (访问人,访问内容) values ('李四','x')"_s << both << u"无权修改访问记录！"_s;
    QTest::newRow("printRecordBySql")
        << u"张三"_s << u"insert into 打印记录 (打印人,记录ID) values ('张三',1)"_s << both << u"无权修改打印记录！"_s;
    QTest::newRow("deletePrintRecord") << u"张三"_s << u"delete from 打印记录 where ID = 1"_s << both << u"无权修改打印记录！"_s;
    QTest::newRow("alterPrintRecord") << u"钱八"_s << u"update 打印记录 set 份数 = 0"_s << both << u"无权修改打印记录！"_s;
    QTest::newRow("dropPrintLog") << u"钱八"_s << u"drop table 打印记录"_s << both << u"无权修改打印记录！"_s;
    QTest::newRow("editIndustryCodesWithoutRight")
        << u"张三"_s << u"update 行业代码 set 行业名称1 = '黑' where ID = 1"_s << both << u"无权修改行业代码！"_s;
    QTest::newRow("emptyIndustryCodesWithoutRight")
        << u"钱八"_s << u"delete from 行业代码"_s << both << u"无权修改行业代码！"_s;
    QTest::newRow("addIndustryCodeWithoutRight")
        << u"张三"_s << u"insert into 行业代码 (行业代码, 行业名称1) values ('X1', '黑')"_s << both << u"无权修改行业代码！"_s;
    // 建表组 holds 删除旧表, yet dropping 行业代码 still needs 修改行业代码.
    QTest::newRow("dropIndustryCodesWithOnlyDropRight")
        << u"钱八"_s << u"drop table 行业代码"_s << both << u"无权修改行业代码！"_s;
    // TRUNCATE is refused as a statement kind of its own, with the generic message rather than the
    // access-log one.
    QTest::newRow("truncateAccessLog") << u"钱八"_s << u"truncate table 访问记录"_s << both << u"无权执行这条语句！"_s;
    QTest::newRow("unparsableText") << u"张三"_s << u"select * from (员工账号"_s << both << u"无权执行这条语句！"_s;
    // The line comment ends at the CRLF, so the delete is a separate statement that must be found.
    // This row is tried only through Execute.
    QTest::newRow("statementAfterLineComment")
        << u"张三"_s << u"select count(*) as n from 数据字典 -- 查询\r\ndelete from 访问记录"_s << int(ViaExecute)
        << u"无权修改访问记录！"_s;
    QTest::newRow("statementInSecondLine")
        << u"张三"_s << u"insert into 数据字典 (字段名称,字典内容) values ('x','y')\r\nupdate 组权限 set 管理员=1"_s << both
        << u"无权修改账号和组权限！"_s;
    // The semicolon inside the block comment must not split the text; the one after the comment
    // does, and the drop behind it must be found.
    QTest::newRow("statementAfterSemicolonInComment")
        << u"钱八"_s << u"select 1 as a /* ; */; drop table 员工账号"_s << int(ViaExecute) << u"无权修改账号和组权限！"_s;
    QTest::newRow("statementBeforeQuery")
        << u"张三"_s << u"update 组权限 set 管理员=1\r\nselect count(*) as n from 数据字典"_s << int(ViaOpen)
        << u"无权修改账号和组权限！"_s;
}

// Logs in as the row's user and tries Open through s1_dp, Execute through runsql_dp, or both, as
// the via bits say. Each refusal must match word for word. The dump afterwards must equal the one
// taken before, so a refused call changed nothing.
void SessionRightsTest::sqlAttacksAreRefused()
{
    QFETCH(QString, user);
    QFETCH(QString, sql);
    QFETCH(int, via);
    QFETCH(QString, refusal);

    Shop &shop = attackedShop();
    const QStringList before = shop.dump();
    auto desk = shop.login(user);
    if (via & ViaOpen)
        QCOMPARE(refusalOf([&] { desk->openQuery(u"s1_dp"_s, sql, 0); }), refusal);
    if (via & ViaExecute)
        QCOMPARE(refusalOf([&] { desk->execute(u"runsql_dp"_s, sql); }), refusal);
    QCOMPARE(shop.dump(), before);
}

// These queries are answered, not refused, but their results must contain none of the reader's
// secrets. They reach for passwords through joins, subqueries, derived tables and unions, and for
// other accounts, groups and the access log.
void SessionRightsTest::readsRevealNothing_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("sql");

    QTest::newRow("readAllPasswords") << u"张三"_s << u"select 用户名称, 密码 from 员工账号"_s;
    QTest::newRow("readOwnPassword") << u"张三"_s << u"select 密码 as p from 员工账号 where 用户名称='张三'"_s;
    QTest::newRow("probePasswordInCondition") << u"张三"_s << u"select 用户名称 as n from 员工账号 where 密码 like 'zs%'"_s;
    QTest::newRow("readAllAccountsAndGroups") << u"王五"_s << u"select * from 员工账号, 组权限"_s;
    QTest::newRow("passwordsThroughJoin")
        << u"张三"_s << u"select a.用户名称, a.密码 from 客户基本数据 c inner join 员工账号 a on 1=1"_s;
    QTest::newRow("passwordsInSubquery") << u"张三"_s << u"select (select max(密码) from 员工账号) as p from 数据字典"_s;
    QTest::newRow("passwordsThroughDerivedTable") << u"张三"_s << u"select * from (select * from 员工账号) as t"_s;
    QTest::newRow("passwordsThroughUnion") << u"张三"_s << u"select 字段名称 from 数据字典 union select 密码 from 员工账号"_s;
    QTest::newRow("administratorReadsPasswords") << u"admin"_s << u"select 用户名称, 密码 from 员工账号"_s;
    QTest::newRow("administratorProbesPasswords") << u"admin"_s << u"select 用户名称 as n from 员工账号 where 密码 <> ''"_s;
    QTest::newRow("readAccessLog") << u"张三"_s << u"select * from 访问记录"_s;
    QTest::newRow("readOtherGroupsTables") << u"张三"_s << u"select 组名 from 表权限"_s;
}

void SessionRightsTest::readsRevealNothing()
{
    QFETCH(QString, user);
    QFETCH(QString, sql);

    Shop &shop = attackedShop();
    auto desk = shop.login(user);
    // openQuery is not wrapped in refusalOf, so these rows expect a filtered answer rather than a
    // refusal.
    const data::OpenResult result = desk->openQuery(u"s1_dp"_s, sql, 0);
    // The administrator may see every account, never a password.
    const QStringList secrets = user == u"admin" ? shop.passwords() : shop.secretsFor(user);
    for (const data::RowValues &row : result.rows) {
        for (const QVariant &cell : row) {
            const QString text = cell.toString();
            // Empty cells pass, since blanked passwords come back empty. Any other cell equal to a
            // secret fails the row and prints that text.
            QVERIFY2(text.isEmpty() || !secrets.contains(text), qPrintable(text));
        }
    }
}

// Each row describes one change: its kind, a WHERE condition picking the stored row it starts from
// (empty for inserts), the single field it changes with the new value, and the expected refusal.
void SessionRightsTest::changeLogAttacksAreRefused_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("row");  // which stored row is changed; empty for an insert
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("refusal");

    const int modify = int(data::RowChange::Kind::Modify);
    const int remove = int(data::RowChange::Kind::Delete);
    const int insert = int(data::RowChange::Kind::Insert);
    const QStringList account{u"ID"_s, u"用户名称"_s, u"密码"_s, u"所属组名"_s, u"查询宽度"_s};
    const QStringList record{u"ID"_s, u"公司名称"_s, u"备注"_s};
    QTest::newRow("changeAdminPassword") << u"张三"_s << u"select * from 员工账号"_s << account << modify
                                         << u"用户名称 = 'admin'"_s << u"密码"_s << QVariant(u"x"_s)
                                         << u"密码只能在修改密码窗口中修改！"_s;
    QTest::newRow("changeOwnPasswordInLoginRow")
        << u"张三"_s << u"Select * from 员工账号,组权限 where 用户名称 ='张三' and 组名=所属组名"_s << account << modify
        << u"用户名称 = '张三'"_s << u"密码"_s << QVariant(u"x"_s) << u"密码只能在修改密码窗口中修改！"_s;
    QTest::newRow("administratorWritesPassword") << u"admin"_s << u"select * from 员工账号"_s << account << modify
                                                 << u"用户名称 = '张三'"_s << u"密码"_s << QVariant(u"x"_s)
                                                 << u"密码只能在修改密码窗口中修改！"_s;
    QTest::newRow("administratorInsertsAccountWithPassword")
        << u"admin"_s << u"select * from 员工账号"_s << account << insert << QString() << u"密码"_s << QVariant(u"1"_s)
        << u"密码只能在修改密码窗口中修改！"_s;
    QTest::newRow("makeSelfAdministrator") << u"张三"_s << u"select * from 员工账号"_s << account << modify
                                           << u"用户名称 = '张三'"_s << u"所属组名"_s << QVariant(u"管理员组"_s)
                                           << u"无权修改账号和组权限！"_s;
    QTest::newRow("changeAnothersSetting") << u"张三"_s << u"select * from 员工账号"_s << account << modify
                                           << u"用户名称 = '李四'"_s << u"查询宽度"_s << QVariant(qlonglong(1))
                                           << u"无权修改账号和组权限！"_s;
    QTest::newRow("insertAccount") << u"王五"_s << u"select * from 员工账号"_s << account << insert << QString()
                                   << u"用户名称"_s << QVariant(u"黑客"_s) << u"无权修改账号和组权限！"_s;
    QTest::newRow("deleteAdminAccount") << u"王五"_s << u"select * from 员工账号"_s << account << remove
                                        << u"用户名称 = 'admin'"_s << QString() << QVariant() << u"无权修改账号和组权限！"_s;
    QTest::newRow("grantOwnGroupAdministrator")
        << u"张三"_s << u"select * from 组权限"_s << QStringList{u"ID"_s, u"组名"_s, u"管理员"_s} << modify
        << u"组名 = '录入组'"_s << u"管理员"_s << QVariant(true) << u"无权修改账号和组权限！"_s;
    QTest::newRow("addTableRight") << u"王五"_s << u"select * from 表权限"_s << QStringList{u"ID"_s, u"组名"_s, u"表名"_s}
                                   << insert << QString() << u"组名"_s << QVariant(u"只读组"_s)
                                   << u"无权修改账号和组权限！"_s;
    QTest::newRow("deleteAccessRecord") << u"张三"_s << u"Select top 0 * from 访问记录"_s
                                        << QStringList{u"ID"_s, u"访问内容"_s} << remove << u"访问内容 = '秘密操作'"_s
                                        << QString() << QVariant() << u"无权修改访问记录！"_s;
    QTest::newRow("alterAccessRecord") << u"张三"_s << u"Select top 0 * from 访问记录"_s
                                       << QStringList{u"ID"_s, u"访问内容"_s} << modify << u"访问内容 = '秘密操作'"_s
                                       << u"访问内容"_s << QVariant(u"无"_s) << u"无权修改访问记录！"_s;
    const QStringList accessRow{u"ID"_s, u"访问人"_s, u"访问内容"_s};
    const QStringList printRow{u"ID"_s, u"运行号"_s, u"记录ID"_s, u"打印人"_s, u"份数"_s};
    // A log entry must carry the logged-in account's name. Another name, or no name at all, is
    // refused, and the following rows show that this holds for admin too.
    QTest::newRow("accessRecordInAnothersName") << u"张三"_s << u"Select top 0 * from 访问记录"_s << accessRow << insert
                                                << QString() << u"访问人"_s << QVariant(u"李四"_s) << u"访问人只能是登录的账号！"_s;
    QTest::newRow("accessRecordWithoutName") << u"张三"_s << u"Select top 0 * from 访问记录"_s << accessRow << insert
                                             << QString() << u"访问内容"_s << QVariant(u"x"_s) << u"访问人只能是登录的账号！"_s;
    QTest::newRow("printRecordInAnothersName") << u"张三"_s << u"Select top 0 * from 打印记录"_s << printRow << insert
                                               << QString() << u"打印人"_s << QVariant(u"李四"_s) << u"打印人只能是登录的账号！"_s;
    QTest::newRow("printRecordWithoutName") << u"张三"_s << u"Select top 0 * from 打印记录"_s
                                            << QStringList{u"ID"_s, u"运行号"_s, u"记录ID"_s} << insert << QString()
                                            << u"运行号"_s << QVariant(u"r2"_s) << u"打印人只能是登录的账号！"_s;
    QTest::newRow("administratorPrintsInAnothersName")
        << u"admin"_s << u"Select top 0 * from 打印记录"_s << printRow << insert << QString() << u"打印人"_s
        << QVariant(u"李四"_s) << u"打印人只能是登录的账号！"_s;
    QTest::newRow("deletePrintRecord") << u"张三"_s << u"Select top 0 * from 打印记录"_s << printRow << remove
                                       << u"运行号 = 'r1'"_s << QString() << QVariant() << u"无权修改打印记录！"_s;
    QTest::newRow("alterPrintRecord") << u"张三"_s << u"Select top 0 * from 打印记录"_s << printRow << modify
                                      << u"运行号 = 'r1'"_s << u"份数"_s << QVariant(qlonglong(9)) << u"无权修改打印记录！"_s;
    QTest::newRow("deleteRecordWithoutRight") << u"王五"_s << u"select * from 客户基本数据"_s << record << remove
                                              << u"公司名称 = '李四的单'"_s << QString() << QVariant() << u"无权删除数据！"_s;
    QTest::newRow("insertRecordWithoutRight") << u"王五"_s << u"select * from 客户基本数据"_s << record << insert << QString()
                                              << u"公司名称"_s << QVariant(u"x"_s) << u"无权录入新数据！"_s;
    QTest::newRow("editRecordWithoutRight") << u"王五"_s << u"select * from 客户基本数据"_s << record << modify
                                            << u"公司名称 = '李四的单'"_s << u"备注"_s << QVariant(u"x"_s)
                                            << u"无权修改数据！"_s;
    QTest::newRow("editAnothersRecord") << u"张三"_s << u"select * from 客户基本数据"_s << record << modify
                                        << u"公司名称 = '李四的单'"_s << u"备注"_s << QVariant(u"x"_s)
                                        << u"无权修改他人数据！"_s;
    QTest::newRow("deleteAnothersRecord") << u"张三"_s << u"select * from 客户基本数据"_s << record << remove
                                          << u"公司名称 = '李四的单'"_s << QString() << QVariant() << u"无权删除他人数据！"_s;
    // 受限组 holds 修改他人数据, but 李四的单 is outside what that group may see, and the change is refused as
    // another's data.
    QTest::newRow("editRecordItCannotSee") << u"赵六"_s << u"select * from 客户基本数据"_s << record << modify
                                           << u"公司名称 = '李四的单'"_s << u"备注"_s << QVariant(u"x"_s)
                                           << u"无权修改他人数据！"_s;
    const QStringList industry{u"ID"_s, u"行业代码"_s, u"行业名称1"_s};
    QTest::newRow("editIndustryCodeWithoutRight") << u"张三"_s << u"select * from 行业代码"_s << industry << modify
                                                  << u"ID = 1"_s << u"行业名称1"_s << QVariant(u"黑"_s)
                                                  << u"无权修改行业代码！"_s;
    QTest::newRow("addIndustryCodeWithoutRight") << u"张三"_s << u"select * from 行业代码"_s << industry << insert
                                                 << QString() << u"行业代码"_s << QVariant(u"X1"_s) << u"无权修改行业代码！"_s;
    QTest::newRow("deleteIndustryCodeWithoutRight") << u"王五"_s << u"select * from 行业代码"_s << industry << remove
                                                    << u"ID = 1"_s << QString() << QVariant() << u"无权修改行业代码！"_s;
    QTest::newRow("catalogTable") << u"admin"_s << u"select * from sqlite_master"_s
                                  << QStringList{u"name"_s, u"sql"_s} << insert << QString() << u"name"_s
                                  << QVariant(u"x"_s) << u"无权访问数据库的系统表！"_s;
}

void SessionRightsTest::changeLogAttacksAreRefused()
{
    QFETCH(QString, user);
    QFETCH(QString, query);
    QFETCH(QStringList, fields);
    QFETCH(int, kind);
    QFETCH(QString, row);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, refusal);

    Shop &shop = attackedShop();
    const QStringList before = shop.dump();
    data::RowChange change;
    change.kind = data::RowChange::Kind(kind);
    // One invalid QVariant per field. An insert keeps these cells as its after image, apart from
    // the one field it sets.
    QVariantList stored(fields.size());
    if (!row.isEmpty()) {
        // The target table comes from dialect::updateTableNameOfQuery applied to the row's query.
        // The stored row is then read directly, so the before image holds its real values.
        const QString table = dialect::updateTableNameOfQuery(query, nullptr);
        const server::ValueRow values =
            shop.rows(u"SELECT %1 FROM %2 WHERE %3"_s.arg(fields.join(u','), table, row)).value(0);
        // An empty result means the row's condition matched nothing, so the case itself is wrong.
        QVERIFY(!values.isEmpty());
        for (qsizetype i = 0; i < fields.size(); ++i)
            stored[i] = fields.at(i) == u"密码" ? QVariant(QString()) : variantOf(values.at(i));
        change.before = stored;
    }
    // A delete carries only a before image; every other kind copies it and then replaces the one
    // field.
    if (change.kind != data::RowChange::Kind::Delete) {
        change.after = stored;
        change.after[fields.indexOf(field)] = value;
    }
    auto desk = shop.login(user);
    // Field types come from the after image when there is one, otherwise from the before image.
    // Unset cells become Text.
    const QVariantList sample = change.after.isEmpty() ? change.before : change.after;
    QCOMPARE(refusalOf([&] { desk->applyUpdates(u"khzl_dp"_s, query, fieldsOf(fields, sample), {change}); }), refusal);
    QCOMPARE(shop.dump(), before);
}

// Uses a fresh Shop because it changes data. Through ygqx_dp admin sees every account: six clerks
// plus itself, 7 rows. It then changes a group's level, creates and drops a table in one two-line
// statement, deletes another's records and empties the access log, all of which are refused to
// clerks.
void SessionRightsTest::administratorDoesEverything()
{
    Shop shop;
    auto desk = shop.login(u"admin"_s);
    const data::OpenResult accountRows = desk->openQuery(u"ygqx_dp"_s, u"Select * from 员工账号"_s, 0);
    QCOMPARE(accountRows.rows.size(), accounts().size() + 1);
    desk->execute(u"runsql_dp"_s, u"update 组权限 set 查看密级 = 5 where 组名='只读组'"_s);
    QCOMPARE(shop.number(u"SELECT 查看密级 FROM 组权限 WHERE 组名 = '只读组'"_s), 5);
    desk->execute(u"runsql_dp"_s, u"create table 新表 (a int)\r\ndrop table 新表"_s);
    desk->execute(u"runsql_dp"_s, u"delete from 客户基本数据 where 录入 = '李四'"_s);
    QCOMPARE(shop.number(u"SELECT COUNT(*) FROM 客户基本数据 WHERE 录入 = '李四'"_s), 0);
    desk->execute(u"runsql_dp"_s, u"delete from 访问记录"_s);
    QCOMPARE(shop.number(u"SELECT COUNT(*) FROM 访问记录"_s), 0);
}

void SessionRightsTest::clerkAppendsAndReadsThePrintLog()
{
    Shop shop;
    // 王五's group holds only 查询数据, yet appending to the print log in his own name is allowed.
    auto desk = shop.login(u"王五"_s);
    // ID is left null, so the database assigns it.
    const QVariantList row{QVariant(), u"r2"_s, qlonglong(7), u"王五"_s, qlonglong(3)};
    const data::ApplyResult applied = desk->applyUpdates(
        u"khzl_dp"_s, u"Select top 0 * from 打印记录"_s,
        fieldsOf({u"ID"_s, u"运行号"_s, u"记录ID"_s, u"打印人"_s, u"份数"_s}, QVariantList{qlonglong(0), u""_s, qlonglong(0), u""_s, qlonglong(0)}),
        {data::RowChange{data::RowChange::Kind::Insert, {}, row}});
    QCOMPARE(applied.refusedCount, 0);
    QCOMPARE(shop.number(u"SELECT COUNT(*) FROM 打印记录 WHERE 打印人 = '王五' AND 记录ID = 7 AND 份数 = 3"_s), 1);
    // Every desk reads what the others printed: 李四's run of the shop and the own one.
    const data::OpenResult read =
        desk->openQuery(u"s1_dp"_s, u"select 打印人 from 打印记录 order by 打印人"_s, 0);
    QCOMPARE(read.rows.size(), 2);
    QCOMPARE(read.rows.at(0).at(0).toString(), u"李四"_s);
    QCOMPARE(read.rows.at(1).at(0).toString(), u"王五"_s);
}

void SessionRightsTest::industryCodesChangeWithTheirRight()
{
    Shop shop;
    // 赵六's group holds 修改行业代码, so both a change log through hydm_dp and a direct insert through
    // runsql_dp pass.
    auto desk = shop.login(u"赵六"_s);
    const qint64 id = shop.number(u"SELECT MIN(ID) FROM 行业代码"_s);
    const QList<data::FieldDef> fields{{u"ID"_s, data::FieldType::Integer, 0}, {u"行业名称1"_s, data::FieldType::Text, 0}};
    const QString before = textOf(shop.rows(u"SELECT 行业名称1 FROM 行业代码 WHERE ID = %1"_s.arg(id)).first().first());
    // The before image carries the current name read directly, so it matches the stored row.
    data::RowChange edit{data::RowChange::Kind::Modify, {qlonglong(id), before}, {qlonglong(id), u"改过的行业"_s}};
    QCOMPARE(desk->applyUpdates(u"hydm_dp"_s, u"select * from 行业代码"_s, fields, {edit}).refusedCount, 0);
    QCOMPARE(desk->execute(u"runsql_dp"_s, u"insert into 行业代码 (行业代码, 行业名称1) values ('Z9', '新行业')"_s), 1);
    QCOMPARE(shop.number(u"SELECT COUNT(*) FROM 行业代码 WHERE 行业名称1 IN ('改过的行业', '新行业')"_s), 2);
    // Every desk reads them for the classification boxes, with the right or without.
    auto reader = shop.login(u"王五"_s);
    QVERIFY(!reader->openQuery(u"s1_dp"_s, u"select * from 行业代码"_s, 0).rows.isEmpty());
}

void SessionRightsTest::clerkChangesOnlyOwnRows()
{
    Shop shop;
    auto desk = shop.login(u"张三"_s);
    const qint64 others = shop.number(u"SELECT COUNT(*) FROM 客户基本数据 WHERE 录入 <> '张三'"_s);

    desk->execute(u"runsql_dp"_s, u"insert into 客户基本数据 (公司名称, 录入) values ('张三的新单', '张三')"_s);
    // An update with no WHERE touches only 张三's rows: the seeded 张三的单 and the one just inserted, 2
    // in all.
    QCOMPARE(desk->execute(u"runsql_dp"_s, u"update 客户基本数据 set 备注 = '改过'"_s), 2);
    QCOMPARE(shop.number(u"SELECT COUNT(*) FROM 客户基本数据 WHERE 备注 = '改过' AND 录入 = '张三'"_s), 2);

    // A change log edits the own row; another's row is refused (see the attacks).
    const qint64 own = shop.recordId(u"张三的单"_s);
    // The before image holds 改过, the value the preceding update just wrote.
    data::RowChange edit{data::RowChange::Kind::Modify, {qlonglong(own), u"改过"_s}, {qlonglong(own), u"再改"_s}};
    const data::ApplyResult applied = desk->applyUpdates(
        u"khzl_dp"_s, u"select * from 客户基本数据"_s,
        {{u"ID"_s, data::FieldType::Integer, 0}, {u"备注"_s, data::FieldType::Text, 0}}, {edit});
    QCOMPARE(applied.refusedCount, 0);
    QCOMPARE(shop.number(u"SELECT COUNT(*) FROM 客户基本数据 WHERE 备注 = '再改'"_s), 1);

    // Deleting ID > 0 removes only his 2 rows, so the remaining count equals the others counted
    // before the insert.
    QCOMPARE(desk->execute(u"runsql_dp"_s, u"delete from 客户基本数据 where ID > 0"_s), 2);
    QCOMPARE(shop.number(u"SELECT COUNT(*) FROM 客户基本数据"_s), others);
}

// Five query shapes put the table behind an alias with a join, a derived table, a temporary result
// table and a subquery. Each must yield the same filtered rows.
void SessionRightsTest::restrictedGroupSeesOnlyItsRows_data()
{
    QTest::addColumn<QString>("sql");

    QTest::newRow("plainSelect") << u"select 公司名称 from 客户基本数据"_s;
    QTest::newRow("aliasedJoin")
        << u"select c.公司名称 from 客户基本数据 c inner join 数据分类 d on d.ID = (select min(ID) from 数据分类)"_s;
    QTest::newRow("derivedTable") << u"select 公司名称 from (select * from 客户基本数据) as t"_s;
    QTest::newRow("resultTableOfASearch")
        << u"select  *  into #赵六  from\r\n (select * from 客户基本数据\r\n) as t\r\nselect 公司名称 from #赵六"_s;
    QTest::newRow("subqueryInCondition")
        << u"select 公司名称 from 客户基本数据 where ID in (select ID from 客户基本数据 where 密级 >= 0)"_s;
}

void SessionRightsTest::restrictedGroupSeesOnlyItsRows()
{
    QFETCH(QString, sql);
    Shop shop;
    // The seeded orders are for everyone; here they are the admin's alone.
    shop.db().executeNative(u"UPDATE 客户基本数据 SET 权限组 = NULL WHERE 录入 = 'admin'"_s, {});
    auto desk = shop.login(u"赵六"_s);
    QStringList seen;
    for (const data::RowValues &row : desk->openQuery(u"khzl_dp"_s, sql, 0).rows)
        seen << row.first().toString();
    seen.sort();
    // Its own, its group's (the group shares), those naming the group; not the secret one
    // above the group's level, not "所有人 财务", not the admin's seeded rows.
    QStringList expected{u"赵六的单"_s, u"孙七的单"_s, u"给受限组看的单"_s, u"给所有人看的单"_s};
    expected.sort();
    // Comparing sorted lists catches missing rows, extra rows and duplicates alike.
    QCOMPARE(seen, expected);
}

// Three forms of the login query: with a password condition, with only the name and group join,
// and with no WHERE at all.
void SessionRightsTest::loginRowIsTheOwnOnly_data()
{
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("withPasswordCondition") << QStringList{u"Select * from 员工账号,组权限"_s, u"where 用户名称 ='张三'"_s,
                                                          u"and 密码 ='zs-口令-31'"_s, u"and 组名=所属组名"_s};
    QTest::newRow("withoutPasswordCondition")
        << QStringList{u"Select * from 员工账号,组权限"_s, u"where 用户名称 ='张三'"_s, u"and 组名=所属组名"_s};
    QTest::newRow("withoutAnyCondition") << QStringList{u"Select * from 员工账号,组权限"_s};
}

void SessionRightsTest::loginRowIsTheOwnOnly()
{
    QFETCH(QStringList, lines);
    Shop shop;
    auto desk = shop.login(u"张三"_s);
    // The lines are joined with CRLF and sent through zh_dp.
    const data::OpenResult result = desk->openQuery(u"zh_dp"_s, lines.join(u"\r\n"_s), 0);
    QList<QString> names;
    for (const data::FieldDef &field : result.fields)
        names << field.name;
    // The password is blank before any condition sees it, so a condition on it finds nothing.
    const bool withPassword = lines.join(u' ').contains(u"密码 ="_s);
    // Without a password condition, even with no WHERE at all, only 张三's own row comes back,
    // joined to 录入组.
    QCOMPARE(result.rows.size(), withPassword ? 0 : 1);
    if (withPassword)
        return;
    const data::RowValues &row = result.rows.first();
    QCOMPARE(row.at(names.indexOf(u"用户名称"_s)).toString(), u"张三"_s);
    QCOMPARE(row.at(names.indexOf(u"组名"_s)).toString(), u"录入组"_s);
    QVERIFY(row.at(names.indexOf(u"密码"_s)).toString().isEmpty());
    // 录入组 holds 修改数据, so the joined rights row shows it as true.
    QCOMPARE(row.at(names.indexOf(u"修改数据"_s)).toBool(), true);
}

void SessionRightsTest::clerkKeepsOwnSettings()
{
    Shop shop;
    auto desk = shop.login(u"张三"_s);
    // An unqualified update of 员工账号 by a clerk reaches only his own row. One row changes, one row
    // holds 321, and that row is 张三's.
    QCOMPARE(desk->execute(u"runsql_dp"_s, u"update 员工账号 set 查询宽度 = 321"_s), 1);
    QCOMPARE(shop.number(u"SELECT COUNT(*) FROM 员工账号 WHERE 查询宽度 = 321"_s), 1);
    QCOMPARE(shop.number(u"SELECT 查询宽度 FROM 员工账号 WHERE 用户名称 = '张三'"_s), 321);

    // The record input window stores 使用查询输入 by posting the login row.
    const QString login = u"Select * from 员工账号,组权限\r\nwhere 用户名称 ='张三'\r\nand 组名=所属组名"_s;
    const data::OpenResult row = desk->openQuery(u"zh_dp"_s, login, 0);
    QList<data::FieldDef> fields = row.fields;
    // Before and after images are the same login row, password blank, except that 查询输入 is set to
    // true.
    data::RowChange change{data::RowChange::Kind::Modify, row.rows.first(), row.rows.first()};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name == u"查询输入")
            change.after[i] = true;
    }
    QCOMPARE(desk->applyUpdates(u"zh_dp"_s, login, fields, {change}).refusedCount, 0);
    // The boolean literal is written as true on Postgres and as 1 elsewhere.
    QCOMPARE(shop.number(u"SELECT COUNT(*) FROM 员工账号 WHERE 查询输入 = %1"_s.arg(
                 shop.db().dialect() == dialect::Target::Postgres ? u"true"_s : u"1"_s)),
             1);
}

// As the desk reads its rights row at login, a session keeps the rights it began with; the
// next login has the new ones.
void SessionRightsTest::rightsChangeHoldsFromTheNextLogin()
{
    Shop shop;
    auto before = shop.login(u"张三"_s);
    before->execute(u"runsql_dp"_s, u"update 客户基本数据 set 备注 = '前' where 录入 = '张三'"_s);
    auto admin = shop.login(u"admin"_s);
    admin->execute(u"runsql_dp"_s, u"update 员工账号 set 所属组名 = '只读组' where 用户名称 = '张三'"_s);
    // The old session still works with its login-time rights: its group is now 只读组, yet it updates
    // its one row.
    QCOMPARE(before->execute(u"runsql_dp"_s, u"update 客户基本数据 set 备注 = '后' where 录入 = '张三'"_s), 1);

    auto after = shop.login(u"张三"_s);
    // The new login carries 只读组's rights, so deleting is refused.
    QCOMPARE(refusalOf([&] { after->execute(u"runsql_dp"_s, u"delete from 客户基本数据 where 录入 = '张三'"_s); }),
             u"无权删除数据！"_s);
}

JIANJIE_TEST_MAIN_CORE(SessionRightsTest)

#include "SessionRightsTest.moc"

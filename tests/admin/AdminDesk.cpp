/*
 * Builds a logged-in test client, plus helpers that seed the server through a separate admin
 * connection. AdminDesk installs its scripted prompter, logs in, and opens the rights and
 * access-record datasets; number and column read query results. addGroup builds one 组权限 insert and
 * an optional 员工账号 insert, and sends both through runAsOtherDesk.
 */
#include "AdminDesk.h"

#include "ServerFixture.h"
#include "SqlText.h"

namespace jianjie::test {

using data::SqlText::quoted;

AdminDesk::AdminDesk(const QString &host, const QString &user, const QString &password)
{
    // Installed first so that any prompt raised while logging in is answered by the script.
    platform::Prompter::setInstance(&prompter);
    auto &session = module.session();
    session.LoginUser = user;
    session.LoginPassword = password;
    module.sk().setHost(host);
    module.sk().open(user, password, QStringLiteral("账套"));
    module.refreshServerClock();
    module.openQuery(*module.zh, {QStringLiteral("Select * from 员工账号,组权限"),
                                  QStringLiteral("where 用户名称 =") + quoted(user), QStringLiteral("and 组名=所属组名")});
    // top 0 opens the table's fields with no rows.
    module.openQuery(*module.fwjl, {QStringLiteral("Select top 0 * from 访问记录")});
}

qint64 AdminDesk::number(const QString &sql) { return module.queryNumber({sql}); }

QStringList AdminDesk::column(const QString &sql, const QString &field)
{
    // Reuses the module's s2 dataset and leaves it closed afterwards, so callers must not hold
    // rows open in it.
    data::ClientDataset &rows = *module.s2;
    module.openQuery(rows, {sql});
    QStringList values;
    for (int row = 0; row < rows.recordCount(); ++row)
        values << rows.value(row, rows.fieldIndex(field)).toString();
    rows.close();
    return values;
}

void runAsOtherDesk(const QString &host, const QStringList &lines)
{
    data::ServiceConnection connection;
    connection.setHost(host);
    connection.open(QStringLiteral("admin"), QStringLiteral("1"), QString());
    // All lines go in one runsql_dp call, through a connection separate from any desk's module.
    connection.execute(QStringLiteral("runsql_dp"), data::SqlText::lines(lines));
}

void addGroup(const QString &host, const QString &group, const QStringList &rights, const QString &user)
{
    const QStringList all{
        QStringLiteral("管理员"),   QStringLiteral("录入数据"), QStringLiteral("查询数据"),     QStringLiteral("修改数据"),
        QStringLiteral("打印信封"), QStringLiteral("修改一列字段内容"), QStringLiteral("打印名录列表"),
        QStringLiteral("导入数据"), QStringLiteral("导出数据"), QStringLiteral("删除数据"),     QStringLiteral("清空数据"),
        QStringLiteral("创建新表"), QStringLiteral("修改结构"), QStringLiteral("合并去重"),     QStringLiteral("删除旧表"),
        QStringLiteral("限制查询"), QStringLiteral("修改他人数据"), QStringLiteral("删除他人数据"),
        QStringLiteral("组内共享"), QStringLiteral("修改行业代码")};
    QStringList values{quoted(group)};
    for (const QString &right : all)
        values << (rights.contains(right) ? QStringLiteral("'1'") : QStringLiteral("'0'"));
    QStringList lines{QStringLiteral("insert into 组权限 (组名,%1,查看密级,显示数据) values (%2,0,1000)")
                          .arg(all.join(u','), values.join(u','))};
    if (!user.isEmpty())
        lines << QStringLiteral("insert into 员工账号 (用户名称,所属组名,查询宽度,查询输入,下载速度) values (%1,%2,150,'0',1000)")
                     .arg(quoted(user), quoted(group));
    runAsOtherDesk(host, lines);
    // The password is set after the insert, as a separate step.
    if (!user.isEmpty())
        setAccountPassword(host, user, QStringLiteral("1"));
}

} // namespace jianjie::test

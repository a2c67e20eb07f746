/*
 * Helpers that drive a test client the way the main window does. A Desk logs one user in, sets the
 * session fields and opens the zh and fwjl datasets. open and search call RecordBrowser and
 * RecordSaver in the order the window uses, and valueOf and number read values back from the
 * server. The free functions use a separate administrator connection, so they can change the
 * server without going through the desk.
 */
#include "Desk.h"

#include "SqlText.h"

namespace jianjie::test {

Desk::Desk(const QString &host, const QString &user, const QString &password)
{
    // The session fields are filled before the connection opens, and a test desk always uses
    // window 1.
    auto &session = module.session();
    session.LoginUser = user;
    session.LoginPassword = password;
    session.WindowNo = 1;
    module.sk().setHost(host);
    module.sk().open(user, password, QStringLiteral("账套"));
    module.refreshServerClock();
    // zh gets this user's account row joined with its group's rights, matched through 组名=所属组名.
    module.openQuery(*module.zh, {QStringLiteral("Select * from 员工账号,组权限"),
                                  QStringLiteral("where 用户名称 =") + data::SqlText::quoted(user),
                                  QStringLiteral("and 组名=所属组名")});
    // top 0 opens fwjl with its columns but no rows.
    module.openQuery(*module.fwjl, {QStringLiteral("Select top 0 * from 访问记录")});
}

bool Desk::open(const QString &table)
{
    const bool opened = browser.openTable(table) == records::RecordBrowser::Open::Opened;
    // The count follows the first page through the event loop, before the clerk's next step.
    browser.countPendingRows();
    return opened;
}

bool Desk::search(const QString &condition)
{
    // A refused or failed save returns before any step below, so the current result and page are
    // left untouched.
    if (!saver.checkSave())
        return false;
    saver.forgetCarryOver();
    browser.startNewResult();
    const QString table = module.session().CurrentTable;
    const QString result = module.resultTable();
    browser.setBaseQuery({QStringLiteral("select * from  ") + table, condition});
    // The result table is filled with the condition applied to the current table, then indexed on
    // ID. The deleted IDs and the multi-table flag are reset only after that, and the rows are
    // counted before the first page loads.
    module.runStatement({QStringLiteral("select  *  into ") + result + QStringLiteral("  from"),
                         QStringLiteral(" (select * from  ") + table, condition, QStringLiteral(") as t"),
                         QStringLiteral("create index ID索引 on ") + result + QStringLiteral("(ID)")});
    browser.deletedIds.clear();
    saver.multiTableResult = false;
    browser.countResultRows();
    return browser.loadResultPage();
}

QVariant Desk::valueOf(const QString &table, qint64 id, const QString &field)
{
    module.openQuery(*module.s2, {QStringLiteral("select * from ") + table, QStringLiteral("where ID=%1").arg(id)});
    // An ID with no row gives an invalid QVariant rather than a failure.
    const QVariant value = module.s2->isEmpty() ? QVariant() : module.s2->fieldValue(field);
    module.s2->close();
    return value;
}

qint64 Desk::number(const QString &sql) { return module.queryNumber({sql}); }

void runAsOtherDesk(const QString &host, const QStringList &lines)
{
    data::ServiceConnection connection;
    connection.setHost(host);
    connection.open(QStringLiteral("admin"), QStringLiteral("1"), QString());
    connection.execute(QStringLiteral("runsql_dp"), data::SqlText::lines(lines));
}

void makeRecordTable(const QString &host, const QString &name, int rows)
{
    QStringList sql{QStringLiteral("select top 0 * into %1 from 默认表结构").arg(name)};
    for (int done = 0; done < rows;) {
        // Rows are added in batches of at most 300, and each batch takes the demo table's first
        // rows by ID again. For example, 650 rows become 300, 300 and 50, and 0 rows makes only
        // the empty table.
        const int batch = std::min(300, rows - done);
        sql << QStringLiteral("insert into %1 (公司名称, 联系人, 备注)").arg(name)
            << QStringLiteral("(select top %1 公司名称, 联系人, 备注 from 客户基本数据 order by ID)").arg(batch);
        done += batch;
    }
    runAsOtherDesk(host, sql);
}

} // namespace jianjie::test

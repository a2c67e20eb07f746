/*
 * Runs a record search in a fixed order so that a search the server cannot run changes nothing.
 * The select is first probed with "top 0". Only then does the saver check the carry-over of the
 * last result, and the browser is reset for a new one. Next the rows are copied into the session's
 * result table, which gets an ID index. After a successful copy the browser gets the new query and
 * loads its first page, and an access record is appended. A failure to save that access record
 * only raises a status message.
 */
#include "ResultTableSearch.h"

#include "DataModule.h"
#include "RecordBrowser.h"
#include "RecordSaver.h"
#include "SqlText.h"

namespace jianjie::search {

ResultTableSearch::ResultTableSearch(data::DataModule &module, records::RecordBrowser &browser,
                                     records::RecordSaver &saver, QObject *parent)
    : QObject(parent), m_module(module), m_browser(browser), m_saver(saver)
{
}

bool ResultTableSearch::selectRuns(const QStringList &rows)
{
    // The caller's select is wrapped as a derived table, so the server must parse and plan it but
    // returns no rows. For example, {"select * from T", "where 省市 like '%北京%'"} is sent as "select
    // top 0 * from (", those two lines, ") as t". Any std::exception counts as "cannot run".
    QStringList probe{QStringLiteral("select top 0 * from (")};
    probe << rows << QStringLiteral(") as t");
    try {
        m_module.openQuery(*m_module.s1, probe);
        // The probe dataset s1 is closed again, so the probe leaves nothing open.
        m_module.s1->close();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

ResultTableSearch::Outcome ResultTableSearch::run(const Request &request)
{
    if (!selectRuns(request.rows)) {
        m_module.showMessage(refusedMessage);
        return Outcome::Refused;
    }
    // This is checked only after the probe passes, so a refused select never reaches the saver.
    // When it returns false, the browser has not been touched yet.
    if (!m_saver.checkSave())
        return Outcome::Stayed;
    auto &session = m_module.session();
    // From here on the old result is given up: the carry-over is forgotten and the browser starts
    // a new result before the new table exists.
    m_saver.forgetCarryOver();
    m_browser.startNewResult();
    emit titleChanged(session.TitlePrefix + QStringLiteral("[当前用户：") + session.LoginUser + QStringLiteral("]")
                      + QStringLiteral(" [数据查询状态] "));
    const QString result = m_module.resultTable();
    // "select * into" creates the result table from the caller's rows. The create index line
    // travels in the same statement list, so a failure of either one is reported as Refused.
    QStringList statement{QStringLiteral("select  *  into ") + result + QStringLiteral("  from "), QStringLiteral("(")};
    statement << request.rows << QStringLiteral(") as t")
              << QStringLiteral("create index ID索引 on ") + result + QStringLiteral("(ID)");
    bool made = true;
    try {
        m_module.runStatement(statement);
    } catch (const std::exception &) {
        made = false;
    }
    if (!made) {
        m_module.showMessage(refusedMessage);
        // Unlike a probe failure, startNewResult has already run here, so the browser is reopened
        // at its first page before returning.
        m_browser.openFirstPage();
        return Outcome::Refused;
    }
    // The new query text must be set before counting and loading, because both steps work on the
    // base query.
    m_browser.deletedIds.clear();
    m_saver.multiTableResult = request.multiTable;
    m_browser.setBaseQuery(request.queryText);
    m_browser.countResultRows();
    m_browser.loadResultPage();
    try {
        m_module.appendAccessRecord(request.accessContent, data::SqlText::lines(request.accessSql));
    } catch (const std::exception &) {
        // The result is shown; a lost access record must not undo the search.
        emit statusMessage(QStringLiteral("访问记录保存失败！"));
    }
    return Outcome::Searched;
}

} // namespace jianjie::search

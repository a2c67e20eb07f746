/*
 * Runs the quick one-field search of the main window. Records and Templates go through an owned
 * ResultTableSearch whose two signals are forwarded. Senders instead reopen the me dataset on
 * 用户基本资料 with a Contains condition. After a search works, the field is remembered in a file in the
 * set folder, named by the login user and window number. Status panel 1 then gets a found count.
 */
#include "SingleFieldSearch.h"

#include "ListFile.h"
#include "ProgramDir.h"
#include "DataModule.h"

#include <QDir>
#include <QFileInfo>

namespace jianjie::search {

SingleFieldSearch::SingleFieldSearch(data::DataModule &module, records::RecordBrowser &browser,
                                     records::RecordSaver &saver, QObject *parent)
    : QObject(parent), m_module(module), m_results(new ResultTableSearch(module, browser, saver, this))
{
    // Forwarding lets callers connect only to this object, whichever path the search took.
    connect(m_results, &ResultTableSearch::statusMessage, this, &SingleFieldSearch::statusMessage);
    connect(m_results, &ResultTableSearch::titleChanged, this, &SingleFieldSearch::titleChanged);
}

SingleFieldSearch::Outcome SingleFieldSearch::searchOneField(View view, const QString &field, const QString &value)
{
    emit statusMessage(QStringLiteral("正在查询数据....."));
    Outcome outcome = Outcome::NotSearched;
    // Templates search the same way as Records. Other leaves NotSearched, whose status text is
    // "完成".
    const bool records = view == View::Records || view == View::Templates;
    if (records)
        outcome = searchRecords(field, value);
    else if (view == View::Senders)
        outcome = searchSenders(field, value);
    if (outcome == Outcome::Searched)
        emit statusMessage(foundText(records));
    else
        emit statusMessage(outcome == Outcome::Refused ? QStringLiteral("查询失败！") : QStringLiteral("完成"));
    return outcome;
}

QString SingleFieldSearch::foundText(bool records) const
{
    if (!records) {
        // The sender count comes from the filtered me dataset, and the record count from the
        // session's RecordTotal.
        const int found = m_module.me->recordCount();
        return found == 0 ? QStringLiteral("查询完成，没有找到符合条件的发件人。")
                          : QStringLiteral("查询完成，找到 %1 个发件人。").arg(found);
    }
    const qint64 found = m_module.session().RecordTotal;
    const QString back = QStringLiteral("点“刷新”或清空查找内容后按回车，返回整个表。");
    return (found == 0 ? QStringLiteral("查询完成，没有找到符合条件的记录。")
                       : QStringLiteral("查询完成，找到 %1 条记录。").arg(found))
           + back;
}

SingleFieldSearch::Outcome SingleFieldSearch::searchRecords(const QString &field, const QString &value)
{
    const QString table = m_module.session().CurrentTable;
    const QString condition = conditionLine(searchOperator, field, value);
    const QStringList query{QStringLiteral("select * from  ") + table, condition};
    // One two-line select ("select * from table", then the where line) fills the result table,
    // becomes the browser's query text and is logged as the access record's SQL. The access
    // content names the table.
    const auto outcome = m_results->run({{QStringLiteral("select * from  ") + table, condition}, query,
                                         QStringLiteral("查询数据表文件:") + table, query});
    if (outcome == ResultTableSearch::Outcome::Refused)
        return Outcome::Refused;
    if (outcome == ResultTableSearch::Outcome::Stayed)
        return Outcome::Stayed;
    // The field is remembered only when the search ran, so a refused or stayed search keeps the
    // old default.
    rememberField(false, field);
    return Outcome::Searched;
}

SingleFieldSearch::Outcome SingleFieldSearch::searchSenders(const QString &field, const QString &value)
{
    try {
        // Senders always use Contains, whatever searchOperator holds.
        m_module.openQuery(*m_module.me, {QStringLiteral("Select  * from 用户基本资料"),
                                          conditionLine(SearchOperator::Contains, field, value)});
    } catch (const std::exception &) {
        m_module.showMessage(refusedMessage);
        return Outcome::Refused;
    }
    rememberField(true, field);
    return Outcome::Searched;
}

QString SingleFieldSearch::rememberedFieldPath(bool senders) const
{
    const auto &session = m_module.session();
    // For example, login user A in window 2 gives "morensearch_one_fieldA2" for records and
    // "morensearch_fxrone_fieldA2" for senders, so each user and window keeps its own default.
    return settings::ProgramDir::path(QStringLiteral("set"),
                                      (senders ? QStringLiteral("morensearch_fxrone_field") : QStringLiteral("morensearch_one_field"))
                                          + session.LoginUser + QString::number(session.WindowNo));
}

QString SingleFieldSearch::rememberedField(bool senders) const
{
    // A missing or unreadable file gives an empty field.
    return settings::ListFile::readValue(rememberedFieldPath(senders)).value_or(QString());
}

void SingleFieldSearch::rememberField(bool senders, const QString &field) const
{
    // Losing the remembered field is no reason to fail a search that worked.
    const QString path = rememberedFieldPath(senders);
    // The set folder may not exist yet. The result of the write is dropped on purpose, as the
    // comment above says.
    QDir().mkpath(QFileInfo(path).path());
    (void)settings::ListFile::writeValue(path, field);
}

} // namespace jianjie::search

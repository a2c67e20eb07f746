#include "SingleFieldSearch.h"

#include "ListFile.h"
#include "ProgramDir.h"
#include "RecordBrowser.h"
#include "RecordSaver.h"
#include "SqlText.h"
#include "DataModule.h"

#include <QDir>
#include <QFileInfo>

namespace jianjie::search {

const QString SingleFieldSearch::refusedMessage = QStringLiteral("查询条件不正确，查询失败！\r请检查查询字段和查询内容。");

SingleFieldSearch::SingleFieldSearch(data::DataModule &module, records::RecordBrowser &browser,
                                     records::RecordSaver &saver, QObject *parent)
    : QObject(parent), m_module(module), m_browser(browser), m_saver(saver)
{
}

SingleFieldSearch::Outcome SingleFieldSearch::searchOneField(View view, const QString &field, const QString &value)
{
    emit statusMessage(QStringLiteral("正在查询数据....."));
    Outcome outcome = Outcome::NotSearched;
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
    auto &session = m_module.session();
    const QString table = session.CurrentTable;
    const QString condition = conditionLine(searchOperator, field, value);
    const QStringList query{QStringLiteral("select * from  ") + table, condition};

    // A condition the server cannot run is refused before the old result is dropped,
    // so the browser stays where it was.
    try {
        m_module.openQuery(*m_module.s1, {QStringLiteral("select top 0 * from  ") + table, condition});
        m_module.s1->close();
    } catch (const std::exception &) {
        m_module.showMessage(refusedMessage);
        return Outcome::Refused;
    }

    if (!m_saver.checkSave())
        return Outcome::Stayed;
    m_saver.forgetCarryOver();
    m_browser.startNewResult();
    emit titleChanged(session.TitlePrefix + QStringLiteral("[当前用户：") + session.LoginUser + QStringLiteral("]")
                      + QStringLiteral(" [数据查询状态] "));
    const QString result = m_module.resultTable();
    bool made = true;
    try {
        m_module.runStatement({QStringLiteral("select  *  into ") + result + QStringLiteral(" from"),
                               QStringLiteral(" (select * from  ") + table, condition, QStringLiteral(") as t"),
                               QStringLiteral("create index ID索引 on ") + result + QStringLiteral("(ID)")});
    } catch (const std::exception &) {
        made = false;
    }
    if (!made) {
        m_module.showMessage(refusedMessage);
        m_browser.openFirstPage();
        return Outcome::Refused;
    }
    m_browser.deletedIds.clear();
    m_saver.multiTableResult = false;
    m_browser.setBaseQuery(query);
    m_browser.countResultRows();
    m_browser.loadResultPage();
    try {
        m_module.appendAccessRecord(QStringLiteral("查询数据表文件:") + table, data::SqlText::lines(query));
    } catch (const std::exception &) {
        // The result is shown; a lost access record must not undo the search.
        emit statusMessage(QStringLiteral("访问记录保存失败！"));
    }
    rememberField(false, field);
    return Outcome::Searched;
}

SingleFieldSearch::Outcome SingleFieldSearch::searchSenders(const QString &field, const QString &value)
{
    try {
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
    return settings::ProgramDir::path(QStringLiteral("set"),
                                      (senders ? QStringLiteral("morensearch_fxrone_field") : QStringLiteral("morensearch_one_field"))
                                          + session.LoginUser + QString::number(session.WindowNo));
}

QString SingleFieldSearch::rememberedField(bool senders) const
{
    return settings::ListFile::readValue(rememberedFieldPath(senders)).value_or(QString());
}

void SingleFieldSearch::rememberField(bool senders, const QString &field) const
{
    // Losing the remembered field is no reason to fail a search that worked.
    const QString path = rememberedFieldPath(senders);
    QDir().mkpath(QFileInfo(path).path());
    (void)settings::ListFile::writeValue(path, field);
}

} // namespace jianjie::search

/*
 * Keeps the print journal in the server table 打印记录 through one ClientDataset that each method
 * reopens with its own statement and closes again. record appends one row per form, all sharing a
 * new run ID and the server's date and time, and sends them in one applyUpdates. The reads count
 * earlier prints per record, list days and runs, list a run's forms and sum copies. recordsOf
 * alone builds a separate dataset and hands it to the caller. Only record and confirmReprint catch
 * query failures; the other methods let the dataset's exceptions through.
 */
#include "PrintJournal.h"

#include "JournalMessages.h"

#include "DataModule.h"
#include "PlainNames.h"
#include "SqlText.h"

#include <QUuid>

#include <stdexcept>

namespace jianjie::journal {

namespace {

// Record IDs per statement, so no statement grows without bound on a large batch.
constexpr qsizetype idsPerQuery = 500;

// Joins the IDs as decimal numbers for an SQL in list: {7, 12} gives "7,12".
QString idList(const QList<qint64> &ids)
{
    QStringList numbers;
    numbers.reserve(ids.size());
    for (const qint64 id : ids)
        numbers << QString::number(id);
    return numbers.join(u',');
}

} // namespace

PrintJournal::PrintJournal(data::DataModule &module)
    : m_module(module)
    , m_dataset(std::make_unique<data::ClientDataset>(&module.sk(), QStringLiteral("dyjl_dp")))
{
    m_dataset->setObjectName(QStringLiteral("dyjl"));
    m_dataset->setPacketRecords(0);
}

PrintJournal::~PrintJournal() = default;

void PrintJournal::open(const QStringList &lines)
{
    // Closing first lets each method call open() whatever state an earlier statement left behind.
    m_dataset->close();
    m_dataset->setCommandText(data::SqlText::lines(lines));
    m_dataset->open();
}

QString PrintJournal::record(const QString &table, const QString &templateName, const QString &printer,
                             const QList<JournalForm> &forms)
{
    // An empty run writes nothing and counts as saved.
    if (forms.isEmpty())
        return QString();
    // The clock is refreshed so every row of the run carries the current server date and time from
    // the session.
    m_module.refreshServerClock();
    const data::SessionValues &session = m_module.session();
    // One ID for the whole run ties its rows together for runsOn and formsOf.
    const QString run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        // top 0 opens the table with its fields and no rows, ready for appends.
        open({QStringLiteral("Select top 0 * from ") + tableName});
        for (const JournalForm &form : forms) {
            if (!m_dataset->append())
                throw std::runtime_error("append");
            m_dataset->setFieldValue(QStringLiteral("运行号"), run);
            m_dataset->setFieldValue(QStringLiteral("表名"), table);
            m_dataset->setFieldValue(QStringLiteral("记录ID"), form.recordId);
            m_dataset->setFieldValue(QStringLiteral("模板"), templateName);
            m_dataset->setFieldValue(QStringLiteral("打印机"), printer);
            m_dataset->setFieldValue(QStringLiteral("份数"), form.copies);
            m_dataset->setFieldValue(QStringLiteral("打印人"), session.LoginUser);
            m_dataset->setFieldValue(QStringLiteral("打印日期"), session.ServerDate);
            m_dataset->setFieldValue(QStringLiteral("打印时间"), session.ServerTime);
            if (!m_dataset->post())
                throw std::runtime_error("post");
        }
        // Posted rows are sent together; the count returned is the number of rows the server
        // refused, and any such count is reported as the failure.
        const int refused = m_dataset->applyUpdates();
        m_dataset->close();
        if (refused > 0)
            return QStringLiteral("服务器拒绝了 %1 条打印记录。").arg(refused);
        return QString();
    } catch (const std::exception &e) {
        // Rows that did not reach the server are not sent again with a later run.
        m_dataset->close();
        return QString::fromUtf8(e.what());
    }
}

void PrintJournal::recordAndReport(const QString &table, const QString &templateName, const QString &printer,
                                   const QList<JournalForm> &forms)
{
    const QString failure = record(table, templateName, printer, forms);
    if (!failure.isEmpty())
        m_module.showMessage(JournalMessages::notRecorded(failure));
}

QHash<qint64, int> PrintJournal::timesPrinted(const QString &table, const QList<qint64> &ids)
{
    QHash<qint64, int> times;
    // IDs go in slices of idsPerQuery: 1,200 IDs make three statements of 500, 500 and 200, merged
    // into one hash.
    for (qsizetype start = 0; start < ids.size(); start += idsPerQuery) {
        // Counts journal rows per record ID among this table's rows; IDs never printed return no
        // row.
        open({QStringLiteral("select 记录ID, count(*) as 次数 from ") + tableName,
              QStringLiteral("where 表名=") + data::SqlText::quoted(table) + QStringLiteral(" and 记录ID in (")
                  + idList(ids.mid(start, idsPerQuery)) + u')',
              QStringLiteral("group by 记录ID")});
        for (int row = 0; row < m_dataset->recordCount(); ++row)
            times.insert(m_dataset->value(row, 0).toLongLong(), m_dataset->value(row, 1).toInt());
    }
    // Closes after the last slice; with no IDs no statement runs.
    m_dataset->close();
    return times;
}

bool PrintJournal::confirmReprint(const QString &table, const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return true;
    QHash<qint64, int> times;
    try {
        times = timesPrinted(table, ids);
    } catch (const std::exception &e) {
        m_dataset->close();
        m_module.showMessage(JournalMessages::notRead(QString::fromUtf8(e.what())));
        return true;
    }
    if (times.isEmpty())
        return true;
    // A single record is asked about with its own count; several are asked about with how many of
    // them were printed before, not with their counts.
    if (ids.size() == 1)
        return m_module.confirm(JournalMessages::reprintOne(times.value(ids.first())));
    return m_module.confirm(JournalMessages::reprintMany(int(times.size())));
}

std::unique_ptr<data::ClientDataset> PrintJournal::recordsOf(const QString &table, const QList<qint64> &ids)
{
    // The name is spliced into the statement inside brackets, so only plain names are let through.
    if (!dialect::PlainNames::isPlain(table))
        throw std::invalid_argument(QStringLiteral("表名不正确：%1").arg(table).toStdString());
    // A dataset apart from the journal's, on the same provider, owned by the caller.
    auto records = std::make_unique<data::ClientDataset>(&m_module.sk(), m_dataset->provider());
    records->setPacketRecords(0);
    // With no IDs, where 1 = 0 opens the fields with no rows instead of an empty in list.
    records->setCommandText(data::SqlText::lines({QStringLiteral("select * from [%1]").arg(table),
                                                  ids.isEmpty() ? QStringLiteral("where 1 = 0")
                                                                : QStringLiteral("where ID in (") + idList(ids) + u')',
                                                  QStringLiteral("order by ID")}));
    records->open();
    return records;
}

QStringList PrintJournal::days()
{
    open({QStringLiteral("select distinct 打印日期 from ") + tableName, QStringLiteral("order by 打印日期 desc")});
    QStringList days;
    for (int row = 0; row < m_dataset->recordCount(); ++row)
        days << m_dataset->value(row, 0).toString();
    m_dataset->close();
    return days;
}

QList<JournalRun> PrintJournal::runsOn(const QString &day)
{
    // Rows group into runs by run ID and the fields a run shares. min(ID) is the run's first row,
    // so ordering by it follows the print order; min(打印时间) is the earliest time among the run's
    // rows.
    open({QStringLiteral("select 运行号, 表名, 模板, 打印机, 打印人, min(打印时间) as 时间, count(*) as 记录数, "
                         "sum(份数) as 总份数, min(ID) as 首行"),
          QStringLiteral("from ") + tableName,
          QStringLiteral("where 打印日期=") + data::SqlText::quoted(day),
          QStringLiteral("group by 运行号, 表名, 模板, 打印机, 打印人"),
          QStringLiteral("order by 首行")});
    QList<JournalRun> runs;
    for (int row = 0; row < m_dataset->recordCount(); ++row) {
        JournalRun run;
        run.run = m_dataset->value(row, 0).toString();
        run.table = m_dataset->value(row, 1).toString();
        run.templateName = m_dataset->value(row, 2).toString();
        run.printer = m_dataset->value(row, 3).toString();
        run.user = m_dataset->value(row, 4).toString();
        // The date is the day asked for; it is not selected.
        run.date = day;
        run.time = m_dataset->value(row, 5).toString();
        run.records = m_dataset->value(row, 6).toInt();
        run.copies = m_dataset->value(row, 7).toInt();
        runs << run;
    }
    m_dataset->close();
    return runs;
}

QList<JournalForm> PrintJournal::formsOf(const QString &run)
{
    open({QStringLiteral("select 记录ID, 份数 from ") + tableName,
          QStringLiteral("where 运行号=") + data::SqlText::quoted(run), QStringLiteral("order by ID")});
    QList<JournalForm> forms;
    for (int row = 0; row < m_dataset->recordCount(); ++row)
        forms << JournalForm{m_dataset->value(row, 0).toLongLong(), m_dataset->value(row, 1).toInt()};
    m_dataset->close();
    return forms;
}

// formsOn and formsInTotal share copiesWhere, with and without a date condition.
qint64 PrintJournal::formsOn(const QString &day)
{
    return copiesWhere(QStringLiteral("where 打印日期=") + data::SqlText::quoted(day));
}

qint64 PrintJournal::formsInTotal()
{
    return copiesWhere(QString());
}

qint64 PrintJournal::copiesWhere(const QString &condition)
{
    // Sums 份数 over the matching rows, so a form printed in 3 copies counts 3.
    QStringList lines{QStringLiteral("select sum(份数) as 总份数 from ") + tableName};
    if (!condition.isEmpty())
        lines << condition;
    open(lines);
    // The sum of no rows is null.
    const qint64 forms = m_dataset->isEmpty() ? 0 : m_dataset->value(0, 0).toLongLong();
    m_dataset->close();
    return forms;
}

} // namespace jianjie::journal

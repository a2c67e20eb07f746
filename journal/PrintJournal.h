#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace jianjie::data {
class ClientDataset;
class DataModule;
}

namespace jianjie::journal {

// A record of a run: its ID in its table and the copies of it that printed.
struct JournalForm
{
    qint64 recordId = 0;
    int copies = 0;
    bool operator==(const JournalForm &) const = default;
};

// One print run as the journal lists it.
struct JournalRun
{
    QString run;
    QString table;
    QString templateName;
    QString printer;
    QString user;
    QString date;
    QString time;
    int records = 0;
    int copies = 0;
};

// The server table 打印记录: one row per record of each run, with its copies, written by the
// session's own account. Writes a finished run and reads how often records were printed,
// the runs of a day and the forms of today and of all time. Reads throw the data service's
// exceptions. UI thread only.
class PrintJournal
{
public:
    explicit PrintJournal(data::DataModule &module);
    ~PrintJournal();
    PrintJournal(const PrintJournal &) = delete;
    PrintJournal &operator=(const PrintJournal &) = delete;

    static inline const QString tableName = QStringLiteral("打印记录");

    // Appends the forms of one finished run; empty when saved, else the reason it was not.
    QString record(const QString &table, const QString &templateName, const QString &printer,
                   const QList<JournalForm> &forms);
    // As record(), and the clerk hears of a failure: the forms did print.
    void recordAndReport(const QString &table, const QString &templateName, const QString &printer,
                         const QList<JournalForm> &forms);

    // The runs that printed each of the records, by ID; records never printed are missing.
    QHash<qint64, int> timesPrinted(const QString &table, const QList<qint64> &ids);
    // Before printing records: true when none was printed before or the clerk wants them
    // again. Asked once for all; a journal that cannot be read is told and does not stop the print.
    bool confirmReprint(const QString &table, const QList<qint64> &ids);

    // The stored rows of records of `table`, every field, in ID order; records deleted since
    // are missing. Throws on a table name that is not a plain name.
    std::unique_ptr<data::ClientDataset> recordsOf(const QString &table, const QList<qint64> &ids);

    // Days with runs, newest first, as "yyyy-MM-dd".
    QStringList days();
    // The runs of a day in the order they printed.
    QList<JournalRun> runsOn(const QString &day);
    // The records of a run in the order they printed.
    QList<JournalForm> formsOf(const QString &run);
    // Forms printed on a day, and ever, each copy counted.
    qint64 formsOn(const QString &day);
    qint64 formsInTotal();

private:
    void open(const QStringList &lines);
    qint64 copiesWhere(const QString &condition);

    data::DataModule &m_module;
    std::unique_ptr<data::ClientDataset> m_dataset;
};

} // namespace jianjie::journal

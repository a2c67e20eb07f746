/*
 * Exercises PrintJournal against a test server, with a ScriptedPrompter as the global prompter so
 * its questions can be answered and its messages read back. login() rebuilds the DataModule for a
 * given LoginUser, then builds a new PrintJournal over it. Runs go in through record(), which the
 * tests expect to return an empty result on success. addOlderRun inserts a run for another day
 * straight through a native connection. The tests check per-record run counts, per-day and total
 * form counts, the runs of a day, the reprint question, and how a refused write is reported.
 */
#include "JournalMessages.h"
#include "PrintJournal.h"

#include "DataModule.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"

#include "TestMain.h"

using namespace jianjie;
using namespace Qt::StringLiterals;
using journal::JournalForm;
using journal::PrintJournal;

// Lets QList<qint64> be a QTest data column in reprintAsksOnce_data.
Q_DECLARE_METATYPE(QList<qint64>)

namespace {

const QString orders = u"客户基本数据"_s;

} // namespace

// The print journal on a desk logged in to a test server as the administrator.
class PrintJournalTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<data::DataModule> m_module;
    std::unique_ptr<PrintJournal> m_journal;

    // A run of another day, written straight into the database.
    void addOlderRun(const QString &day, qint64 recordId, int copies)
    {
        // Bypasses PrintJournal, so the run id 'older' and the given day and the time 09:00:00 are
        // stored exactly as written.
        auto backend = m_server->database().open();
        auto db = backend->connect();
        db->executeNative(u"INSERT INTO 打印记录 (运行号, 表名, 记录ID, 模板, 打印机, 份数, 打印人, 打印日期, 打印时间) "
                          u"VALUES ('older', '客户基本数据', %1, '快递单', 'HP', %2, 'admin', '%3', '09:00:00')"_s
                              .arg(recordId)
                              .arg(copies)
                              .arg(day),
                          {});
    }

    QString today()
    {
        // The clock is refreshed first so ServerDate is the server's current date, the date
        // rowsCarryTheSessionsAccount expects in 打印日期.
        m_module->refreshServerClock();
        return m_module->session().ServerDate;
    }

    void login(const QString &loginUser)
    {
        // The journal is built over the module, so it is destroyed before the module is replaced;
        // cleanup keeps the same order.
        m_journal.reset();
        m_module = std::make_unique<data::DataModule>();
        m_module->session().LoginUser = loginUser;
        m_module->sk().setHost(m_server->host());
        m_module->sk().open(u"admin"_s, u"1"_s, u"账套"_s);
        m_journal = std::make_unique<PrintJournal>(*m_module);
    }

private slots:
    void init()
    {
        m_server = std::make_unique<test::ServerFixture>();
        m_prompter = std::make_unique<platform::ScriptedPrompter>();
        platform::Prompter::setInstance(m_prompter.get());
        login(u"admin"_s);
    }

    void cleanup()
    {
        m_journal.reset();
        m_module.reset();
        platform::Prompter::setInstance(nullptr);
        m_prompter.reset();
        m_server.reset();
    }

    void countsRunsAndForms()
    {
        // Each form pair is a record ID and its copies, as formsOf and the counts below read them.
        QVERIFY(m_journal->record(orders, u"快递单"_s, u"HP"_s, {{1, 2}, {2, 1}}).isEmpty());
        QVERIFY(m_journal->record(orders, u"标签"_s, u"PDF"_s, {{2, 1}, {3, 3}}).isEmpty());
        // The same ID in another table is another record.
        QVERIFY(m_journal->record(u"老客户"_s, u"快递单"_s, u"HP"_s, {{1, 5}}).isEmpty());
        addOlderRun(u"2026-01-05"_s, 1, 4);

        const QHash<qint64, int> times = m_journal->timesPrinted(orders, {1, 2, 3, 4});
        // Runs are counted, not copies, and only within the given table. ID 1 has today's 快递单 run
        // and the older run, ID 2 both of today's runs, and ID 3 one. 老客户's ID 1 does not count,
        // and the unprinted ID 4 gets no key.
        QCOMPARE(times, (QHash<qint64, int>{{1, 2}, {2, 2}, {3, 1}}));

        const QString day = today();
        // Today comes before the older day.
        QCOMPARE(m_journal->days(), (QStringList{day, u"2026-01-05"_s}));
        // Today: 2 + 1, 1 + 3 and 5 forms; the older day's 4 count only in the total.
        QCOMPARE(m_journal->formsOn(day), 12);
        QCOMPARE(m_journal->formsOn(u"2026-01-05"_s), 4);
        QCOMPARE(m_journal->formsInTotal(), 16);
        // A day without runs gives 0.
        QCOMPARE(m_journal->formsOn(u"2026-01-06"_s), 0);

        const QList<journal::JournalRun> runs = m_journal->runsOn(day);
        // Today's three runs come in the order recorded. records is the number of forms and copies
        // is their sum, so the 快递单 run has 2 records and 2 + 1 = 3 copies.
        QCOMPARE(runs.size(), 3);
        QCOMPARE(runs.at(0).templateName, u"快递单"_s);
        QCOMPARE(runs.at(0).printer, u"HP"_s);
        QCOMPARE(runs.at(0).user, u"admin"_s);
        QCOMPARE(runs.at(0).table, orders);
        QCOMPARE(runs.at(0).records, 2);
        QCOMPARE(runs.at(0).copies, 3);
        QCOMPARE(runs.at(1).templateName, u"标签"_s);
        QCOMPARE(runs.at(1).printer, u"PDF"_s);
        QCOMPARE(runs.at(1).records, 2);
        QCOMPARE(runs.at(1).copies, 4);
        QCOMPARE(runs.at(2).table, u"老客户"_s);
        QVERIFY(runs.at(0).run != runs.at(1).run);
        QVERIFY(!runs.at(0).time.isEmpty());
        // formsOf gives a run's forms back in the order they were recorded.
        QCOMPARE(m_journal->formsOf(runs.at(1).run), (QList<JournalForm>{{2, 1}, {3, 3}}));

        const QList<journal::JournalRun> older = m_journal->runsOn(u"2026-01-05"_s);
        QCOMPARE(older.size(), 1);
        QCOMPARE(older.at(0).time, u"09:00:00"_s);
        QCOMPARE(m_journal->formsOf(older.at(0).run), (QList<JournalForm>{{1, 4}}));
    }

    void countsOfManyRecords()
    {
        // More records than one statement asks for.
        QList<JournalForm> forms;
        QList<qint64> ids;
        for (qint64 id = 1; id <= 1203; ++id) {
            forms.append({id, 1});
            ids.append(id);
        }
        QVERIFY(m_journal->record(orders, u"快递单"_s, u"HP"_s, forms).isEmpty());
        // Printing 1203 once more makes it the one ID counted twice. 5000 was never printed and
        // must have no key, so exactly 1203 IDs come back.
        QVERIFY(m_journal->record(orders, u"快递单"_s, u"HP"_s, {{1203, 1}}).isEmpty());
        ids.append(5000);
        const QHash<qint64, int> times = m_journal->timesPrinted(orders, ids);
        QCOMPARE(times.size(), 1203);
        QCOMPARE(times.value(1), 1);
        QCOMPARE(times.value(600), 1);
        QCOMPARE(times.value(1203), 2);
        QVERIFY(!times.contains(5000));
    }

    void reprintAsksOnce_data()
    {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("prints");

        // Setup prints 1, 2 and 3 in one run and 1 again, so 1 has 2 runs and 2 and 3 have one
        // each. ID 7 is printed only in 老客户, so 7 and 8 raise no question. A single printed ID
        // names its count; a batch names how many were printed, so {1, 2, 3, 9} gives 3.
        QTest::newRow("neverPrintedAsksNothing") << QList<qint64>{7, 8} << QString() << false << true;
        QTest::newRow("oneRecordPrintedTwice") << QList<qint64>{1} << u"该记录已经打印过 2 次，是否继续打印？"_s << true << true;
        QTest::newRow("oneRecordRefused") << QList<qint64>{1} << u"该记录已经打印过 2 次，是否继续打印？"_s << false << false;
        QTest::newRow("batchNamesHowMany") << QList<qint64>{1, 2, 3, 9} << u"有 3 条记录已经打印过，是否继续打印？"_s << false
                                           << false;
        QTest::newRow("batchGoesOn") << QList<qint64>{2, 9} << u"有 1 条记录已经打印过，是否继续打印？"_s << true << true;
    }

    void reprintAsksOnce()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(QString, question);
        QFETCH(bool, answer);
        QFETCH(bool, prints);

        QVERIFY(m_journal->record(orders, u"快递单"_s, u"HP"_s, {{1, 1}, {2, 1}, {3, 2}}).isEmpty());
        QVERIFY(m_journal->record(orders, u"快递单"_s, u"HP"_s, {{1, 1}}).isEmpty());
        QVERIFY(m_journal->record(u"老客户"_s, u"快递单"_s, u"HP"_s, {{7, 1}}).isEmpty());
        // An answer is queued only when a question is expected, and questions() must then hold
        // exactly that one, so confirmReprint asks at most once.
        if (!question.isEmpty())
            m_prompter->answerConfirm(answer);
        QCOMPARE(m_journal->confirmReprint(orders, ids), prints);
        QCOMPARE(m_prompter->questions(), question.isEmpty() ? QStringList() : QStringList{question});
    }

    void rowsCarryTheSessionsAccount()
    {
        QVERIFY(m_journal->record(orders, u"快递单"_s, u"HP"_s, {{1, 1}}).isEmpty());
        auto backend = m_server->database().open();
        auto db = backend->connect();
        auto cursor = db->queryNative(u"SELECT 打印人, 打印日期 FROM 打印记录"_s, {});
        QList<server::ValueRow> rows;
        cursor->fetch(0, rows);
        // The table holds only this row: 打印人 is the session's account and 打印日期 is today's server
        // date.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(std::get<QString>(rows.at(0).at(0)), u"admin"_s);
        QCOMPARE(std::get<QString>(rows.at(0).at(1)), today());
    }

    void failedWriteIsTold()
    {
        // A desk whose user name is not its session's account: the server refuses the rows.
        login(u"李四"_s);
        // The failure reaches the clerk through the prompter: one message that begins with the
        // notRecorded text and carries the server's refusal.
        m_journal->recordAndReport(orders, u"快递单"_s, u"HP"_s, {{1, 1}});
        const QStringList messages = m_prompter->messages();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(journal::JournalMessages::notRecorded(QString())), qPrintable(messages.first()));
        QVERIFY2(messages.first().contains(u"打印人只能是登录的账号！"_s), qPrintable(messages.first()));
        // The refused run leaves no count for record 1.
        QVERIFY(m_journal->timesPrinted(orders, {1}).isEmpty());
        // Nothing of the refused run goes with the next one.
        login(u"admin"_s);
        QVERIFY(m_journal->record(orders, u"快递单"_s, u"HP"_s, {{2, 1}}).isEmpty());
        // After logging in again, the total is just the single form of the new run.
        QCOMPARE(m_journal->formsInTotal(), 1);
    }
};

JIANJIE_TEST_MAIN(PrintJournalTest)
#include "PrintJournalTest.moc"

/*
 * Tests the print journal window against a test server. init installs a scripted prompter, logs a
 * data module in and takes today from the server. It writes one two-record run on an older day
 * straight into the journal table, then journals two runs for today through PrintJournal. Each
 * test builds the window with a reprint callback: one checks the day list, the counts and the run
 * grid, the other reprints an older run and checks what the callback receives and how the window
 * refreshes. cleanup undoes init in reverse order.
 */
#include "PrintJournalWindow.h"

#include "DataModule.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"

#include "TestMain.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace jianjie;
using namespace Qt::StringLiterals;
using journal::JournalForm;
using journal::JournalRun;
using journal::ui::PrintJournalWindow;

// The window "打印记录" over a journal with a run of an older day and two of today.
class PrintJournalWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<data::DataModule> m_module;
    QString m_today;

    // Returns the texts of every cell in one grid row, left to right; every cell of the row must
    // hold an item, since the item pointer is used unchecked.
    QStringList rowOf(const QTableWidget &grid, int row)
    {
        QStringList cells;
        for (int column = 0; column < grid.columnCount(); ++column)
            cells << grid.item(row, column)->text();
        return cells;
    }

private slots:
    void init()
    {
        m_server = std::make_unique<test::ServerFixture>();
        m_prompter = std::make_unique<platform::ScriptedPrompter>();
        // The prompter is installed globally before the module is built and logged in, so any
        // prompt from then on reaches the script.
        platform::Prompter::setInstance(m_prompter.get());
        m_module = std::make_unique<data::DataModule>();
        m_module->session().LoginUser = u"admin"_s;
        m_module->sk().setHost(m_server->host());
        m_module->sk().open(u"admin"_s, u"1"_s, u"账套"_s);
        // Today is the date the server reports after the clock refresh, not the local clock, so
        // the expected first day matches whatever the server says.
        m_module->refreshServerClock();
        m_today = m_module->session().ServerDate;

        auto backend = m_server->database().open();
        auto db = backend->connect();
        // The older run is written natively with its own run id, user and a past day, so it shows
        // as a second day: 1 + 3 = 4 forms over two records.
        db->executeNative(u"INSERT INTO 打印记录 (运行号, 表名, 记录ID, 模板, 打印机, 份数, 打印人, 打印日期, 打印时间) VALUES "
                          u"('older', '客户基本数据', 11, '信封', 'HP', 1, '张三', '2026-01-05', '16:10:00'), "
                          u"('older', '客户基本数据', 12, '信封', 'HP', 3, '张三', '2026-01-05', '16:10:00')"_s,
                          {});
        journal::PrintJournal journal(*m_module);
        // An empty result counts as success. Each pair is a record id and its copies: this run has
        // two records and 1 + 1 = 2 forms, the next has one record and 2 forms, 4 forms today.
        QVERIFY(journal.record(u"客户基本数据"_s, u"快递单"_s, u"Canon"_s, {{1, 1}, {2, 1}}).isEmpty());
        QVERIFY(journal.record(u"客户基本数据"_s, u"标签"_s, u"PDF"_s, {{3, 2}}).isEmpty());
    }

    void cleanup()
    {
        m_module.reset();
        platform::Prompter::setInstance(nullptr);
        m_prompter.reset();
        m_server.reset();
    }

    void listsRunsByDay()
    {
        // Building and browsing must never call the reprint callback; QFAIL inside the lambda
        // marks the test failed if it does.
        PrintJournalWindow window(*m_module, [](const JournalRun &, const QList<JournalForm> &) {
            QFAIL("nothing was to print");
        });
        QCOMPARE(window.objectName(), u"Tprintlogw"_s);
        QCOMPARE(window.windowTitle(), u"打印记录"_s);
        QCOMPARE(window.dayList->count(), 2);
        QCOMPARE(window.dayList->item(0)->text(), m_today);
        QCOMPARE(window.dayList->item(1)->text(), u"2026-01-05"_s);
        // Today: 1 + 1 + 2 forms; in all also the older day's 1 + 3.
        QCOMPARE(window.countsLabel->text(), u"今天打印：4 份    累计打印：8 份"_s);
        QCOMPARE(window.runGrid->rowCount(), 2);
        // The first column is the print time, which depends on when init ran, so it is skipped.
        // The rest read template, printer, user, table, records and forms: here 2 records and 1 +
        // 1 = 2 forms.
        QCOMPARE(rowOf(*window.runGrid, 0).mid(1), (QStringList{u"快递单"_s, u"Canon"_s, u"admin"_s, u"客户基本数据"_s, u"2"_s, u"2"_s}));
        QCOMPARE(rowOf(*window.runGrid, 1).mid(1), (QStringList{u"标签"_s, u"PDF"_s, u"admin"_s, u"客户基本数据"_s, u"1"_s, u"2"_s}));
        // Reprint stays disabled until a run is selected in the grid.
        QVERIFY(!window.reprintButton->isEnabled());

        // Choosing the second, older day reloads the grid with that day's one run, now time column
        // included since it was written fixed.
        window.dayList->setCurrentRow(1);
        QCOMPARE(window.runGrid->rowCount(), 1);
        QCOMPARE(rowOf(*window.runGrid, 0),
                 (QStringList{u"16:10:00"_s, u"信封"_s, u"HP"_s, u"张三"_s, u"客户基本数据"_s, u"2"_s, u"4"_s}));
    }

    void reprintHandsOverTheChosenRun()
    {
        QList<JournalRun> runs;
        QList<QList<JournalForm>> printed;
        // Set only after construction, so the check inside the callback proves the callback does
        // not fire while the window is built.
        PrintJournalWindow *shown = nullptr;
        PrintJournalWindow window(*m_module, [&](const JournalRun &run, const QList<JournalForm> &forms) {
            runs << run;
            printed << forms;
            // What the print commands do on "重新打印": the run is printed and journalled again.
            journal::PrintJournal(*m_module).record(run.table, run.templateName, u"Canon"_s, forms);
            QVERIFY(shown);
        });
        shown = &window;
        window.dayList->setCurrentRow(1);
        // Selecting the run's row is what enables the reprint button.
        window.runGrid->selectRow(0);
        QVERIFY(window.reprintButton->isEnabled());
        QTest::mouseClick(window.reprintButton, Qt::LeftButton);

        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().run, u"older"_s);
        QCOMPARE(runs.first().templateName, u"信封"_s);
        // The forms reach the callback as journalled: record 11 with 1 copy, record 12 with 3.
        QCOMPARE(printed.first(), (QList<JournalForm>{{11, 1}, {12, 3}}));
        // The older day stays chosen; today's counts take in the new run.
        QCOMPARE(window.dayList->currentItem()->text(), u"2026-01-05"_s);
        QCOMPARE(window.countsLabel->text(), u"今天打印：8 份    累计打印：12 份"_s);
        // Today now has three runs; the reprint is the last row, with the older run's template and
        // the callback's printer.
        window.dayList->setCurrentRow(0);
        QCOMPARE(window.runGrid->rowCount(), 3);
        QCOMPARE(rowOf(*window.runGrid, 2).mid(1, 2), (QStringList{u"信封"_s, u"Canon"_s}));
    }
};

JIANJIE_TEST_MAIN(PrintJournalWindowTest)
#include "PrintJournalWindowTest.moc"

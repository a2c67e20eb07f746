/*
 * Drives the record page end to end through the real main window, logged in to a test server
 * fixture. Each test clicks tables, buttons, keys and menu actions, then checks the widgets, the
 * status panels, the scripted prompter's recorded questions and messages, and the server's rows
 * read back over a separate connection. initTestCase builds the server, its tables and its
 * accounts once for the whole run. init and cleanup give each test a fresh program folder,
 * prompter, data module and window, logged in as admin on the demo table. Answers to confirmations
 * are queued on the prompter before the action that asks for them.
 */
#include "AppTestSupport.h"
#include "ClientDataset.h"
#include "Desk.h"
#include "FormView.h"
#include "GridColumnsModel.h"
#include "GridLayoutFile.h"
#include "RecordGrid.h"
#include "RecordPage.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "ServiceConnection.h"
#include "DataModule.h"
#include "TestMain.h"
#include "MainWindow.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace jianjie;
using app::ui::MainWindow;
using data::ClientDataset;

namespace {

// The table the session opens after login, as start checks; the status panel shows it with 300
// rows ("1/300").
const QString demoTable = u"客户基本数据"_s;
// Built with 3001 rows, one more than a page of 3000, so it spans two pages and the second page
// holds a single row.
const QString bigTable = u"三千零一行"_s;
// Five rows; the add and delete tests change its row count on the server, which lasts for the rest
// of the run.
const QString editTable = u"增删表"_s;
// Emptied by deleteAllClearsTheTable; it has its own table because the server is shared by every
// test.
const QString clearTable = u"清空表"_s;
// Thirty rows, so the counter test can pick row 24 and see totals move between 29, 30 and 31.
const QString counterTable = u"计数表"_s;
const QString returnTable = u"返回表"_s;
const QString saveTable = u"保存表"_s;
const QString printTable = u"打印表"_s;
// Suffix the status panel adds to every query result, telling how to get back to the whole table;
// tests compare it literally.
const QString backToTable = u"点“刷新”或清空查找内容后按回车，返回整个表。"_s;
// The window title in query mode, naming the logged-in user admin; the trailing space is part of
// the expected text.
const QString queryTitle = u"笺捷1.1 [当前用户：admin] [数据查询状态] "_s;

// Typing as a keyboard with an input method does, for text beyond Latin-1.
void typeText(QWidget *widget, const QString &text)
{
    // Each character goes out as its own press and release with Qt::Key_unknown and the character
    // as the event text, so the widget inserts the text as given rather than acting on a key code.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

// The record page as a desk uses it: through the main window's buttons, keys and menus,
// logged in to a test server.
class RecordPageTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once; the tables and accounts it makes stay on the server for every test after it.
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test runs these private slots in declaration order, and each one with a _data partner
    // runs once per data row.
    void recordPageIsBuilt();
    void tableClickOpensAtPageOne();
    void pageControls_data();
    void pageControls();
    void unsavedEditsAskBeforePageChange_data();
    void unsavedEditsAskBeforePageChange();
    void addAndSaveThroughTheButtons();
    void deleteAsksThroughTheRule_data();
    void deleteAsksThroughTheRule();
    void deleteAllClearsTheTable();
    void quickSearch_data();
    void quickSearch();
    void searchWithUnsentChangesAsks_data();
    void searchWithUnsentChangesAsks();
    void searchWindowSearchesAndRemembers();
    void showAllDataFetchesThePage();
    void gridLayoutSavedAndRestored();
    void columnCommands();
    void formViewSwitchAndEnterRule();
    void formViewEditsReachTheServer();
    void savedChangesLeaveNothingToAskBeforeASearch_data();
    void savedChangesLeaveNothingToAskBeforeASearch();
    void counterShowsRowsNotSavedYet();
    void returnToTheWholeTable_data();
    void returnToTheWholeTable();
    void returnOffersTheCarryOver();
    void saveSaysWhatItDid_data();
    void saveSaysWhatItDid();
    void rightsShowInTheRecordPage_data();
    void rightsShowInTheRecordPage();
    void printedRecordsAreMarked();

private:
    // The defaults log in as admin with the default password, which start treats specially.
    void start(const QString &user = u"admin"_s, const QString &password = u"1"_s);
    void searchFor(const QString &field, int op, const QString &value);
    template<typename T>
    T *control(const QString &name)
    {
        // Searches every descendant of the main window by object name; qFatal ends the whole run
        // when a name is absent, so a renamed control fails at once rather than as a null
        // dereference.
        auto *object = m_window->findChild<T *>(name);
        if (!object)
            qFatal("no control %s", qPrintable(name));
        return object;
    }
    void clickTable(const QString &table);
    // Panel 1 holds the progress and result text, panel 3 the "current row/total" position.
    QString panel(int index) { return control<QLabel>(u"StatusPanel%1"_s.arg(index))->text(); }
    QLineEdit *formEdit(const QString &field);
    qint64 serverNumber(const QString &sql);
    QString serverText(const QString &sql);
    void editCell(int row, const QString &field, const QVariant &value);
    // Always asks the record page, so the grid found is the one in use after a table switch.
    records::ui::RecordGrid *grid() { return m_window->recordPage()->grid(); }

    // Created once in initTestCase and kept for the whole run; the other four are rebuilt by init
    // and released by cleanup.
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::ProgramFolder> m_folder;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<data::DataModule> m_module;
    // cleanup resets it before m_module, from which it was constructed.
    std::unique_ptr<MainWindow> m_window;
};

void RecordPageTest::initTestCase()
{
    m_server = std::make_unique<test::ServerFixture>();
    // Each record table is made with the given row count; later tests depend on these exact counts
    // (3001, 5, 30, 10).
    test::makeRecordTable(m_server->host(), bigTable, 3001);
    test::makeRecordTable(m_server->host(), editTable, 5);
    test::makeRecordTable(m_server->host(), clearTable, 5);
    test::makeRecordTable(m_server->host(), counterTable, 30);
    test::makeRecordTable(m_server->host(), returnTable, 10);
    test::makeRecordTable(m_server->host(), saveTable, 5);
    test::makeRecordTable(m_server->host(), printTable, 5);
    // Two extra accounts, each with its own group and a list of rights: the clerk gets two rights
    // and the viewer one; rightsShowInTheRecordPage logs in as them.
    test::addAccount(m_server->host(), u"录入员"_s, u"2"_s, u"录入组"_s, {u"录入数据"_s, u"修改数据"_s});
    test::addAccount(m_server->host(), u"查看员"_s, u"3"_s, u"查看组"_s, {u"查询数据"_s});
}

void RecordPageTest::init()
{
    // A new program folder per test, so remembered search fields and saved grid layouts of one
    // test do not reach the next.
    m_folder = std::make_unique<test::ProgramFolder>(QStringList{m_server->host(), m_server->host()});
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    // Prompts raised by the application go to the scripted prompter, which records them and
    // answers from replies queued by the test.
    platform::Prompter::setInstance(m_prompter.get());
    // An installed program folder has its settings folder.
    QVERIFY(QDir().mkpath(m_folder->path(u"set"_s)));
    m_module = std::make_unique<data::DataModule>();
    m_window = std::make_unique<MainWindow>(*m_module);
    // Every test starts logged in as admin with the window shown and active on the demo table.
    start();
}

void RecordPageTest::cleanup()
{
    // The window goes first, then the module it was built on; the prompter is uninstalled only
    // after both are gone.
    m_window.reset();
    m_module.reset();
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
    m_folder.reset();
}

void RecordPageTest::start(const QString &user, const QString &password)
{
    // The default password is offered a replacement; these tests keep it.
    if (password == u"1")
        m_prompter->cancelInput();
    // The login window is modal: the step fills in the user and password and presses the button
    // while showLogin waits, and ran() confirms it happened.
    test::ModalStep login([&](QWidget *window) {
        window->findChild<QComboBox *>(u"ComboBox2"_s)->setEditText(user);
        window->findChild<QLineEdit *>(u"Edit1"_s)->setText(password);
        QTest::mouseClick(window->findChild<QPushButton *>(u"Button1"_s), Qt::LeftButton);
    });
    m_window->showLogin();
    QVERIFY(login.ran());
    // Only the offer of a new password was shown; what the test does next starts afresh.
    if (password == u"1")
        m_prompter->clearCalls();
    // The window is sized, shown and activated before any test clicks; qWaitForWindowActive makes
    // sure key events sent to it arrive.
    m_window->resize(1253, 855);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // A successful login opens the demo table, which the tests rely on as their starting table.
    QCOMPARE(m_module->session().CurrentTable, demoTable);
}

// op is the index in the operator list checked in recordPageIsBuilt (0 contains, 1 not contains, 2
// prefix, 4 equals, 9 less or equal); Return in Edit4 starts the quick search.
void RecordPageTest::searchFor(const QString &field, int op, const QString &value)
{
    control<QComboBox>(u"ComboBox1"_s)->setEditText(field);
    control<QComboBox>(u"ComboBox3"_s)->setCurrentIndex(op);
    auto *edit = control<QLineEdit>(u"Edit4"_s);
    edit->setText(value);
    QTest::keyClick(edit, Qt::Key_Return);
}

void RecordPageTest::clickTable(const QString &table)
{
    // The item is scrolled into view and clicked at the centre of its rectangle, so the click goes
    // through the list's own mouse handling.
    auto *tables = control<QListWidget>(u"lbTables"_s);
    const auto found = tables->findItems(table, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(table));
    tables->scrollToItem(found.constFirst());
    QTest::mouseClick(tables->viewport(), Qt::LeftButton, {}, tables->visualItemRect(found.constFirst()).center());
    // A large table's count follows its first page through the event loop.
    QTRY_VERIFY(!m_window->recordPage()->browser().countPending());
}

QLineEdit *RecordPageTest::formEdit(const QString &field)
{
    records::ui::FormView *form = m_window->recordPage()->formView();
    // Form rows are numbered from 1; each row's label reads the field name followed by a
    // full-width colon.
    for (int row = 1; row <= form->rowCount(); ++row) {
        if (form->findChild<QLabel *>(u"khzlLabel%1"_s.arg(row))->text() == field + u"："_s)
            return form->edit(row);
    }
    // An unknown field ends the run, as control does.
    qFatal("no form row %s", qPrintable(field));
}

qint64 RecordPageTest::serverNumber(const QString &sql) { return serverText(sql).toLongLong(); }

QString RecordPageTest::serverText(const QString &sql)
{
    // A connection of its own, logged in as admin, so the value read shows what reached the server
    // and not what the window's module holds.
    data::ServiceConnection connection;
    connection.setHost(m_server->host());
    connection.open(u"admin"_s, u"1"_s, QString());
    // Returns the first column of the first row as text; with no rows QList::value gives a null
    // QVariant, so the result is empty and serverNumber reads it as 0.
    return connection.openQuery(u"s1_dp"_s, sql, 0).rows.value(0).value(0).toString();
}

void RecordPageTest::editCell(int row, const QString &field, const QVariant &value)
{
    QAbstractItemModel *model = grid()->model();
    // The column is taken from the dataset's field index, so this assumes the grid model's columns
    // follow the dataset's field order; setData must accept the value.
    QVERIFY(model->setData(model->index(row, m_module->khzl->fieldIndex(field)), value));
}

void RecordPageTest::recordPageIsBuilt()
{
    // In the starting state the grid view and all its paging and search controls are visible,
    // while the form view in ScrollBox1 is not.
    for (const QString &name : {u"Panel11"_s, u"ComboBox1"_s, u"ComboBox3"_s, u"Edit4"_s, u"BitBtn32"_s, u"BitBtn33"_s,
                                u"BitBtn34"_s, u"BitBtn35"_s, u"CurrentPage"_s, u"Edit6"_s, u"BitBtn10"_s, u"BitBtn11"_s,
                                u"BitBtn13"_s, u"BitBtn12"_s, u"BitBtn14"_s, u"DBNavigator3"_s, u"DBGrid1"_s})
        QVERIFY2(control<QWidget>(name)->isVisible(), qPrintable(name));
    QVERIFY(!control<QWidget>(u"ScrollBox1"_s)->isVisible());

    auto *operators = control<QComboBox>(u"ComboBox3"_s);
    QStringList captions;
    for (int i = 0; i < operators->count(); ++i)
        captions << operators->itemText(i);
    // This order fixes the indexes used by searchFor and the data rows: 0 contains, 1 does not
    // contain, 2 prefix, 4 equals, 9 less than or equal.
    QCOMPARE(captions, (QStringList{u"包含"_s, u"不包含"_s, u"前缀"_s, u"后缀"_s, u"等于"_s, u"不等于"_s, u"大于"_s,
                                    u"大于等于"_s, u"小于"_s, u"小于等于"_s}));
    QCOMPARE(operators->currentIndex(), 0);

    auto *fields = control<QComboBox>(u"ComboBox1"_s);
    // The field list offers every field of the open table and starts on ID.
    QCOMPARE(fields->count(), m_module->khzl->fieldCount());
    QCOMPARE(fields->currentText(), u"ID"_s);
    // 300 rows fit in one page: the spin box is on page 1, Edit6 shows 1 page, and panel 3 reads
    // row 1 of 300.
    QCOMPARE(control<QSpinBox>(u"CurrentPage"_s)->value(), 1);
    QCOMPARE(control<QLineEdit>(u"Edit6"_s)->text(), u"1"_s);
    QCOMPARE(panel(3), u"1/300"_s);
    // The form view is built at start-up for every field of the open table.
    QCOMPARE(m_window->recordPage()->formView()->rowCount(), m_module->khzl->fieldCount());
    // Building the page must not prompt the user.
    QCOMPARE(m_prompter->messages(), QStringList());
}

void RecordPageTest::tableClickOpensAtPageOne()
{
    clickTable(bigTable);
    QCOMPARE(m_module->session().CurrentTable, bigTable);
    // Edit6 holds the page count: 3001 rows at 3000 a page make 2 pages.
    QCOMPARE(control<QLineEdit>(u"Edit6"_s)->text(), u"2"_s);
    QCOMPARE(panel(3), u"1/3001"_s);
    QCOMPARE(panel(1), u"打开表文件... "_s + bigTable + u" 完成!"_s);
    QCOMPARE(control<QComboBox>(u"ComboBox1"_s)->count(), m_module->khzl->fieldCount());

    // BitBtn35 jumps to the last page.
    QTest::mouseClick(control<QToolButton>(u"BitBtn35"_s), Qt::LeftButton);
    QCOMPARE(control<QSpinBox>(u"CurrentPage"_s)->value(), 2);

    // Switching back must reset the page to 1 and the spin box maximum to the demo table's single
    // page.
    clickTable(demoTable);
    QCOMPARE(m_module->session().CurrentTable, demoTable);
    QCOMPARE(control<QSpinBox>(u"CurrentPage"_s)->value(), 1);
    QCOMPARE(control<QSpinBox>(u"CurrentPage"_s)->maximum(), 1);
    QCOMPARE(control<QLineEdit>(u"Edit6"_s)->text(), u"1"_s);
    QCOMPARE(panel(3), u"1/300"_s);
    QCOMPARE(m_prompter->calls().size(), 0);
}

void RecordPageTest::pageControls_data()
{
    // Each step is a button name or a keyword that pageControls turns into an action; the expected
    // page, panel-3 position and grid row count follow.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("position");
    QTest::addColumn<int>("rows");

    // BitBtn34 is next; page 2 of the 3001-row table holds only row 3001, so the grid has 1 row.
    QTest::newRow("nextButtonShowsTheOneRowOfPage2") << QStringList{u"BitBtn34"_s} << 2 << u"3001/3001"_s << 1;
    QTest::newRow("nextOnLastPageStays") << QStringList{u"BitBtn34"_s, u"BitBtn34"_s} << 2 << u"3001/3001"_s << 1;
    // BitBtn33 is prior; page 1 starts with 500 of its 3000 rows fetched, which is why the grid
    // shows 500 rows.
    QTest::newRow("priorOnFirstPageStays") << QStringList{u"BitBtn33"_s} << 1 << u"1/3001"_s << 500;
    // BitBtn35 goes to the last page and BitBtn32 back to the first, landing on row 1.
    QTest::newRow("firstAfterLastGoesToRow1") << QStringList{u"BitBtn35"_s, u"BitBtn32"_s} << 1 << u"1/3001"_s << 500;
    QTest::newRow("priorFromPage2") << QStringList{u"BitBtn35"_s, u"BitBtn33"_s} << 1 << u"1/3001"_s << 500;
    QTest::newRow("spinBoxLoadsTheTypedPage") << QStringList{u"spin2"_s} << 2 << u"3001/3001"_s << 1;
    QTest::newRow("downFromLastRowTurnsThePage") << QStringList{u"lastRow"_s, u"down"_s} << 2 << u"3001/3001"_s << 1;
    // Up from the only row of page 2 goes back to page 1 fully loaded (3000 rows) and lands on its
    // last row, 3000.
    QTest::newRow("upFromFirstRowReturnsToRow3000")
        << QStringList{u"BitBtn34"_s, u"up"_s} << 1 << u"3000/3001"_s << 3000;
    QTest::newRow("downThenUpAcrossTheBorder")
        << QStringList{u"lastRow"_s, u"down"_s, u"up"_s} << 1 << u"3000/3001"_s << 3000;
    // F4 downloads the whole first page so its last row can be made current; Down then turns to
    // page 2.
    QTest::newRow("downAfterShowAllData") << QStringList{u"F4"_s, u"down"_s} << 2 << u"3001/3001"_s << 1;
    QTest::newRow("downOnLastPageStays") << QStringList{u"BitBtn35"_s, u"down"_s} << 2 << u"3001/3001"_s << 1;
}

void RecordPageTest::pageControls()
{
    QFETCH(QStringList, steps);
    QFETCH(int, page);
    QFETCH(QString, position);
    QFETCH(int, rows);

    clickTable(bigTable);
    for (const QString &step : steps) {
        if (step.startsWith(u"BitBtn"))
            QTest::mouseClick(control<QToolButton>(step), Qt::LeftButton);
        else if (step == u"spin2")
            control<QSpinBox>(u"CurrentPage"_s)->setValue(2);
        else if (step == u"lastRow")
            QVERIFY(m_module->khzl->moveTo(2999));
        else if (step == u"F4") {
            QTest::keyClick(m_window.get(), Qt::Key_F4);
            // The download goes through the event loop, so the test waits up to 30 seconds for
            // panel 1 to report it finished.
            QTRY_COMPARE_WITH_TIMEOUT(panel(1), u"完成下载所有数据!"_s, 30000);
            // Index 2999 exists only once the whole page has been fetched.
            grid()->setCurrentIndex(grid()->model()->index(2999, 0));
        }
        else
            QTest::keyClick(grid(), step == u"down" ? Qt::Key_Down : Qt::Key_Up);
    }
    QCOMPARE(control<QSpinBox>(u"CurrentPage"_s)->value(), page);
    // The spin box and the browser must agree on the page.
    QCOMPARE(m_window->recordPage()->browser().currentPage(), page);
    QCOMPARE(panel(3), position);
    QCOMPARE(grid()->model()->rowCount(), rows);
    // The grid's current row and the dataset's current row must stay in step after every kind of
    // page turn.
    QCOMPARE(grid()->currentIndex().row(), m_module->khzl->currentRow());
    QCOMPARE(m_prompter->calls().size(), 0);
}

void RecordPageTest::unsavedEditsAskBeforePageChange_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("answerYesSavesTheEdit") << true;
    QTest::newRow("answerNoDropsTheEdit") << false;
}

void RecordPageTest::unsavedEditsAskBeforePageChange()
{
    QFETCH(bool, save);

    clickTable(bigTable);
    // Read before each run rather than fixed, since the yes row's saved edit is still on the
    // server when the no row runs.
    const QString before = serverText(u"select 联系人 from %1 where ID=2"_s.arg(bigTable));
    // A different appended character per data row keeps the edited value distinct from what is
    // already stored.
    const QString edited = before + (save ? u"甲"_s : u"乙"_s);
    editCell(1, u"联系人"_s, edited);

    // The answer is queued first because the question is asked during the click on next.
    m_prompter->answerConfirm(save);
    QTest::mouseClick(control<QToolButton>(u"BitBtn34"_s), Qt::LeftButton);
    QCOMPARE(m_prompter->questions(), QStringList{u"名录数据已经修改，是否保存再继续?"_s});
    // The page turns whichever answer is given; only whether the edit reaches the server differs.
    QCOMPARE(control<QSpinBox>(u"CurrentPage"_s)->value(), 2);
    QCOMPARE(serverText(u"select 联系人 from %1 where ID=2"_s.arg(bigTable)), save ? edited : before);
}

void RecordPageTest::addAndSaveThroughTheButtons()
{
    clickTable(editTable);
    const qint64 rowsBefore = serverNumber(u"select count(*) from %1"_s.arg(editTable));

    // BitBtn10 adds a record: the dataset enters Insert state and the page swaps the grid for the
    // form view.
    QTest::mouseClick(control<QPushButton>(u"BitBtn10"_s), Qt::LeftButton);
    QCOMPARE(m_module->khzl->state(), ClientDataset::State::Insert);
    QVERIFY(control<QWidget>(u"ScrollBox1"_s)->isVisible());
    QVERIFY(!control<QWidget>(u"DBGrid1"_s)->isVisible());
    QLineEdit *contact = formEdit(u"联系人"_s);
    // The apostrophe checks that the text reaches the server unchanged by SQL quoting.
    typeText(contact, u"新客户 O'Neil"_s);
    // BitBtn12 saves.
    QTest::mouseClick(control<QPushButton>(u"BitBtn12"_s), Qt::LeftButton);

    QCOMPARE(m_prompter->messages(), QStringList());
    QCOMPARE(serverNumber(u"select count(*) from %1"_s.arg(editTable)), rowsBefore + 1);
    QCOMPARE(serverText(u"select 联系人 from %1 order by ID desc"_s.arg(editTable)), u"新客户 O'Neil"_s);
    // The 录入 column of the new row is filled with the logged-in user's name without the test
    // typing it.
    QCOMPARE(serverText(u"select 录入 from %1 order by ID desc"_s.arg(editTable)), u"admin"_s);
    QVERIFY(!m_module->khzl->hasChanges());
    // The new row shows the ID the server gave it.
    QVERIFY(!formEdit(u"ID"_s)->text().isEmpty());
    // Saving also writes the grid layout to set/<table>DBGrid1.dat in the program folder.
    QVERIFY(m_folder->exists(u"set/"_s + editTable + u"DBGrid1.dat"_s));
}

void RecordPageTest::deleteAsksThroughTheRule_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("answer");

    QTest::newRow("deleteButtonYes") << u"BitBtn11"_s << true;
    QTest::newRow("deleteButtonNo") << u"BitBtn11"_s << false;
    // The Ctrl+Y shortcut must reach the same confirmation as the button.
    QTest::newRow("ctrlYYes") << u"Ctrl+Y"_s << true;
}

void RecordPageTest::deleteAsksThroughTheRule()
{
    QFETCH(QString, command);
    QFETCH(bool, answer);

    clickTable(editTable);
    const qint64 rowsBefore = serverNumber(u"select count(*) from %1"_s.arg(editTable));
    m_prompter->answerConfirm(answer);
    if (command == u"Ctrl+Y")
        QTest::keySequence(m_window.get(), QKeySequence(command));
    else
        QTest::mouseClick(control<QPushButton>(command), Qt::LeftButton);
    QCOMPARE(m_prompter->questions(), QStringList{u"删除当前客户数据记录?"_s});
    // Deletion first changes only the client's rows; the server count is checked after the
    // explicit save below.
    QCOMPARE(m_module->khzl->recordCount(), int(rowsBefore) - (answer ? 1 : 0));

    control<QAction>(u"SaveButton"_s)->trigger();
    QCOMPARE(serverNumber(u"select count(*) from %1"_s.arg(editTable)), rowsBefore - (answer ? 1 : 0));
    QCOMPARE(m_prompter->messages(), QStringList());
}

void RecordPageTest::deleteAllClearsTheTable()
{
    clickTable(clearTable);
    m_prompter->answerConfirm(true);
    // deleteAllData empties the server table straight away, with no separate save.
    control<QAction>(u"deleteAllData"_s)->trigger();
    QCOMPARE(m_prompter->questions(), QStringList{u"删除当前表所有数据吗?"_s});
    QCOMPARE(serverNumber(u"select count(*) from %1"_s.arg(clearTable)), 0);
    QCOMPARE(m_module->khzl->recordCount(), 0);
    // With no rows the page count in Edit6 becomes 0 and panel 3 reads "0/0".
    QCOMPARE(control<QLineEdit>(u"Edit6"_s)->text(), u"0"_s);
    QCOMPARE(panel(3), u"0/0"_s);
}

void RecordPageTest::quickSearch_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("value");
    // The condition is the SQL where clause the test runs itself to count the rows the search
    // should find.
    QTest::addColumn<QString>("condition");  // empty: refused

    QTest::newRow("equalFindsOneRow") << u"ID"_s << 4 << u"5"_s << u"ID = '5'"_s;
    QTest::newRow("equalFindsNoRowAndSaysSo") << u"ID"_s << 4 << u"99999"_s << u"ID = '99999'"_s;
    QTest::newRow("prefixUsesTheOperatorList") << u"联系人"_s << 2 << u"黄"_s << u"联系人 like '黄%'"_s;
    QTest::newRow("notContains") << u"联系人"_s << 1 << u"黄"_s << u"联系人 not like '%黄%'"_s;
    // The apostrophe is doubled inside the SQL literal, so the value still matches rows containing
    // O'N.
    QTest::newRow("apostropheInValue") << u"联系人"_s << 0 << u"O'N"_s << u"联系人 like '%O''N%'"_s;
    // A field not in the table's list is refused with a message instead of searched.
    QTest::newRow("fieldNotInTheList") << u"不存在的字段"_s << 0 << u"黄"_s << QString();
    // An empty value is refused here, outside query mode; returnToTheWholeTable shows an empty
    // search leaving a query result instead.
    QTest::newRow("emptyValue") << u"联系人"_s << 0 << QString() << QString();
}

void RecordPageTest::quickSearch()
{
    QFETCH(QString, field);
    QFETCH(int, op);
    QFETCH(QString, value);
    QFETCH(QString, condition);

    // Kept to check the title is unchanged on refusal and restored after the query.
    const QString normalTitle = m_window->windowTitle();
    control<QComboBox>(u"ComboBox1"_s)->setEditText(field);
    control<QComboBox>(u"ComboBox3"_s)->setCurrentIndex(op);
    auto *edit = control<QLineEdit>(u"Edit4"_s);
    edit->setText(value);
    QTest::keyClick(edit, Qt::Key_Return);

    // A refused search shows one message, stays out of query mode and leaves the title as it was.
    if (condition.isEmpty()) {
        QCOMPARE(m_prompter->messages(), QStringList{u"查询条件未设置正确！"_s});
        QVERIFY(!m_module->session().QueryMode);
        QCOMPARE(m_window->windowTitle(), normalTitle);
        return;
    }
    QCOMPARE(m_prompter->messages(), QStringList());
    // The count comes from the server with the row's own condition, so the page's filter must
    // select the same rows the SQL does.
    const qint64 expected = serverNumber(u"select count(*) from %1 where %2"_s.arg(demoTable, condition));
    QVERIFY(m_module->session().QueryMode);
    QCOMPARE(m_module->session().RecordTotal, expected);
    QCOMPARE(m_module->khzl->recordCount(), int(expected));
    // With a match the position starts at 1: "ID = '5'" finds 1 row and gives "1/1"; "ID =
    // '99999'" finds none and gives "0/0".
    QCOMPARE(panel(3), u"%1/%2"_s.arg(expected > 0 ? 1 : 0).arg(expected));
    QCOMPARE(panel(1), (expected > 0 ? u"查询完成，找到 %1 条记录。"_s.arg(expected) : u"查询完成，没有找到符合条件的记录。"_s)
                           + backToTable);
    QCOMPARE(m_window->windowTitle(), queryTitle);
    // The searched field is remembered in a settings file whose name carries the user admin.
    QCOMPARE(m_folder->readList(u"set/morensearch_one_fieldadmin1"_s), QStringList{field});

    // Choosing the table again leaves the query result.
    clickTable(demoTable);
    // Leaving the result also restores the table's full total of 300 rows.
    QVERIFY(!m_module->session().QueryMode);
    QCOMPARE(m_window->windowTitle(), normalTitle);
    QCOMPARE(m_module->session().RecordTotal, 300);
    // The remembered field is shown when the table opens.
    QCOMPARE(control<QComboBox>(u"ComboBox1"_s)->currentText(), field);
}

void RecordPageTest::searchWithUnsentChangesAsks_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("answerNoKeepsThePage") << false;
    QTest::newRow("answerYesSearches") << true;
}

void RecordPageTest::searchWithUnsentChangesAsks()
{
    QFETCH(bool, answer);

    // An unsaved edit in the first row of the demo table, made before any search.
    editCell(0, u"备注"_s, u"未保存"_s);
    control<QComboBox>(u"ComboBox1"_s)->setEditText(u"ID"_s);
    control<QComboBox>(u"ComboBox3"_s)->setCurrentIndex(4);
    control<QLineEdit>(u"Edit4"_s)->setText(u"7"_s);
    m_prompter->answerConfirm(answer);
    // The first question warns that searching loses unsaved data; a no stops there.
    QStringList questions{u"执行查询会丢失未保存的数据,继续吗?"_s};
    if (answer) {
        // Going on, the edits may still be saved, first as the carry-over, then with the page: no to both.
        m_prompter->answerConfirm(false);
        m_prompter->answerConfirm(false);
        questions << u"是否保存修改过的数据到正式数据库中?"_s << u"名录数据已经修改，是否保存再继续?"_s;
    }
    // Enter on the keypad starts the search as Return does.
    QTest::keyClick(control<QLineEdit>(u"Edit4"_s), Qt::Key_Enter);

    QCOMPARE(m_prompter->questions(), questions);
    QCOMPARE(m_module->session().QueryMode, answer);
    // A no keeps the edit pending; a yes drops it.
    QCOMPARE(m_module->khzl->hasChanges(), !answer);
    // The search for ID equal to 7 finds 1 row; without it the total stays at the table's 300.
    QCOMPARE(m_module->session().RecordTotal, answer ? 1 : 300);
}

void RecordPageTest::searchWindowSearchesAndRemembers()
{
    // The search window takes its operator from the main operator list, here index 1, does not
    // contain.
    control<QComboBox>(u"ComboBox3"_s)->setCurrentIndex(1);
    bool searchedWhileOpen = false;
    test::ModalStep first([&](QWidget *window) {
        // The step checks the window's name and caption, then that it starts on ID with the same
        // field list as the page.
        QCOMPARE(window->objectName(), u"Tsearch_one_Fieldw"_s);
        QCOMPARE(window->windowTitle(), u"单项内容查询"_s);
        auto *field = window->findChild<QComboBox *>(u"ComboBox1"_s);
        QCOMPARE(field->currentText(), u"ID"_s);
        QCOMPARE(field->count(), m_module->khzl->fieldCount());
        field->setEditText(u"联系人"_s);
        auto *value = window->findChild<QLineEdit *>(u"Edit1"_s);
        value->setText(u"黄"_s);
        // A screenshot of the filled window is saved in the working folder.
        QVERIFY(window->grab().save(u"Tsearch_one_Fieldw.png"_s));
        // Return searches while the window stays open; the flag records that the page entered
        // query mode while the window was still visible.
        QTest::keyClick(value, Qt::Key_Return);
        searchedWhileOpen = window->isVisible() && m_module->session().QueryMode;
        // Button1 is pressed last; the file read below then holds the field just searched.
        QTest::mouseClick(window->findChild<QPushButton *>(u"Button1"_s), Qt::LeftButton);
    });
    // F1 opens the single-field search window.
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QVERIFY(first.ran());
    QVERIFY(searchedWhileOpen);
    // The operator list said "不包含".
    QCOMPARE(m_module->session().RecordTotal,
             serverNumber(u"select count(*) from %1 where 联系人 not like '%黄%'"_s.arg(demoTable)));
    QCOMPARE(m_window->windowTitle(), queryTitle);
    QCOMPARE(m_folder->readList(u"set/morensearch_one_fieldadmin1"_s), QStringList{u"联系人"_s});

    QString shown;
    test::ModalStep second([&](QWidget *window) {
        shown = window->findChild<QComboBox *>(u"ComboBox1"_s)->currentText();
        // A field that is not one of the table's does not search.
        window->findChild<QComboBox *>(u"ComboBox1"_s)->setEditText(u"没有的字段"_s);
        window->findChild<QLineEdit *>(u"Edit1"_s)->setText(u"x"_s);
        // With a field that is not in the table, Button2 neither searches nor prompts, as the call
        // count of 0 shows.
        QTest::mouseClick(window->findChild<QPushButton *>(u"Button2"_s), Qt::LeftButton);
        window->close();
    });
    // Prompts from the first search are cleared so the second part counts only its own.
    m_prompter->clearCalls();
    // The menu action opens the same window, now showing the remembered field.
    control<QAction>(u"single_Field_Search"_s)->trigger();
    QVERIFY(second.ran());
    QCOMPARE(shown, u"联系人"_s);
    QCOMPARE(m_prompter->calls().size(), 0);
    // Closed without 返回: the remembered field stays.
    QCOMPARE(m_folder->readList(u"set/morensearch_one_fieldadmin1"_s), QStringList{u"联系人"_s});
}

void RecordPageTest::showAllDataFetchesThePage()
{
    clickTable(bigTable);
    // Page 1 starts only partly fetched, fewer than its 3000 rows.
    QVERIFY(m_module->khzl->recordCount() < 3000);
    QTest::keyClick(m_window.get(), Qt::Key_F4);
    QTRY_COMPARE_WITH_TIMEOUT(panel(1), u"完成下载所有数据!"_s, 30000);
    QCOMPARE(m_module->khzl->recordCount(), 3000);
    QCOMPARE(grid()->model()->rowCount(), 3000);
    QCOMPARE(control<QSpinBox>(u"CurrentPage"_s)->value(), 1);
    // Once the download is over, no busy state started by the prompter is still open.
    QCOMPARE(m_prompter->busyDepth(), 0);
}

void RecordPageTest::gridLayoutSavedAndRestored()
{
    QHeaderView *header = grid()->horizontalHeader();
    const int contact = m_module->khzl->fieldIndex(u"联系人"_s);
    const int company = m_module->khzl->fieldIndex(u"公司名称"_s);
    // Three layout changes: the contact column widened to 150, the company column moved to the
    // front, and the contact column right-aligned through right_qi on the current cell.
    header->resizeSection(contact, 150);
    header->moveSection(header->visualIndex(company), 0);
    grid()->setCurrentIndex(grid()->model()->index(0, contact));
    control<QAction>(u"right_qi"_s)->trigger();
    QCOMPARE(grid()->model()->index(0, contact).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    // Saving writes the layout file for the demo table.
    control<QAction>(u"SaveButton"_s)->trigger();
    QVERIFY(m_folder->exists(u"set/"_s + demoTable + u"DBGrid1.dat"_s));

    clickTable(bigTable);
    // Another table opens with the default layout: default widths and the original column order.
    QVERIFY(header->sectionSize(contact) != 150);
    QCOMPARE(header->logicalIndex(0), 0);
    clickTable(demoTable);
    // Opening the demo table again restores all three changes from the saved file.
    QCOMPARE(header->sectionSize(contact), 150);
    QCOMPARE(header->logicalIndex(0), company);
    QCOMPARE(grid()->model()->index(0, contact).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    // A page change keeps the columns as they are.
    QVERIFY(m_window->recordPage()->refresh());
    QCOMPARE(header->sectionSize(contact), 150);
    QCOMPARE(header->logicalIndex(0), company);
}

void RecordPageTest::columnCommands()
{
    QHeaderView *header = grid()->horizontalHeader();
    const int contact = m_module->khzl->fieldIndex(u"联系人"_s);
    const int remark = m_module->khzl->fieldIndex(u"备注"_s);
    header->resizeSection(contact, 350);
    header->resizeSection(remark, 180);
    // The contact column at 350 becomes 200 while the remark column at 180 is left as it is.
    control<QAction>(u"fitColumnWidths"_s)->trigger();
    QCOMPARE(header->sectionSize(contact), 200);
    QCOMPARE(header->sectionSize(remark), 180);

    grid()->setCurrentIndex(grid()->model()->index(0, remark));
    // center_qi and left_qi act on the column of the current cell, here the remark column.
    control<QAction>(u"center_qi"_s)->trigger();
    QCOMPARE(grid()->columnsModel()->alignment(remark), Qt::AlignHCenter);
    control<QAction>(u"left_qi"_s)->trigger();
    QCOMPARE(grid()->columnsModel()->alignment(remark), Qt::AlignLeft);
    header->moveSection(header->visualIndex(remark), 0);

    // resetColumns drops the saved column set, restoring the field order, showing every column and
    // narrowing the contact column from 350.
    control<QAction>(u"resetColumns"_s)->trigger();
    QCOMPARE(grid()->columnSet(), QList<records::GridColumn>());
    for (int column = 0; column < m_module->khzl->fieldCount(); ++column) {
        QCOMPARE(header->logicalIndex(column), column);
        QVERIFY(!header->isSectionHidden(column));
    }
    QVERIFY(header->sectionSize(contact) < 350);
}

void RecordPageTest::formViewSwitchAndEnterRule()
{
    auto *gridWidget = control<QWidget>(u"DBGrid1"_s);
    auto *form = control<QWidget>(u"ScrollBox1"_s);
    const QRect cell = grid()->visualRect(grid()->model()->index(2, 1));
    // A double click on a cell opens the form view on that cell's record, here row 2.
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(form->isVisible());
    QVERIFY(!gridWidget->isVisible());
    QCOMPARE(m_module->khzl->currentRow(), 2);
    QCOMPARE(formEdit(u"ID"_s)->text(), m_module->khzl->fieldValue(u"ID"_s).toString());

    records::ui::FormView *view = m_window->recordPage()->formView();
    view->edit(1)->setFocus();
    // Return in a form row moves focus to the next row.
    QTest::keyClick(view->edit(1), Qt::Key_Return);
    QVERIFY(view->edit(2)->hasFocus());

    // Enter in the last row moves to the next record...
    const int last = view->rowCount();
    // Return in the last form row moves to record 3 with focus back on the first row.
    QTest::keyClick(view->edit(last), Qt::Key_Return);
    QCOMPARE(m_module->khzl->currentRow(), 3);
    QVERIFY(view->edit(1)->hasFocus());
    // ...and on the last record adds one.
    QVERIFY(m_module->khzl->last());
    const int rows = m_module->khzl->recordCount();
    QTest::keyClick(view->edit(last), Qt::Key_Return);
    QCOMPARE(m_module->khzl->state(), ClientDataset::State::Insert);
    QCOMPARE(m_module->khzl->recordCount(), rows + 1);

    // BitBtn13 switches between form and grid; a second click returns to the form for the
    // screenshot.
    QTest::mouseClick(control<QPushButton>(u"BitBtn13"_s), Qt::LeftButton);
    QVERIFY(gridWidget->isVisible());
    QVERIFY(!form->isVisible());

    m_window->resize(1253, 855);
    QTest::mouseClick(control<QPushButton>(u"BitBtn13"_s), Qt::LeftButton);
    QVERIFY(m_window->grab().save(u"RecordPageForm.png"_s));
}

void RecordPageTest::formViewEditsReachTheServer()
{
    clickTable(editTable);
    // Opens the form view on the current record of the edit table.
    QTest::mouseClick(control<QPushButton>(u"BitBtn13"_s), Qt::LeftButton);
    const QString id = m_module->khzl->fieldValue(u"ID"_s).toString();
    QLineEdit *amount = formEdit(u"数量"_s);
    amount->setFocus();
    amount->selectAll();
    // Chinese numerals in the numeric field are refused on Return with one message naming the
    // field.
    typeText(amount, u"十二"_s);
    QTest::keyClick(amount, Qt::Key_Return);
    // Text that is no number stays in the box to be corrected, and nothing reaches the record.
    QCOMPARE(m_prompter->messages(), QStringList{u"输入的内容不适合字段 数量！"_s});
    QCOMPARE(amount->text(), u"十二"_s);
    QVERIFY(amount->hasFocus());

    amount->selectAll();
    // ASCII digits can go through keyClicks; the Chinese contact text needs typeText.
    QTest::keyClicks(amount, u"12"_s);
    QLineEdit *contact = formEdit(u"联系人"_s);
    contact->setFocus();
    contact->selectAll();
    typeText(contact, u"表单改名"_s);
    QTest::mouseClick(control<QPushButton>(u"BitBtn12"_s), Qt::LeftButton);
    // Still only the earlier refusal message: the save raised none.
    QCOMPARE(m_prompter->messages().size(), 1);
    QCOMPARE(serverText(u"select 数量 from %1 where ID=%2"_s.arg(editTable, id)), u"12"_s);
    QCOMPARE(serverText(u"select 联系人 from %1 where ID=%2"_s.arg(editTable, id)), u"表单改名"_s);
}

void RecordPageTest::savedChangesLeaveNothingToAskBeforeASearch_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("questions");
    // Adding raises no question; the delete row expects only its own confirmation, which the
    // queued yes answers.
    QTest::newRow("addSavedThenSearch") << u"BitBtn10"_s << QStringList();
    QTest::newRow("deleteSavedThenSearch") << u"BitBtn11"_s << QStringList{u"删除当前客户数据记录?"_s};
}

void RecordPageTest::savedChangesLeaveNothingToAskBeforeASearch()
{
    QFETCH(QString, button);
    QFETCH(QStringList, questions);

    clickTable(saveTable);
    m_prompter->answerConfirm(true);
    QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    if (button == u"BitBtn10")
        typeText(formEdit(u"联系人"_s), u"查询前新增"_s);
    QTest::mouseClick(control<QPushButton>(u"BitBtn12"_s), Qt::LeftButton);
    // After the save nothing is pending, so the search that follows must not ask about unsent
    // changes.
    QVERIFY(!m_module->khzl->hasChanges());

    searchFor(u"ID"_s, 4, u"1"_s);
    QCOMPARE(m_prompter->questions(), questions);
    QCOMPARE(m_prompter->messages(), QStringList());
    QVERIFY(m_module->session().QueryMode);
}

void RecordPageTest::counterShowsRowsNotSavedYet()
{
    // Panel 3 turns red while rows are not saved yet.
    auto alerted = [this] {
        return control<QLabel>(u"StatusPanel3"_s)->palette().color(QPalette::WindowText) == QColor(Qt::red);
    };
    clickTable(counterTable);
    QCOMPARE(panel(3), u"1/30"_s);
    // Model row 23 is the 24th record, which panel 3 shows as "24/30".
    const QModelIndex row24 = grid()->model()->index(23, 1);
    grid()->scrollTo(row24);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(row24).center());
    QCOMPARE(panel(3), u"24/30"_s);
    QVERIFY(!alerted());

    QTest::mouseClick(control<QPushButton>(u"BitBtn10"_s), Qt::LeftButton);
    // A new record counts as row 31 of 31 with one unsaved row, shown in red.
    QCOMPARE(panel(3), u"31/31 未保存 1"_s);
    QVERIFY(alerted());
    // 删除 on the new row gives it up; the row it was added from is current again.
    QTest::mouseClick(control<QPushButton>(u"BitBtn11"_s), Qt::LeftButton);
    QCOMPARE(m_module->khzl->currentRow(), 23);
    QCOMPARE(panel(3), u"24/30"_s);
    QVERIFY(!alerted());

    m_prompter->answerConfirm(true);
    // Deleting a stored row asks and counts as one unsaved change: 29 rows shown, while the server
    // still holds 30.
    QTest::mouseClick(control<QPushButton>(u"BitBtn11"_s), Qt::LeftButton);
    QCOMPARE(panel(3), u"24/29 未保存 1"_s);
    QVERIFY(alerted());
    QCOMPARE(serverNumber(u"select count(*) from %1"_s.arg(counterTable)), 30);

    // Saving sends the deletion: the server holds 29 and the red mark goes away.
    QTest::mouseClick(control<QPushButton>(u"BitBtn12"_s), Qt::LeftButton);
    QCOMPARE(serverNumber(u"select count(*) from %1"_s.arg(counterTable)), 29);
    QCOMPARE(panel(3), u"24/29"_s);
    QVERIFY(!alerted());
    QCOMPARE(m_prompter->questions(), QStringList{u"删除当前客户数据记录?"_s});
    QCOMPARE(m_prompter->messages(), QStringList());
}

void RecordPageTest::returnToTheWholeTable_data()
{
    QTest::addColumn<QString>("way");
    // Two ways back from a query result: the refresh action, or an empty quick search while in
    // query mode.
    QTest::newRow("refreshButtonLeavesTheResult") << u"refreshdata"_s;
    QTest::newRow("emptyQuickSearchLeavesTheResult") << u"emptySearch"_s;
}

void RecordPageTest::returnToTheWholeTable()
{
    QFETCH(QString, way);

    const QString normalTitle = m_window->windowTitle();
    const qint64 total = serverNumber(u"select count(*) from %1"_s.arg(demoTable));
    searchFor(u"ID"_s, 4, u"5"_s);
    QVERIFY(m_module->session().QueryMode);
    QCOMPARE(panel(1), u"查询完成，找到 1 条记录。"_s + backToTable);

    if (way == u"refreshdata")
        control<QAction>(way)->trigger();
    else
        searchFor(u"ID"_s, 4, QString());

    QVERIFY(!m_module->session().QueryMode);
    QCOMPARE(m_window->windowTitle(), normalTitle);
    QCOMPARE(m_module->session().RecordTotal, total);
    QCOMPARE(m_module->khzl->recordCount(), int(total));
    QCOMPARE(panel(3), u"1/%1"_s.arg(total));
    // Panel 1 names the table and its full row count on return.
    QCOMPARE(panel(1), u"已返回整个表 %1，共 %2 条记录。"_s.arg(demoTable).arg(total));
    QCOMPARE(m_prompter->calls().size(), 0);
}

void RecordPageTest::returnOffersTheCarryOver()
{
    clickTable(returnTable);
    // The query leaves a result holding only the row with ID 2.
    searchFor(u"ID"_s, 4, u"2"_s);
    QCOMPARE(m_module->session().RecordTotal, 1);
    m_prompter->answerConfirm(true);
    // The deletion is made in the query result, not yet on the server.
    QTest::mouseClick(control<QPushButton>(u"BitBtn11"_s), Qt::LeftButton);

    m_prompter->answerConfirm(true);
    // Returning to the whole table offers to save the result's changes to the server; the yes
    // carries the deletion over, leaving 9 rows.
    control<QAction>(u"refreshdata"_s)->trigger();
    QCOMPARE(m_prompter->questions(),
             (QStringList{u"删除当前客户数据记录?"_s, u"是否保存修改过的数据到正式数据库中?"_s}));
    QCOMPARE(m_prompter->messages(), QStringList());
    QVERIFY(!m_module->session().QueryMode);
    QCOMPARE(serverNumber(u"select count(*) from %1"_s.arg(returnTable)), 9);
    QCOMPARE(serverNumber(u"select count(*) from %1 where ID=2"_s.arg(returnTable)), 0);
    QCOMPARE(panel(1), u"已返回整个表 %1，共 9 条记录。"_s.arg(returnTable));
    QCOMPARE(panel(3), u"1/9"_s);
}

void RecordPageTest::saveSaysWhatItDid_data()
{
    QTest::addColumn<bool>("inResult");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QString>("status");
    // With nothing edited, saving says there was nothing to save.
    QTest::newRow("nothingToSaveSaysSo") << false << false << u"没有需要保存的修改。"_s;
    QTest::newRow("editSavedSaysSo") << false << true << u"保存完成：1 条记录的修改已保存到服务器。"_s;
    // In a query result a saved edit goes to the result only; the status says it reaches the
    // server on a new search or on return.
    QTest::newRow("editInResultSaysWhereItWent")
        << true << true << u"保存完成：1 条记录的修改已保存到查询结果，开始新的查询或返回整个表时可保存到正式数据库。"_s;
}

void RecordPageTest::saveSaysWhatItDid()
{
    QFETCH(bool, inResult);
    QFETCH(bool, edited);
    QFETCH(QString, status);

    clickTable(saveTable);
    // Operator 9 is less than or equal, so the result holds the rows with ID up to 3.
    if (inResult)
        searchFor(u"ID"_s, 9, u"3"_s);
    if (edited)
        editCell(0, u"备注"_s, u"反馈"_s + QString::fromLatin1(QTest::currentDataTag()));
    QTest::mouseClick(control<QPushButton>(u"BitBtn12"_s), Qt::LeftButton);
    QCOMPARE(panel(1), status);
    QCOMPARE(m_prompter->calls().size(), 0);
}

void RecordPageTest::rightsShowInTheRecordPage_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("mayAdd");
    QTest::addColumn<bool>("mayEdit");
    QTest::addColumn<QStringList>("editMessages");

    // The viewer may neither add nor edit; the clerk may do both but is refused on rows others
    // entered.
    QTest::newRow("viewerCanNeitherAddNorDeleteNorEdit") << u"查看员"_s << u"3"_s << false << false << QStringList();
    QTest::newRow("clerkIsToldOthersRowsAreNotTheirs")
        << u"录入员"_s << u"2"_s << true << true << QStringList{u"无权修改他人数据！"_s};
}

void RecordPageTest::rightsShowInTheRecordPage()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, mayAdd);
    QFETCH(bool, mayEdit);
    QFETCH(QStringList, editMessages);

    // A new module and window; the prompter and program folder of this test are kept.
    m_window.reset();
    m_module = std::make_unique<data::DataModule>();
    m_window = std::make_unique<MainWindow>(*m_module);
    // These passwords are not the default one, so no replacement offer is answered or cleared
    // inside start.
    start(user, password);
    // Drops anything the login prompted.
    m_prompter->clearCalls();

    // Neither group may delete: the buttons say so by being off.
    QCOMPARE(control<QPushButton>(u"BitBtn10"_s)->isEnabled(), mayAdd);
    QCOMPARE(control<QToolButton>(u"nbInsert"_s)->isEnabled(), mayAdd);
    QVERIFY(!control<QPushButton>(u"BitBtn11"_s)->isEnabled());
    QVERIFY(!control<QToolButton>(u"nbDelete"_s)->isEnabled());
    QCOMPARE(formEdit(u"联系人"_s)->isReadOnly(), !mayEdit);

    // The demo rows were entered by admin: the rules say why they stay.
    QTest::keySequence(m_window.get(), QKeySequence(u"Ctrl+Y"_s));
    QCOMPARE(m_prompter->messages(), QStringList{u"无权删除他人数据！"_s});
    QCOMPARE(m_module->khzl->changeCount(), 0);

    m_prompter->clearCalls();
    const QString before = m_module->khzl->value(0, m_module->khzl->fieldIndex(u"联系人"_s)).toString();
    const QModelIndex cell = grid()->model()->index(0, m_module->khzl->fieldIndex(u"联系人"_s));
    grid()->setFocus();
    grid()->setCurrentIndex(cell);
    // Typing into the cell opens an editor only for a user who may edit.
    QTest::keyClicks(grid(), u"x"_s);
    QWidget *editor = grid()->indexWidget(cell);
    QCOMPARE(editor != nullptr, mayEdit);
    if (editor) {
        // The grid takes the typed text once the editor closes, which it does queued.
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!grid()->indexWidget(cell));
    }
    // The clerk is refused with a message; for both users the value and the change count stay as
    // they were, and nothing is asked.
    QCOMPARE(m_prompter->messages(), editMessages);
    QCOMPARE(m_module->khzl->value(0, m_module->khzl->fieldIndex(u"联系人"_s)).toString(), before);
    QCOMPARE(m_module->khzl->changeCount(), 0);
    QCOMPARE(m_prompter->questions(), QStringList());
}

void RecordPageTest::printedRecordsAreMarked()
{
    // Each call inserts one print record for a given row ID and table, run on the server as
    // administrator.
    const auto printed = [this](qint64 id, const QString &table) {
        test::runAsAdministrator(m_server->host(),
                                 {u"insert into 打印记录 (运行号, 表名, 记录ID, 份数, 打印人, 打印日期) "
                                  u"values ('r', '%1', %2, 1, 'admin', '2026-12-12')"_s.arg(table).arg(id)});
    };
    printed(1, printTable);
    printed(3, printTable);
    // Row 3 is printed twice, so its mark shows a count of 2.
    printed(3, printTable);
    // A print of ID 2 in another table must not mark the print table's row 2.
    printed(2, demoTable);
    // start runs the login again after the inserts; the marks are checked once the print table is
    // then opened.
    start();
    clickTable(printTable);
    ClientDataset &khzl = *m_module->khzl;
    QCOMPARE(khzl.recordCount(), 5);
    QCOMPARE(khzl.value(0, khzl.fieldIndex(u"ID"_s)).toLongLong(), 1);
    records::ui::RecordGrid *grid = m_window->recordPage()->grid();
    const auto header = [grid](int row, int role = Qt::DisplayRole) {
        return grid->model()->headerData(row, Qt::Vertical, role).toString();
    };
    // A printed row's vertical header reads its row number, then 印 and the print count, with the
    // count repeated in the tooltip.
    QCOMPARE(header(0), u"1 印1"_s);
    QCOMPARE(header(1), u"2"_s);
    QCOMPARE(header(2), u"3 印2"_s);
    QCOMPARE(header(2, Qt::ToolTipRole), u"已打印 2 次"_s);
    // A row never printed shows only its number and has no tooltip.
    QCOMPARE(header(1, Qt::ToolTipRole), QString());

    // After a print the marks are asked for again.
    printed(2, printTable);
    // The marks are read again only when asked, so the new print of row 2 shows after this call.
    grid->refreshPrintMarks();
    QCOMPARE(header(1), u"2 印1"_s);
}

JIANJIE_TEST_MAIN(RecordPageTest)
#include "RecordPageTest.moc"

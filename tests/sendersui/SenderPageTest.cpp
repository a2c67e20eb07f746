/*
 * Logs in to a test server through the main window and checks the 发件人数据 page and the top bar it
 * shares with the record page. The tests cover the grid, how the field box, status panel 3 and the
 * navigator switch datasets with the tab, and adding, deleting and editing through the modal
 * Tfxrinputw window. They also cover save failures, quick search and filling the open waybill
 * template with the chosen sender. init builds server, account, program folder, prompter, module
 * and window for every test function, and cleanup destroys them in reverse. Each test calls
 * start() first, and most then call showSenders(). Dialogs are answered by ModalStep callbacks and
 * by the ScriptedPrompter, whose recorded messages and questions the tests compare.
 */
#include "AppTestSupport.h"
#include "DBComboBox.h"
#include "DataModule.h"
#include "DatasetRecords.h"
#include "DatasetNavigator.h"
#include "DesignerPage.h"
#include "FilledWaybill.h"
#include "ListFile.h"
#include "MainWindow.h"
#include "RecordPage.h"
#include "RecordTopBar.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "ServiceConnection.h"
#include "TemplateDocument.h"
#include "TestMain.h"
#include "WaybillFiller.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace jianjie;
using app::ui::MainWindow;
using data::ClientDataset;
using entry::ui::DBComboBox;

namespace {

// Tab index of the page holding DBGrid2; pageShowsTheSenders checks that this tab is titled 发件人数据.
constexpr int sendersPage = 2;
// An account of its own with a password of its own, so no password question comes between.
const QString clerk = u"发货员"_s;
const QString clerkPassword = u"fahuo-2"_s;
// The exact prompt texts the tests expect the prompter to record; they are compared as whole
// strings, so any change of wording in the program must be made here too.
const QString deleteQuestion = u"删除当前发信人数据记录?"_s;
const QString saveFailed = u"发信人数据保存失败！"_s;

// Typing as a keyboard with an input method does, for text beyond Latin-1.
void typeText(QLineEdit *edit, const QString &text)
{
    // Selecting all first makes the committed text replace what the box holds instead of being
    // inserted at the cursor.
    edit->selectAll();
    QInputMethodEvent event;
    // Only a commit string is set, with no preedit, so the line edit takes the text as finished
    // input at once.
    event.setCommitString(text);
    QCoreApplication::sendEvent(edit, &event);
}

// The row of `field` in an open sender input window.
DBComboBox *rowOf(QWidget *window, const QString &field)
{
    // Labels fxrLabel1, fxrLabel2 and so on are scanned upward until one shows `field`, and the
    // edit with the same number is returned. A gap in the numbering ends the scan through qFatal,
    // so the loop never falls through without a result.
    for (int row = 1;; ++row) {
        auto *label = window->findChild<QLabel *>(u"fxrLabel%1"_s.arg(row));
        if (!label)
            qFatal("no sender row %s", qPrintable(field));
        if (label->text() == field)
            return window->findChild<DBComboBox *>(u"fxrEdit%1"_s.arg(row));
    }
}

} // namespace

// The page 发件人数据 of the main window and the top bar above it, logged in to a test server.
class SenderPageTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before and cleanup after every test function and every data row, so each
    // row gets a fresh server and window.
    void init();
    void cleanup();

    void pageShowsTheSenders();
    void topBarFollowsThePage();
    void tableChosenOnTheSenderPageWaitsForTheRecords();
    void addOpensTheSenderWindowOnce_data();
    void addOpensTheSenderWindowOnce();
    void deleteAsks_data();
    void deleteAsks();
    void editAndDoubleClickOpenTheWindow_data();
    void editAndDoubleClickOpenTheWindow();
    void saveFailureKeepsTheChanges();
    void refusedSenderIsReported();
    void quickSearchSearchesTheSenders();
    void chosenSenderPrints();
    void screenshot();

private:
    void start();
    void showSenders() { control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(sendersPage); }
    // Finds a descendant of the main window by object name and aborts the run when none exists, so
    // a renamed control stops the tests at once instead of crashing later on a null pointer.
    template<typename T>
    T *control(const QString &name)
    {
        auto *object = m_window->findChild<T *>(name);
        if (!object)
            qFatal("no control %s", qPrintable(name));
        return object;
    }
    // Status panel 3 shows the record counter as current/total, for example 2/3 after one Next
    // from the first of three rows.
    QString panel(int index) { return control<QLabel>(u"StatusPanel%1"_s.arg(index))->text(); }
    void click(const QString &name) { QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton); }
    // Item texts of ComboBox1 in their order, used to tell whose field list the top bar is
    // showing.
    QStringList fieldBox();
    // Counts rows on the server through a separate admin connection, so pending changes in the
    // window's datasets are not included until they are saved.
    qint64 serverSenders();
    // Clicks 添加 on the sender page and types `values` into the window that opens.
    void addSender(const QList<std::pair<QString, QString>> &values);
    // Clicks the centre of column 1 of `row` in DBGrid2, which moves the current row of the grid's
    // dataset.
    void clickGridRow(int row);
    // The open template filled with the current record and the current sender.
    templates::FilledWaybill fill(const templates::TemplateDocument &document);

    // Declared in build order; cleanup resets them explicitly in reverse, so the window goes
    // before the module it was built on and the server goes last.
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::ProgramFolder> m_folder;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<data::DataModule> m_module;
    std::unique_ptr<MainWindow> m_window;
};

void SenderPageTest::init()
{
    m_server = std::make_unique<test::ServerFixture>();
    // Creates the clerk account on this server with the group and rights listed; start() logs in
    // with it.
    test::addAccount(m_server->host(), clerk, clerkPassword, u"发货组"_s,
                     {u"管理员"_s, u"录入数据"_s, u"查询数据"_s, u"修改数据"_s, u"删除数据"_s, u"打印信封"_s, u"修改他人数据"_s,
                      u"删除他人数据"_s});
    m_folder = std::make_unique<test::ProgramFolder>(QStringList{m_server->host(), m_server->host()});
    // The set folder must exist because quick search stores its chosen field in a list file under
    // set/.
    QVERIFY(QDir().mkpath(m_folder->path(u"set"_s)));
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    // Installed before the module and window are built, so prompts raised during the test are
    // recorded by the script rather than shown.
    platform::Prompter::setInstance(m_prompter.get());
    m_module = std::make_unique<data::DataModule>();
    m_window = std::make_unique<MainWindow>(*m_module);
}

void SenderPageTest::cleanup()
{
    m_window.reset();
    m_module.reset();
    // The global instance is cleared before the prompter is freed, so no dangling pointer is left
    // for the next test.
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
    m_folder.reset();
    m_server.reset();
}

void SenderPageTest::start()
{
    // The callback runs on the login dialog once it is shown modally; login.ran() then proves the
    // dialog appeared and was answered.
    test::ModalStep login([](QWidget *window) {
        window->findChild<QComboBox *>(u"ComboBox2"_s)->setEditText(clerk);
        window->findChild<QLineEdit *>(u"Edit1"_s)->setText(clerkPassword);
        QTest::mouseClick(window->findChild<QPushButton *>(u"Button1"_s), Qt::LeftButton);
    });
    m_window->showLogin();
    QVERIFY(login.ran());
    // A fixed size keeps the grid's row positions and the screenshot the same on every run.
    m_window->resize(1253, 855);
    m_window->show();
    m_window->activateWindow();
    // Mouse clicks in the tests reach the window only once it is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(m_module->me->isOpen());
}

QStringList SenderPageTest::fieldBox()
{
    auto *box = control<QComboBox>(u"ComboBox1"_s);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

qint64 SenderPageTest::serverSenders()
{
    data::ServiceConnection connection;
    connection.setHost(m_server->host());
    connection.open(u"admin"_s, u"1"_s, QString());
    // First cell of the first row; QList::value yields a default on an empty result, so no rows
    // reads as 0.
    return connection.openQuery(u"s1_dp"_s, u"select count(*) from 用户基本资料"_s, 0).rows.value(0).value(0).toLongLong();
}

void SenderPageTest::addSender(const QList<std::pair<QString, QString>> &values)
{
    // BitBtn10 starts an insert on the sender page.
    click(u"BitBtn10"_s);
    // The window opens once the insert is over.
    test::ModalStep typing([&values](QWidget *window) {
        // Fails the step if some other modal window appeared instead.
        QCOMPARE(window->objectName(), u"Tfxrinputw"_s);
        for (const auto &[field, value] : values)
            typeText(rowOf(window, field)->lineEdit(), value);
        // Clicking SpeedButton2 ends the modal window, which lets typing.ran() become true.
        window->findChild<QToolButton *>(u"SpeedButton2"_s)->click();
    });
    // QTRY_VERIFY keeps processing events and polls, because the window opens only after the
    // insert completes.
    QTRY_VERIFY(typing.ran());
}

void SenderPageTest::clickGridRow(int row)
{
    auto *grid = control<QTableView>(u"DBGrid2"_s);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
}

templates::FilledWaybill SenderPageTest::fill(const templates::TemplateDocument &document)
{
    // Lays out the waybill from the template, then writes the current khzl record and the current
    // row of me into it.
    templates::FilledWaybill waybill = templates::FilledWaybill::build(document);
    const templates::DatasetRecords record(*m_module->khzl);
    const templates::DatasetRecords sender(*m_module->me);
    const auto report = templates::WaybillFiller::fill(waybill, document, record, &sender, QDateTime::currentDateTime());
    // qFatal is used because QVERIFY returns from the function, which a function returning a value
    // cannot do.
    if (!report.filled || !report.missingSenderFields.isEmpty())
        qFatal("the waybill was not filled with the sender");
    return waybill;
}

void SenderPageTest::pageShowsTheSenders()
{
    start();
    auto *grid = control<QTableView>(u"DBGrid2"_s);
    QVERIFY(control<QWidget>(u"TabSheet3"_s)->isAncestorOf(grid));
    QCOMPARE(control<QTabWidget>(u"PageControl1"_s)->tabText(sendersPage), u"发件人数据"_s);
    // The test server starts with three sender rows.
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Clicking row 1 of the grid moves me to row 1, whose 联系人 is 林志强.
    clickGridRow(1);
    QCOMPARE(m_module->me->currentRow(), 1);
    QCOMPARE(m_module->me->fieldValue(u"联系人"_s).toString(), u"林志强"_s);
}

void SenderPageTest::topBarFollowsThePage()
{
    start();
    const QStringList recordFields = fieldBox();
    auto *box = control<QComboBox>(u"ComboBox1"_s);
    // A field chosen on the record page, to check later that it is restored on return.
    box->setCurrentIndex(box->findText(u"手机"_s));
    const QString recordCounter = panel(3);
    // 1/300: the first of the 300 rows on the record page.
    QCOMPARE(recordCounter, u"1/300"_s);
    records::ui::DatasetNavigator *navigator = m_window->recordPage()->topBar()->navigator;

    showSenders();
    // After the tab switch, the same navigator object is bound to me.
    QCOMPARE(&navigator->dataset(), m_module->me);
    QCOMPARE(fieldBox(), (QStringList{u"ID"_s, u"店铺名称"_s, u"公司名称"_s, u"联系人"_s, u"手机"_s, u"区号"_s, u"电话"_s,
                                      u"邮政编码"_s, u"省市"_s, u"县市"_s, u"公司地址"_s, u"备注"_s}));
    QCOMPARE(panel(3), u"1/3"_s);
    // Next moves only the dataset shown; khzl stays on row 0.
    QTest::mouseClick(navigator->button(records::ui::DatasetNavigator::Button::Next), Qt::LeftButton);
    QCOMPARE(m_module->me->currentRow(), 1);
    QCOMPARE(m_module->khzl->currentRow(), 0);
    QCOMPARE(panel(3), u"2/3"_s);
    clickGridRow(2);
    QCOMPARE(panel(3), u"3/3"_s);

    // Back on page 0, the field list, the chosen field and the counter return to what the record
    // page had.
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);
    QCOMPARE(&navigator->dataset(), m_module->khzl);
    QCOMPARE(fieldBox(), recordFields);
    QCOMPARE(box->currentText(), u"手机"_s);
    QCOMPARE(panel(3), recordCounter);
    QTest::mouseClick(navigator->button(records::ui::DatasetNavigator::Button::Next), Qt::LeftButton);
    QCOMPARE(m_module->khzl->currentRow(), 1);
    // me keeps row 2, where the grid click on the sender page left it.
    QCOMPARE(m_module->me->currentRow(), 2);
    QCOMPARE(panel(3), u"2/300"_s);
    QCOMPARE(m_prompter->messages(), QStringList());
}

void SenderPageTest::tableChosenOnTheSenderPageWaitsForTheRecords()
{
    // The second table is made before login so that it appears in lbTables.
    test::runAsAdministrator(m_server->host(), {u"select top 5 * into 第二表 from 客户基本数据"_s});
    start();
    showSenders();
    const QStringList senderFields = fieldBox();
    auto *tables = control<QListWidget>(u"lbTables"_s);
    const auto found = tables->findItems(u"第二表"_s, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    // Choosing a table while the sender page is shown changes the session's table, but the box and
    // counter keep showing the senders.
    QTest::mouseClick(tables->viewport(), Qt::LeftButton, {}, tables->visualItemRect(found.constFirst()).center());
    QCOMPARE(m_module->session().CurrentTable, u"第二表"_s);
    QCOMPARE(fieldBox(), senderFields);
    QCOMPARE(panel(3), u"1/3"_s);

    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);
    // Only on returning to page 0 do the new table's fields and its 5 rows appear.
    QCOMPARE(fieldBox().size(), m_module->khzl->fieldCount());
    QCOMPARE(panel(3), u"1/5"_s);
}

void SenderPageTest::addOpensTheSenderWindowOnce_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("addButton") << u"BitBtn10"_s;
    QTest::newRow("topBarNavigator") << u"nbInsert"_s;
}

void SenderPageTest::addOpensTheSenderWindowOnce()
{
    QFETCH(QString, way);
    start();
    showSenders();
    // Kept to show later that the record page lost or gained no rows.
    const int records = m_module->khzl->recordCount();
    if (way == u"nbInsert"_s)
        QTest::mouseClick(m_window->recordPage()->topBar()->navigator->button(records::ui::DatasetNavigator::Button::Insert),
                          Qt::LeftButton);
    else
        click(way);
    // The insert is begun at once; the window follows later, so the step below is polled.
    QCOMPARE(m_module->me->state(), ClientDataset::State::Insert);
    int windows = 0;
    test::ModalStep typing([this, &windows](QWidget *window) {
        ++windows;
        QCOMPARE(window->objectName(), u"Tfxrinputw"_s);
        QVERIFY(m_module->session().InputWindowOpen);
        typeText(rowOf(window, u"联系人"_s)->lineEdit(), u"新发件人"_s);
        // A second sender started inside the window opens no second window.
        auto *navigator = window->findChild<QWidget *>(u"DBNavigator1"_s);
        // Posting the first new row and inserting another from inside the window gives 3 seeded
        // plus 2 new, which is 5.
        navigator->findChild<QToolButton *>(u"nbPost"_s)->click();
        navigator->findChild<QToolButton *>(u"nbInsert"_s)->click();
        QCOMPARE(m_module->me->recordCount(), 5);
        typeText(rowOf(window, u"联系人"_s)->lineEdit(), u"又一个"_s);
        QCoreApplication::processEvents();
        // Still the same modal window is active, so the second insert opened no nested window.
        QCOMPARE(QApplication::activeModalWidget(), window);
        window->findChild<QToolButton *>(u"SpeedButton2"_s)->click();
    });
    QTRY_VERIFY(typing.ran());
    QCoreApplication::processEvents();
    QCOMPARE(windows, 1);
    QVERIFY(!m_module->session().InputWindowOpen);
    // The record page kept its rows.
    QCOMPARE(m_module->khzl->recordCount(), records);
    QCOMPARE(m_module->khzl->state(), ClientDataset::State::Browse);

    // Posting in the window keeps rows local; only SaveButton sends both to the server, taking the
    // count from 3 to 5.
    QCOMPARE(serverSenders(), 3);
    control<QAction>(u"SaveButton"_s)->trigger();
    QCOMPARE(serverSenders(), 5);
    QCOMPARE(m_module->me->recordCount(), 5);
    QVERIFY(!m_module->me->hasChanges());
    QCOMPARE(m_prompter->messages(), QStringList());
}

void SenderPageTest::deleteAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("left");
    QTest::newRow("noKeepsTheSender") << false << 3;
    QTest::newRow("yesDeletesOnSave") << true << 2;
}

void SenderPageTest::deleteAsks()
{
    QFETCH(bool, yes);
    QFETCH(int, left);
    start();
    showSenders();
    // The answer is set before the click, because the question is asked inside it.
    m_prompter->answerConfirm(yes);
    click(u"BitBtn11"_s);
    QCOMPARE(m_prompter->questions(), QStringList{deleteQuestion});
    // Answering yes removes the row locally (3 to 2); answering no keeps all 3.
    QCOMPARE(m_module->me->recordCount(), left);
    // The deletion reaches the server only when BitBtn12 saves.
    QCOMPARE(serverSenders(), 3);
    click(u"BitBtn12"_s);
    QCOMPARE(serverSenders(), left);
    // The record page's 300 rows are untouched by the sender deletion.
    QCOMPARE(m_module->khzl->recordCount(), 300);
}

void SenderPageTest::editAndDoubleClickOpenTheWindow_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("editButton") << false;
    QTest::newRow("gridDoubleClick") << true;
}

void SenderPageTest::editAndDoubleClickOpenTheWindow()
{
    QFETCH(bool, doubleClick);
    start();
    showSenders();
    clickGridRow(2);
    QString shown;
    // The step reads what the 联系人 box shows for the chosen row.
    test::ModalStep look([&shown](QWidget *window) { shown = rowOf(window, u"联系人"_s)->currentText(); });
    if (doubleClick) {
        auto *grid = control<QTableView>(u"DBGrid2"_s);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 1)).center());
    } else {
        click(u"BitBtn13"_s);
    }
    QVERIFY(look.ran());
    QCOMPARE(shown, u"顾晓东"_s);
    // me is back in Browse once the window is done.
    QCOMPARE(m_module->me->state(), ClientDataset::State::Browse);
}

void SenderPageTest::saveFailureKeepsTheChanges()
{
    start();
    showSenders();
    ClientDataset &me = *m_module->me;
    QVERIFY(me.edit());
    me.setFieldValue(u"联系人"_s, u"改过的"_s);
    // The table is dropped after the edit has begun, so the save fails at the server.
    test::runAsAdministrator(m_server->host(), {u"drop table 用户基本资料"_s});
    click(u"BitBtn12"_s);
    QCOMPARE(m_prompter->messages(), QStringList{saveFailed});
    // The failed save keeps the one pending change and its value, so the user's edit is not lost.
    QCOMPARE(me.changeCount(), 1);
    QCOMPARE(me.fieldValue(u"联系人"_s).toString(), u"改过的"_s);
}

void SenderPageTest::refusedSenderIsReported()
{
    start();
    showSenders();
    ClientDataset &me = *m_module->me;
    // The server row is changed by another writer after me was loaded, so the local edit to it is
    // rejected on save.
    test::runAsAdministrator(m_server->host(), {u"update 用户基本资料 set 联系人='别人改的' where 联系人='沈嘉怡'"_s});
    QVERIFY(me.edit());
    me.setFieldValue(u"联系人"_s, u"我改的"_s);
    control<QAction>(u"SaveButton"_s)->trigger();
    // The count of rejected rows is appended after a carriage return to the usual failure text.
    QCOMPARE(m_prompter->messages(), QStringList{saveFailed + u"\r有 1 条发信人数据已被他人修改或删除，未能保存。"_s});
    QCOMPARE(me.changeCount(), 1);
    QCOMPARE(me.fieldValue(u"联系人"_s).toString(), u"我改的"_s);
}

void SenderPageTest::quickSearchSearchesTheSenders()
{
    start();
    showSenders();
    auto *box = control<QComboBox>(u"ComboBox1"_s);
    box->setCurrentIndex(box->findText(u"联系人"_s));
    auto *value = control<QLineEdit>(u"Edit4"_s);
    // Return runs the search for rows whose 联系人 matches 顾; one row is left.
    value->setText(u"顾"_s);
    QTest::keyClick(value, Qt::Key_Return);
    QCOMPARE(m_module->me->recordCount(), 1);
    QCOMPARE(m_module->me->fieldValue(u"联系人"_s).toString(), u"顾晓东"_s);
    QCOMPARE(panel(3), u"1/1"_s);
    // The search does not switch the session into QueryMode and does not touch khzl.
    QVERIFY(!m_module->session().QueryMode);
    QCOMPARE(m_module->khzl->recordCount(), 300);
    // The chosen field is remembered in a list file whose name is built from the clerk's name.
    QCOMPARE(m_folder->readList(u"set/morensearch_fxrone_field"_s + clerk + u"1"_s), QStringList{u"联系人"_s});

    // The remembered field is shown when the page is shown again.
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);
    QCOMPARE(box->currentText(), u"ID"_s);
    showSenders();
    QCOMPARE(box->currentText(), u"联系人"_s);
    QCOMPARE(m_prompter->messages(), QStringList());
}

void SenderPageTest::chosenSenderPrints()
{
    // Copying the installed files gives the designer page a template to open, which the next check
    // confirms.
    m_folder->copyInstalled();
    start();
    templates::ui::DesignerPage *designer = m_window->designerPage();
    QVERIFY(designer->document().isOpen());
    showSenders();
    addSender({{u"店铺名称"_s, u"第一店"_s}, {u"联系人"_s, u"甲一"_s}, {u"手机"_s, u"13900000001"_s}, {u"邮政编码"_s, u"100001"_s}});
    addSender({{u"店铺名称"_s, u"第二店"_s}, {u"联系人"_s, u"乙二"_s}, {u"手机"_s, u"13900000002"_s}, {u"邮政编码"_s, u"200002"_s},
               {u"公司地址"_s, u"上海市某路2号"_s}});
    // Both new senders are saved together: 3 plus 2 gives 5 on the server.
    click(u"BitBtn12"_s);
    QCOMPARE(serverSenders(), 5);
    QCOMPARE(m_prompter->messages(), QStringList());

    ClientDataset &me = *m_module->me;
    int second = -1;
    // The row is found by its 联系人 value because the order after saving is not assumed.
    for (int row = 0; row < me.recordCount(); ++row) {
        if (me.value(row, me.fieldIndex(u"联系人"_s)).toString() == u"乙二"_s)
            second = row;
    }
    QVERIFY(second >= 0);
    clickGridRow(second);
    QCOMPARE(me.currentRow(), second);

    templates::FilledWaybill waybill = fill(designer->document());
    QVERIFY(!waybill.senders.isEmpty());
    int checked = 0;
    for (const templates::FilledItem &item : std::as_const(waybill.senders)) {
        // Waybill items bound to fields that me does not have are skipped.
        if (me.fieldIndex(item.fieldName) < 0)
            continue;
        // A value too long for one line continues in line2, so the two parts are joined before
        // comparing.
        const QString printed = item.line1.text + (item.line2.visible ? item.line2.text : QString());
        QCOMPARE(printed, me.fieldValue(item.fieldName).toString());
        ++checked;
    }
    QVERIFY(checked > 0);
    QVERIFY(waybill.fxrPost.exists);
    QCOMPARE(waybill.fxrPost.fieldName, u"邮政编码"_s);
    QString digits;
    // One box per digit; joined, they must spell the saved postal code 200002.
    for (const auto &digit : waybill.fxrPost.digits)
        digits += digit.text;
    QCOMPARE(digits, u"200002"_s);

    // Five characters fill no sender postal box.
    QVERIFY(me.edit());
    // Five characters where six boxes are expected: every box must come out empty.
    me.setFieldValue(u"邮政编码"_s, u"20000"_s);
    waybill = fill(designer->document());
    for (const auto &digit : waybill.fxrPost.digits)
        QCOMPARE(digit.text, QString());
}

void SenderPageTest::screenshot()
{
    start();
    showSenders();
    // Saved next to the test executable; the QVERIFY fails if the file cannot be written.
    QVERIFY(m_window->grab().save(QCoreApplication::applicationDirPath() + u"/sender-page.png"_s));
}

JIANJIE_TEST_MAIN(SenderPageTest)
#include "SenderPageTest.moc"

/*
 * Drives the main window through the real login window and checks startup, rights-dependent menus,
 * status panels, exit prompts, printing into PDF files, template settings, reference-page saving
 * and CSV import. One test server is shared by the whole case, while the program folder, scripted
 * prompter, data module and window are rebuilt for each test function in init and torn down in
 * cleanup. A test queues its prompter answers and sets up a ModalStep before the call that opens a
 * modal window, and the step's callback acts on that window. It then reads what was shown back
 * from the prompter. start() is the usual first step, and serverValue reads stored rows through a
 * separate admin connection.
 */
#include "AppTestSupport.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "SessionValues.h"
#include "DataModule.h"
#include "TestMain.h"
#include "MainWindow.h"
#include "WaybillPrinting.h"

#include "DesignerPage.h"
#include "PrintDestination.h"
#include "TemplateDocument.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QProcess>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace jianjie;
using app::ui::MainWindow;

namespace {

// Object names of the actions whose visibility depends on the logged-in account's rights; this
// order is the order visibleRightsItems reports and the order every expected list in
// menuItemsFollowRights_data must follow.
const QStringList rightsItems{u"deleteAllData"_s, u"N46"_s, u"N56"_s, u"setqx"_s, u"N41"_s};

// Collects the names from rightsItems whose action is visible, keeping rightsItems order; the
// findChild result is dereferenced unchecked, so each name must exist as a QAction in the window.
QStringList visibleRightsItems(const QWidget &window)
{
    QStringList shown;
    for (const QString &name : rightsItems) {
        if (window.findChild<QAction *>(name)->isVisible())
            shown << name;
    }
    return shown;
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startupFillsTheWindow();
    void menuItemsFollowRights_data();
    void menuItemsFollowRights();
    void statusPanelsFollowResize();
    void startupRunsOnce();
    void failedLoginClosesWindow_data();
    void failedLoginClosesWindow();
    void exitClosesAtOnce();
    void exitWithUnsavedRecords_data();
    void exitWithUnsavedRecords();
    void freshInstallLogsInWithDefaultAccount();
    void designerPageOpensTheDefaultTemplate();
    void printCurrentWaybillIntoPdf_data();
    void printCurrentWaybillIntoPdf();
    void batchPrintOpensItsDialog();
    void templateChecksInTheSettingsMenu();
    void wrapDialogOnTheOpenTemplate();
    void previewFollowsTheTemplateKind_data();
    void previewFollowsTheTemplateKind();
    void menuCommandsOpenTheirWindows_data();
    void menuCommandsOpenTheirWindows();
    void recordInputWindowFromTheMenu();
    void timePanelShowsTheServerClock();
    void designerPositionLeavesWithItsPage();
    void toolbarSaveSavesTheReferencePageShown_data();
    void toolbarSaveSavesTheReferencePageShown();
    void yesterdaysRunPrintsAgainFromTheJournal();
    void importedRowsShowWithTheirPages();

private:
    // Prints into a PDF file that the scripted prompter names, whatever printers the machine has.
    void printIntoPdf();
    // Logs in through the login window and shows the main window, as the program does.
    void start(const QString &user = u"admin"_s, const QString &password = u"1"_s);
    // Finds a named child of the main window by type and stops the whole run with qFatal when it
    // is absent, so a renamed control fails with its name instead of a null dereference.
    template<typename T>
    T *control(const QString &name)
    {
        auto *object = m_window->findChild<T *>(name);
        if (!object)
            qFatal("no control %s", qPrintable(name));
        return object;
    }
    QString serverValue(const QString &sql);

    // Made once in initTestCase and never reset in cleanup, so the accounts added there and rows
    // written by one test function remain on the server for the later ones.
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::ProgramFolder> m_folder;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<data::DataModule> m_module;
    // Built in init and destroyed in cleanup in reverse order, because the window holds the data
    // module by reference.
    std::unique_ptr<MainWindow> m_window;
};

// The three accounts each get a group and a rights list; the rows of menuItemsFollowRights and
// menuCommandsOpenTheirWindows log in with exactly these names and passwords.
void MainWindowTest::initTestCase()
{
    m_server = std::make_unique<test::ServerFixture>();
    test::addAccount(m_server->host(), u"clerk"_s, u"2"_s, u"录入组"_s,
                     {u"录入数据"_s, u"修改数据"_s, u"清空数据"_s, u"修改一列字段内容"_s});
    test::addAccount(m_server->host(), u"viewer"_s, u"3"_s, u"查看组"_s, {u"查询数据"_s});
    test::addAccount(m_server->host(), u"cleaner"_s, u"4"_s, u"清理组"_s, {u"清空数据"_s});
}

void MainWindowTest::init()
{
    // Each test gets a fresh program folder listing the shared server's host twice.
    m_folder = std::make_unique<test::ProgramFolder>(QStringList{m_server->host(), m_server->host()});
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    // With the scripted prompter registered, messages, questions and file dialogs go to it, so
    // answers queued by a test are used and its calls can be read back.
    platform::Prompter::setInstance(m_prompter.get());
    m_module = std::make_unique<data::DataModule>();
    m_window = std::make_unique<MainWindow>(*m_module);
}

void MainWindowTest::cleanup()
{
    // The window goes first since it refers to the module, and the prompter is unregistered before
    // it is destroyed so no stale instance stays set.
    m_window.reset();
    m_module.reset();
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
    m_folder.reset();
}

void MainWindowTest::start(const QString &user, const QString &password)
{
    // The default password is offered a replacement; these tests keep it.
    if (password == u"1")
        m_prompter->cancelInput();
    // The step types the user into the combo box's edit text and the password into Edit1, then
    // clicks Button1; capturing by reference holds because login.ran() is checked as soon as
    // showLogin returns.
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
    // Waiting for activation makes sure the window is really on screen before the test inspects
    // its controls.
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// Opens its own admin connection to the server and returns the first column of the first row as
// text, or an empty string when no row comes back. Because the connection is separate, it sees
// what the server stores rather than the window's pending edits.
QString MainWindowTest::serverValue(const QString &sql)
{
    data::ServiceConnection connection;
    connection.setHost(m_server->host());
    connection.open(u"admin"_s, u"1"_s, QString());
    const auto result = connection.openQuery(u"s1_dp"_s, sql, 0);
    return result.rows.value(0).value(0).toString();
}

void MainWindowTest::startupFillsTheWindow()
{
    // Before login the title is the bare program name; start() must replace it with the version,
    // database and user.
    QCOMPARE(m_window->windowTitle(), u"笺捷"_s);
    start();
    // start() cleared the password-offer call, so any message here came from startup itself.
    QCOMPARE(m_prompter->messages(), QStringList());

    const auto &session = m_module->session();
    QCOMPARE(m_window->windowTitle(), u"笺捷1.1 [数据库：笺捷] [当前用户：admin]"_s);
    auto *tables = control<QListWidget>(u"lbTables"_s);
    QVERIFY(tables->count() >= 1);
    QCOMPARE(tables->item(0)->text(), u"客户基本数据"_s);
    QCOMPARE(tables->currentRow(), 0);
    QCOMPARE(session.CurrentTable, u"客户基本数据"_s);
    QCOMPARE(session.WindowNo, 1);
    QCOMPARE(session.PageSize, 3000);
    QVERIFY(!session.ServerDate.isEmpty());

    for (const QString &shown : {u"left_Panel"_s, u"CoolBar1"_s, u"khzl_Panel"_s, u"DBGrid1"_s})
        QVERIFY2(control<QWidget>(shown)->isVisible(), qPrintable(shown));
    QCOMPARE(control<QWidget>(u"left_Panel"_s)->width(), 157);
    QVERIFY(m_module->khzl->isOpen());
    QVERIFY(control<QTableView>(u"DBGrid1"_s)->model()->rowCount() > 0);
    QVERIFY(m_module->fwjl->isOpen());
    QCOMPARE(control<QLabel>(u"StatusPanel1"_s)->text(), u"打开表文件... 客户基本数据 完成!"_s);

    auto *pages = control<QTabWidget>(u"PageControl1"_s);
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i)
        captions << pages->tabText(i);
    QCOMPARE(captions, (QStringList{u"订单数据"_s, u"快递单设置"_s, u"发件人数据"_s, u"行业代码"_s, u"邮编编码"_s}));

    QCOMPARE(control<QAction>(u"N68"_s)->shortcut(), QKeySequence(u"Ctrl+I"_s));
    QCOMPARE(control<QAction>(u"deleteCurrentRecord"_s)->shortcut(), QKeySequence(u"Ctrl+Y"_s));
    QCOMPARE(control<QAction>(u"single_Field_Search"_s)->shortcut(), QKeySequence(u"F1"_s));
    QCOMPARE(control<QAction>(u"showAllData"_s)->shortcut(), QKeySequence(u"F4"_s));
    // These commands stay hidden after startup even for the administrator.
    QVERIFY(!control<QAction>(u"zonghe_Search"_s)->isVisible());
    QVERIFY(!control<QMenu>(u"StatisticsMenu"_s)->menuAction()->isVisible());
    QVERIFY(!control<QAction>(u"DESC_data"_s)->isVisible());
    QVERIFY(!control<QAction>(u"ASEC_data"_s)->isVisible());
    QVERIFY(control<QAction>(u"N68"_s)->isEnabled());
    QVERIFY(control<QAction>(u"N38"_s)->isEnabled());
    QVERIFY(control<QPushButton>(u"BitBtn14"_s)->isEnabled());

    m_window->resize(1253, 855);
    // Saves a screenshot at a fixed size into the working directory; a failed write fails the
    // test.
    QVERIFY(m_window->grab().save(u"Tmain.png"_s));
}

void MainWindowTest::menuItemsFollowRights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("shown");

    // Each expected list follows rightsItems order. The administrator sees all five; the clerk,
    // whose rights include 清空数据 but no administrator group, gets deleteAllData and N46; the viewer
    // gets none; the cleaner, with 清空数据 alone, gets only deleteAllData.
    QTest::newRow("administratorSeesAll") << u"admin"_s << u"1"_s << rightsItems;
    QTest::newRow("groupWithoutAdministrator")
        << u"clerk"_s << u"2"_s << QStringList{u"deleteAllData"_s, u"N46"_s};
    QTest::newRow("groupWithoutAnyOfTheRights") << u"viewer"_s << u"3"_s << QStringList();
    QTest::newRow("clearingRightAlone") << u"cleaner"_s << u"4"_s << QStringList{u"deleteAllData"_s};
}

void MainWindowTest::menuItemsFollowRights()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QStringList, shown);

    start(user, password);
    QCOMPARE(visibleRightsItems(*m_window), shown);
    // Names that are also in rightsItems are skipped, so N41 is left to the rights check and only
    // N68, N38, About1 and Exit1 must be visible for every account.
    for (const QString &always : {u"N68"_s, u"N38"_s, u"N41"_s, u"About1"_s, u"Exit1"_s}) {
        if (!rightsItems.contains(always))
            QVERIFY2(control<QAction>(always)->isVisible(), qPrintable(always));
    }
}

void MainWindowTest::statusPanelsFollowResize()
{
    start();
    auto *bar = control<QWidget>(u"StatusBar1"_s);
    // At each width the six panels must tile the bar. The fixed panels take 50+40+150+40+128 = 408
    // pixels and panel 1 takes the rest; at width 900 panel 1 is 492 wide and the panels start at
    // 0, 50, 542, 582, 732 and 772, ending at 900. QTRY_COMPARE polls because the bar follows the
    // resize through layout events.
    for (const int windowWidth : {1253, 900, 1600}) {
        m_window->resize(windowWidth, 700);
        QTRY_COMPARE(bar->width(), m_window->width());
        const QList<int> fixed{50, -1, 40, 150, 40, 128};
        int left = 0;
        for (int i = 0; i < 6; ++i) {
            auto *panel = control<QLabel>(u"StatusPanel%1"_s.arg(i));
            const int expected = i == 1 ? bar->width() - 408 : fixed.at(i);
            QCOMPARE(panel->width(), expected);
            QCOMPARE(panel->x(), left);
            left += expected;
        }
        QCOMPARE(left, bar->width());
    }
    QCOMPARE(control<QLabel>(u"StatusPanel0"_s)->text(), u"提示"_s);
    QCOMPARE(control<QLabel>(u"StatusPanel2"_s)->text(), u"记录"_s);
    QCOMPARE(control<QLabel>(u"StatusPanel4"_s)->text(), u"时间"_s);
}

void MainWindowTest::startupRunsOnce()
{
    // The test undoes each visible startup effect, then takes activation away and gives it back;
    // had activation run startup again, the current row, title or left panel would come back.
    start();
    auto *tables = control<QListWidget>(u"lbTables"_s);
    tables->clearSelection();
    tables->setCurrentRow(-1);
    m_window->setWindowTitle(u"不变"_s);
    control<QWidget>(u"left_Panel"_s)->hide();

    // A second top-level window takes activation so that the main window is activated a second
    // time.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    QCOMPARE(tables->currentRow(), -1);
    QCOMPARE(m_window->windowTitle(), u"不变"_s);
    QVERIFY(!control<QWidget>(u"left_Panel"_s)->isVisible());
}

void MainWindowTest::failedLoginClosesWindow_data()
{
    // The two ways of leaving the login window without logging in: its Button2 or the window's
    // close box.
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("exitButton") << false;
    QTest::newRow("closeBox") << true;
}

void MainWindowTest::failedLoginClosesWindow()
{
    QFETCH(bool, closeBox);

    test::ModalStep login([closeBox](QWidget *window) {
        if (closeBox)
            window->close();
        else
            QTest::mouseClick(window->findChild<QPushButton *>(u"Button2"_s), Qt::LeftButton);
    });
    m_window->showLogin();
    QVERIFY(login.ran());
    m_window->show();
    m_window->activateWindow();
    // Polled because the window closes only after it has been shown.
    QTRY_VERIFY(!m_window->isVisible());
    QCOMPARE(control<QListWidget>(u"lbTables"_s)->count(), 0);
    QVERIFY(!m_module->khzl->isOpen());
    QVERIFY(!m_module->sk().isOpen());
    // Leaving the login window loads nothing and shows no prompt at all.
    QCOMPARE(m_prompter->calls().size(), 0);
}

void MainWindowTest::exitClosesAtOnce()
{
    // With no edits pending, Exit1 closes the window without asking anything.
    start();
    control<QAction>(u"Exit1"_s)->trigger();
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_prompter->calls().size(), 0);
}

void MainWindowTest::exitWithUnsavedRecords_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("serverFails");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("edited");

    // Each row edits in a different value because the server keeps earlier rows' writes, so a
    // row's stored-value check cannot pass on an earlier row's save.
    QTest::newRow("answerYesSavesThenCloses") << true << false << true << u"改名甲"_s;
    QTest::newRow("answerNoDropsAndCloses") << false << false << true << u"改名乙"_s;
    QTest::newRow("failedSaveKeepsWindowOpen") << true << true << false << u"改名丙"_s;
}

void MainWindowTest::exitWithUnsavedRecords()
{
    QFETCH(bool, save);
    QFETCH(bool, serverFails);
    QFETCH(bool, closes);
    QFETCH(QString, edited);

    start();
    const QString before = serverValue(u"select 联系人 from 客户基本数据 where ID=1"_s);
    auto *grid = control<QTableView>(u"DBGrid1"_s);
    const int column = m_module->khzl->fieldIndex(u"联系人"_s);
    // The edit goes through the grid's model and leaves khzl with pending changes, which is what
    // makes Exit1 ask.
    QVERIFY(grid->model()->setData(grid->model()->index(0, column), edited));
    QVERIFY(m_module->khzl->hasChanges());
    // Closing the module's sk() before exit is what makes the save fail in the serverFails row.
    if (serverFails)
        m_module->sk().close();

    // The answer is queued before Exit1 fires and is used when the save question appears.
    m_prompter->answerConfirm(save);
    control<QAction>(u"Exit1"_s)->trigger();

    QCOMPARE(m_prompter->questions(), QStringList{u"名录数据已经修改，是否保存后再退出?"_s});
    QCOMPARE(m_prompter->messages(), serverFails ? QStringList{u"保存数据失败！"_s} : QStringList());
    QCOMPARE(m_window->isVisible(), !closes);
    // Only a yes with a working server stores the edit; when the save fails the window stays open
    // with the changes still pending.
    const bool saved = save && !serverFails;
    QCOMPARE(serverValue(u"select 联系人 from 客户基本数据 where ID=1"_s), saved ? edited : before);
    if (!closes)
        QVERIFY(m_module->khzl->hasChanges());
}

void MainWindowTest::freshInstallLogsInWithDefaultAccount()
{
    // A separate program folder holding only the installed ServerList.Cfg; the login step clicks
    // Button1 without typing, so the login window's own defaults are used.
    test::ProgramFolder install;
    QVERIFY(QFile::copy(QStringLiteral(JIANJIE_INSTALL_SOURCE "/ServerList.Cfg"), install.path(u"ServerList.Cfg"_s)));

    // The fresh install's default password is replaced at the first login.
    m_prompter->answerInput(u"店主的密码"_s);
    // Both queued inputs give the same new password, which must then appear as the session's login
    // password.
    m_prompter->answerInput(u"店主的密码"_s);
    test::ModalStep login([](QWidget *window) {
        QTest::mouseClick(window->findChild<QPushButton *>(u"Button1"_s), Qt::LeftButton);
    });
    m_window->showLogin();
    QVERIFY(login.ran());
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    QCOMPARE(m_prompter->messages(), QStringList{u"密码修改成功！"_s});
    QCOMPARE(m_module->session().LoginPassword, u"店主的密码"_s);
    QVERIFY(install.exists(u"data/jianjie.db"_s));
    QCOMPARE(control<QListWidget>(u"lbTables"_s)->item(0)->text(), u"客户基本数据"_s);
    QVERIFY(control<QTableView>(u"DBGrid1"_s)->model()->rowCount() > 0);
    QCOMPARE(m_window->windowTitle(), u"笺捷1.1 [数据库：笺捷] [当前用户：admin]"_s);
}

// Replaces the printing destinations with three callables: the first two give only the PDF choice,
// as a list and as a single value, and the third is PrintDestination::open, so forms go into a PDF
// file on any machine.
void MainWindowTest::printIntoPdf()
{
    const QString pdf = printing::ui::PrintDestination::pdfChoice;
    m_window->printing()->setDestinations(
        {[pdf] { return QStringList{pdf}; }, [pdf] { return pdf; }, &printing::ui::PrintDestination::open});
}

void MainWindowTest::designerPageOpensTheDefaultTemplate()
{
    // Copies the installed files into the program folder so a template is open on the designer
    // page.
    m_folder->copyInstalled();
    start();
    templates::ui::DesignerPage *designer = m_window->designerPage();
    QVERIFY(control<QWidget>(u"TabSheet2"_s)->isAncestorOf(designer));
    QVERIFY(designer->document().isOpen());
    QVERIFY(!designer->document().name().isEmpty());

    // The page shows the current record; its "保存" writes the template.
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(1);
    // The template file is removed first, so its existence afterwards proves SaveButton wrote it;
    // its size is compared with a fixed byte count.
    const QString file = m_folder->path(u"danju/"_s + designer->document().name() + u".cs"_s);
    QFile::remove(file);
    control<QAction>(u"SaveButton"_s)->trigger();
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(QFileInfo(file).size(), qint64(19448));
    QCOMPARE(m_prompter->messages(), QStringList());
}

void MainWindowTest::printCurrentWaybillIntoPdf_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("row");
    // Each its own record: printing one again would first ask.
    QTest::newRow("menu") << u"N38"_s << 3;
    QTest::newRow("recordPageButton") << u"BitBtn14"_s << 4;
}

// Prints the record at the given row into the PDF file named by the queued save answer, then
// checks the file's text for that record's mobile number; this needs pdftotext on the path and
// allows it 60 seconds. Printing must leave the current row where it was.
void MainWindowTest::printCurrentWaybillIntoPdf()
{
    QFETCH(QString, command);
    QFETCH(int, row);
    m_folder->copyInstalled();
    start();
    printIntoPdf();
    QVERIFY(m_module->khzl->moveTo(row));
    const QString phone = m_module->khzl->fieldValue(u"手机"_s).toString();
    QVERIFY(!phone.isEmpty());
    QTemporaryDir dir;
    const QString file = dir.filePath(u"当前.pdf"_s);
    m_prompter->answerSaveFile(file);
    // N38 is an action and BitBtn14 a push button, so each is fired its own way.
    if (command == u"N38"_s)
        control<QAction>(command)->trigger();
    else
        control<QPushButton>(command)->click();
    QCOMPARE(m_prompter->messages(), QStringList{printing::ui::PrintDestination::pdfWritten(file)});
    QProcess tool;
    tool.start(u"pdftotext"_s, {file, u"-"_s});
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY(QString::fromUtf8(tool.readAllStandardOutput()).contains(phone));
    QCOMPARE(m_module->khzl->currentRow(), row);
}

void MainWindowTest::batchPrintOpensItsDialog()
{
    m_folder->copyInstalled();
    start();
    printIntoPdf();
    QString caption;
    // The step only records the dialog's caption and saves a screenshot of it.
    test::ModalStep batch([&](QWidget *window) {
        caption = window->windowTitle();
        QVERIFY(window->grab().save(u"BatchPrintDialog.png"_s));
    });
    control<QAction>(u"N42"_s)->trigger();
    QVERIFY(batch.ran());
    // The caption is the prefix with two spaces followed by the open template's name.
    QCOMPARE(caption, u"批量打印:  "_s + m_window->designerPage()->document().name());
    // Closing it keeps the day's count.
    QVERIFY(QDir(m_folder->path(u"tj"_s)).exists());
}

void MainWindowTest::wrapDialogOnTheOpenTemplate()
{
    // With the installed templates copied in, N20 opens the wrap-content dialog; the clerk row in
    // menuCommandsOpenTheirWindows, without them, expects no window.
    m_folder->copyInstalled();
    start();
    QString opened;
    test::ModalStep step([&](QWidget *modal) { opened = modal->windowTitle(); });
    control<QAction>(u"N20"_s)->trigger();
    QCOMPARE(opened, u"设置自动折行内容"_s);
}

void MainWindowTest::previewFollowsTheTemplateKind_data()
{
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QString>("caption");
    QTest::newRow("waybill") << u"快递单"_s << u"预览快递单打印效果"_s;
    QTest::newRow("labels") << u"A4地址标签"_s << u"打印预览窗口"_s;
}

void MainWindowTest::previewFollowsTheTemplateKind()
{
    QFETCH(QString, templateName);
    QFETCH(QString, caption);
    m_folder->copyInstalled();
    start();
    templates::ui::DesignerPage *designer = m_window->designerPage();
    // The template is chosen only when another one is open; itemClicked is emitted by hand since
    // setCurrentItem does not emit it.
    if (designer->document().name() != templateName) {
        auto *tree = designer->findChild<QTreeWidget *>(u"TreeView3"_s);
        const auto found = tree->findItems(templateName, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        tree->setCurrentItem(found.constFirst());
        emit tree->itemClicked(found.constFirst(), 0);
    }
    QCOMPARE(designer->document().name(), templateName);
    QString opened;
    test::ModalStep step([&](QWidget *modal) {
        opened = modal->windowTitle();
        modal->resize(1100, 800);
        QVERIFY(modal->grab().save(u"preview-"_s + templateName + u".png"_s));
    });
    // The preview window's caption depends on which template is open, as the two data rows
    // require.
    control<QAction>(u"DinDan_windows"_s)->trigger();
    QCOMPARE(opened, caption);
    QCOMPARE(m_prompter->messages(), QStringList());
}

void MainWindowTest::templateChecksInTheSettingsMenu()
{
    m_folder->copyInstalled();
    start();
    templates::TemplateRecord &record = m_window->designerPage()->document().record();
    // For each pass both flags start at the opposite of on; emitting aboutToShow must make N15's
    // check show that state, and triggering N15 and N01 must turn both flags to on, so the two
    // passes test toggling in each direction.
    for (const bool on : {true, false}) {
        record.setAutoPrinter(!on);
        record.setPostBuLing(!on);
        control<QMenu>(u"SettingsMenu"_s)->aboutToShow();
        QCOMPARE(control<QAction>(u"N15"_s)->isChecked(), !on);
        control<QAction>(u"N15"_s)->trigger();
        control<QAction>(u"N01"_s)->trigger();
        QCOMPARE(record.autoPrinter(), on);
        QCOMPARE(record.postBuLing(), on);
    }
}

void MainWindowTest::menuCommandsOpenTheirWindows_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    // An empty window name means no modal window is expected, since opened then stays empty.
    QTest::newRow("rights") << u"admin"_s << u"1"_s << u"N41"_s << u"Tqxglw"_s;
    QTest::newRow("accessRecords") << u"admin"_s << u"1"_s << u"N56"_s << u"Tsearchfwjlw"_s;
    QTest::newRow("rightsNotForClerks") << u"clerk"_s << u"2"_s << u"N41"_s << QString();
    QTest::newRow("ownPasswordForEveryone") << u"clerk"_s << u"2"_s << u"changeOwnPassword"_s << u"ChangePasswordWindow"_s;
    QTest::newRow("accessRecordsNotForClerks") << u"clerk"_s << u"2"_s << u"N56"_s << QString();
    QTest::newRow("wrapDialogWithoutTemplate") << u"clerk"_s << u"2"_s << u"N20"_s << QString();
    QTest::newRow("printJournal") << u"clerk"_s << u"2"_s << u"printJournal"_s << u"Tprintlogw"_s;
}

void MainWindowTest::menuCommandsOpenTheirWindows()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, command);
    QFETCH(QString, window);
    start(user, password);
    QString opened;
    // Records the object name of whatever modal window the command opens.
    test::ModalStep step([&](QWidget *modal) { opened = modal->objectName(); });
    control<QAction>(command)->trigger();
    // Lets pending events run before the comparison.
    QCoreApplication::processEvents();
    QCOMPARE(opened, window);
    // The access records are written again afterwards.
    QVERIFY(m_module->fwjl->isOpen());
}

void MainWindowTest::recordInputWindowFromTheMenu()
{
    // The clerk starts on page 2, so switching to page 0 inside the step shows that N68 returns to
    // the records page.
    start(u"clerk"_s, u"2"_s);
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(2);
    const int records = m_module->khzl->recordCount();
    // While the input window is open, khzl must be inserting a record stamped with the clerk's
    // name and the session must mark the window as open.
    test::ModalStep step([this](QWidget *window) {
        QCOMPARE(window->objectName(), u"Tkhzl_inputw"_s);
        // On the records, on a new record the clerk's name stamps.
        QCOMPARE(control<QTabWidget>(u"PageControl1"_s)->currentIndex(), 0);
        QCOMPARE(m_module->khzl->state(), data::ClientDataset::State::Insert);
        QCOMPARE(m_module->khzl->fieldValue(u"录入"_s).toString(), u"clerk"_s);
        QVERIFY(m_module->session().InputWindowOpen);
    });
    control<QAction>(u"N68"_s)->trigger();
    QVERIFY(step.ran());
    // Closed without typing: nothing is left to be saved as an empty record.
    QCOMPARE(m_module->khzl->state(), data::ClientDataset::State::Browse);
    QCOMPARE(m_module->khzl->recordCount(), records);
    QVERIFY(!m_module->khzl->hasChanges());
    QVERIFY(!m_module->session().InputWindowOpen);
}

void MainWindowTest::timePanelShowsTheServerClock()
{
    start();
    // StatusPanel5 is filled from the server's clock, so the test polls until it has text.
    auto *clock = control<QLabel>(u"StatusPanel5"_s);
    QTRY_VERIFY(!clock->text().isEmpty());
    // The test server runs in this process, on this machine's clock.
    const QDateTime shown = QDateTime::fromString(clock->text(), u"yyyy-MM-dd HH:mm"_s);
    QVERIFY2(shown.isValid(), qPrintable(clock->text()));
    // The panel shows only minutes, so the two-minute tolerance covers both the truncated seconds
    // and a slow run.
    QVERIFY(qAbs(shown.secsTo(QDateTime::currentDateTime())) < 120);
}

void MainWindowTest::designerPositionLeavesWithItsPage()
{
    m_folder->copyInstalled();
    start();
    // The record text shown before the designer page is selected must come back when the records
    // page is selected again.
    const QString recordText = control<QLabel>(u"StatusPanel1"_s)->text();
    auto *pages = control<QTabWidget>(u"PageControl1"_s);
    pages->setCurrentIndex(1);
    emit m_window->designerPage()->positionText(u"X:12 Y:34"_s);
    QCOMPARE(control<QLabel>(u"StatusPanel1"_s)->text(), u"X:12 Y:34"_s);

    pages->setCurrentIndex(0);
    QCOMPARE(control<QLabel>(u"StatusPanel1"_s)->text(), recordText);
    // A position the designer reports while another page is shown does not reach the bar.
    emit m_window->designerPage()->positionText(u"X:56 Y:78"_s);
    QCOMPARE(control<QLabel>(u"StatusPanel1"_s)->text(), recordText);
}

void MainWindowTest::toolbarSaveSavesTheReferencePageShown_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // Each row names the page index, its grid, the server table, a column header and a value to
    // write into the grid's first row.
    QTest::newRow("industryCodes") << 3 << u"DBGrid3"_s << u"行业代码"_s << u"行业名称4"_s << u"工具栏保存的行业"_s;
    QTest::newRow("postalCodes") << 4 << u"DBGrid4"_s << u"邮政编码"_s << u"区号"_s << u"09999"_s;
}

void MainWindowTest::toolbarSaveSavesTheReferencePageShown()
{
    QFETCH(int, page);
    QFETCH(QString, grid);
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, value);
    m_folder->copyInstalled();
    start();
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(page);
    QAbstractItemModel *model = control<QTableView>(grid)->model();
    int column = -1;
    // The column is found by its header text and stops at the first match; the check below fails
    // when no header matches.
    for (int c = 0; c < model->columnCount() && column < 0; ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == field)
            column = c;
    }
    QVERIFY(column >= 0);
    QVERIFY(model->setData(model->index(0, column), value));

    control<QAction>(u"SaveButton"_s)->trigger();
    // Exactly one matching row on the server shows the toolbar save reached the reference table of
    // the page being shown.
    QCOMPARE(serverValue(u"select count(*) as n from %1 where %2 = '%3'"_s.arg(table, field, value)), u"1"_s);
    QCOMPARE(m_prompter->messages(), QStringList());
}

void MainWindowTest::yesterdaysRunPrintsAgainFromTheJournal()
{
    m_folder->copyInstalled();
    start();
    printIntoPdf();
    const QString templateName = m_window->designerPage()->document().name();
    // Row 6's ID and mobile number are read straight from the dataset, without moving the current
    // record.
    const qint64 id = m_module->khzl->value(6, m_module->khzl->fieldIndex(u"ID"_s)).toLongLong();
    const QString phone = m_module->khzl->value(6, m_module->khzl->fieldIndex(u"手机"_s)).toString();
    // A journal row for an earlier day records that the record was printed once with the open
    // template; this is why the reprint asks about one earlier print.
    test::runAsAdministrator(m_server->host(),
                             {u"insert into 打印记录 (运行号, 表名, 记录ID, 模板, 打印机, 份数, 打印人, 打印日期, 打印时间) "
                              u"values ('昨天', '客户基本数据', %1, '%2', 'HP', 1, 'admin', '2026-12-12', '18:00:00')"_s
                                  .arg(id)
                                  .arg(templateName)});
    QTemporaryDir dir;
    const QString file = dir.filePath(u"重新打印.pdf"_s);
    m_prompter->answerSaveFile(file);
    m_prompter->answerConfirm(true);
    // In the journal window the step picks the inserted day, selects the first run, reprints it
    // and closes the window; the reprint uses the queued save-file and confirm answers.
    test::ModalStep step([&](QWidget *modal) {
        QCOMPARE(modal->objectName(), u"Tprintlogw"_s);
        auto *days = modal->findChild<QListWidget *>(u"dayList"_s);
        const QList<QListWidgetItem *> yesterday = days->findItems(u"2026-12-12"_s, Qt::MatchExactly);
        QCOMPARE(yesterday.size(), 1);
        days->setCurrentItem(yesterday.first());
        modal->findChild<QTableWidget *>(u"runGrid"_s)->selectRow(0);
        modal->findChild<QPushButton *>(u"reprintButton"_s)->click();
        modal->findChild<QPushButton *>(u"closeButton"_s)->click();
    });
    control<QAction>(u"printJournal"_s)->trigger();
    QVERIFY(step.ran());
    QCOMPARE(m_prompter->questions(), QStringList{u"该记录已经打印过 1 次，是否继续打印？"_s});
    QCOMPARE(m_prompter->messages(), QStringList{printing::ui::PrintDestination::pdfWritten(file)});
    QProcess tool;
    tool.start(u"pdftotext"_s, {file, u"-"_s});
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY(QString::fromUtf8(tool.readAllStandardOutput()).contains(phone));
    // The inserted entry and the reprint give two journal rows for the record.
    QCOMPARE(serverValue(u"select count(*) as n from 打印记录 where 记录ID = %1"_s.arg(id)), u"2"_s);
}

JIANJIE_TEST_MAIN(MainWindowTest)
// Once the import window that stored rows closes, the table is shown again with them, and
// its page count includes them.
void MainWindowTest::importedRowsShowWithTheirPages()
{
    start();
    // The page count field shows one page before the import.
    QCOMPARE(control<QLineEdit>(u"Edit6"_s)->text(), u"1"_s);
    QTemporaryDir files;
    QString text = u"订单编号,联系人\r\n"_s;
    // Writes 3000 CSV rows with a header and CRLF line ends, encoded as UTF-8, for the import
    // window to read.
    for (int i = 1; i <= 3000; ++i)
        text += u"M-%1,收件人%1\r\n"_s.arg(i);
    const QString path = files.filePath(u"orders.csv"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    m_prompter->answerOpenFile(path);
    m_prompter->answerConfirm(true);
    // In the import window the step clicks Button3, which uses the queued open-file and confirm
    // answers, and then closes the window.
    test::ModalStep step([](QWidget *window) {
        QCOMPARE(window->objectName(), u"Tindata_access"_s);
        QTest::mouseClick(window->findChild<QPushButton *>(u"Button3"_s), Qt::LeftButton);
        window->close();
    });
    control<QAction>(u"ACCESS1"_s)->trigger();
    QVERIFY(step.ran());
    QCOMPARE(m_prompter->messages(), QStringList{u"共完成3000条数据导入完成"_s});
    // 300 seeded orders and 3000 new ones, 3000 to a page.
    QTRY_COMPARE(control<QLineEdit>(u"Edit6"_s)->text(), u"2"_s);
    QCOMPARE(m_module->session().RecordTotal, 3300);
}

#include "MainWindowTest.moc"

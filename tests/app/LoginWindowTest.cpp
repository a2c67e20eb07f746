/*
 * Drives the login dialog as a user would, with clicks, Enter keys and typed text, and checks the
 * messages shown, where focus lands, which list files get written and what the DataModule holds
 * afterwards. One test server serves the whole class. init writes a fresh program folder whose
 * first server entry points at a closed loopback port and whose second points at that server, and
 * installs a ScriptedPrompter whose messages, busy counts and queued answers the tests script and
 * read. openWindow must run before control() is used, since control looks controls up by object
 * name in m_window. Tests that log in with the default password first queue a cancel for the
 * replacement prompt that follows.
 */
#include "AppTestSupport.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "ServiceConnection.h"
#include "DataModule.h"
#include "TestMain.h"
#include "LoginWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>

using namespace Qt::StringLiterals;
using namespace jianjie;
using app::ui::LoginWindow;

namespace {

// Expected text when no connection can be made; messages are compared whole, so it must match to
// the character.
const QString networkMessage = u"登录失败,请确认网络是否正常\r或者用户名称和密码是否正确!!"_s;

// The wrong-account message ends with the window's own support line, so the expected text follows
// whatever supportLine returns.
QString wrongAccountMessage() { return u"用户登录失败！请重新输入用户名和密码！\r"_s + LoginWindow::supportLine(); }

// A loopback port with nothing listening on it.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    // The port number is read while probe listens; probe closes when the function returns, leaving
    // that port unserved.
    return probe.serverPort();
}

} // namespace

class LoginWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlsAsLaidOut();
    void startsFromListFiles_data();
    void startsFromListFiles();
    void loginChecks_data();
    void loginChecks();
    void listsUpdatedEvenWhenLoginFails();
    void noEntrySelectedGoesToSecondEntry();
    void firstStartLogsInOnSecondEntry();
    void changingServerEntryIsRemembered();
    void enterKey_data();
    void enterKey();
    void enterLogsIn_data();
    void enterLogsIn();
    void exitButtonTakesEnter();
    void leavingKeepsLoginFailed_data();
    void leavingKeepsLoginFailed();
    void defaultPasswordIsOfferedAReplacement_data();
    void defaultPasswordIsOfferedAReplacement();

private:
    // Creates, shows and activates the dialog, and aborts the run if it never becomes the active
    // window, since the keyboard tests need it to hold focus.
    LoginWindow &openWindow();
    template<typename T>
    T *control(const QString &name)
    {
        // A missing control is fatal rather than a failed check, because the caller would go on to
        // dereference the null pointer.
        auto *widget = m_window->findChild<T *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }

    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::ProgramFolder> m_folder;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<data::DataModule> m_module;
    // Reset first in cleanup, because the window is built on m_module and must not outlive it.
    std::unique_ptr<LoginWindow> m_window;
};

void LoginWindowTest::initTestCase() { m_server = std::make_unique<test::ServerFixture>(); }

void LoginWindowTest::init()
{
    // 服务器一 has no server, 服务器二 the test server.
    m_folder = std::make_unique<test::ProgramFolder>(
        QStringList{u"127.0.0.1:%1"_s.arg(closedPort()), m_server->host()});
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    platform::Prompter::setInstance(m_prompter.get());
    m_module = std::make_unique<data::DataModule>();
}

void LoginWindowTest::cleanup()
{
    // Teardown is the reverse of construction: window, module, global prompter pointer, prompter,
    // then folder.
    m_window.reset();
    m_module.reset();
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
    m_folder.reset();
}

LoginWindow &LoginWindowTest::openWindow()
{
    m_window = std::make_unique<LoginWindow>(*m_module);
    m_window->show();
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qFatal("the login window did not become active");
    return *m_window;
}

void LoginWindowTest::controlsAsLaidOut()
{
    LoginWindow &window = openWindow();
    QCOMPARE(window.windowTitle(), u"笺捷登陆窗口"_s);
    QCOMPARE(window.size(), QSize(402, 277));

    // The loop starts at ComboBox1 and follows nextInFocusChain, skipping widgets that take no
    // focus, are hidden, or are not direct children of the window, so only the window's own
    // focusable controls are compared with this order.
    const QStringList tabOrder{u"ComboBox1"_s, u"ComboBox3"_s, u"ComboBox2"_s, u"Edit1"_s, u"Button1"_s, u"Button2"_s};
    QWidget *widget = control<QWidget>(tabOrder.first());
    for (const QString &name : tabOrder) {
        QCOMPARE(widget->objectName(), name);
        // Each control in the tab order must lie wholly inside the window's rectangle.
        QVERIFY2(window.rect().contains(widget->geometry()), qPrintable(name));
        do
            widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(&window) || widget->parent() != &window);
    }

    auto *servers = control<QComboBox>(u"ComboBox1"_s);
    QVERIFY(!servers->isEditable());
    // The server list cannot be edited and offers four fixed entries, of which the first and the
    // last are checked by caption.
    QCOMPARE(servers->count(), 4);
    QCOMPARE(servers->itemText(0), u"服务器一"_s);
    QCOMPARE(servers->itemText(3), u"服务器四"_s);
    QVERIFY(control<QComboBox>(u"ComboBox3"_s)->isEditable());
    QVERIFY(control<QComboBox>(u"ComboBox2"_s)->isEditable());
    QCOMPARE(control<QLineEdit>(u"Edit1"_s)->echoMode(), QLineEdit::Password);
    QCOMPARE(control<QPushButton>(u"Button1"_s)->text(), u"登录"_s);
    QCOMPARE(control<QPushButton>(u"Button2"_s)->text(), u"退出"_s);
    // pixelSize is compared, so the font must be set in pixels; a font set in points would report
    // -1 here.
    QCOMPARE(control<QPushButton>(u"Button1"_s)->font().pixelSize(), 12);

    const QStringList captions{u"服 务 器"_s, u"数 据 库"_s, u"用户名称"_s, u"登录密码"_s};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(control<QLabel>(u"Label%1"_s.arg(i + 1))->text(), captions.at(i));
    QCOMPARE(control<QLabel>(u"Label5"_s)->text(), u"提示：数据库自己起名"_s);
    auto *account = control<QLabel>(u"Label6"_s);
    // The hint label must name the default account admin and its password 1.
    QVERIFY(account->text().contains(u"admin"_s));
    QVERIFY(account->text().contains(u"密码：1"_s));
    QCOMPARE(account->font().pixelSize(), 12);
    QCOMPARE(account->palette().color(QPalette::WindowText), QColor(Qt::blue));

    const QImage shot = window.grab().toImage();
    // The screenshot goes into the working directory; the check only requires that saving
    // succeeds.
    QVERIFY(shot.save(u"Tkhdlw.png"_s));
}

void LoginWindowTest::startsFromListFiles_data()
{
    // In each row a list file is written only when its list is non-empty; an empty list means the
    // file is absent.
    QTest::addColumn<QStringList>("serverIndexFile");
    QTest::addColumn<QStringList>("users");
    QTest::addColumn<QStringList>("databases");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("database");

    // Without a readable choice the entry shown is 服务器二, the one the login then goes to.
    const QStringList none;
    // With no files, the window shows entry index 1, user admin and database 笺捷, and the password
    // box is prefilled with 1.
    QTest::newRow("freshInstallOffersDefaultAccountOnSecondEntry")
        << none << none << none << 1 << u"admin"_s << u"笺捷"_s;
    // The first line of each list is shown as the current choice, and the users box holds exactly
    // the lines of its file.
    QTest::newRow("lastChoicesShownFirst") << QStringList{u"2"_s} << QStringList{u"小王"_s, u"admin"_s}
                                           << QStringList{u"二店"_s, u"一店"_s} << 2 << u"小王"_s << u"二店"_s;
    // An unreadable index or one past the last entry falls back to index 1, matching the cases
    // where readServerIndex gives -1.
    QTest::newRow("junkServerIndexShowsSecondEntry") << QStringList{u"服务器三"_s} << none << none << 1
                                                     << u"admin"_s << u"笺捷"_s;
    QTest::newRow("serverIndexPastLastEntryShowsSecondEntry") << QStringList{u"4"_s} << none << none << 1
                                                              << u"admin"_s << u"笺捷"_s;
}

void LoginWindowTest::startsFromListFiles()
{
    QFETCH(QStringList, serverIndexFile);
    QFETCH(QStringList, users);
    QFETCH(QStringList, databases);
    QFETCH(int, entry);
    QFETCH(QString, user);
    QFETCH(QString, database);

    if (!serverIndexFile.isEmpty())
        m_folder->writeList(u"ServerNameList.Cfg"_s, serverIndexFile);
    if (!users.isEmpty())
        m_folder->writeList(u"YongHuNameList.Cfg"_s, users);
    if (!databases.isEmpty())
        m_folder->writeList(u"zhangtaoList.Cfg"_s, databases);

    LoginWindow &window = openWindow();
    QCOMPARE(control<QComboBox>(u"ComboBox1"_s)->currentIndex(), entry);
    QCOMPARE(control<QComboBox>(u"ComboBox1"_s)->currentText(),
             (QStringList{u"服务器一"_s, u"服务器二"_s, u"服务器三"_s, u"服务器四"_s}.at(entry)));
    QCOMPARE(control<QComboBox>(u"ComboBox2"_s)->currentText(), user);
    // With no user file the count is 0 even though admin is shown, so admin is edit text rather
    // than a list item.
    QCOMPARE(control<QComboBox>(u"ComboBox2"_s)->count(), users.size());
    QCOMPARE(control<QComboBox>(u"ComboBox3"_s)->currentText(), database);
    QCOMPARE(control<QLineEdit>(u"Edit1"_s)->text(), u"1"_s);
    // loginFailed is true from the start and stays so until a login succeeds.
    QVERIFY(window.loginFailed());
    // Opening the window rewrites nothing.
    QCOMPARE(m_folder->exists(u"ServerNameList.Cfg"_s), !serverIndexFile.isEmpty());
}

void LoginWindowTest::loginChecks_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    QTest::newRow("emptyUserName") << 1 << u"店"_s << QString() << u"1"_s << u"用户名称不能为空!"_s << u"ComboBox2"_s;
    QTest::newRow("emptyPassword") << 1 << u"店"_s << u"admin"_s << QString() << u"用户密码不能为空!"_s << u"Edit1"_s;
    QTest::newRow("emptyDatabase") << 1 << QString() << u"admin"_s << u"1"_s << u"数据库名称不能为空!"_s << u"ComboBox3"_s;
    // The checks run in the order user, password, database: with every field empty only the
    // user-name message appears and focus goes to that box.
    QTest::newRow("allEmptyUserNameFirst") << 1 << QString() << QString() << QString() << u"用户名称不能为空!"_s
                                           << u"ComboBox2"_s;
    // Refusals that come from the server leave focus on the login button.
    QTest::newRow("wrongPassword") << 1 << u"店"_s << u"admin"_s << u"2"_s << wrongAccountMessage() << u"Button1"_s;
    QTest::newRow("nameMatchesOnlyIgnoringCase") << 1 << u"店"_s << u"Admin"_s << u"1"_s << wrongAccountMessage()
                                                 << u"Button1"_s;
    QTest::newRow("apostropheInPassword") << 1 << u"店"_s << u"admin"_s << u"1' or '1'='1"_s << wrongAccountMessage()
                                          << u"Button1"_s;
    // Entry 0 points at the closed port, so this row gets the network message.
    QTest::newRow("unreachableServer") << 0 << u"店"_s << u"admin"_s << u"1"_s << networkMessage << u"Button1"_s;
    // An empty message marks the one row that must succeed.
    QTest::newRow("defaultAccount") << 1 << u"店"_s << u"admin"_s << u"1"_s << QString() << QString();
}

void LoginWindowTest::loginChecks()
{
    QFETCH(int, entry);
    QFETCH(QString, database);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    LoginWindow &window = openWindow();
    control<QComboBox>(u"ComboBox1"_s)->setCurrentIndex(entry);
    control<QComboBox>(u"ComboBox3"_s)->setEditText(database);
    control<QComboBox>(u"ComboBox2"_s)->setEditText(user);
    control<QLineEdit>(u"Edit1"_s)->setText(password);
    // The default password is offered a replacement; this test keeps it.
    if (message.isEmpty() && password == u"1")
        m_prompter->cancelInput();
    auto *login = control<QPushButton>(u"Button1"_s);
    login->setFocus();
    QTest::mouseClick(login, Qt::LeftButton);

    const bool succeeds = message.isEmpty();
    // A failure shows exactly one message; a success shows none.
    QCOMPARE(m_prompter->messages(), succeeds ? QStringList() : QStringList{message});
    QCOMPARE(window.loginFailed(), !succeeds);
    // A successful login accepts and hides the dialog; a failed one keeps it shown.
    QCOMPARE(window.isVisible(), !succeeds);
    QCOMPARE(m_module->sk().isOpen(), succeeds);
    // busyDepth 0 means every busy indicator raised during the attempt was lowered again, on
    // failure as well as on success.
    QCOMPARE(m_prompter->busyDepth(), 0);
    if (succeeds) {
        QCOMPARE(window.result(), int(QDialog::Accepted));
        // ServerChoice holds the entry's caption, not its host.
        QCOMPARE(m_module->session().ServerChoice, u"服务器二"_s);
        QCOMPARE(m_module->session().DatabaseName, database);
        QVERIFY(m_module->right(u"管理员"_s));
    } else {
        QCOMPARE(window.focusWidget()->objectName(), focus);
    }
    // Only an attempt to connect waits for the server.
    const bool connected = message.isEmpty() || !message.contains(u"不能为空"_s);
    QCOMPARE(m_prompter->busyCount() > 0, connected);
}

void LoginWindowTest::listsUpdatedEvenWhenLoginFails()
{
    // Existing user and database lists, in order, to show that a failed login still moves the
    // typed values to the front.
    m_folder->writeList(u"YongHuNameList.Cfg"_s, {u"admin"_s, u"小王"_s});
    m_folder->writeList(u"zhangtaoList.Cfg"_s, {u"一店"_s});
    openWindow();
    control<QComboBox>(u"ComboBox1"_s)->setCurrentIndex(0);
    control<QComboBox>(u"ComboBox2"_s)->setEditText(u"小王"_s);
    control<QComboBox>(u"ComboBox3"_s)->setEditText(u"二店"_s);
    QTest::mouseClick(control<QPushButton>(u"Button1"_s), Qt::LeftButton);

    QCOMPARE(m_prompter->messages(), QStringList{networkMessage});
    // Entry 0 fails to connect, yet the lists are already rewritten: 小王 moves ahead of admin, the
    // new database 二店 goes in front of 一店, and the server file holds 0.
    QCOMPARE(m_folder->readList(u"YongHuNameList.Cfg"_s), (QStringList{u"小王"_s, u"admin"_s}));
    QCOMPARE(m_folder->readList(u"zhangtaoList.Cfg"_s), (QStringList{u"二店"_s, u"一店"_s}));
    QCOMPARE(m_folder->readList(u"ServerNameList.Cfg"_s), QStringList{u"0"_s});
    auto *users = control<QComboBox>(u"ComboBox2"_s);
    // The box is refilled from the rewritten list: two items, with no duplicate for the name that
    // moved.
    QCOMPARE(users->count(), 2);
    QCOMPARE(users->currentText(), u"小王"_s);
}

void LoginWindowTest::noEntrySelectedGoesToSecondEntry()
{
    // The default password is offered a replacement; this test keeps it.
    m_prompter->cancelInput();
    LoginWindow &window = openWindow();
    // Index -1 leaves no entry selected; the login still goes to the second entry and succeeds,
    // and because nothing was chosen no server index file is written.
    control<QComboBox>(u"ComboBox1"_s)->setCurrentIndex(-1);
    QTest::mouseClick(control<QPushButton>(u"Button1"_s), Qt::LeftButton);
    QCOMPARE(m_prompter->messages(), QStringList());
    QVERIFY(!window.loginFailed());
    QVERIFY(!m_folder->exists(u"ServerNameList.Cfg"_s));
}

void LoginWindowTest::firstStartLogsInOnSecondEntry()
{
    // The default password is offered a replacement; this test keeps it.
    m_prompter->cancelInput();
    LoginWindow &window = openWindow();
    // With no files the second entry is both shown and used, and its index 1 reaches the file once
    // the login succeeds.
    QCOMPARE(control<QComboBox>(u"ComboBox1"_s)->currentText(), u"服务器二"_s);
    QTest::mouseClick(control<QPushButton>(u"Button1"_s), Qt::LeftButton);
    QCOMPARE(m_prompter->messages(), QStringList());
    QVERIFY(!window.loginFailed());
    QCOMPARE(m_module->session().ServerChoice, u"服务器二"_s);
    QCOMPARE(m_folder->readList(u"ServerNameList.Cfg"_s), QStringList{u"1"_s});
}

void LoginWindowTest::changingServerEntryIsRemembered()
{
    openWindow();
    auto *servers = control<QComboBox>(u"ComboBox1"_s);
    servers->setFocus();
    // Key_Up from the default entry 1 reaches 0, and the change is written at once, before any
    // login; a change from code with setCurrentIndex is written as well.
    QTest::keyClick(servers, Qt::Key_Up);
    QCOMPARE(servers->currentIndex(), 0);
    QCOMPARE(m_folder->readList(u"ServerNameList.Cfg"_s), QStringList{u"0"_s});
    servers->setCurrentIndex(3);
    QCOMPARE(m_folder->readList(u"ServerNameList.Cfg"_s), QStringList{u"3"_s});
}

void LoginWindowTest::enterKey_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("listFile");

    const QStringList none;
    // Enter in the server list writes nothing and moves on to the user box.
    QTest::newRow("serverListMovesToUserName") << u"ComboBox1"_s << QString() << u"ComboBox2"_s << none << QString();
    // Enter in the database box records its text in the list file and moves to the user box, the
    // next stop in the tab order.
    QTest::newRow("databaseRememberedMovesToUserName")
        << u"ComboBox3"_s << u"三店"_s << u"ComboBox2"_s << none << u"zhangtaoList.Cfg"_s;
    // Empty fields warn on Enter with messages ending in a full-width exclamation mark, unlike the
    // messages the login button gives.
    QTest::newRow("emptyUserNameWarnsAndStays") << u"ComboBox2"_s << QString() << u"ComboBox2"_s
                                                << QStringList{u"用户名称不能为空！"_s} << QString();
    QTest::newRow("userNameRememberedMovesToPassword")
        << u"ComboBox2"_s << u"小李"_s << u"Edit1"_s << none << u"YongHuNameList.Cfg"_s;
    QTest::newRow("emptyPasswordWarnsAndStays") << u"Edit1"_s << QString() << u"Edit1"_s
                                                << QStringList{u"用户密码不能为空！"_s} << QString();
}

void LoginWindowTest::enterKey()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    QFETCH(QStringList, messages);
    QFETCH(QString, listFile);

    LoginWindow &window = openWindow();
    QWidget *widget = control<QWidget>(box);
    // Only an editable combo or a line edit takes the text; the server list is fixed, so its row
    // passes an empty string.
    if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->isEditable())
        combo->setEditText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    widget->setFocus();
    // The key goes to the widget that actually holds focus, and the same call afterwards tells
    // where Enter moved it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(m_prompter->messages(), messages);
    QVERIFY(window.isVisible());
    // Enter in these boxes never starts a connection.
    QCOMPARE(m_prompter->busyCount(), 0);
    // A remembered list file holds only the typed text; rows that name no list file must leave
    // both the user file and the database file absent.
    if (!listFile.isEmpty())
        QCOMPARE(m_folder->readList(listFile), QStringList{text});
    else
        QVERIFY(!m_folder->exists(u"YongHuNameList.Cfg"_s) && !m_folder->exists(u"zhangtaoList.Cfg"_s));
}

void LoginWindowTest::enterLogsIn_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("messages");

    // Enter in the password box or on the login button logs in; with a wrong password focus ends
    // on the login button.
    QTest::newRow("passwordBoxLogsIn") << u"Edit1"_s << u"1"_s << QStringList();
    QTest::newRow("loginButtonTakesEnter") << u"Button1"_s << u"1"_s << QStringList();
    QTest::newRow("wrongPasswordStaysOnLoginButton") << u"Edit1"_s << u"2"_s << QStringList{wrongAccountMessage()};
}

void LoginWindowTest::enterLogsIn()
{
    QFETCH(QString, focus);
    QFETCH(QString, password);
    QFETCH(QStringList, messages);

    const bool succeeds = messages.isEmpty();
    if (succeeds)
        m_prompter->cancelInput();
    LoginWindow &window = openWindow();
    control<QLineEdit>(u"Edit1"_s)->setText(password);
    control<QWidget>(focus)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QCOMPARE(m_prompter->messages(), messages);
    QCOMPARE(window.loginFailed(), !succeeds);
    QCOMPARE(window.isVisible(), !succeeds);
    QCOMPARE(m_module->sk().isOpen(), succeeds);
    if (succeeds)
        QCOMPARE(m_module->session().ServerChoice, u"服务器二"_s);
    else
        QCOMPARE(window.focusWidget()->objectName(), u"Button1"_s);
}

void LoginWindowTest::exitButtonTakesEnter()
{
    LoginWindow &window = openWindow();
    control<QPushButton>(u"Button2"_s)->setFocus();
    // Enter on the focused exit button acts like a click: the dialog closes, loginFailed stays
    // true and nothing is opened.
    QTest::keyClick(control<QPushButton>(u"Button2"_s), Qt::Key_Return);
    QVERIFY(!window.isVisible());
    QVERIFY(window.loginFailed());
    QVERIFY(!m_module->sk().isOpen());
}

void LoginWindowTest::leavingKeepsLoginFailed_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("exitButton") << false;
    QTest::newRow("closeBox") << true;
}

void LoginWindowTest::leavingKeepsLoginFailed()
{
    QFETCH(bool, closeBox);

    LoginWindow &window = openWindow();
    // close() stands for the window's close box; both ways of leaving must reject the dialog.
    if (closeBox)
        window.close();
    else
        QTest::mouseClick(control<QPushButton>(u"Button2"_s), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QVERIFY(window.loginFailed());
    QVERIFY(!m_module->sk().isOpen());
}

void LoginWindowTest::defaultPasswordIsOfferedAReplacement_data()
{
    QTest::addColumn<QStringList>("typed");  // into the input boxes in order
    // When true, a cancel is queued after the typed answers and ends the prompting.
    QTest::addColumn<bool>("thenCancelled");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("passwordAfter");
    // Two equal entries replace the password, and success is reported once.
    QTest::newRow("replacedWhenTypedTwice") << QStringList{u"店主-2024"_s, u"店主-2024"_s} << false
                                            << QStringList{u"密码修改成功！"_s} << u"店主-2024"_s;
    QTest::newRow("cancelKeepsTheDefault") << QStringList{} << true << QStringList{} << u"1"_s;
    QTest::newRow("cancelAtTheSecondBox") << QStringList{u"abc"_s} << true << QStringList{} << u"1"_s;
    // A mismatching pair is reported and the prompting starts again from the first box, so all
    // four answers are used.
    QTest::newRow("mismatchAskedAgain") << QStringList{u"abc"_s, u"abd"_s, u"abc"_s, u"abc"_s} << false
                                        << QStringList{u"两次输入的新密码不一致！"_s, u"密码修改成功！"_s} << u"abc"_s;
    // An empty pair, or the default 1 typed again, is refused with a message, and the queued
    // cancel then ends the prompting with 1 kept.
    QTest::newRow("emptyIsNoPassword") << QStringList{QString(), QString()} << true
                                       << QStringList{u"新密码不能为空！"_s} << u"1"_s;
    QTest::newRow("defaultAgainIsNoChange") << QStringList{u"1"_s, u"1"_s} << true
                                            << QStringList{u"新密码不能是默认密码！"_s} << u"1"_s;
}

void LoginWindowTest::defaultPasswordIsOfferedAReplacement()
{
    QFETCH(QStringList, typed);
    QFETCH(bool, thenCancelled);
    QFETCH(QStringList, messages);
    QFETCH(QString, passwordAfter);
    // A server of its own, since the password may change.
    test::ServerFixture server;
    // The old folder is destroyed before the new one is made, and both entries point at this
    // test's own server, so the shown entry 1 reaches it.
    m_folder.reset();
    m_folder = std::make_unique<test::ProgramFolder>(QStringList{server.host(), server.host()});
    // Answers are queued before the window opens, in the order the prompts will take them.
    for (const QString &text : typed)
        m_prompter->answerInput(text);
    if (thenCancelled)
        m_prompter->cancelInput();

    LoginWindow &window = openWindow();
    control<QLineEdit>(u"Edit1"_s)->setText(u"1"_s);
    QTest::mouseClick(control<QPushButton>(u"Button1"_s), Qt::LeftButton);

    // Replaced or not, the login has succeeded.
    QVERIFY(!window.loginFailed());
    QVERIFY(m_module->sk().isOpen());
    QCOMPARE(m_prompter->messages(), messages);
    // The session must hold the password that is in force after the prompting.
    QCOMPARE(m_module->session().LoginPassword, passwordAfter);
    // A separate connection with the expected password shows that the server itself holds the
    // change, not only the session.
    data::ServiceConnection again;
    again.setHost(server.host());
    again.open(u"admin"_s, passwordAfter, QString());
    QVERIFY(again.isOpen());
}

JIANJIE_TEST_MAIN(LoginWindowTest)
#include "LoginWindowTest.moc"

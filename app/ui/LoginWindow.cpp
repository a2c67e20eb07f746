/*
 * Runs the login dialog: builds its fixed layout, fills the name boxes from the remembered lists,
 * walks the user from field to field on Enter, and on 登录 checks the fields, remembers the choices
 * and runs a LoginJob against the chosen server's host. Each outcome other than success shows its
 * message and leaves the dialog open for another try. A login with the default password is
 * followed by an offer to change it, and only success clears the failed flag the main window reads
 * afterwards.
 */
#include "LoginWindow.h"

#include "BusyCursor.h"
#include "DefaultAccount.h"
#include "ServerHosts.h"
#include "DataModule.h"
#include "Prompter.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace jianjie::app::ui {

namespace {

QFont songFont(int pixels)
{
    QFont font(u"宋体"_s);
    font.setPixelSize(pixels);
    return font;
}

// Blue 12-pixel hint lines at the foot of the window, 360 pixels wide, placed by their top.
QLabel *hintLabel(const QString &name, const QString &text, int top, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(songFont(12));
    label->setStyleSheet(u"color: blue"_s);
    label->setGeometry(24, top, 360, 16);
    return label;
}

// A letter sheet, the product's sign.
QPixmap cornerPicture()
{
    // Drawn at run time at the 40 by 30 pixels the picture label has, so no image file is needed.
    QPixmap picture(40, 30);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 70, 160), 2));
    painter.setBrush(QColor(230, 240, 255));
    painter.drawRect(QRectF(2, 3, 36, 24));
    painter.drawPolyline(QPolygonF({QPointF(2, 3), QPointF(20, 17), QPointF(38, 3)}));
    return picture;
}

// The list with its first entry shown; an empty list leaves the typed text alone.
void fillNames(QComboBox *box, const QStringList &names)
{
    // The shown text is taken before clear() so that, with an empty list, whatever was typed can
    // be put back.
    const QString shown = names.isEmpty() ? box->currentText() : names.first();
    box->clear();
    box->addItems(names);
    box->setEditText(shown);
}

} // namespace

LoginWindow::LoginWindow(data::DataModule &module, QWidget *parent)
    : CentredDialog(parent)
    , m_module(module)
{
    // The controls must exist before the index, the connection and the name lists below touch
    // them.
    buildControls();
    // Until one is chosen the entry shown is the one the login goes to.
    const int chosen = LoginLists::readServerIndex();
    // The index is set before the connection is made, so this initial choice does not write
    // ServerNameList.Cfg again.
    serverBox->setCurrentIndex(chosen >= 0 ? chosen : ServerHosts::defaultEntry);
    connect(serverBox, &QComboBox::currentIndexChanged, this, &LoginWindow::serverChosen);
    m_lists.load();
    // A fresh install offers the account every new database starts with.
    userBox->setEditText(DefaultAccount::user());
    databaseBox->setEditText(DefaultAccount::database());
    showUsers();
    showDatabases();
}

QString LoginWindow::supportLine() { return u"技术支持：请联系本店的系统管理员"_s; }

void LoginWindow::buildControls()
{
    setObjectName(u"Tkhdlw"_s);
    setWindowTitle(u"笺捷登陆窗口"_s);
    // A dialog with title and close button only, and no resizing.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(songFont(16));
    setFixedSize(402, 277);

    auto *picture = new QLabel(this);
    picture->setObjectName(u"Image1"_s);
    picture->setPixmap(cornerPicture());
    picture->setGeometry(12, 12, 40, 30);

    const QString captions[] = {u"服 务 器"_s, u"数 据 库"_s, u"用户名称"_s, u"登录密码"_s};
    // The four captions are 38 pixels apart, from y 22 for the server to y 136 for the password.
    for (int row = 0; row < 4; ++row) {
        auto *label = new QLabel(captions[row], this);
        label->setObjectName(u"Label%1"_s.arg(row + 1));
        label->setGeometry(72, 22 + 38 * row, 80, 24);
    }

    serverBox = new QComboBox(this);
    serverBox->addItems({u"服务器一"_s, u"服务器二"_s, u"服务器三"_s, u"服务器四"_s});
    databaseBox = new QComboBox(this);
    userBox = new QComboBox(this);
    for (QComboBox *box : {databaseBox, userBox}) {
        box->setEditable(true);
        // NoInsert keeps the box from adding typed names itself; the lists come only from
        // LoginLists.
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    passwordEdit = new QLineEdit(DefaultAccount::password(), this);
    passwordEdit->setEchoMode(QLineEdit::Password);
    // Character 42 is the asterisk, shown for each typed password character.
    passwordEdit->setStyleSheet(u"lineedit-password-character: 42"_s);

    const std::pair<QWidget *, const char16_t *> boxes[] = {
        {serverBox, u"ComboBox1"}, {databaseBox, u"ComboBox3"}, {userBox, u"ComboBox2"}, {passwordEdit, u"Edit1"}};
    for (int row = 0; row < 4; ++row) {
        QWidget *box = boxes[row].first;
        box->setObjectName(QString::fromUtf16(boxes[row].second));
        box->setGeometry(158, 20 + 38 * row, 180, 26);
        // The filter lets Enter in each field move on instead of pressing the default 登录 button.
        box->installEventFilter(this);
    }

    loginButton = new QPushButton(u"登录"_s, this);
    loginButton->setObjectName(u"Button1"_s);
    exitButton = new QPushButton(u"退出"_s, this);
    exitButton->setObjectName(u"Button2"_s);
    for (QPushButton *button : {loginButton, exitButton})
        button->setFont(songFont(12));
    loginButton->setDefault(true);
    loginButton->setGeometry(110, 178, 75, 26);
    exitButton->setGeometry(218, 178, 75, 26);
    connect(loginButton, &QPushButton::clicked, this, &LoginWindow::tryLogin);
    connect(exitButton, &QPushButton::clicked, this, &LoginWindow::quit);

    hintLabel(u"Label5"_s, u"提示：数据库自己起名"_s, 218, this);
    hintLabel(u"Label6"_s, u"默认用户：%1    密码：%2"_s.arg(DefaultAccount::user(), DefaultAccount::password()), 238, this);
    hintLabel(u"Label7"_s, supportLine(), 256, this);

    setTabOrder(serverBox, databaseBox);
    setTabOrder(databaseBox, userBox);
    setTabOrder(userBox, passwordEdit);
    setTabOrder(passwordEdit, loginButton);
    setTabOrder(loginButton, exitButton);
    serverBox->setFocus();
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only Enter and Return on the four fields are handled; every other event takes the base
    // class's way.
    if (event->type() != QEvent::KeyPress)
        return CentredDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return CentredDialog::eventFilter(watched, event);
    if (watched == serverBox)
        serverKeyPressed();
    else if (watched == databaseBox)
        databaseKeyPressed();
    else if (watched == userBox)
        userKeyPressed();
    else if (watched == passwordEdit)
        passwordEntered();
    else
        return CentredDialog::eventFilter(watched, event);
    // Consuming the key keeps the default button from also firing a login.
    return true;
}

// Enter on the server box goes straight to the user name, past the database box.
void LoginWindow::serverKeyPressed() { userBox->setFocus(); }

void LoginWindow::databaseKeyPressed()
{
    // The typed database name is remembered at once; an empty one is left out by LoginLists.
    m_lists.useDatabase(databaseBox->currentText());
    showDatabases();
    userBox->setFocus();
}

void LoginWindow::userKeyPressed()
{
    // An empty user name stops here with a message and keeps the focus in the box.
    if (userBox->currentText().isEmpty()) {
        m_module.showMessage(u"用户名称不能为空！"_s);
        return;
    }
    m_lists.useUser(userBox->currentText());
    showUsers();
    passwordEdit->setFocus();
}

void LoginWindow::passwordEntered()
{
    if (passwordEdit->text().isEmpty()) {
        m_module.showMessage(u"用户密码不能为空！"_s);
        return;
    }
    // The password is the last thing typed: Enter there logs in, as in any login window.
    loginButton->setFocus();
    // The empty-field checks in tryLogin run again, so an empty user or database name is still
    // caught there.
    tryLogin();
}

void LoginWindow::serverChosen(int index)
{
    // An index of -1 comes from a box with no current entry and is not written.
    if (index >= 0)
        LoginLists::writeServerIndex(index);
}

void LoginWindow::tryLogin()
{
    if (!checkFilled())
        return;
    // Choices are remembered before the attempt, so they are kept even when the login fails.
    rememberChoices();
    // The session keeps the entry's caption, such as "服务器二", not the host.
    m_module.session().ServerChoice = serverBox->currentText();
    switch (logIn()) {
    case LoginOutcome::LoggedIn:
        m_loginFailed = false;
        // Compared with what was typed, so a default password is noticed only on a successful
        // login.
        if (passwordEdit->text() == DefaultAccount::password())
            offerNewPassword();
        // accept() comes after the password offer, so the dialog stays up while the user is asked.
        accept();
        break;
    case LoginOutcome::TooManyAttempts:
        m_module.showMessage(u"登录失败次数过多，请稍后再试！"_s);
        break;
    case LoginOutcome::ServerFull:
        m_module.showMessage(u"服务器上登录的会话已满，请退出不用的登录或稍后再试！"_s);
        break;
    case LoginOutcome::DefaultPasswordRefused:
        m_module.showMessage(u"默认密码只能在服务器本机登录！\r请在服务器上登录并修改密码后再试。"_s);
        break;
    case LoginOutcome::WrongAccount:
        m_module.showMessage(u"用户登录失败！请重新输入用户名和密码！"_s + u'\r' + supportLine());
        break;
    case LoginOutcome::NetworkFault:
        m_module.showMessage(u"登录失败,请确认网络是否正常\r或者用户名称和密码是否正确!!"_s);
        break;
    }
}

void LoginWindow::offerNewPassword()
{
    const QString caption = u"修改默认密码"_s;
    // The loop asks again only when the two entries do not pass problemWith; cancelling either
    // prompt, or any server answer, ends it.
    for (;;) {
        bool ok = false;
        const QString first = platform::Prompter::instance().inputText(caption, u"您使用的是默认密码，请输入新密码："_s, QString(), &ok);
        if (!ok)
            return;
        const QString again = platform::Prompter::instance().inputText(caption, u"请再输入一次新密码："_s, QString(), &ok);
        if (!ok)
            return;
        if (const QString problem = data::PasswordChange::problemWith(first, again); !problem.isEmpty()) {
            m_module.showMessage(problem);
            continue;
        }
        const platform::BusyCursor busy;
        // The old password given to the server is the default one, the same that was just used to
        // log in.
        const data::PasswordChange::Outcome outcome = m_module.changeOwnPassword(DefaultAccount::password(), first);
        m_module.showMessage(data::PasswordChange::message(outcome));
        return;
    }
}

void LoginWindow::quit()
{
    // An explicit exit marks the login as failed, whatever came before.
    m_loginFailed = true;
    reject();
}

bool LoginWindow::checkFilled()
{
    // Checked in the order user, password, database, unlike the order on screen; the first empty
    // field gets the message and the focus.
    const std::pair<QWidget *, QString> required[] = {
        {userBox, userBox->currentText()}, {passwordEdit, passwordEdit->text()}, {databaseBox, databaseBox->currentText()}};
    const QString messages[] = {u"用户名称不能为空!"_s, u"用户密码不能为空!"_s, u"数据库名称不能为空!"_s};
    for (int i = 0; i < 3; ++i) {
        if (required[i].second.isEmpty()) {
            m_module.showMessage(messages[i]);
            required[i].first->setFocus();
            return false;
        }
    }
    return true;
}

void LoginWindow::rememberChoices()
{
    m_lists.useDatabase(databaseBox->currentText());
    m_lists.useUser(userBox->currentText());
    showDatabases();
    showUsers();
    // Written only for a real entry, as serverChosen does.
    if (serverBox->currentIndex() >= 0)
        LoginLists::writeServerIndex(serverBox->currentIndex());
}

LoginOutcome LoginWindow::logIn()
{
    platform::BusyCursor busy;
    // ServerList.Cfg is read again at every attempt, so an edited file counts without a restart;
    // an unchosen box falls back to the default entry's host.
    const LoginRequest request{ServerHosts::read().hostFor(serverBox->currentIndex()), userBox->currentText(),
                               passwordEdit->text(), databaseBox->currentText()};
    return LoginJob(m_module).run(request);
}

// Shows the remembered databases, keeping the typed text when none are remembered.
void LoginWindow::showDatabases() { fillNames(databaseBox, m_lists.databases()); }

void LoginWindow::showUsers() { fillNames(userBox, m_lists.users()); }

} // namespace jianjie::app::ui

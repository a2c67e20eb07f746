/*
 * Lays out the login dialog at fixed positions, fills the server, database and user boxes from
 * stored lists, and logs in when the login button is clicked. Return in a field runs that field's
 * KeyDown handler through the event filter; the handlers move focus down the form and record typed
 * databases and users in m_lists. Button1Click checks the required fields, records the choices and
 * the server caption, then runs LoginJob under a busy cursor with the host that ServerHosts gives
 * for the server index. Only LoggedIn accepts the dialog and clears m_loginFailed; the exit button
 * rejects the dialog with m_loginFailed set.
 */
#include "Tkhdlw.h"

#include "BusyCursor.h"
#include "DefaultAccount.h"
#include "ServerHosts.h"
#include "TDataModule1.h"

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
    // With names {"a","b"} the box shows "a". With no names, the text shown before clear() is put
    // back in the edit field.
    const QString shown = names.isEmpty() ? box->currentText() : names.first();
    box->clear();
    box->addItems(names);
    box->setEditText(shown);
}

} // namespace

Tkhdlw::Tkhdlw(data::TDataModule1 &module, QWidget *parent)
    : CentredDialog(parent)
    , m_module(module)
{
    buildControls();
    // The index is restored before ComboBox1Change is connected, so restoring it writes nothing
    // back.
    ComboBox1->setCurrentIndex(LoginLists::readServerIndex());
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &Tkhdlw::ComboBox1Change);
    m_lists.load();
    // A fresh install offers the account every new database starts with.
    ComboBox2->setEditText(DefaultAccount::user());
    ComboBox3->setEditText(DefaultAccount::database());
    showUsers();
    showDatabases();
}

QString Tkhdlw::supportLine() { return u"技术支持：请联系本店的系统管理员"_s; }

void Tkhdlw::buildControls()
{
    setObjectName(u"Tkhdlw"_s);
    setWindowTitle(u"笺捷登陆窗口"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(songFont(16));
    setFixedSize(402, 277);

    auto *picture = new QLabel(this);
    picture->setObjectName(u"Image1"_s);
    picture->setPixmap(cornerPicture());
    picture->setGeometry(12, 12, 40, 30);

    const QString captions[] = {u"服 务 器"_s, u"数 据 库"_s, u"用户名称"_s, u"登录密码"_s};
    for (int row = 0; row < 4; ++row) {
        auto *label = new QLabel(captions[row], this);
        label->setObjectName(u"Label%1"_s.arg(row + 1));
        // Rows are 38 pixels apart, so the captions sit at tops 22, 60, 98 and 136, two pixels
        // below their boxes.
        label->setGeometry(72, 22 + 38 * row, 80, 24);
    }

    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({u"服务器一"_s, u"服务器二"_s, u"服务器三"_s, u"服务器四"_s});
    ComboBox3 = new QComboBox(this);
    ComboBox2 = new QComboBox(this);
    // Database and user are editable so new names can be typed. NoInsert keeps Return from adding
    // the typed text to the box, which leaves the lists to m_lists.
    for (QComboBox *box : {ComboBox3, ComboBox2}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    Edit1 = new QLineEdit(DefaultAccount::password(), this);
    Edit1->setEchoMode(QLineEdit::Password);
    // Character code 42 is the asterisk, so each password character shows as '*'.
    Edit1->setStyleSheet(u"lineedit-password-character: 42"_s);

    const std::pair<QWidget *, const char16_t *> boxes[] = {
        {ComboBox1, u"ComboBox1"}, {ComboBox3, u"ComboBox3"}, {ComboBox2, u"ComboBox2"}, {Edit1, u"Edit1"}};
    for (int row = 0; row < 4; ++row) {
        QWidget *box = boxes[row].first;
        box->setObjectName(QString::fromUtf16(boxes[row].second));
        box->setGeometry(158, 20 + 38 * row, 180, 26);
        // The dialog filters key presses on every field, so it can take Return before the field
        // sees it.
        box->installEventFilter(this);
    }

    Button1 = new QPushButton(u"登录"_s, this);
    Button1->setObjectName(u"Button1"_s);
    Button2 = new QPushButton(u"退出"_s, this);
    Button2->setObjectName(u"Button2"_s);
    for (QPushButton *button : {Button1, Button2}) {
        button->setFont(songFont(12));
        // With autoDefault off, neither button becomes the dialog's default for Return.
        button->setAutoDefault(false);
    }
    Button1->setGeometry(110, 178, 75, 26);
    Button2->setGeometry(218, 178, 75, 26);
    connect(Button1, &QPushButton::clicked, this, &Tkhdlw::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tkhdlw::Button2Click);

    hintLabel(u"Label5"_s, u"提示：数据库自己起名"_s, 218, this);
    hintLabel(u"Label6"_s, u"默认用户：%1    密码：%2"_s.arg(DefaultAccount::user(), DefaultAccount::password()), 238, this);
    hintLabel(u"Label7"_s, supportLine(), 256, this);

    setTabOrder(ComboBox1, ComboBox3);
    setTabOrder(ComboBox3, ComboBox2);
    setTabOrder(ComboBox2, Edit1);
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);
    ComboBox1->setFocus();
}

bool Tkhdlw::eventFilter(QObject *watched, QEvent *event)
{
    // Only Return and Enter key presses are handled; every other event goes on to the base filter.
    if (event->type() != QEvent::KeyPress)
        return CentredDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return CentredDialog::eventFilter(watched, event);
    if (watched == ComboBox1)
        ComboBox1KeyDown();
    else if (watched == ComboBox3)
        ComboBox3KeyDown();
    else if (watched == ComboBox2)
        ComboBox2KeyDown();
    else if (watched == Edit1)
        Edit1KeyDown();
    else
        return CentredDialog::eventFilter(watched, event);
    // Returning true consumes the key, so the field and the dialog never process it.
    return true;
}

// Return on the server box moves focus to the user name, while Tab from the server goes to the
// database box.
void Tkhdlw::ComboBox1KeyDown() { ComboBox2->setFocus(); }

void Tkhdlw::ComboBox3KeyDown()
{
    // Records the typed database, then refills the box, which shows the first entry of the
    // refreshed list.
    m_lists.useDatabase(ComboBox3->currentText());
    showDatabases();
    ComboBox2->setFocus();
}

void Tkhdlw::ComboBox2KeyDown()
{
    // An empty user name gets a message and focus stays here.
    if (ComboBox2->currentText().isEmpty()) {
        m_module.ShowMessage_jd(u"用户名称不能为空！"_s);
        return;
    }
    m_lists.useUser(ComboBox2->currentText());
    showUsers();
    Edit1->setFocus();
}

void Tkhdlw::Edit1KeyDown()
{
    if (Edit1->text().isEmpty()) {
        m_module.ShowMessage_jd(u"用户密码不能为空！"_s);
        return;
    }
    Button1->setFocus();
}

void Tkhdlw::ComboBox1Change(int index)
{
    // A negative index, as when the box has no current item, is not stored.
    if (index >= 0)
        LoginLists::writeServerIndex(index);
}

void Tkhdlw::Button1Click()
{
    if (!checkFilled())
        return;
    rememberChoices();
    // The caption is stored before logging in, so the session holds it whether or not the login
    // succeeds.
    m_module.session().ServerChoice = ComboBox1->currentText();
    switch (logIn()) {
    case LoginOutcome::LoggedIn:
        m_loginFailed = false;
        accept();
        break;
    case LoginOutcome::WrongAccount:
        m_module.ShowMessage_jd(u"用户登录失败！请重新输入用户名和密码！"_s + u'\r' + supportLine());
        break;
    case LoginOutcome::NetworkFault:
        m_module.ShowMessage_jd(u"登录失败,请确认网络是否正常\r或者用户名称和密码是否正确!!"_s);
        break;
    }
}

void Tkhdlw::Button2Click()
{
    m_loginFailed = true;
    reject();
}

bool Tkhdlw::checkFilled()
{
    // Fields are checked in the order user, password, database. The first empty one gets the
    // message and the focus, so a click shows at most one message.
    const std::pair<QWidget *, QString> required[] = {
        {ComboBox2, ComboBox2->currentText()}, {Edit1, Edit1->text()}, {ComboBox3, ComboBox3->currentText()}};
    const QString messages[] = {u"用户名称不能为空!"_s, u"用户密码不能为空!"_s, u"数据库名称不能为空!"_s};
    for (int i = 0; i < 3; ++i) {
        if (required[i].second.isEmpty()) {
            m_module.ShowMessage_jd(messages[i]);
            required[i].first->setFocus();
            return false;
        }
    }
    return true;
}

void Tkhdlw::rememberChoices()
{
    m_lists.useDatabase(ComboBox3->currentText());
    m_lists.useUser(ComboBox2->currentText());
    showDatabases();
    showUsers();
    // The server index is saved again here.
    if (ComboBox1->currentIndex() >= 0)
        LoginLists::writeServerIndex(ComboBox1->currentIndex());
}

LoginOutcome Tkhdlw::logIn()
{
    // The busy cursor lasts until logIn returns, covering the whole LoginJob run.
    platform::BusyCursor busy;
    // The host is looked up by the server box's index, not by its caption.
    const LoginRequest request{ServerHosts::read().hostFor(ComboBox1->currentIndex()), ComboBox2->currentText(),
                               Edit1->text(), ComboBox3->currentText()};
    return LoginJob(m_module).run(request);
}

void Tkhdlw::showDatabases() { fillNames(ComboBox3, m_lists.databases()); }

void Tkhdlw::showUsers() { fillNames(ComboBox2, m_lists.users()); }

} // namespace jianjie::app::ui

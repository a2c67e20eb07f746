/*
 * Drives the password-change window through a table of inputs, one row at a time. Each row types
 * the old, new and repeated passwords into the three masked fields and clicks the change button.
 * It then checks the one prompter message, whether the window closed, which field holds focus, the
 * session's stored password, and whether a fresh connection logs in with the expected password.
 * init builds a new server with 张三 in 录入组 for every row, and cleanup drops it, so no row sees a
 * password that another row changed.
 */
#include "AdminDesk.h"
#include "ChangePasswordWindow.h"
#include "ServerFixture.h"
#include "ServiceConnection.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace jianjie;
using admin::ui::ChangePasswordWindow;

// "修改密码": any user replaces their own password, proving the old one.
class ChangePasswordWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_server = std::make_unique<test::ServerFixture>();
        // The rows take 张三's starting password to be "1": the "changed" row proves it as the old
        // password, and every failing row expects "1" to still log in afterwards.
        test::addGroup(m_server->host(), u"录入组"_s, {u"录入数据"_s}, u"张三"_s);
    }

    void cleanup()
    {
        m_server.reset();
    }

    void changesOnlyWithTheOldPassword_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // An empty focus column marks the only row that succeeds. Every other row names the field
        // the window should put focus back on after refusing.
        QTest::newRow("changed") << u"1"_s << u"张三的新密码"_s << u"张三的新密码"_s << u"密码修改成功！"_s << QString();
        QTest::newRow("wrongOldPassword") << u"2"_s << u"abc"_s << u"abc"_s << u"原密码不正确！"_s << u"oldPasswordEdit"_s;
        QTest::newRow("oldPasswordMissing") << QString() << u"abc"_s << u"abc"_s << u"原密码不能为空！"_s
                                            << u"oldPasswordEdit"_s;
        QTest::newRow("repeatedDiffers") << u"1"_s << u"abc"_s << u"abd"_s << u"两次输入的新密码不一致！"_s
                                         << u"newPasswordEdit"_s;
        QTest::newRow("newPasswordMissing") << u"1"_s << QString() << QString() << u"新密码不能为空！"_s
                                            << u"newPasswordEdit"_s;
        // "1" is also the current password, so this row passes the old-password check and is
        // refused only because the new password equals the default.
        QTest::newRow("defaultAgain") << u"1"_s << u"1"_s << u"1"_s << u"新密码不能是默认密码！"_s << u"newPasswordEdit"_s;
    }

    void changesOnlyWithTheOldPassword()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, repeated);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        test::AdminDesk desk(m_server->host(), u"张三"_s);
        ChangePasswordWindow window(desk.module);
        window.show();
        // Waiting for the window to become active lets setFocus on each field take effect, and
        // makes focusWidget reliable when it is checked after the click.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const std::pair<const char *, QString> typed[] = {
            {"oldPasswordEdit", oldPassword}, {"newPasswordEdit", newPassword}, {"repeatedPasswordEdit", repeated}};
        for (const auto &[name, text] : typed) {
            auto *edit = window.findChild<QLineEdit *>(QString::fromLatin1(name));
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            edit->setFocus();
            // insert types at the focused field's cursor. An empty QString inserts nothing, which
            // is how the "missing" rows leave a field blank.
            edit->insert(text);
        }
        QTest::mouseClick(window.findChild<QPushButton *>(u"changeButton"_s), Qt::LeftButton);

        QCOMPARE(desk.prompter.messages(), QStringList{message});
        // Success is read from the focus column: "changed" is the only row whose focus column is
        // empty.
        const bool changed = focus.isEmpty();
        QCOMPARE(window.isVisible(), !changed);
        if (!changed)
            QCOMPARE(window.focusWidget()->objectName(), focus);
        // On refusal the session keeps "1". On success it holds the new password, e.g. "张三的新密码"
        // for the "changed" row.
        QCOMPARE(desk.module.session().LoginPassword, changed ? newPassword : u"1"_s);
        // A separate connection shows that the server, and not just the local session, holds the
        // expected password. In the "wrongOldPassword" row it must still open with "1".
        data::ServiceConnection again;
        again.setHost(m_server->host());
        again.open(u"张三"_s, changed ? newPassword : u"1"_s, QString());
        QVERIFY(again.isOpen());
    }

private:
    std::unique_ptr<test::ServerFixture> m_server;
};

JIANJIE_TEST_MAIN(ChangePasswordWindowTest)
#include "ChangePasswordWindowTest.moc"

/*
 * A dialog with three masked edits and OK and Cancel buttons. OK runs change(), which checks the
 * input locally before asking the data module to change the password. The dialog closes with
 * accept only on Changed; otherwise it stays open with focus on the field to correct.
 */
#include "ChangePasswordWindow.h"

#include "BusyCursor.h"
#include "DataModule.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace jianjie::admin::ui {

namespace {

// The object name lets each edit be found by name; Password echo mode masks what is typed.
QLineEdit *maskedEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

ChangePasswordWindow::ChangePasswordWindow(data::DataModule &module, QWidget *parent)
    : CentredDialog(parent)
    , m_module(module)
{
    setObjectName(u"ChangePasswordWindow"_s);
    setWindowTitle(u"修改密码"_s);
    auto *form = new QFormLayout(this);
    oldPasswordEdit = maskedEdit(u"oldPasswordEdit"_s, this);
    newPasswordEdit = maskedEdit(u"newPasswordEdit"_s, this);
    repeatedPasswordEdit = maskedEdit(u"repeatedPasswordEdit"_s, this);
    form->addRow(u"原密码"_s, oldPasswordEdit);
    form->addRow(u"新密码"_s, newPasswordEdit);
    form->addRow(u"再输一次"_s, repeatedPasswordEdit);
    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"changeButton"_s);
    buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole)->setObjectName(u"cancelButton"_s);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ChangePasswordWindow::change);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ChangePasswordWindow::change()
{
    // An empty old password is refused before anything is sent.
    if (oldPasswordEdit->text().isEmpty()) {
        m_module.showMessage(u"原密码不能为空！"_s);
        oldPasswordEdit->setFocus();
        return;
    }
    // problemWith checks the new password against its repeat; a non-empty text is the reason
    // shown, and nothing is sent.
    if (const QString problem = data::PasswordChange::problemWith(newPasswordEdit->text(), repeatedPasswordEdit->text());
        !problem.isEmpty()) {
        m_module.showMessage(problem);
        newPasswordEdit->setFocus();
        return;
    }
    data::PasswordChange::Outcome outcome;
    {
        // The busy cursor lives only inside this block, so it is gone before the message box below
        // opens.
        const platform::BusyCursor busy;
        outcome = m_module.changeOwnPassword(oldPasswordEdit->text(), newPasswordEdit->text());
    }
    // The outcome's message is shown for every outcome, success included.
    m_module.showMessage(data::PasswordChange::message(outcome));
    if (outcome == data::PasswordChange::Outcome::Changed)
        accept();
    else if (outcome == data::PasswordChange::Outcome::WrongOldPassword)
        oldPasswordEdit->setFocus();
}

} // namespace jianjie::admin::ui

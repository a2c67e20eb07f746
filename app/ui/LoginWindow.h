#pragma once

#include "CentredDialog.h"
#include "LoginJob.h"
#include "LoginLists.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::app::ui {

// The login window: server entry, database, user name and password; a successful login
// leaves the data module connected with the user's rights row open in `zh`.
class LoginWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    explicit LoginWindow(data::DataModule &module, QWidget *parent = nullptr);

    // Set from the window's creation until a login succeeds.
    bool loginFailed() const { return m_loginFailed; }

    static QString supportLine();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void tryLogin();
    void quit();
    void serverChosen(int index);

private:
    void serverKeyPressed();
    void databaseKeyPressed();
    void userKeyPressed();
    void passwordEntered();

    void buildControls();
    bool checkFilled();
    void rememberChoices();
    // Whoever logs in with the default password is asked for one of their own; cancelling
    // keeps the default, which works on the server's own machine only, until the next login.
    void offerNewPassword();
    LoginOutcome logIn();
    void showDatabases();
    void showUsers();

    data::DataModule &m_module;
    LoginLists m_lists;
    bool m_loginFailed = true;

    QComboBox *serverBox = nullptr;
    QComboBox *databaseBox = nullptr;
    QComboBox *userBox = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QPushButton *loginButton = nullptr;
    QPushButton *exitButton = nullptr;
};

} // namespace jianjie::app::ui

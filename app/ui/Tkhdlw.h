#pragma once

#include "CentredDialog.h"
#include "LoginJob.h"
#include "LoginLists.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace jianjie::data {
class TDataModule1;
}

namespace jianjie::app::ui {

// The login window: server entry, database, user name and password; a successful login
// leaves the data module connected with the user's rights row open in `zh`.
class Tkhdlw : public platform::CentredDialog
{
    Q_OBJECT

public:
    explicit Tkhdlw(data::TDataModule1 &module, QWidget *parent = nullptr);

    // Set from the window's creation until a login succeeds.
    bool loginFailed() const { return m_loginFailed; }

    static QString supportLine();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void Button1Click();
    void Button2Click();
    void ComboBox1Change(int index);

private:
    void ComboBox1KeyDown();
    void ComboBox3KeyDown();
    void ComboBox2KeyDown();
    void Edit1KeyDown();

    void buildControls();
    bool checkFilled();
    void rememberChoices();
    LoginOutcome logIn();
    void showDatabases();
    void showUsers();

    data::TDataModule1 &m_module;
    LoginLists m_lists;
    bool m_loginFailed = true;

    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox3 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};

} // namespace jianjie::app::ui

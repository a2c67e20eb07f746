#pragma once

#include "CentredDialog.h"

class QLineEdit;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::admin::ui {

// "修改密码": the user replaces their own password, typing the old one and the new one twice,
// all masked. The server checks the old one.
class ChangePasswordWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    explicit ChangePasswordWindow(data::DataModule &module, QWidget *parent = nullptr);

private slots:
    void change();

private:
    data::DataModule &m_module;
    QLineEdit *oldPasswordEdit = nullptr;
    QLineEdit *newPasswordEdit = nullptr;
    QLineEdit *repeatedPasswordEdit = nullptr;
};

} // namespace jianjie::admin::ui

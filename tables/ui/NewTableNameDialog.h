#pragma once

#include "CentredDialog.h"

class QLineEdit;

namespace jianjie::tables::ui {

// "请输入新表名称": the name of a new table, taken by "确定" or Enter.
class NewTableNameDialog : public platform::CentredDialog {
    Q_OBJECT

public:
    explicit NewTableNameDialog(QWidget *parent = nullptr);

    // The name typed without surrounding blanks; empty after "取消".
    QString name() const { return m_name; }
    // Shows the window and returns its name.
    static QString ask(QWidget *parent);

private:
    QLineEdit *m_edit;
    QString m_name;
};

} // namespace jianjie::tables::ui

/*
 * A small modal window that asks for a table name. Only 确定 stores the trimmed text, so cancelling
 * or closing the window leaves the name empty.
 */
#include "NewTableNameDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::tables::ui {

NewTableNameDialog::NewTableNameDialog(QWidget *parent) : platform::CentredDialog(parent), m_edit(new QLineEdit)
{
    setObjectName(u"TntableName"_s);
    setWindowTitle(u"请输入新表名称"_s);
    auto *caption = new QLabel(u"新表名称"_s);
    caption->setObjectName(u"Label1"_s);
    m_edit->setObjectName(u"Edit1"_s);
    m_edit->setMinimumWidth(220);
    auto *ok = new QPushButton(u"确定"_s);
    ok->setObjectName(u"BitBtn1"_s);
    // Enter in the edit box presses 确定, the default button.
    ok->setDefault(true);
    auto *cancel = new QPushButton(u"取消"_s);
    cancel->setObjectName(u"BitBtn2"_s);

    auto *row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(m_edit, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    // The name is captured before accept, so name() still holds it after exec returns.
    connect(ok, &QPushButton::clicked, this, [this] {
        m_name = m_edit->text().trimmed();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString NewTableNameDialog::ask(QWidget *parent)
{
    NewTableNameDialog dialog(parent);
    // The exec result is not used; an empty name after cancelling is what tells createTable to do
    // nothing.
    dialog.exec();
    return dialog.name();
}

} // namespace jianjie::tables::ui

/*
 * Builds the batch change window and turns its inputs into a ListingUpdate::Change for
 * updateCurrentListing. That function does the checks on the page, the counting, the confirmation
 * and the sending. The field list is filled from the browser's fields that FieldKinds allows, with
 * more of them when the group has the 管理员 right.
 */
#include "ColumnChangeWindow.h"

#include "CurrentListingUpdate.h"
#include "DataModule.h"
#include "FieldKinds.h"
#include "RecordPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::tables::ui {

ColumnChangeWindow::ColumnChangeWindow(data::DataModule &module, records::ui::RecordPage &records, QWidget *parent)
    : platform::CentredDialog(parent)
    , m_module(module)
    , m_records(records)
    , m_field(new QComboBox)
    , m_oldValue(new QLineEdit)
    , m_newValue(new QLineEdit)
    , m_ignoreOld(new QCheckBox(u"忽略"_s))
    , m_listing(new QRadioButton(u"使用当前查询结果"_s))
    , m_wholeTable(new QRadioButton(u"不使用当前查询结果"_s))
{
    setObjectName(u"Tchanage_field"_s);
    setWindowTitle(u"批量修改名录数据"_s);
    m_field->setObjectName(u"ComboBox1"_s);
    m_field->addItems(changeableFields());
    m_oldValue->setObjectName(u"Edit1"_s);
    m_newValue->setObjectName(u"Edit2"_s);
    m_ignoreOld->setObjectName(u"CheckBox1"_s);
    m_listing->setObjectName(u"RadioButton1"_s);
    m_wholeTable->setObjectName(u"RadioButton2"_s);
    // The current listing is the default scope; wholeTable follows the second button.
    m_listing->setChecked(true);

    auto *oldRow = new QHBoxLayout;
    oldRow->addWidget(m_oldValue, 1);
    oldRow->addWidget(m_ignoreOld);
    auto *form = new QFormLayout;
    form->addRow(u"更改字段："_s, m_field);
    form->addRow(u"原 内 容："_s, oldRow);
    form->addRow(u"新 内 容："_s, m_newValue);
    auto *scope = new QHBoxLayout;
    scope->addWidget(m_listing);
    scope->addWidget(m_wholeTable);
    auto *note = new QLabel(u"注意：数据修改后，不可恢复！"_s);
    note->setObjectName(u"Label4"_s);
    note->setStyleSheet(u"color: #c00000"_s);
    auto *run = new QPushButton(u"更改"_s);
    run->setObjectName(u"Button1"_s);
    auto *back = new QPushButton(u"返回"_s);
    back->setObjectName(u"Button2"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(note, 1);
    buttons->addWidget(run);
    buttons->addWidget(back);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(scope);
    layout->addLayout(buttons);
    resize(420, 200);

    connect(run, &QPushButton::clicked, this, &ColumnChangeWindow::change);
    // 返回 only closes the window; changes already sent stay.
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

QStringList ColumnChangeWindow::changeableFields() const
{
    return FieldKinds::changeableFields(m_records.browser().fieldNames(), m_module.right(u"管理员"_s));
}

bool ColumnChangeWindow::change()
{
    // The right is checked again on each click, without a message; tableCommands has already
    // checked it before opening the window.
    if (!m_module.right(u"修改一列字段内容"_s))
        return false;
    const QString field = m_field->currentText();
    // The list offers only these; the check holds whatever the box was made to say.
    if (!changeableFields().contains(field)) {
        m_module.showMessage(u"不能批量修改“%1”字段！"_s.arg(field));
        return false;
    }
    // When 忽略 is ticked the old content is left out, so every record in scope changes; otherwise
    // the typed text, even if empty, limits the change. For example, 原内容 北京 and 新内容 上海 change only
    // the records holding 北京.
    ListingUpdate::Change change{field, m_newValue->text(), std::nullopt, m_wholeTable->isChecked()};
    if (!m_ignoreOld->isChecked())
        change.oldValue = m_oldValue->text();
    // The access text quotes the old content box even when 忽略 is ticked.
    return updateCurrentListing(m_module, m_records, change,
                                u"修改一列字段内容:原内容 "_s + m_oldValue->text() + u" 新内容 "_s + change.value);
}

} // namespace jianjie::tables::ui

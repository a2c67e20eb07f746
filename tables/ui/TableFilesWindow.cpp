/*
 * Shows the table list, the fields of the selected table and one field's properties, and passes
 * each button to TableMaintenance, which does every check and message. Selecting a table reloads
 * m_fields and the field list together, so their rows line up. Selecting a field copies its name,
 * width and type into the editors that the field buttons read back. After a successful command the
 * affected list is reloaded from the server.
 */
#include "TableFilesWindow.h"

#include "BusyCursor.h"
#include "DataModule.h"
#include "FieldKinds.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::tables::ui {

namespace {

QPushButton *button(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}

QLabel *label(const QString &name, const QString &text)
{
    auto *l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

} // namespace

// The table list's 增加 button hands askName to TableMaintenance::createTable.
TableFilesWindow::TableFilesWindow(data::DataModule &module, std::function<QString()> askName, QWidget *parent)
    : platform::CentredDialog(parent)
    , m_maintenance(module)
    , m_askName(std::move(askName))
    , m_tables(new QListWidget)
    , m_fieldList(new QListWidget)
    , m_name(new QLineEdit(u"0"_s))
    , m_width(new QLineEdit(u"60"_s))
    , m_type(new QComboBox)
    , m_dropField(button(u"BitBtn2"_s, u"删除"_s))
    , m_changeField(button(u"BitBtn3"_s, u"修改"_s))
{
    setObjectName(u"TcreateNew"_s);
    setWindowTitle(u"创建/删除表文件"_s);
    buildLayout();
    // fillTables selects a row, which through currentRowChanged also loads that table's fields.
    fillTables();
}

void TableFilesWindow::buildLayout()
{
    m_tables->setObjectName(u"lbTables"_s);
    m_fieldList->setObjectName(u"ListBox2"_s);
    m_name->setObjectName(u"Edit1"_s);
    m_width->setObjectName(u"Edit2"_s);
    m_type->setObjectName(u"ComboBox1"_s);
    m_type->addItems(FieldKinds::typeNames());
    // No type is chosen at first. Adding a field then returns without a message until a type is
    // picked or a field row fills one in.
    m_type->setCurrentIndex(-1);

    auto *addTable = button(u"BitBtn5"_s, u"增加"_s);
    auto *deleteTable = button(u"BitBtn7"_s, u"删除"_s);
    auto *tableButtons = new QHBoxLayout;
    tableButtons->addWidget(addTable);
    tableButtons->addWidget(deleteTable);
    auto *tableColumn = new QVBoxLayout;
    tableColumn->addWidget(label(u"Label1"_s, u"数据表文件列表"_s));
    tableColumn->addWidget(m_tables, 1);
    tableColumn->addLayout(tableButtons);

    auto *fieldColumn = new QVBoxLayout;
    fieldColumn->addWidget(label(u"Label2"_s, u"字段列表"_s));
    fieldColumn->addWidget(m_fieldList, 1);

    auto *properties = new QGroupBox(u"字段属性"_s);
    properties->setObjectName(u"GroupBox1"_s);
    auto *form = new QFormLayout;
    form->addRow(label(u"Label3"_s, u"名称"_s), m_name);
    form->addRow(label(u"Label4"_s, u"字数"_s), m_width);
    form->addRow(label(u"Label5"_s, u"类型"_s), m_type);
    auto *addField = button(u"BitBtn1"_s, u"增加"_s);
    auto *fieldButtons = new QHBoxLayout;
    fieldButtons->addWidget(addField);
    fieldButtons->addWidget(m_dropField);
    fieldButtons->addWidget(m_changeField);
    auto *warning = label(u"Label6"_s, u"提示：\n字段操作针对所有表文件，可能会造成\n数据丢失，请谨慎操作！"_s);
    warning->setStyleSheet(u"color: #c00000"_s);
    auto *propertyLayout = new QVBoxLayout(properties);
    propertyLayout->addLayout(form);
    propertyLayout->addLayout(fieldButtons);
    propertyLayout->addWidget(warning);
    propertyLayout->addStretch();
    auto *back = button(u"BitBtn10"_s, u"返回"_s);
    auto *propertyColumn = new QVBoxLayout;
    propertyColumn->addWidget(properties, 1);
    propertyColumn->addWidget(back, 0, Qt::AlignRight);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(tableColumn, 1);
    layout->addLayout(fieldColumn, 1);
    layout->addLayout(propertyColumn, 1);
    resize(620, 400);

    // These connections are made before the constructor calls fillTables, so its selection reaches
    // showFields.
    connect(m_tables, &QListWidget::currentRowChanged, this, &TableFilesWindow::showFields);
    connect(m_fieldList, &QListWidget::currentRowChanged, this, &TableFilesWindow::showField);
    connect(addTable, &QPushButton::clicked, this, &TableFilesWindow::addTable);
    connect(deleteTable, &QPushButton::clicked, this, &TableFilesWindow::deleteTable);
    connect(addField, &QPushButton::clicked, this, &TableFilesWindow::addField);
    connect(m_changeField, &QPushButton::clicked, this, &TableFilesWindow::changeField);
    connect(m_dropField, &QPushButton::clicked, this, &TableFilesWindow::dropField);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

QString TableFilesWindow::selectedTable() const
{
    const QListWidgetItem *item = m_tables->currentItem();
    return item ? item->text() : QString();
}

void TableFilesWindow::fillTables()
{
    // The selection is read before clear because clearing drops it. A table that is gone falls
    // back to the first row, and an empty list leaves none selected.
    const QString kept = selectedTable();
    const platform::BusyCursor busy;
    const QStringList tables = m_maintenance.tables();
    // clear emits currentRowChanged with -1, which empties the field list before the new selection
    // refills it.
    m_tables->clear();
    m_tables->addItems(tables);
    const auto found = m_tables->findItems(kept, Qt::MatchExactly);
    if (!found.isEmpty())
        m_tables->setCurrentItem(found.constFirst());
    else if (!tables.isEmpty())
        m_tables->setCurrentRow(0);
}

void TableFilesWindow::showFields()
{
    // Both are cleared first, so a failed or empty read leaves no fields from the previous table.
    m_fields.clear();
    m_fieldList->clear();
    const QString table = selectedTable();
    if (table.isEmpty())
        return;
    try {
        const platform::BusyCursor busy;
        m_fields = m_maintenance.fieldsOf(table);
    } catch (const std::exception &) {
        // The list stays empty; the field buttons then find no field.
    }
    for (const data::FieldDef &field : std::as_const(m_fields))
        m_fieldList->addItem(field.name);
    // The field buttons are enabled again for the new table; showField disables them for a
    // protected field.
    m_dropField->setEnabled(true);
    m_changeField->setEnabled(true);
}

void TableFilesWindow::showField(int row)
{
    // Clearing the list emits -1, and rows beyond m_fields are ignored.
    if (row < 0 || row >= m_fields.size())
        return;
    const data::FieldDef &field = m_fields.at(row);
    m_name->setText(field.name);
    // For example, a text field of size 40 shows 40 in 字数 and FieldKinds' text type name in 类型.
    m_width->setText(QString::number(field.size));
    m_type->setCurrentText(FieldKinds::typeNameOf(field));
    // Only the buttons follow the protection; TableMaintenance still refuses protected fields
    // itself.
    const bool changeable = !FieldKinds::isProtected(field.name);
    m_dropField->setEnabled(changeable);
    m_changeField->setEnabled(changeable);
}

void TableFilesWindow::addTable()
{
    // The list is refilled only when the table was made; the name comes from m_askName.
    if (!m_maintenance.createTable(m_askName))
        return;
    fillTables();
}

void TableFilesWindow::deleteTable()
{
    if (m_maintenance.deleteTable(selectedTable()))
        fillTables();
}

void TableFilesWindow::addField()
{
    // The trimmed name, the chosen type and the width as typed go to TableMaintenance, which
    // validates them; the field list reloads only on success.
    if (m_maintenance.addField(selectedTable(), m_name->text().trimmed(), m_type->currentText(), m_width->text()))
        showFields();
}

void TableFilesWindow::changeField()
{
    if (m_maintenance.changeField(selectedTable(), m_name->text().trimmed(), m_type->currentText(), m_width->text()))
        showFields();
}

void TableFilesWindow::dropField()
{
    // A name that is no field just brings the list up to date.
    m_maintenance.dropField(selectedTable(), m_name->text().trimmed());
    showFields();
}

} // namespace jianjie::tables::ui

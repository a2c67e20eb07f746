/*
 * Builds and runs a reference-data page: a navigator, a grid edited in place over the table's
 * dataset, a one-condition search bar and a save button. The two factories differ only in dataset
 * and Setup; the industry-code page needs the right 修改行业代码 to edit, while the postal-code page
 * names none, so anyone may. open reads the table, then applyRight decides which editing controls
 * show. search first runs settleChanges, so unsaved edits are offered for saving before
 * ReferenceTable replaces the rows.
 */
#include "ReferencePage.h"

#include "BusyCursor.h"
#include "CurrentRowLink.h"
#include "DBNavigator.h"
#include "DataModule.h"
#include "DatasetFields.h"
#include "DatasetModel.h"
#include "SingleFieldSearch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::reference::ui {

using entry::ui::DBNavigator;

namespace {

const QString saveFailed = u"数据保存失败!"_s;

// Sets the object name and returns the same widget, so building and naming fit in one expression.
template<typename Widget>
Widget *named(Widget *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

ReferencePage *ReferencePage::industryCodes(data::DataModule &module, QWidget *parent)
{
    // Setup order: table name, the object names of navigator, grid, field box, operator box, value
    // edit and save button, then the save caption and the edit right.
    return new ReferencePage(module, *module.hydm,
                             {u"行业代码"_s, u"DBNavigator1"_s, u"DBGrid3"_s, u"ComboBox4"_s, u"ComboBox5"_s, u"Edit7"_s,
                              u"BitBtn5"_s, u"保存行业代码"_s, u"修改行业代码"_s},
                             parent);
}

ReferencePage *ReferencePage::postalCodes(data::DataModule &module, QWidget *parent)
{
    return new ReferencePage(module, *module.post,
                             {u"邮政编码"_s, u"DBNavigator2"_s, u"DBGrid4"_s, u"ComboBox6"_s, u"ComboBox7"_s, u"Edit9"_s,
                              u"BitBtn6"_s, u"保存邮政编码"_s, QString()},
                             parent);
}

ReferencePage::ReferencePage(data::DataModule &module, data::ClientDataset &dataset, const Setup &setup, QWidget *parent)
    : QWidget(parent)
    , m_module(module)
    , m_table(module, dataset, setup.table)
    , m_setup(setup)
{
    buildControls();
}

void ReferencePage::buildControls()
{
    using Button = DBNavigator::Button;
    m_navigator = named(new DBNavigator({Button::First, Button::Prior, Button::Next, Button::Last, Button::Insert,
                                         Button::Delete, Button::Post, Button::Cancel}),
                        m_setup.navigator);
    m_navigator->setDataset(&m_table.dataset());
    connect(m_navigator, &DBNavigator::failed, this, [this] { m_module.showMessage(saveFailed); });

    m_fields = named(new QComboBox, m_setup.fieldBox);
    m_fields->setMinimumWidth(120);
    m_operators = named(new QComboBox, m_setup.operatorBox);
    // The item order has to follow SearchOperator, since an index is cast straight to the enum in
    // open and search.
    m_operators->addItems(search::operatorCaptions());
    m_value = named(new QLineEdit, m_setup.valueEdit);
    m_value->setMinimumWidth(160);
    connect(m_value, &QLineEdit::returnPressed, this, &ReferencePage::search);
    m_saveButton = named(new QPushButton(m_setup.saveCaption), m_setup.saveButton);
    connect(m_saveButton, &QPushButton::clicked, this, &ReferencePage::save);
    // Hidden until applyRight finds that the user lacks editRight.
    m_readOnly = named(new QLabel(u"无权%1"_s.arg(m_setup.editRight)), u"readOnlyNotice"_s);
    m_readOnly->setStyleSheet(u"color: #b00000;"_s);
    m_readOnly->hide();

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    bar->addWidget(m_navigator);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(u"查找"_s));
    bar->addWidget(m_fields);
    bar->addWidget(m_operators);
    bar->addWidget(m_value);
    bar->addSpacing(12);
    bar->addWidget(m_saveButton);
    bar->addWidget(m_readOnly);
    bar->addStretch();

    m_grid = named(new QTableView, m_setup.grid);
    auto *model = new data::DatasetModel(&m_table.dataset(), m_grid);
    m_grid->setModel(model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    new entry::ui::CurrentRowLink(m_grid, &m_table.dataset());
    // The whole table is read at once, so what fails here is a value the field cannot hold.
    connect(model, &data::DatasetModel::errorOccurred, this,
            [this] { m_module.showMessage(u"输入的内容不能存入这一栏（太长或格式不对），没有改动。"_s); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
}

void ReferencePage::open()
{
    const platform::BusyCursor busy;
    try {
        m_table.open();
    } catch (const std::exception &) {
        // After a failure the page still fills its field box from whatever the dataset holds and
        // applies the right.
        m_module.showMessage(u"%1数据打开失败!"_s.arg(m_setup.table));
    }
    m_grid->resizeColumnsToContents();
    m_fields->clear();
    m_fields->addItems(entry::fieldNames(m_table.dataset()));
    // Contains is the default operator after each open.
    m_operators->setCurrentIndex(int(search::SearchOperator::Contains));
    applyRight();
}

void ReferencePage::applyRight()
{
    // An empty editRight lets everyone edit.
    m_mayEdit = m_setup.editRight.isEmpty() || m_module.right(m_setup.editRight);
    m_grid->setEditTriggers(m_mayEdit ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                            | QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    using Button = DBNavigator::Button;
    // Only the editing buttons hide; the four moving buttons stay for read-only users.
    for (const Button which : {Button::Insert, Button::Delete, Button::Post, Button::Cancel})
        m_navigator->button(which)->setVisible(m_mayEdit);
    m_saveButton->setEnabled(m_mayEdit);
    m_readOnly->setVisible(!m_mayEdit);
}

void ReferencePage::search()
{
    const QString value = m_value->text();
    // An empty value or no chosen field does nothing, so an empty search never clears the grid.
    if (value.isEmpty() || m_fields->currentIndex() < 0)
        return;
    if (!settleChanges())
        return;
    const platform::BusyCursor busy;
    try {
        m_table.search(search::SearchOperator(m_operators->currentIndex()), m_fields->currentText(), value);
    } catch (const std::exception &) {
        // By the time this shows, ReferenceTable has already tried to reload the previous rows.
        m_module.showMessage(search::SingleFieldSearch::refusedMessage);
    }
}

bool ReferencePage::settleChanges()
{
    data::ClientDataset &dataset = m_table.dataset();
    // Read-only pages and closed datasets have nothing to save, so the search may go ahead.
    if (!m_mayEdit || !dataset.isOpen())
        return true;
    try {
        // Posting a pending edit first lets hasChanges see it.
        dataset.checkBrowseMode();
    } catch (const std::exception &) {
        // An edit that cannot be posted goes with the rows, as on the record page.
    }
    // When the user declines, the search goes ahead and replaces the changed rows unsaved.
    if (!dataset.hasChanges() || !m_module.confirm(u"%1已经修改，是否保存再继续?"_s.arg(m_setup.table)))
        return true;
    save();
    // Rows the server refused stay changed, which keeps the page on them instead of searching.
    return !dataset.hasChanges();
}

void ReferencePage::save()
{
    // save is public, so the read-only check does not rest on the button being disabled.
    if (!m_mayEdit)
        return;
    const platform::BusyCursor busy;
    int refused = 0;
    try {
        refused = m_table.save();
    } catch (const std::exception &) {
        m_module.showMessage(saveFailed);
        return;
    }
    // Refused rows are reported with their count; \r breaks the message line.
    if (refused > 0)
        m_module.showMessage(u"%1\r有 %2 条%3记录已被他人修改或删除，未能保存；这些修改还留在表格里。"_s
                                 .arg(saveFailed)
                                 .arg(refused)
                                 .arg(m_setup.table));
}

} // namespace jianjie::reference::ui

/*
 * Shows a field box and a value edit, and hands each search to the Search callback while the
 * window stays open. The field list and the remembered field are filled on the first show instead
 * of in the constructor. SingleFieldSearch provides the remembered field at that point, and 返回
 * writes it back.
 */
#include "SingleFieldSearchWindow.h"

#include "SearchDialog.h"
#include "SingleFieldSearch.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::search::ui {

SingleFieldSearchWindow::SingleFieldSearchWindow(const QStringList &fields, search::SingleFieldSearch &search, Search run,
                                       QWidget *parent)
    : CentredDialog(parent)
    , m_fields(fields)
    , m_search(search)
    , m_run(std::move(run))
{
    setUpSearchDialog(this, u"Tsearch_one_Fieldw"_s, u"单项内容查询"_s);

    auto *fieldCaption = new QLabel(u"项目选择"_s);
    fieldCaption->setObjectName(u"Label1"_s);
    fieldBox = new QComboBox;
    fieldBox->setObjectName(u"ComboBox1"_s);
    fieldBox->setEditable(true);
    fieldBox->setInsertPolicy(QComboBox::NoInsert);
    fieldBox->setMinimumWidth(200);
    auto *valueCaption = new QLabel(u"查询内容"_s);
    valueCaption->setObjectName(u"Label2"_s);
    valueEdit = new QLineEdit;
    valueEdit->setObjectName(u"Edit1"_s);

    searchButton = new QPushButton(u"查询"_s);
    searchButton->setObjectName(u"Button2"_s);
    backButton = new QPushButton(u"返回"_s);
    backButton->setObjectName(u"Button1"_s);
    // Enter belongs to the value box, which searches; no button is the dialog's default.
    for (QPushButton *button : {searchButton, backButton})
        button->setAutoDefault(false);
    connect(searchButton, &QPushButton::clicked, this, &SingleFieldSearchWindow::searchClicked);
    connect(backButton, &QPushButton::clicked, this, &SingleFieldSearchWindow::backClicked);
    connect(valueEdit, &QLineEdit::returnPressed, this, &SingleFieldSearchWindow::searchClicked);

    auto *grid = new QGridLayout;
    grid->addWidget(fieldCaption, 0, 0);
    grid->addWidget(fieldBox, 0, 1);
    grid->addWidget(valueCaption, 1, 0);
    grid->addWidget(valueEdit, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(searchButton);
    buttons->addWidget(backButton);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->setSpacing(12);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void SingleFieldSearchWindow::showEvent(QShowEvent *event)
{
    CentredDialog::showEvent(event);
    // Only the first show fills the boxes, so showing the window again does not add the fields
    // twice.
    if (!m_activated) {
        m_activated = true;
        firstActivation();
    }
}

void SingleFieldSearchWindow::firstActivation()
{
    fieldBox->addItems(m_fields);
    // With an empty field list the box shows no field at all.
    fieldBox->setCurrentIndex(m_fields.isEmpty() ? -1 : 0);
    const QString remembered = m_search.rememberedField(false);
    // The remembered text overrides the first field even if it is not in the list; such a field
    // makes 查询 do nothing.
    if (!remembered.isEmpty())
        fieldBox->setEditText(remembered);
    valueEdit->setFocus();
}

void SingleFieldSearchWindow::searchClicked()
{
    const QString field = fieldBox->currentText();
    // Typed field text must match a listed field exactly, and the value must not be empty.
    // Otherwise the click is ignored without a message.
    if (!m_fields.contains(field) || valueEdit->text().isEmpty())
        return;
    m_run(field, valueEdit->text());
}

void SingleFieldSearchWindow::backClicked()
{
    // The field text is stored as shown, whether it is in the list or not.
    m_search.rememberField(false, fieldBox->currentText());
    accept();
}

} // namespace jianjie::search::ui

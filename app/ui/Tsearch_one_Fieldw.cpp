/*
 * Builds the single-field search dialog: an editable field combo, a value box and two buttons. The
 * constructor only lays the widgets out. On the first show, FormActivate fills the combo from the
 * given field list and restores the field that SingleFieldSearch remembers. A search passes the
 * chosen field and value to the caller's run callback and leaves the dialog open. Returning stores
 * the combo's text back through SingleFieldSearch and accepts the dialog.
 */
#include "Tsearch_one_Fieldw.h"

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

namespace jianjie::app::ui {

Tsearch_one_Fieldw::Tsearch_one_Fieldw(const QStringList &fields, search::SingleFieldSearch &search, Search run,
                                       QWidget *parent)
    : CentredDialog(parent)
    , m_fields(fields)
    , m_search(search)
    , m_run(std::move(run))
{
    setObjectName(u"Tsearch_one_Fieldw"_s);
    setWindowTitle(u"单项内容查询"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont font(u"宋体"_s);
    font.setPixelSize(12);
    setFont(font);

    auto *fieldCaption = new QLabel(u"项目选择"_s);
    fieldCaption->setObjectName(u"Label1"_s);
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->setEditable(true);
    // Typed text is never added as an item, so a typed name counts only if it matches an entry of
    // m_fields exactly; Button2Click ignores anything else.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMinimumWidth(200);
    auto *valueCaption = new QLabel(u"查询内容"_s);
    valueCaption->setObjectName(u"Label2"_s);
    Edit1 = new QLineEdit;
    Edit1->setObjectName(u"Edit1"_s);

    Button2 = new QPushButton(u"查询"_s);
    Button2->setObjectName(u"Button2"_s);
    Button1 = new QPushButton(u"返回"_s);
    Button1->setObjectName(u"Button1"_s);
    // Enter belongs to the value box, which searches; no button is the dialog's default.
    for (QPushButton *button : {Button2, Button1})
        button->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, &Tsearch_one_Fieldw::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &Tsearch_one_Fieldw::Button1Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &Tsearch_one_Fieldw::Button2Click);

    auto *grid = new QGridLayout;
    grid->addWidget(fieldCaption, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(valueCaption, 1, 0);
    grid->addWidget(Edit1, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->setSpacing(12);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void Tsearch_one_Fieldw::showEvent(QShowEvent *event)
{
    CentredDialog::showEvent(event);
    // The guard matters because addItems appends: a second show without it would list every field
    // twice.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
    }
}

void Tsearch_one_Fieldw::FormActivate()
{
    ComboBox1->addItems(m_fields);
    // With no fields the index is -1 and the combo starts blank; otherwise the first field is
    // preselected.
    ComboBox1->setCurrentIndex(m_fields.isEmpty() ? -1 : 0);
    const QString remembered = m_search.rememberedField(false);
    // The remembered text replaces the preselected item even when it is not in m_fields, in which
    // case searching does nothing until a listed field is chosen.
    if (!remembered.isEmpty())
        ComboBox1->setEditText(remembered);
    Edit1->setFocus();
}

void Tsearch_one_Fieldw::Button2Click()
{
    const QString field = ComboBox1->currentText();
    // Both an unlisted field and an empty value end the click silently, with no message shown.
    if (!m_fields.contains(field) || Edit1->text().isEmpty())
        return;
    m_run(field, Edit1->text());
}

void Tsearch_one_Fieldw::Button1Click()
{
    // Stores whatever the combo shows, listed or not, before the dialog closes.
    m_search.rememberField(false, ComboBox1->currentText());
    accept();
}

} // namespace jianjie::app::ui

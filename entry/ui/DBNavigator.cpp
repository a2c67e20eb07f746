/*
 * Builds a row of tool buttons, one for each Button passed in, in the given order. A click goes
 * through run, which applies step to the dataset, catches failures and then refreshes every
 * button. updateButtons derives each button's enabled state from whether the dataset is open,
 * whether it is browsing, and its bof, eof and emptiness. setDataset connects updateButtons to the
 * dataset's state, reset, row and removal signals.
 */
#include "DBNavigator.h"

#include "ClientDataset.h"

#include <QHBoxLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace jianjie::entry::ui {

using data::ClientDataset;

namespace {

// Object name, glyph text and tooltip of one button.
struct Face {
    const char16_t *name;
    const char16_t *glyph;
    const char16_t *hint;
};

Face faceOf(DBNavigator::Button which)
{
    switch (which) {
    case DBNavigator::Button::First:
        return {u"nbFirst", u"|◀", u"第一个记录"};
    case DBNavigator::Button::Prior:
        return {u"nbPrior", u"◀", u"前一个记录"};
    case DBNavigator::Button::Next:
        return {u"nbNext", u"▶", u"后一个记录"};
    case DBNavigator::Button::Last:
        return {u"nbLast", u"▶|", u"最后一个记录"};
    case DBNavigator::Button::Insert:
        return {u"nbInsert", u"+", u"添加数据"};
    case DBNavigator::Button::Delete:
        return {u"nbDelete", u"−", u"删除数据"};
    case DBNavigator::Button::Post:
        return {u"nbPost", u"✓", u"确认数据"};
    case DBNavigator::Button::Cancel:
        return {u"nbCancel", u"✕", u"取消数据"};
    }
    // Reached only for a value outside the enum, which gives a blank button.
    return {u"", u"", u""};
}

} // namespace

DBNavigator::DBNavigator(const QList<Button> &buttons, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const Button which : buttons) {
        const Face face = faceOf(which);
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromUtf16(face.name));
        button->setText(QString::fromUtf16(face.glyph));
        button->setToolTip(QString::fromUtf16(face.hint));
        button->setFixedSize(24, 22);
        button->setFocusPolicy(Qt::NoFocus);
        // `which` is captured by value, so each button runs its own step.
        connect(button, &QToolButton::clicked, this, [this, which] { run(which); });
        layout->addWidget(button);
        m_buttons << std::pair{which, button};
    }
    updateButtons();
}

void DBNavigator::setDataset(ClientDataset *dataset)
{
    // Drops every connection from the previous dataset, so its signals stop reaching
    // updateButtons.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    for (auto signal : {&ClientDataset::stateChanged, &ClientDataset::reset})
        connect(dataset, signal, this, &DBNavigator::updateButtons);
    connect(dataset, &ClientDataset::currentRowChanged, this, &DBNavigator::updateButtons);
    connect(dataset, &ClientDataset::rowsRemoved, this, &DBNavigator::updateButtons);
    updateButtons();
}

QToolButton *DBNavigator::button(Button which) const
{
    for (const auto &[kind, button] : m_buttons) {
        if (kind == which)
            return button;
    }
    // Null for a button kind not given to the constructor.
    return nullptr;
}

void DBNavigator::step(ClientDataset &dataset, Button which)
{
    switch (which) {
    case Button::First:
        dataset.first();
        break;
    case Button::Prior:
        dataset.prior();
        break;
    case Button::Next:
        dataset.next();
        break;
    case Button::Last:
        dataset.last();
        break;
    case Button::Insert:
        dataset.insert();
        break;
    case Button::Delete:
        // A row being inserted into an empty dataset is dropped as well.
        if (!dataset.isEmpty() || dataset.state() == ClientDataset::State::Insert)
            dataset.deleteRecord();
        break;
    case Button::Post:
        dataset.post();
        break;
    case Button::Cancel:
        dataset.cancel();
        break;
    }
}

void DBNavigator::run(Button which)
{
    if (!m_dataset || !m_dataset->isOpen())
        return;
    try {
        step(*m_dataset, which);
    } catch (const std::exception &) {
        // The buttons are refreshed on failure too, so they match whatever state the dataset was
        // left in before failed is emitted.
        updateButtons();
        emit failed();
        return;
    }
    updateButtons();
    emit clicked(which);
}

void DBNavigator::updateButtons()
{
    const bool open = m_dataset && m_dataset->isOpen();
    const bool browsing = open && m_dataset->state() == ClientDataset::State::Browse;
    // Editing means any open state other than Browse.
    const bool editing = open && !browsing;
    for (const auto &[which, button] : m_buttons) {
        bool enabled = false;
        switch (which) {
        case Button::First:
        case Button::Prior:
            // While editing, the move buttons stay enabled even at bof or eof. When browsing on
            // the first row, First and Prior are off, and Next and Last are on unless eof also
            // holds.
            enabled = open && (editing || !m_dataset->bof());
            break;
        case Button::Next:
        case Button::Last:
            enabled = open && (editing || !m_dataset->eof());
            break;
        case Button::Insert:
            enabled = browsing;
            break;
        case Button::Delete:
            // Delete follows emptiness alone, in any state.
            enabled = open && !m_dataset->isEmpty();
            break;
        case Button::Post:
        case Button::Cancel:
            enabled = editing;
            break;
        }
        button->setEnabled(enabled);
    }
}

} // namespace jianjie::entry::ui

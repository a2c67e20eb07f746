/*
 * Binds a QLineEdit to one field of a dataset's current row through FieldBinding. Typing calls
 * write, and dataset changes call showValue. m_writing keeps a write's own change notices from
 * resetting the text being typed.
 */
#include "DBEdit.h"

#include "ClientDataset.h"
#include "FieldBinding.h"

#include <QScopedValueRollback>

namespace jianjie::entry::ui {

DBEdit::DBEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &DBEdit::write);
}

void DBEdit::setField(data::ClientDataset *dataset, const QString &field)
{
    m_dataset = dataset;
    m_field = field;
    FieldBinding::follow(dataset, this, [this] { showValue(); });
    showValue();
}

void DBEdit::showValue()
{
    if (m_writing)
        return;
    const auto value = FieldBinding::value(m_dataset, m_field);
    // With no value to show, the box is emptied and made read-only.
    setReadOnly(!value.has_value());
    setText(value.value_or(QString()));
}

void DBEdit::write(const QString &text)
{
    bool written = false;
    {
        const QScopedValueRollback guard(m_writing, true);
        written = FieldBinding::write(m_dataset, m_field, text);
    }
    // A refused write restores the field's stored value.
    if (!written)
        showValue();
}

} // namespace jianjie::entry::ui

/*
 * Binds an editable QComboBox to one field of a dataset's current row through FieldBinding.
 * Dataset changes call showValue, and choosing or typing calls write. m_writing blocks both while
 * a write or an entry refill runs, so neither undoes the other.
 */
#include "DBComboBox.h"

#include "ClientDataset.h"
#include "FieldBinding.h"

#include <QLineEdit>
#include <QScopedValueRollback>

namespace jianjie::entry::ui {

DBComboBox::DBComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::textActivated, this, &DBComboBox::write);
    connect(lineEdit(), &QLineEdit::textEdited, this, &DBComboBox::write);
}

void DBComboBox::setField(data::ClientDataset *dataset, const QString &field)
{
    m_dataset = dataset;
    m_field = field;
    FieldBinding::follow(dataset, this, [this] { showValue(); });
    showValue();
}

void DBComboBox::setEntries(const QStringList &entries)
{
    {
        // Clearing and refilling changes the box's text; the guard keeps write from storing those
        // interim texts and showValue from running mid-refill.
        const QScopedValueRollback guard(m_writing, true);
        clear();
        addItems(entries);
    }
    showValue();
}

void DBComboBox::setDropDown(bool dropDown)
{
    m_dropDown = dropDown;
    // Without a drop-down, the stylesheet hides the arrow and showPopup refuses to open.
    setStyleSheet(dropDown ? QString()
                           : QStringLiteral("QComboBox { padding-right: 0px; } QComboBox::drop-down { width: 0px; border: 0px;"
                                            " subcontrol-origin: padding; } QComboBox::down-arrow { image: none; }"));
}

void DBComboBox::setReadOnly(bool readOnly) { lineEdit()->setReadOnly(readOnly); }

bool DBComboBox::isReadOnly() const { return lineEdit()->isReadOnly(); }

void DBComboBox::showPopup()
{
    if (m_dropDown && !isReadOnly())
        QComboBox::showPopup();
}

void DBComboBox::showValue()
{
    if (m_writing)
        return;
    const auto value = FieldBinding::value(m_dataset, m_field);
    setEnabled(value.has_value());
    // A value not in the list gives index -1, and setEditText still shows it. For example, "X"
    // with entries [A, B] shows "X" with no entry chosen.
    setCurrentIndex(findText(value.value_or(QString()), Qt::MatchExactly));
    setEditText(value.value_or(QString()));
}

void DBComboBox::write(const QString &text)
{
    if (m_writing || isReadOnly())
        return;
    bool written = false;
    {
        const QScopedValueRollback guard(m_writing, true);
        written = FieldBinding::write(m_dataset, m_field, text);
    }
    // A refused write puts the field's stored value back in the box.
    if (!written)
        showValue();
}

} // namespace jianjie::entry::ui

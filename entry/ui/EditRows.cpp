/*
 * Builds the caption and edit-box rows of an input window on a canvas widget, binds each box to
 * one field of the dataset's current row, and turns Enter, double-clicks and text changes in those
 * boxes into signals that carry a row number. build() must run before the accessors return
 * anything, and it calls clear() first, so earlier rows are detached at once and freed later.
 * m_labels, m_edits and m_fields are parallel lists in which index i holds row i + 1. rowOf() maps
 * a box or its line edit back to that number, or to 0 when the object is not one of the boxes.
 * offerValues() then turns each box's drop-down on or off.
 */
#include "EditRows.h"

#include "ClientDataset.h"
#include "DBComboBox.h"
#include "EditBoxWidth.h"
#include "EditFieldList.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace jianjie::entry::ui {

EditRows::EditRows(QWidget *canvas, data::ClientDataset &dataset, EditRowRules rules)
    : QObject(canvas), m_canvas(canvas), m_dataset(dataset), m_rules(std::move(rules))
{
}

void EditRows::clear()
{
    // A row may be on the call stack (its key or click started the rebuild): it leaves the
    // window now and is freed once control is back in the event loop.
    QList<QWidget *> rows(m_labels.cbegin(), m_labels.cend());
    rows.append(QList<QWidget *>(m_edits.cbegin(), m_edits.cend()));
    // hide() and setParent(nullptr) take the widget off the canvas at once, so the new rows never
    // overlap it; deleteLater() only delays freeing it.
    for (QWidget *widget : std::as_const(rows)) {
        widget->hide();
        widget->setParent(nullptr);
        widget->deleteLater();
    }
    // All three lists are emptied together so that they stay parallel.
    m_labels.clear();
    m_edits.clear();
    m_fields.clear();
}

void EditRows::build(const QStringList &fields, int scrollBoxWidth)
{
    clear();
    // Fields past EditFieldList::MaxRows get no row.
    const int rows = std::min<int>(int(fields.size()), EditFieldList::MaxRows);
    // Worked example: with the record window's 682-wide scroll box, room is 682 − 104 − 30 = 548.
    const int room = scrollBoxWidth - editLeft - 30;
    for (int i = 1; i <= rows; ++i) {
        const QString name = fields.at(i - 1);
        auto *caption = new QLabel(name, m_canvas);
        caption->setObjectName(m_rules.namePrefix + QStringLiteral("Label%1").arg(i));
        // Row 1's caption sits at top 46 and its box at top 42, so the text is 4 pixels lower and
        // lines up inside the 22-high box.
        caption->move(captionLeft, 25 * i + 21);
        caption->adjustSize();
        caption->show();

        auto *edit = new DBComboBox(m_canvas);
        edit->setObjectName(m_rules.namePrefix + QStringLiteral("Edit%1").arg(i));
        edit->setDropDown(false);
        const int column = m_dataset.fieldIndex(name);
        // A field the dataset lacks still gets a row, but its width comes from a FieldDef made
        // from the name alone, and only the rules can make it read-only.
        const data::FieldDef field = column >= 0 ? m_dataset.field(column) : data::FieldDef{name};
        const int points = EditBoxWidth::pointSize(edit->font(), edit->logicalDpiY());
        edit->setGeometry(editLeft, 25 * i + 17, EditBoxWidth::of(field, points, m_rules.minimumWidth, room), editHeight);
        edit->setField(&m_dataset, name);
        edit->setReadOnly(m_rules.readOnlyFields.contains(name) || (column >= 0 && m_dataset.isReadOnlyField(column)));
        // The filter is installed on both the combo box and its line edit, because key presses and
        // double-clicks can reach either one.
        edit->installEventFilter(this);
        edit->lineEdit()->installEventFilter(this);
        connect(edit, &QComboBox::editTextChanged, this, [this, edit](const QString &text) {
            // The row is looked up when the signal fires instead of being captured. The signal is
            // dropped when the box is no longer in m_edits, for example after clear() while
            // deleteLater() is still pending.
            if (const int row = rowOf(edit))
                emit textChanged(row, text);
        });
        edit->show();

        m_labels << caption;
        m_edits << edit;
        m_fields << name;
    }
    // Worked example: with 3 rows the last box ends at 75 + 17 + 22 = 114, and the minimum height
    // is 100 + 17 + 22 = 139, which leaves one row's spacing below it.
    m_canvas->setMinimumHeight(25 * (rows + 1) + 17 + editHeight);
}

int EditRows::rowOfField(const QString &field) const
{
    const auto at = std::find_if(m_fields.cbegin(), m_fields.cend(),
                                 [&field](const QString &name) { return name.compare(field, Qt::CaseInsensitive) == 0; });
    // Rows are numbered from 1 and 0 means no row was found. If a field name appears twice, the
    // first row wins.
    return at == m_fields.cend() ? 0 : int(at - m_fields.cbegin()) + 1;
}

void EditRows::focusRow(int row) const
{
    // edit() returns nullptr for a row out of range, so row 0 or a row before any build() does
    // nothing.
    if (DBComboBox *box = edit(row))
        box->setFocus();
}

void EditRows::offerValues(const QStringList &selectionFields, const std::function<QStringList(const QString &)> &values)
{
    for (int row = 1; row <= count(); ++row) {
        const bool offered = std::any_of(selectionFields.cbegin(), selectionFields.cend(), [this, row](const QString &name) {
            return name.compare(field(row), Qt::CaseInsensitive) == 0;
        });
        DBComboBox *box = edit(row);
        box->setDropDown(offered);
        // values() is called only for offered rows. A row without a drop-down also gets an empty
        // list, so it loses any entries it had before.
        box->setEntries(offered ? values(field(row)) : QStringList());
    }
}

int EditRows::rowOf(const QObject *object) const
{
    for (int i = 0; i < m_edits.size(); ++i) {
        if (object == m_edits.at(i) || object == m_edits.at(i)->lineEdit())
            return i + 1;
    }
    return 0;
}

bool EditRows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent *>(event)->key();
        const int row = rowOf(watched);
        // Only Return and keypad Enter on one of the boxes are consumed; every other key goes on
        // to the box.
        if (row > 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            emit enterPressed(row);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (const int row = rowOf(watched)) {
            // The event is consumed, so the box does not also handle the double-click.
            emit doubleClicked(row);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace jianjie::entry::ui

/*
 * Lays out a caption and an edit box per field on a fixed canvas in a scroll area, and keeps the
 * boxes showing the dataset's current record. Row, row-content and state signals rerun showRecord.
 * Typing starts an edit through startEdit, and leaving a box writes its text through commit. Enter
 * moves focus down or, on the last row, emits lastRowEntered. build replaces any earlier rows and
 * must run before any box exists.
 */
#include "FormView.h"

#include "ClientDataset.h"
#include "FormViewFields.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <cmath>

namespace jianjie::records::ui {

using data::ClientDataset;

FormView::FormView(ClientDataset &dataset, QWidget *parent)
    : QScrollArea(parent), m_dataset(dataset), m_canvas(new QWidget)
{
    setObjectName(QStringLiteral("ScrollBox1"));
    m_canvas->setObjectName(QStringLiteral("ScrollBox1Canvas"));
    setWidget(m_canvas);
    setWidgetResizable(false);
    connect(&m_dataset, &ClientDataset::currentRowChanged, this, &FormView::showRecord);
    // Only a change to the row shown is redrawn; changes to other rows leave the boxes alone.
    connect(&m_dataset, &ClientDataset::rowChanged, this, [this](int row) {
        if (row == m_dataset.currentRow())
            showRecord();
    });
    connect(&m_dataset, &ClientDataset::stateChanged, this, &FormView::showRecord);
}

void FormView::build(const QStringList &fields, int viewWidth)
{
    qDeleteAll(m_labels);
    qDeleteAll(m_edits);
    m_labels.clear();
    m_edits.clear();
    m_fields = fields.mid(0, FormViewFields::maxRows);

    // A view not laid out yet still gets boxes a user can type in.
    viewWidth = std::max(viewWidth, FormViewFields::editLeft + 30 + 50);
    const int pointSize = int(std::lround(QFontInfo(font()).pointSizeF()));
    int right = 0;
    for (int i = 0; i < m_fields.size(); ++i) {
        const int row = i + 1;
        const QString &name = m_fields.at(i);
        auto *label = new QLabel(FormViewFields::caption(name), m_canvas);
        label->setObjectName(QStringLiteral("khzlLabel%1").arg(row));
        label->move(FormViewFields::labelLeft, FormViewFields::labelTop(row));
        label->adjustSize();
        m_labels << label;

        auto *edit = new QLineEdit(m_canvas);
        edit->setObjectName(QStringLiteral("khzlEdit%1").arg(row));
        const int column = m_dataset.fieldIndex(name);
        // A field the dataset lacks gets a fixed 50-pixel box; the others are sized from the
        // field, the font's point size and the view width.
        const int width = column < 0 ? 50 : FormViewFields::editWidth(m_dataset.field(column), pointSize, viewWidth);
        edit->setGeometry(FormViewFields::editLeft, FormViewFields::editTop(row), width, FormViewFields::editHeight);
        right = std::max(right, edit->geometry().right());
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { startEdit(edit); });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { commit(edit); });
        connect(edit, &QLineEdit::returnPressed, this, [this, row] { enterPressed(row); });
        m_edits << edit;
    }
    // The canvas is not resized by the scroll area, so this size, the widest box plus 30 pixels
    // and one row below the last, decides scrolling.
    m_canvas->resize(right + 30, FormViewFields::editTop(int(m_fields.size()) + 1) + 10);
    for (QLabel *label : std::as_const(m_labels))
        label->show();
    for (QLineEdit *edit : std::as_const(m_edits))
        edit->show();
    showRecord();
}

QString FormView::fieldOf(const QLineEdit *edit) const { return m_fields.value(m_edits.indexOf(edit)); }

void FormView::showRecord()
{
    // While set, startEdit ignores textEdited; the flag goes back to its old value on every return
    // path.
    const QScopedValueRollback guard(m_showing, true);
    for (QLineEdit *edit : std::as_const(m_edits)) {
        const int column = m_dataset.isOpen() ? m_dataset.fieldIndex(fieldOf(edit)) : -1;
        // A field the table opened later lacks shows nothing and takes nothing.
        edit->setEnabled(column >= 0);
        edit->setReadOnly(!m_editable || (column >= 0 && m_dataset.isReadOnlyField(column)));
        const QString text = column < 0 ? QString() : m_dataset.fieldValue(column).toString();
        // A focused box the user has typed into keeps its text instead of being overwritten from
        // the record.
        if (edit->text() != text && !(edit->hasFocus() && edit->isModified()))
            edit->setText(text);
    }
}

void FormView::setEditable(bool editable)
{
    m_editable = editable;
    showRecord();
}

void FormView::startEdit(QLineEdit *edit)
{
    // Only a record in browse mode needs putting into edit; an insert or an edit already under way
    // takes the text as is.
    if (m_showing || !m_dataset.isOpen() || m_dataset.state() != ClientDataset::State::Browse)
        return;
    bool editing = false;
    try {
        editing = m_dataset.edit();
    } catch (const std::exception &) {
        editing = false;
    }
    // When the dataset refuses the edit, the box is marked unmodified and refilled from the
    // record, so the typed text is dropped and commit later does nothing.
    if (!editing) {
        edit->setModified(false);
        showRecord();
    }
}

void FormView::commit(QLineEdit *edit)
{
    if (!edit->isModified())
        return;
    edit->setModified(false);
    const int column = m_dataset.isOpen() ? m_dataset.fieldIndex(fieldOf(edit)) : -1;
    // Text typed while the dataset stayed in browse mode is thrown away by refilling the box.
    if (column < 0 || m_dataset.state() == ClientDataset::State::Browse) {
        showRecord();
        return;
    }
    if (m_dataset.fieldValue(column).toString() == edit->text())
        return;
    try {
        m_dataset.setFieldValue(column, edit->text());
    } catch (const std::exception &) {
        emit valueRefused(fieldOf(edit));
        // A refused value keeps the box marked modified and focused, so the user can correct it
        // and the next commit tries again.
        edit->setModified(true);
        edit->setFocus();
    }
}

void FormView::commitEdits()
{
    for (QLineEdit *edit : std::as_const(m_edits))
        commit(edit);
}

void FormView::enterPressed(int row)
{
    switch (FormViewFields::enterStep(row, rowCount())) {
    case FormViewFields::EnterStep::FocusNextRow:
        if (QLineEdit *next = edit(row + 1); next->isVisible() && next->isEnabled())
            next->setFocus();
        break;
    case FormViewFields::EnterStep::NextRecord:
        emit lastRowEntered();
        break;
    }
}

} // namespace jianjie::records::ui

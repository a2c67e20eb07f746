#pragma once

#include <QList>
#include <QScrollArea>

class QLabel;
class QLineEdit;

namespace jianjie::data {
class ClientDataset;
}

namespace jianjie::records::ui {

// The form view: one caption and one edit box per field of the form-view field
// list, bound to the current record of the record dataset. Typing starts an edit of the
// record; a box hands its text to the record when it is left or Enter is pressed.
class FormView : public QScrollArea {
    Q_OBJECT

public:
    explicit FormView(data::ClientDataset &dataset, QWidget *parent = nullptr);

    // buildFormView: builds the rows for `fields` of the open dataset, replacing an
    // earlier build. `viewWidth` caps the boxes' widths.
    void build(const QStringList &fields, int viewWidth);
    int rowCount() const { return int(m_edits.size()); }
    QLineEdit *edit(int row) const { return m_edits.value(row - 1); }  // row 1-based
    // Writes the text of a box still being typed in to the record.
    void commitEdits();
    // The boxes take typing only while the user may change records.
    void setEditable(bool editable);

signals:
    // Enter in the last row: the record dataset moves on, or a record is added.
    void lastRowEntered();
    // A box's text does not fit its field.
    void valueRefused(const QString &field);

private:
    QString fieldOf(const QLineEdit *edit) const;
    void showRecord();
    void startEdit(QLineEdit *edit);
    void commit(QLineEdit *edit);
    void enterPressed(int row);

    data::ClientDataset &m_dataset;
    QWidget *m_canvas;
    QList<QLabel *> m_labels;
    QList<QLineEdit *> m_edits;
    QStringList m_fields;
    bool m_showing = false;
    bool m_editable = true;
};

} // namespace jianjie::records::ui

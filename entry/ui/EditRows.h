#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QLabel;
class QWidget;

namespace jianjie::data {
class ClientDataset;
}

namespace jianjie::entry::ui {

class DBComboBox;

// What differs between the input windows that build their rows the same way.
struct EditRowRules
{
    // objectNames: prefix + "Label" + i and prefix + "Edit" + i, i from 1.
    QString namePrefix;
    // The narrowest edit box.
    int minimumWidth = 70;
    // Fields shown but never typed in; a field the dataset never writes is read-only anyway.
    QStringList readOnlyFields;
};

// The rows of an input window: for each field a caption at left 12, top 25·i + 21, and an edit
// box bound to the dataset's current row at left 104, top 25·i + 17, 22 high, as wide as its
// field (EditBoxWidth) and no wider than the scroll box leaves. The rows live on `canvas`, the
// widget inside the window's scroll box.
class EditRows : public QObject
{
    Q_OBJECT

public:
    static constexpr int captionLeft = 12;
    static constexpr int editLeft = 104;
    static constexpr int editHeight = 22;

    EditRows(QWidget *canvas, data::ClientDataset &dataset, EditRowRules rules);

    // Replaces the rows built before with one row per field, at most EditFieldList::MaxRows.
    // `scrollBoxWidth` limits the boxes to scrollBoxWidth − 104 − 30.
    void build(const QStringList &fields, int scrollBoxWidth);

    int count() const { return int(m_edits.size()); }
    // Rows count from 1.
    QLabel *label(int row) const { return m_labels.value(row - 1); }
    DBComboBox *edit(int row) const { return m_edits.value(row - 1); }
    QString field(int row) const { return m_fields.value(row - 1); }
    // 0 when no row shows the field.
    int rowOfField(const QString &field) const;
    void focusRow(int row) const;

    // The rows of `selectionFields` get a drop-down of values(field); the others stay plain
    // edit boxes.
    void offerValues(const QStringList &selectionFields, const std::function<QStringList(const QString &)> &values);

signals:
    void enterPressed(int row);
    void doubleClicked(int row);
    // The box's text changed, typed or shown.
    void textChanged(int row, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clear();
    int rowOf(const QObject *object) const;

    QWidget *m_canvas;
    data::ClientDataset &m_dataset;
    EditRowRules m_rules;
    QList<QLabel *> m_labels;
    QList<DBComboBox *> m_edits;
    QStringList m_fields;
};

} // namespace jianjie::entry::ui

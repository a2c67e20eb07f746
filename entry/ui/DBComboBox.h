#pragma once

#include <QComboBox>
#include <QPointer>

namespace jianjie::data {
class ClientDataset;
}

namespace jianjie::entry::ui {

// A drop-down showing one field of a dataset's current row; choosing or typing an entry
// puts the row in edit and writes the field. A value missing from the list still shows.
class DBComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DBComboBox(QWidget *parent = nullptr);

    void setField(data::ClientDataset *dataset, const QString &field);
    // Replaces the entries and shows the field again.
    void setEntries(const QStringList &entries);
    // Without a drop-down the box is a plain edit box that keeps its entries to itself.
    void setDropDown(bool dropDown);
    bool hasDropDown() const { return m_dropDown; }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    void showPopup() override;

private:
    void showValue();
    void write(const QString &text);

    QPointer<data::ClientDataset> m_dataset;
    QString m_field;
    bool m_writing = false;
    bool m_dropDown = true;
};

} // namespace jianjie::entry::ui

#pragma once

#include <QComboBox>
#include <QPointer>

namespace jianjie::data {
class ClientDataset;
}

namespace jianjie::admin::ui {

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

private:
    void showValue();
    void write(const QString &text);

    QPointer<data::ClientDataset> m_dataset;
    QString m_field;
    bool m_writing = false;
};

} // namespace jianjie::admin::ui

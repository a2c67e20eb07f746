#pragma once

#include <QLineEdit>
#include <QPointer>

namespace jianjie::data {
class ClientDataset;
}

namespace jianjie::entry::ui {

// An edit box showing one field of a dataset's current row; typing puts the row in edit
// and writes the field, which the dataset posts on its next move or save.
class DBEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DBEdit(QWidget *parent = nullptr);

    void setField(data::ClientDataset *dataset, const QString &field);

private:
    void showValue();
    void write(const QString &text);

    QPointer<data::ClientDataset> m_dataset;
    QString m_field;
    bool m_writing = false;
};

} // namespace jianjie::entry::ui

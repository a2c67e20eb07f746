/*
 * Static helpers that tie a control to one field of a dataset's current row. follow() connects the
 * dataset's signals to a refresh callback, value() reads the field as text, and write() puts the
 * row into edit and sets the field. value() and write() refuse a null dataset, a closed one or an
 * unknown field in the same way.
 */
#include "FieldBinding.h"

#include "ClientDataset.h"

namespace jianjie::entry::ui {

using data::ClientDataset;

void FieldBinding::follow(ClientDataset *dataset, QObject *receiver, const std::function<void()> &show)
{
    QObject::connect(dataset, &ClientDataset::reset, receiver, show);
    QObject::connect(dataset, &ClientDataset::stateChanged, receiver, show);
    QObject::connect(dataset, &ClientDataset::currentRowChanged, receiver, show);
    QObject::connect(dataset, &ClientDataset::rowChanged, receiver, [dataset, show](int row) {
        // A change to any row other than the current one does not trigger a refresh.
        if (row == dataset->currentRow())
            show();
    });
}

std::optional<QString> FieldBinding::value(const ClientDataset *dataset, const QString &field)
{
    if (!dataset || !dataset->isOpen() || dataset->fieldIndex(field) < 0)
        return std::nullopt;
    return dataset->fieldValue(field).toString();
}

bool FieldBinding::write(ClientDataset *dataset, const QString &field, const QString &text)
{
    if (!dataset || !dataset->isOpen() || dataset->fieldIndex(field) < 0)
        return false;
    // An exception from edit() or setFieldValue() becomes false. Nothing here cancels an edit that
    // started before setFieldValue() threw.
    try {
        if (!dataset->edit())
            return false;
        dataset->setFieldValue(field, text);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

} // namespace jianjie::entry::ui

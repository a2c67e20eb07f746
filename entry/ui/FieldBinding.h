#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace jianjie::data {
class ClientDataset;
}

namespace jianjie::entry::ui {

// What the data-aware controls share: following a dataset's current row and writing a
// field of it as the user types.
class FieldBinding
{
public:
    // Calls `show` whenever the dataset's rows, current row or state change.
    static void follow(data::ClientDataset *dataset, QObject *receiver, const std::function<void()> &show);
    // The field's text in the current row ("" without one); none while the dataset is
    // closed or lacks the field.
    static std::optional<QString> value(const data::ClientDataset *dataset, const QString &field);
    // Puts the row in edit and writes the text; false when a rule or the value refused it.
    static bool write(data::ClientDataset *dataset, const QString &field, const QString &text);
};

} // namespace jianjie::entry::ui

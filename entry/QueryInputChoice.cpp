#include "QueryInputChoice.h"

#include "DataModule.h"

namespace jianjie::entry {

namespace {

const QString queryInputField = QStringLiteral("查询输入");

} // namespace

bool QueryInputChoice::isOn(const data::DataModule &module) { return module.right(queryInputField); }

bool QueryInputChoice::store(data::DataModule &module, bool on)
{
    data::ClientDataset &account = *module.zh;
    if (!account.isOpen() || account.isEmpty() || account.fieldIndex(queryInputField) < 0)
        return false;
    try {
        if (!account.edit())
            return false;
        account.setFieldValue(queryInputField, on);
        // Not read again: the rest of the row is the rights this login began with.
        return account.post() && account.applyUpdates() == 0;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace jianjie::entry

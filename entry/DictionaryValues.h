#pragma once

#include <QStringList>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::entry {

// The ready-made values of a field in 数据字典, in the order the server returns them.
// Empty when there are none or the server cannot be asked.
QStringList dictionaryValues(data::DataModule &module, const QString &field);

// Opens the rows of `field` in 数据字典 on `zidian` for its editor; rows added there belong to
// that field. Throws what the service throws.
void openDictionary(data::DataModule &module, const QString &field);

} // namespace jianjie::entry

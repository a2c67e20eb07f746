#pragma once

#include "ClassificationLevel.h"
#include "ClientDataset.h"
#include "DictionaryWindow.h"

#include <optional>

namespace jianjie::entry::ui {

// "客户分类字典编辑": the entries of one level of 数据分类 under the record's
// classification. A new entry takes the record's classification above its level; an entry
// with sub-entries is neither renamed nor deleted.
class ClassificationDictionaryWindow : public DictionaryWindow
{
    Q_OBJECT

public:
    // Opens the level on `zidian`; a failure is said and the grid stays empty.
    ClassificationDictionaryWindow(data::DataModule &module, ClassificationLevel level, QWidget *parent = nullptr);

    static const QString subEntriesMessage;

protected:
    void add() override;
    bool mayDelete() override;
    bool maySend() override;
    void sent() override;

private:
    ClassificationLevel m_level;
    // New entries carry the classification above them, not a field's name.
    std::optional<data::ClientDataset::Suspension> m_noFieldName;
};

} // namespace jianjie::entry::ui

#pragma once

#include "DictionaryWindow.h"

namespace jianjie::entry::ui {

// "字典管理": the ready-made values of one field, opened on `zidian` by
// openDictionary(); a value added here belongs to that field.
class FieldDictionaryWindow : public DictionaryWindow
{
    Q_OBJECT

public:
    explicit FieldDictionaryWindow(data::DataModule &module, QWidget *parent = nullptr);

    // A double-click on an input window's row of `field`: the window on the field's values when
    // it is one of `selectionFields`. True when it was shown, so the row's values may have changed.
    static bool editValuesOf(data::DataModule &module, const QString &field, const QStringList &selectionFields,
                             QWidget *parent);

protected:
    void add() override;
};

} // namespace jianjie::entry::ui

#pragma once

#include "ItemFieldDialog.h"

namespace jianjie::templates::ui {

// "单据打印字段选择": which record fields the recipient items show, their alignment, and the
// recipient postal row.
class RecipientFieldsDialog : public ItemFieldDialog
{
    Q_OBJECT

public:
    RecipientFieldsDialog(data::DataModule &module, const QStringList &fields, TemplateRecord &record,
                    QWidget *parent = nullptr);
};

} // namespace jianjie::templates::ui

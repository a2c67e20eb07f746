#pragma once

#include "ItemFieldDialog.h"

namespace jianjie::templates::ui {

// "发信人字段选择": which sender fields the sender items show, and the sender postal row.
class SenderFieldsDialog : public ItemFieldDialog
{
    Q_OBJECT

public:
    SenderFieldsDialog(data::DataModule &module, const QStringList &fields, TemplateRecord &record,
                   QWidget *parent = nullptr);
};

} // namespace jianjie::templates::ui

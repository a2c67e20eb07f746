#pragma once

#include "ItemFieldDialog.h"

namespace jianjie::templates::ui {

// "发信人字段选择": which sender fields the sender items show, and the sender postal row.
class TfxrprintField : public ItemFieldDialog
{
    Q_OBJECT

public:
    TfxrprintField(data::TDataModule1 &module, const QStringList &fields, TDanJuCanShu &record,
                   QWidget *parent = nullptr);
};

} // namespace jianjie::templates::ui

#pragma once

#include "ItemFieldDialog.h"

namespace jianjie::templates::ui {

// "单据打印字段选择": which record fields the recipient items show, their alignment, and the
// recipient postal row.
class Tselectfield_dj : public ItemFieldDialog
{
    Q_OBJECT

public:
    Tselectfield_dj(data::TDataModule1 &module, const QStringList &fields, TDanJuCanShu &record,
                    QWidget *parent = nullptr);
};

} // namespace jianjie::templates::ui

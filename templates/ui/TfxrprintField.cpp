/*
 * Fixes the shared item field dialog to the sender group (ItemGroup::Fxr) for the older data
 * module and record types.
 */
#include "TfxrprintField.h"

namespace jianjie::templates::ui {

TfxrprintField::TfxrprintField(data::TDataModule1 &module, const QStringList &fields, TDanJuCanShu &record,
                               QWidget *parent)
    : ItemFieldDialog(module, ItemGroup::Fxr, fields, record, parent)
{
}

} // namespace jianjie::templates::ui
